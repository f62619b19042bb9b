#pragma once

#include <QDialog>

namespace vx::assistant {

// The diary's group entry: one task for several companies at once. Its button
// on the diary list only says it is being built, so nothing opens this yet;
// it is created with the other windows so that it slots in when it is ready.
class TCSOPform : public QDialog
{
    Q_OBJECT

public:
    explicit TCSOPform(QWidget* parent = nullptr);
};

} // namespace vx::assistant
