#pragma once

#include "common/update/DownloadObserver.h"
#include "common/update/UpdateDownload.h"
#include "common/Messenger.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vx::update {
class HttpFetcher;
}

namespace vx::backup {

class BackupEngine;

// "Program frissítés": the server's version beside the installed one, the
// download of the tool's newer files, and the hand-over to the renaming
// program once a program file has arrived.
class TSajatFTPform : public QDialog, public Messenger, public update::DownloadObserver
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
    // Fetches "vaultixver.txt" and "filelist.txt" into the own folder; a
    // connection failure is passed over (true), other failures throw IoError.
    bool ListaBetoltesHTTP();
    void LetoltesGombClick();
    void LetoltesHTTP();
    void MegseGombClick();
    // True when the dialog may close.
    bool FormCloseQuery();

    // Tests: what ends the tool after the hand-over (QCoreApplication::exit
    // otherwise), and which process the renaming program waits for (this one
    // otherwise).
    void setEndTool(std::function<void()> endTool) { m_endTool = std::move(endTool); }
    void setRenamerWaitPid(qint64 pid) { m_waitPid = pid; }

    // ---- Messenger (the download's questions and messages) ----
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    // ---- DownloadObserver ----
    void fileFetching(const QString& localName) override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    update::HttpFetcher& fetcher();
    void centreUnder(QLabel* label, const QLabel* image);
    void loadPicture(QLabel* image, const QString& fileName, bool transparent);
    bool generalErrorBox(const std::function<void()>& action);

    BackupEngine& m_engine;
    std::unique_ptr<update::HttpFetcher> m_fetcher;
    std::function<void()> m_endTool;
    // Loaded files fetched beside their places, swapped in with the program.
    QList<update::StagedFile> m_staged;
    qint64 m_waitPid = 0;
};

} // namespace vx::backup
