#pragma once

class QLabel;
class QWidget;
struct QMetaObject;

namespace vx {

// Links the label to the control it names. The buddy gives the control its
// accessible name and the label's mnemonic; item views take no name from a
// buddy, so they get the label's text as their name as well.
void labelFor(QLabel* label, QWidget* control);

// A program's main window that is a plain widget would be published by
// accessibility as a filler inside nothing; this makes every widget of the
// given class a window. Safe to call more than once, for several classes.
void publishMainWindowAsWindow(const QMetaObject& windowClass);

} // namespace vx
