#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Launcher.h"
#include "assistant/engine/Naplo.h"
#include "assistant/engine/NaploLista.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/Registry.h"
#include "assistant/engine/UpdateManager.h"
#include "assistant/engine/VezerloUi.h"
#include "common/Config.h"
#include "common/LastRun.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// The assistant's process-wide state and its main window's start-up and
// refresh, without widgets. One instance lives for the whole run.
class VezerloEngine
{
public:
    VezerloEngine(FileSystem& fs, VezerloUi& ui, Config config = {});
    virtual ~VezerloEngine() = default;

    FileSystem& fs() { return m_fs; }
    VezerloUi& ui() { return m_ui; }
    const Config& config() const { return m_config; }

    // ---- Process-wide state ----
    QString ownFolder;   // path text, no trailing backslash
    QString workFolder;  // first line of "munkadir.txt"
    QString todayText;   // yyyy.MM.dd of the first activation
    QString yearText;
    bool online = true;
    bool firstActivation = false;
    std::array<QString, kSiblingCount + 1> knownVersions; // the siblings', then our own
    std::array<QString, kSiblingCount> installedVersions;
    QString ownVersionText;
    int BejelentkezettKezelo = 0;

    // The data files of the work folder; there once the first activation has
    // found the work folder.
    Registry& registry();
    Operators operators() { return Operators(registry(), m_config.passwordKey); }
    Naplo naplo() { return Naplo(registry()); }
    // The operator and company names of the diary's lines, read once.
    NaploNevek naploNevek();

    // The date the first activation takes as today (tests); the system's otherwise.
    void setToday(const QDate& date) { m_today = date; }
    // How a failed open waits before it tries again (tests make it instant).
    void setPause(std::function<void(int ms)> pause) { m_pause = std::move(pause); }

    void FormCreate();
    // False when the program is to end (the window has been told already).
    bool FormActivate();
    bool ended() const { return m_ended; }

    // The login: asks only when some operator has a password; sets
    // BejelentkezettKezelo (-1: refused or cancelled).
    void KezeloKivalasztas();
    // "Másik kezelő bejelentkezése": false when the program is to end.
    bool BejelentkezesGombClick();
    // "Kezelők adatai, jelszavak" may open the register.
    bool mayOpenOperators();
    // Launch-button availability; a start under way ends here when the
    // sibling's running marker has appeared or its time is up.
    void InditoGombBeallit();
    // The backup tool's last run, from "vxutolso.txt" of the own folder (the
    // tool keeps it in the folder it is started in): local, no boxes.
    void UtolsoMentesBeall();
    // Its line: the day of the last completed backup and how long ago it
    // was; warn when there is none, the last run failed, or it is older
    // than warnDays.
    struct LastBackupLine
    {
        QString text;
        bool warn = true;
    };
    static LastBackupLine lastBackupLine(const std::optional<LastRun>& run, const QDate& today,
                                         int warnDays);
    // The launch handlers (PXWgombClick ... TLXWgombClick) by the sibling's
    // place in the row, and the start of the backup tool. A start that fails
    // is told in a message.
    void gombClick(int sibling);
    // A sibling's start is under way from the click until its running marker
    // appears, Wine ends, or kStartUnderWayMs pass (a new Wine prefix takes
    // long to start): its button stays disabled and says so, and a Wine that
    // ends with an error in that time is reported with its reason.
    bool startUnderWay(int sibling) const;
    static constexpr int kStartUnderWayMs = 60000;
    void MentesGombClick();
    // The manual or the web site with the desktop's default handler.
    void openAddress(const QString& url);
    const ProgramStarter& starter() const { return m_starter; }
    Launcher launcher() const { return Launcher(m_fs, m_starter, ownFolder); }

    // The updates of the siblings and of the assistant, and the news.
    UpdateManager& updates() { return *m_updates; }
    // What the update work reads of the state above.
    UpdateState updateState() const;
    // PXWletoltGombClick ... TLXWletoltGombClick by the sibling's place in the
    // row: the update, then a refresh of the window.
    void letoltGombClick(int sibling);
    // The newest version the server told for each sibling this run; empty
    // where it told none or its update has been taken.
    const std::array<QString, kSiblingCount>& publishedVersions() const { return m_published; }

    QString webSiteUrl() const { return m_config.webSiteUrl; }
    QString manualUrl() const;

    static QString dateText(const QDate& date);

    // The calendar's day: how many diary entries fall on it.
    virtual void NaptarEllenorzes();

    // The steps of the activation, each virtual so that a test can trace their
    // order. The network is asked only at the first activation (and on a
    // click); later ones refresh what is known locally.
    virtual void SajatFrissEll();            // our own installed version
    virtual void ownUpdateCheck();           // our own update, first activation only
    virtual void siblingUpdateCheck();       // the siblings' newest versions, first activation only
    // The download buttons from the waiting version files and what the server told.
    virtual void downloadButtonChecks();
    virtual void HirekBetoltes(bool fetch);  // the news; fetched only at the first activation

protected:
    virtual void AdatfajlNyitas();
    virtual void siblingStatusSteps();
    // Whether a sibling's install folder and program file were both there at
    // the last status step.
    bool siblingInstalled(int sibling) const { return m_installed[sibling]; }

private:
    // Applies what a piece of network work found. A failure of the work that
    // the activation starts is reported once per run; a click's always.
    enum class Report { OncePerRun, Always };
    void apply(const UpdateOutcome& outcome, Report report);
    void report(const StartResult& result);
    void startEnded(int sibling, int exitCode, const QString& errorOutput);
    void showLaunchButton(int sibling);
    int year() const;
    bool startUp();
    bool readWorkFolder();
    void endProgram();

    FileSystem& m_fs;
    VezerloUi& m_ui;
    Config m_config;
    QDate m_today;
    std::function<void(int)> m_pause;
    std::optional<Registry> m_registry;
    ProgramStarter m_starter;
    std::array<bool, kSiblingCount> m_installed{};
    std::array<QString, kSiblingCount> m_launchCaptions;
    std::array<std::optional<QDeadlineTimer>, kSiblingCount> m_starting;
    QObject m_listener; // hears of the starts while the engine lives
    std::unique_ptr<UpdateManager> m_updates;
    std::array<QString, kSiblingCount> m_published;
    QStringList m_reported; // failure texts already shown this run
    bool m_ended = false;
};

} // namespace vx::assistant
