#pragma once

#include "common/update/ListaBetoltes.h"
#include "common/update/SelfUpdate.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vx::backup {

class BackupEngine;

// "Program frissítés": the server's version beside the installed one, the
// download of the tool's newer files, and the hand-over to the renaming
// program once a program file has arrived. The engine's self-update does the
// work; the dialog shows its progress, messages and questions.
class TSajatFTPform : public QDialog, public update::SelfUpdateUi
{
    Q_OBJECT

public:
    explicit TSajatFTPform(BackupEngine& engine, QWidget* parent = nullptr);
    ~TSajatFTPform() override;

    bool sikeres_letoltes = false;

    QLabel* Label2;
    QLabel* Label3;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QProgressBar* Csik;
    QLabel* LabelNet;
    QLabel* LabelLocal;
    QLabel* StaticText2;
    QLineEdit* Eszoveg;
    QLabel* Label1;
    QLineEdit* EFajlnev;
    QPushButton* LetoltesGomb;
    QPushButton* MegseGomb;

    void FormActivate();
    // Fetches "vaultixver.txt" and "filelist.txt" into the own folder. A
    // connection failure is passed over and a missing version file means that
    // nothing is published (both told in the result); other failures throw
    // IoError.
    update::ListFetch ListaBetoltesHTTP();
    void LetoltesGombClick();
    void LetoltesHTTP();
    void MegseGombClick();
    // True when the dialog may close.
    bool FormCloseQuery();

    // Tests: what ends the tool after the hand-over (QCoreApplication::exit
    // otherwise), and which process the renaming program waits for (this one
    // otherwise).
    void setEndTool(std::function<void()> endTool) { m_endTool = std::move(endTool); }
    void setRenamerWaitPid(qint64 pid);

    // ---- SelfUpdateUi (the download's questions, messages and progress) ----
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void fileFetching(const QString& localName) override;
    void downloadStarting() override;
    void downloadEnded(bool programArrived) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void centreUnder(QLabel* label, const QLabel* image);
    void loadPicture(QLabel* image, const QString& fileName, bool transparent);
    bool generalErrorBox(const std::function<void()>& action);
    // MegseGomb as "&Telepítés" while an update waits, "&Mégse" otherwise.
    void showButtonAs(bool install);

    BackupEngine& m_engine;
    std::function<void()> m_endTool;
};

} // namespace vx::backup
