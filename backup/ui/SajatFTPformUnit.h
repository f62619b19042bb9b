#pragma once

#include <QDialog>

namespace vx::backup {

class BackupEngine;

// The backup tool's own update download.
class TSajatFTPform : public QDialog
{
    Q_OBJECT

public:
    explicit TSajatFTPform(BackupEngine& engine, QWidget* parent = nullptr);

protected:
    BackupEngine& m_engine;
};

} // namespace vx::backup
