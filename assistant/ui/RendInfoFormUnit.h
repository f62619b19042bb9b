#pragma once

#include "assistant/engine/SystemInfo.h"

#include <QDialog>

class QPushButton;

namespace vx {
class FileSystem;
class TExtListBox;
}

namespace vx::assistant {

// "Rendszer információk": the installation and the computer, as a support
// call needs them, built again at every opening.
class TRendInfoForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRendInfoForm(FileSystem& fs, QWidget* parent = nullptr);

    // The assistant's own and work folders, path texts; the main window sets
    // the work folder once it has read it.
    QString programFolder;
    QString workFolder;
    // Where the facts come from (tests give a fixture tree).
    SystemSources sources;

    TExtListBox* ExtListBox1;
    QPushButton* BezarasGomb;

    void FormActivate();
    void BezarasGombClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    FileSystem& m_fs;
};

} // namespace vx::assistant
