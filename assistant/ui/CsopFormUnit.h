#pragma once

#include <QDialog>

namespace vx::assistant {

// The diary's group entry window: its name and title only. The diary list's
// "&Csoportos feladat előírás" button answers that this part is being
// extended and opens nothing. The window is made with the others, so that the
// check that every window fits a small screen sees it too.
class TCSOPform : public QDialog
{
    Q_OBJECT

public:
    explicit TCSOPform(QWidget* parent = nullptr);
};

} // namespace vx::assistant
