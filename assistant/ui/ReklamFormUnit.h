#pragma once

#include "common/Config.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// "Elérhetőségeink, céginformáció": who distributes the program, how to reach
// them, the program's version, and the vendor's web page.
class TReklamForm : public QDialog
{
    Q_OBJECT

public:
    TReklamForm(FileSystem& fs, Config config, QWidget* parent = nullptr);

    // The assistant's own folder, a path text; the folder it was started in
    // unless the main window says otherwise.
    QString programFolder;

    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* TelefonLabel;
    QLabel* Mail_cimke1;
    QLabel* EmailLabel;
    QLabel* Mail_cimke2;
    QLabel* Email2Label;
    QLabel* Label7;
    QLabel* Label3;
    QLabel* ProgVerLabel;
    QPushButton* WEBgomb;
    QPushButton* Button1;

    void FormActivate();
    void WEBgombClick();
    void Button1Click();

    // How the web page is opened (tests record it).
    void setUrlOpener(std::function<void(const QString&)> open) { m_openUrl = std::move(open); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void centre();

    FileSystem& m_fs;
    Config m_config;
    std::function<void(const QString&)> m_openUrl;
};

} // namespace vx::assistant
