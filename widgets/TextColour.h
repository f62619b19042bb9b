#pragma once

class QColor;
class QWidget;

namespace vx {

// Paints a label's (or any control's) text in the given colour, leaving the
// rest of its palette alone.
void setTextColour(QWidget* w, const QColor& colour);

} // namespace vx
