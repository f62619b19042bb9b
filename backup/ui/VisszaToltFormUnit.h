#pragma once

#include "backup/engine/Restore.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vx::backup {

class BackupEngine;

// "Visszatöltés": lists the companies with data of a DOS-era sibling and
// copies the ticked ones back from the backup. The engine's BackupUi is the
// main window, whose bars and name fields show the measuring and the restore.
class TVisszatoltForm : public QDialog
{
    Q_OBJECT

public:
    explicit TVisszatoltForm(BackupEngine& engine, QWidget* parent = nullptr);

    QLabel* StaticText1;
    QComboBox* CBprogramValaszto;
    QLabel* StaticText2;
    QComboBox* EvLista;
    QLabel* Label1;
    QListWidget* Lista;
    QPushButton* MindetGomb;
    QPushButton* EgysemGomb;
    QPushButton* VisszatoltesGomb;
    QPushButton* BezarasGomb;
    // Where the backup is read from: the target folder, or another folder
    // laid out as one (a folder restored from the off-site copy).
    QLabel* StaticText3;
    QLineEdit* EMentesHelye;
    QPushButton* TallozasGomb;

    // Chooses a folder (a path text), starting at the one given; nothing
    // when the user cancels.
    using FolderChooser = std::function<std::optional<QString>(const QString& start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // The restore reads from this folder until another is chosen; empty: the
    // main window's target folder.
    void setSource(const QString& folder);

    void FormActivate();
    void CBprogramValasztoCloseUp();
    void MindetGombClick();
    void EgysemGombClick();
    void VisszatoltesGombClick();
    void BezarasGombClick();
    void TallozasGombClick();
    void LEDRAvisszaOlvas() { visszaOlvas(1); }
    void SOLVAvisszaOlvas() { visszaOlvas(2); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void visszaOlvas(int slot);
    void showListing(const RestoreListing& listing);
    // The general error box: an I/O error ends the action with a message and
    // leaves the dialog usable.
    void generalErrorBox(const std::function<void()>& action);

    BackupEngine& m_engine;
    Restore m_restore;
    // What Lista shows, line by line, and for which sibling.
    QList<RestoreCompany> m_companies;
    int m_listedSlot = 0;
    bool m_running = false;
    FolderChooser m_chooseFolder;
};

} // namespace vx::backup
