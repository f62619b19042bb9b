#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace vx::assistant {

// Controls as the assistant's windows make them: named after the control, so
// that tests and screen readers find them.

// Enter in the assistant's windows walks the fields or acts on a list, so no
// button takes it as the window's default.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* namedEdit(QWidget* parent, const char* name, int maxLength);

} // namespace vx::assistant
