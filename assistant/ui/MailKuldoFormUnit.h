#pragma once

#include "assistant/engine/MailHandover.h"
#include "common/Config.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// "E-mail küldése": a message to the vendor's customer service, handed to the
// user's own mail program. The user's own address and name are kept in
// "sajattxt.txt" of the program folder between uses.
class TMailKuldoForm : public QDialog
{
    Q_OBJECT

public:
    TMailKuldoForm(FileSystem& fs, Config config, QWidget* parent = nullptr);

    // The assistant's own folder, a path text; the folder it was started in
    // unless the main window says otherwise.
    QString programFolder;
    // Set when "&Küldés" was used.
    bool ok = false;
    // The hand-over to the mail program (tests point it at a stand-in).
    MailHandover handover;

    QLineEdit* Eemailcim;
    QLineEdit* Etargy;
    QLineEdit* Ecimzett;
    QLineEdit* ESajatMailCim;
    QLineEdit* ESajatNev;
    QLineEdit* Emelleklet;
    QPushButton* TallozasGomb;
    QPushButton* KuldesGomb;
    QPushButton* MegseGomb;

    void FormActivate();
    void TallozasGombClick();
    void KuldesGombClick();
    void MegseGombClick();

    // How the attachment is chosen: given the host folder to start in, the
    // chosen file's host path or nothing (tests answer without a dialog).
    void setFileChooser(std::function<QString(const QString&)> choose) { m_chooseFile = std::move(choose); }

    // Closing, however it happens, keeps the own address and name.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FileSystem& m_fs;
    Config m_config;
    std::function<QString(const QString&)> m_chooseFile;
};

} // namespace vx::assistant
