#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vx {
class FileSystem;
}

namespace vx::backup {

// The folder chooser: a drive list and the folder list of the chosen drive,
// both over the drive map; folders are named by path texts.
class TUtvalasztoForm : public QDialog
{
    Q_OBJECT

public:
    explicit TUtvalasztoForm(FileSystem& fs, QWidget* parent = nullptr);

    bool ok = false;

    // The folder list's current folder, a path text ("D:\MENTES").
    QString directory() const { return m_directory; }
    void setDirectory(const QString& pathText);

    QComboBox* DriveComboBox1;
    QListWidget* DirectoryListBox1;
    QLabel* Label1;
    QPushButton* RogzitesGomb;
    QPushButton* MegseGomb;

    void FormActivate();
    void DriveComboBox1Change();
    void Label1Kiiras();
    void RogzitesGombClick();
    void MegseGombClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openItem(QListWidgetItem* item);
    void fillDrives();
    // Lists a drive that the drive map does not name (the program folder's
    // own Z:), in letter order; nothing when it is listed already.
    void addDrive(QChar letter);

    FileSystem& m_fs;
    QString m_directory;
};

} // namespace vx::backup
