#pragma once

#include <QDialog>

namespace vx::backup {

class BackupEngine;

// The restore dialog.
class TVisszatoltForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVisszatoltForm(BackupEngine& engine, QWidget* parent = nullptr);

protected:
    BackupEngine& m_engine;
};

} // namespace vx::backup
