#pragma once

class QLabel;
class QWidget;

namespace vx::backup {

// Links the label to the control it names. The buddy gives the control its
// accessible name and the label's mnemonic; item views take no name from a
// buddy, so they get the label's text as their name as well.
void labelFor(QLabel* label, QWidget* control);

// The backup tool's main window is a plain widget, which accessibility would
// publish as a filler inside nothing; this makes it a window. Safe to call
// more than once.
void publishMainWindowAsWindow();

} // namespace vx::backup
