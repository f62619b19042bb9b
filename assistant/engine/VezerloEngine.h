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

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

constexpr int kSiblingCount = 5; // PXW, SVW, LDW, KVW, TLXW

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
    int vegzett = 0; // the done flag of fetches and swaps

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
    void InditoGombBeallit();
    // The launch handlers (PXWgombClick ... TLXWgombClick) by the sibling's
    // place in the row, and the start of the backup tool. A start that fails
    // is told in a message.
    void gombClick(int sibling);
    void MentesGombClick();
    // The manual or the web site with the desktop's default handler.
    void openAddress(const QString& url);
    const ProgramStarter& starter() const { return m_starter; }
    Launcher launcher() const { return Launcher(m_fs, m_starter, ownFolder); }

    // The updates of the siblings and of the assistant, and the news.
    UpdateManager& updates() { return *m_updates; }
    // PXWletoltGombClick ... TLXWletoltGombClick by the sibling's place in the row.
    void letoltGombClick(int sibling);

    QString webSiteUrl() const { return m_config.webSiteUrl; }
    QString manualUrl() const;

    static QString dateText(const QDate& date);

    // The calendar's day: how many diary entries fall on it.
    virtual void NaptarEllenorzes();

protected:
    // Steps that later parts of the program fill in; empty until then.
    virtual void SajatFrissEll();            // our own installed version
    virtual void ownUpdateCheck();           // our own update, first activation only
    virtual void siblingUpdateCheck();       // the siblings' newest versions
    virtual void HirekBetoltes();            // the news
    virtual void AdatfajlNyitas();
    virtual void siblingStatusSteps();
    // Whether a sibling's install folder and program file were both there at
    // the last status step.
    bool siblingInstalled(int sibling) const { return m_installed[sibling]; }

private:
    friend class UpdateManager;
    // An activation step that fails on a request ends with its message; the
    // activation goes on with the next step.
    void runStep(const std::function<void()>& step);
    void report(const StartResult& result);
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
    std::unique_ptr<UpdateManager> m_updates;
    bool m_ended = false;
};

} // namespace vx::assistant
