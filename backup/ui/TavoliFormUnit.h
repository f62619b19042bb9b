#pragma once

#include "backup/engine/Offsite.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace vx::backup {

class BackupEngine;

// "Távoli tároló": the off-site repository of "[Tavoli]" by hand. Lists the
// Vaultix snapshots, creates the repository, checks it, and restores a
// snapshot into an empty folder, with its own progress bar and log.
class TTavoliForm : public QDialog, public OffsiteUi
{
    Q_OBJECT

public:
    explicit TTavoliForm(BackupEngine& engine, QWidget* parent = nullptr);

    QLabel* LabelTarolo;
    QLabel* Label1;
    QTreeWidget* Lista;
    QLabel* Label2;
    QLineEdit* ECel;
    QPushButton* TallozasGomb;
    QLabel* Label3;
    QProgressBar* Csik;
    QLabel* Label4;
    QListWidget* Naplo;
    QPushButton* FrissitesGomb;
    QPushButton* LetrehozasGomb;
    QPushButton* EllenorzesGomb;
    QPushButton* VisszatoltesGomb;
    QPushButton* BezarasGomb;

    using FolderChooser = std::function<std::optional<QString>(const QString& start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // Told the folder a snapshot was restored into.
    std::function<void(const QString& folder)> restored;

    void FormActivate();
    void FrissitesGombClick();
    void LetrehozasGombClick();
    void EllenorzesGombClick();
    void VisszatoltesGombClick();
    void TallozasGombClick();
    void BezarasGombClick();

    // ---- OffsiteUi ----
    void line(const QString& text) override;
    void progress(const OffsiteProgress& progress) override;
    void idle() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // Runs one operation on the repository with the buttons closed and the
    // window painted; its outcome closes the log and, when asked or when it
    // failed, shows in a message box.
    void run(const std::function<OffsiteResult(Offsite&)>& operation, bool tellSuccess,
             bool tellFailure = true);
    // The list of snapshots; opening the window lists them without a box.
    void listSnapshots(bool tellFailure);
    void showSnapshots(const QList<OffsiteSnapshot>& snapshots);
    void enableButtons();

    BackupEngine& m_engine;
    FolderChooser m_chooseFolder;
    bool m_running = false;
    QElapsedTimer m_paintClock;
};

} // namespace vx::backup
