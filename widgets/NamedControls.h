#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vx {

// Controls as both programs' windows make them: named after the control, so
// that tests and screen readers find them.

// Enter in these windows walks the fields or acts on a list, so no button
// takes it as the window's default.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
QLineEdit* namedEdit(QWidget* parent, const char* name, int maxLength);
QLabel* namedLabel(QWidget* parent, const char* name, const QString& caption);

} // namespace vx
