#pragma once

#include "common/ProgramStarter.h"
#include "common/Siblings.h"
#include "common/WinPath.h"

#include <QString>

#include <array>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// What the launcher knows of one sibling after its status step.
struct SiblingStatus
{
    Product product = Product::Payrix;
    // The launch button's caption: "PayrixWIN", CR, "25.01.0115 verzió"; the
    // bare first-line caption ("TallixWIN" for TLXW) without an executable.
    QString caption;
    QString versionText; // the installed version text, "25.01.0115"
    bool folderExists = false;
    bool executableExists = false;
    // Otherwise the download button reads "Nincs telepítve".
    bool installed() const { return folderExists && executableExists; }
};

// A version number as the buttons and the update check write it: two
// decimals and "." whatever the system's number format (25.1 -> "25.10").
QString versionNumberText(double number);

// The message for a sibling whose Wine ended at its start with an error: the
// code and the last lines Wine wrote, without its debugging notes.
QString wineFailureText(const QString& siblingName, int exitCode, const QString& errorOutput);

// The top row of the main window without the window: the siblings' status,
// when they may be started, and the starts themselves.
class Launcher
{
public:
    // ownFolder: the assistant's own folder as a path text.
    Launcher(FileSystem& fs, const ProgramStarter& starter, QString ownFolder);

    // The sibling status step (PXWgombBeall, SVWgombBeall, LDWgombBeall,
    // KVWgombBeall, TLXWgombBeall): the version number from "prverzio.dta"
    // (0 without it) and the executable's date ("0000" without it). year
    // names the payroll program's executable.
    SiblingStatus gombBeall(Product sibling, int year) const;
    // The version number of a sibling's "prverzio.dta": its first 8-byte
    // record, a little-endian double; 0 when there is no whole record.
    double installedVersionNumber(Product sibling) const;

    // Launch-button availability: the install folder exists and the running
    // marker "prfut.dta" does not.
    bool launchEnabled(Product sibling) const;
    // InditoGombBeallit: the five buttons in the order of launcherSiblings().
    std::array<bool, 5> InditoGombBeallit() const;

    // The launch handlers (PXWgombClick ... TLXWgombClick): the executable
    // through ProgramStarter::startWindowsProgram, the install folder as
    // working folder, not waiting; `ended` hears when the starter ends (see
    // there). A missing executable starts nothing and says nothing; any other
    // failure comes back with a message to show.
    StartResult gombClick(Product sibling, int year, QObject* context = nullptr,
                          ProgramStarter::StartEnded ended = {}) const;
    // MentesGombClick: own folder + "\Vaultix.exe" "Orvex" "FIXUT", the own
    // folder as working folder, not waiting. A missing program is told: the
    // button would otherwise do nothing at all.
    StartResult MentesGombClick() const;

private:
    StartResult reported(StartResult result, bool quietWhenMissing) const;

    FileSystem& m_fs;
    const ProgramStarter& m_starter;
    WinPath m_ownFolder;
};

} // namespace vx::assistant
