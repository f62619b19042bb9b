/*
 * Drives the main window: the start-up (work folder, date, data files, login), the sibling
 * programs' launch and download buttons, the update work delegated to UpdateManager, the
 * last-backup line and the diary day count. FormActivate is the central entry: the first
 * activation runs startUp and the network checks, and later ones only rebuild what is known
 * locally. Every network outcome passes through apply, which turns the online flag off on a lost
 * connection and shows failures, some only once per run. endProgram sets m_ended, which stops any
 * further activation, and the registry is built lazily once the work folder is known.
 */
#include "assistant/engine/VezerloEngine.h"

#include "assistant/engine/SupportFiles.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/TextFile.h"
#include "common/update/Offline.h"
#include "common/update/VersionText.h"

#include <QThread>

#include <algorithm>

namespace vx::assistant {

namespace {

// "munkadir.txt" may sit on a share that is busy for a moment: a few tries
// over about two seconds, then the error, never an endless wait.
constexpr int kOpenAttempts = 10;
constexpr int kOpenPauseMs = 200;

const QString kInitialVersion = QStringLiteral("25.01");

} // namespace

// readWorkFolder waits through m_pause, which here sleeps the calling thread.
VezerloEngine::VezerloEngine(FileSystem& fs, VezerloUi& ui, Config config)
    : m_fs(fs), m_ui(ui), m_config(std::move(config)),
      m_pause([](int ms) { QThread::msleep(ms); }), m_starter(fs, m_config.wineCommand),
      m_updates(std::make_unique<UpdateManager>(fs, ui, m_config))
{
}

QString VezerloEngine::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

QString VezerloEngine::manualUrl() const
{
    // Trailing slashes are removed and a leading one is ensured, so exactly one slash joins the
    // parts: "a/b/" and "doc" give "a/b/doc".
    QString base = m_config.webSiteUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString path = m_config.manualPath;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return base + path;
}

void VezerloEngine::FormCreate()
{
    // FormCreate has to run before the first FormActivate, or startUp and the network checks never
    // run.
    firstActivation = true;
    knownVersions.fill(kInitialVersion);
}

bool VezerloEngine::FormActivate()
{
    // After endProgram no activation does anything.
    if (m_ended)
        return false;
    // The timer is off during the activation and is switched back on only at the end; every early
    // return leaves it off.
    m_ui.setTimerEnabled(false);
    // Every modal window's close activates the main window again: only the
    // first activation goes to the network, the later ones show what is
    // known here (versions, running state, the day's count).
    const bool first = firstActivation;
    if (first && !startUp())
        return false;

    // Cleared here and filled again by siblingStatusSteps, so a sibling removed since the last
    // activation shows no version.
    installedVersions.fill(QString());
    m_ui.resetPanels();
    m_ui.setLaunchButtonsEnabled(true);
    SajatFrissEll();
    siblingStatusSteps();
    InditoGombBeallit();
    UtolsoMentesBeall();
    if (first)
        m_ui.Label1Beall(QStringLiteral("Frissítések ellenőrzése folyamatban..."));
    // Every download button is first reset to a disabled status text; downloadButtonChecks later
    // enables those with a newer published version.
    for (int s = 0; s < kSiblingCount; ++s) {
        m_ui.setDownloadButton(s, siblingInstalled(s) ? QStringLiteral("Rendszer naprakész")
                                                      : QStringLiteral("Nincs telepítve"),
                               false);
    }
    m_ui.repaint();
    // The own update runs first; if it hands over to the renaming program, m_ended is set and the
    // sibling check below never runs.
    if (first && online)
        ownUpdateCheck();
    if (m_ended) // handed over to the renaming program after our own update
        return false;
    if (first && online)
        siblingUpdateCheck();
    downloadButtonChecks();
    // Cleared only after the network checks, so each of them runs at most once per run.
    firstActivation = false;
    m_ui.hideLabel1();
    if (!online)
        m_ui.Label1Beall(QStringLiteral("Nincs internet kapcsolat!"));
    NaptarEllenorzes();
    // News is fetched only on the first online activation; later ones reread the local copy.
    HirekBetoltes(first && online);
    m_ui.setTimerEnabled(true);
    return true;
}

bool VezerloEngine::startUp()
{
    // All trailing backslashes are removed here, also a drive root's.
    ownFolder = m_fs.currentFolder();
    while (ownFolder.endsWith(QLatin1Char('\\')))
        ownFolder.chop(1);
    // The work folder defaults to the own folder until munkadir.txt has been read.
    workFolder = ownFolder;
    m_ui.setUserName(QStringLiteral("ADMIN"));
    if (!readWorkFolder())
        return false;

    // A valid m_today replaces the system date.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    todayText = dateText(today);
    yearText = todayText.left(4);
    m_ui.showToday(today, todayText);

    const QString logo = WinPath::join(ownFolder, u"logo.bmp");
    QString host;
    if (m_fs.locate(logo, &host).exists)
        m_ui.showLogo(host);

    // Set once here; later outcomes can only switch it off.
    online = !update::InetIsOffline();

    BejelentkezettKezelo = 1;
    // Without its data files the program has nothing to show or keep.
    try {
        AdatfajlNyitas();
    } catch (const IoError& e) {
        m_ui.showMessage(e.message());
        endProgram();
        return false;
    }
    BejelentkezettKezelo = 0;
    // KezeloKivalasztas must leave a code of at least 1, or the program ends.
    KezeloKivalasztas();
    if (BejelentkezettKezelo < 1) {
        endProgram();
        return false;
    }
    NaptarEllenorzes();
    return true;
}

bool VezerloEngine::readWorkFolder()
{
    const QString file = WinPath::join(ownFolder, u"munkadir.txt");
    QString line;
    int error = ErrNone;
    try {
        // Success breaks out; a missing file gets the own folder written into it and is read on
        // the next try; any other error waits 200 ms; the tenth failure throws. A missing file
        // thus costs one write and is read on the second attempt.
        for (int attempt = 1;; ++attempt) {
            if (textfile::readFirstLine(m_fs, file, &line, &error))
                break;
            if (attempt >= kOpenAttempts)
                throw IoError(error, file);
            if (error == ErrFileNotFound)
                textfile::writeLines(m_fs, file, {ownFolder});
            else
                m_pause(kOpenPauseMs);
        }
    } catch (const IoError& e) {
        m_ui.showMessage(e.message());
        endProgram();
        return false;
    }
    // An empty line or a folder that cannot be found ends the program.
    if (line.isEmpty() || !m_fs.folderExists(line)) {
        m_ui.showMessage(QStringLiteral("A munkakönyvtár nem érhető el!"));
        endProgram();
        return false;
    }
    // folderText keeps the backslash of a drive root.
    workFolder = folderText(line);
    return true;
}

void VezerloEngine::endProgram()
{
    m_ended = true;
    m_ui.endProgram();
}

Registry& VezerloEngine::registry()
{
    // Built once with the folders of that moment, so it must not be used before readWorkFolder has
    // succeeded.
    if (!m_registry)
        m_registry.emplace(m_fs, workFolder, ownFolder);
    return *m_registry;
}

void VezerloEngine::AdatfajlNyitas()
{
    registry().AdatfajlNyitas();
}

void VezerloEngine::KezeloKivalasztas()
{
    // The callback asks the window for a name and password; a cancelled dialog answers nothing.
    const LoginResult result = operators().KezeloKivalasztas([this]() -> std::optional<LoginInput> {
        LoginInput typed;
        if (!m_ui.askLogin(&typed.usernev, &typed.jelszo))
            return std::nullopt;
        return typed;
    });
    // A code of 1 or more is a login; otherwise a message and -1, which the callers treat as a
    // failed login.
    if (result.kod >= 1) {
        BejelentkezettKezelo = result.kod;
        // Stored filled with blanks to 40: the field would show their end.
        if (result.asked)
            m_ui.setUserName(TrimSpaces(result.nev));
        return;
    }
    m_ui.showMessage(kHibasBelepes);
    BejelentkezettKezelo = -1;
}

bool VezerloEngine::BejelentkezesGombClick()
{
    // A fresh login from the button; a failed one ends the program just like at start-up.
    BejelentkezettKezelo = 0;
    KezeloKivalasztas();
    if (BejelentkezettKezelo < 1) {
        endProgram();
        return false;
    }
    return true;
}

bool VezerloEngine::mayOpenOperators()
{
    return operators().mayOpenRegister(BejelentkezettKezelo);
}

int VezerloEngine::year() const
{
    // Before startUp has set yearText, the current year is used.
    const QString text = yearText.isEmpty() ? dateText(QDate::currentDate()) : yearText;
    return text.left(4).toInt();
}

// PXWgombBeall, SVWgombBeall, LDWgombBeall, KVWgombBeall, TLXWgombBeall.
void VezerloEngine::siblingStatusSteps()
{
    const Launcher row = launcher();
    const auto siblings = launcherSiblings();
    for (int s = 0; s < kSiblingCount; ++s) {
        // The caption is kept so that showLaunchButton can restore it once a start is no longer
        // under way.
        const SiblingStatus status = row.gombBeall(siblings[s], year());
        installedVersions[s] = status.versionText;
        m_installed[s] = status.installed();
        m_launchCaptions[s] = status.caption;
        showLaunchButton(s);
    }
}

void VezerloEngine::showLaunchButton(int sibling)
{
    // While a start is pending, the button shows the product's launch caption followed by a
    // start-in-progress line.
    if (startUnderWay(sibling))
        m_ui.setLaunchButton(sibling, productInfo(launcherSiblings()[sibling]).launchCaption
                                          + QStringLiteral("\rIndítás folyamatban..."));
    else
        m_ui.setLaunchButton(sibling, m_launchCaptions[sibling]);
}

bool VezerloEngine::startUnderWay(int sibling) const
{
    // A start counts as under way only until its deadline expires.
    return m_starting[sibling] && !m_starting[sibling]->hasExpired();
}

UpdateState VezerloEngine::updateState() const
{
    UpdateState state;
    state.ownFolder = ownFolder;
    state.todayText = todayText;
    state.year = year();
    state.installedVersions = installedVersions;
    state.knownVersions = knownVersions;
    state.ownVersionText = ownVersionText;
    return state;
}

void VezerloEngine::apply(const UpdateOutcome& outcome, Report how)
{
    if (outcome.connectionLost)
        online = false;
    if (!outcome.failure)
        return;
    const QString text = outcome.failure->message();
    // OncePerRun shows each distinct message text once per run: the same server error from the own
    // check and from the news is shown only the first time; Always shows it on every call.
    if (how == Report::OncePerRun) {
        if (m_reported.contains(text))
            return;
        m_reported << text;
    }
    // The progress line is hidden so it does not stay beside the message.
    m_ui.hideLabel1();
    m_ui.showMessage(text);
}

void VezerloEngine::SajatFrissEll()
{
    const OwnVersion own = m_updates->SajatFrissEll(updateState());
    ownVersionText = own.versionText;
    m_ui.setCaption(own.caption);
}

void VezerloEngine::ownUpdateCheck()
{
    const SelfUpdateOutcome outcome = m_updates->ownUpdateCheck(updateState());
    apply(outcome, Report::OncePerRun);
    if (outcome.handedOver)
        endProgram();
}

void VezerloEngine::siblingUpdateCheck()
{
    const CheckOutcome outcome = m_updates->startupCheck(updateState());
    for (int s = 0; s < kSiblingCount; ++s) {
        if (outcome.notPublished[s]) {
            // Nothing is published: the remembered offer is dropped and the waiting version file
            // deleted, so no stale version reaches the button.
            m_published[s].clear();
            m_updates->forgetVersionFile(s);
        }
    }
    apply(outcome, Report::OncePerRun);
}

// A sibling that runs keeps its version file waiting until it has ended.
void VezerloEngine::downloadButtonChecks()
{
    const Launcher row = launcher();
    for (int s = 0; s < kSiblingCount; ++s) {
        if (!row.launchEnabled(launcherSiblings()[s]))
            continue;
        try {
            // A waiting file replaces the remembered offer; since the file is gone once read,
            // m_published carries the offer over to later activations.
            if (const std::optional<QString> waiting = m_updates->letoltgombBeall(s))
                m_published[s] = *waiting;
        } catch (const IoError& e) {
            // A read failure is reported once per run, and the check below still uses the offer
            // remembered before.
            apply(UpdateOutcome{false, e}, Report::OncePerRun);
        }
        // The button is enabled only when the offer is newer than the installed version.
        if (update::isNewerVersion(m_published[s], installedVersions[s]))
            m_ui.setDownloadButton(s, m_published[s] + QStringLiteral(" verzió letöltése"), true);
    }
}

void VezerloEngine::HirekBetoltes(bool fetch)
{
    const NewsOutcome outcome = m_updates->HirekBetoltes(fetch);
    apply(outcome, Report::OncePerRun);
    m_ui.showNews(outcome.lines.value_or(QStringList()));
}

void VezerloEngine::letoltGombClick(int sibling)
{
    const ClickOutcome outcome = m_updates->letoltGombClick(sibling, updateState());
    // The offer is taken; one that broke off stays for another try.
    if (outcome.completed)
        m_published[sibling].clear();
    apply(outcome, Report::Always);
    // Rebuilds the window; firstActivation is already false, so no network work follows.
    FormActivate();
}

void VezerloEngine::InditoGombBeallit()
{
    // One availability flag per sibling, in row order.
    const std::array<bool, 5> enabled = launcher().InditoGombBeallit();
    for (int s = 0; s < kSiblingCount; ++s) {
        // Not available any more: the sibling's running marker is there.
        if (m_starting[s] && (!enabled[s] || m_starting[s]->hasExpired())) {
            m_starting[s].reset();
            showLaunchButton(s);
        }
        // A sibling can be launched only when the launcher allows it and no start of it is
        // pending.
        m_ui.setLaunchAvailable(s, enabled[s] && !m_starting[s]);
    }
}

VezerloEngine::LastBackupLine VezerloEngine::lastBackupLine(const std::optional<LastRun>& run,
                                                           const QDate& today, int warnDays)
{
    // No record, or no valid backup time in it, always warns.
    if (!run || !run->lastBackup.isValid())
        return {QStringLiteral("Még nem volt mentés"), true};
    const QDate day = run->lastBackup.toLocalTime().date();
    // A backup dated after today counts as 0 days. Nine days ago with warnDays 7 gives "(9 napja)"
    // and a warning.
    const qint64 days = std::max<qint64>(0, day.daysTo(today));
    // A failed run or an error text warns however recent the backup is.
    const bool failed = !run->ok || !run->lastBackupError.isEmpty();
    return {QStringLiteral("Utolsó mentés: %1 (%2 napja)").arg(dateText(day)).arg(days),
            failed || days > warnDays};
}

void VezerloEngine::UtolsoMentesBeall()
{
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    const LastBackupLine line =
        lastBackupLine(LastRun::read(m_fs, ownFolder), today, m_config.backupWarningDays);
    m_ui.showLastBackup(line.text, line.warn);
}

void VezerloEngine::report(const StartResult& result)
{
    // A start that succeeded, or one without a message, stays silent.
    if (!result.started() && !result.message.isEmpty())
        m_ui.showMessage(result.message);
}

void VezerloEngine::gombClick(int sibling)
{
    // A second click while the first start is under way would start it twice.
    if (startUnderWay(sibling))
        return;
    const StartResult result =
        launcher().gombClick(launcherSiblings()[sibling], year(), &m_listener,
                             [this, sibling](int code, const QString& errors) { startEnded(sibling, code, errors); });
    if (!result.started()) {
        report(result);
        return;
    }
    // The start is held as under way for kStartUnderWayMs, with launching disabled; startEnded
    // ends it earlier when the program exits.
    m_starting[sibling] = QDeadlineTimer(kStartUnderWayMs);
    showLaunchButton(sibling);
    m_ui.setLaunchAvailable(sibling, false);
}

void VezerloEngine::startEnded(int sibling, int exitCode, const QString& errorOutput)
{
    // A program that has shown itself (its marker) or run for long has
    // started; how it ended is its own affair.
    const bool underWay = startUnderWay(sibling);
    m_starting[sibling].reset();
    showLaunchButton(sibling);
    // Availability is recomputed now that no start is pending for this sibling.
    InditoGombBeallit();
    if (underWay && exitCode != 0)
        m_ui.showMessage(wineFailureText(productInfo(launcherSiblings()[sibling]).name, exitCode, errorOutput));
}

void VezerloEngine::MentesGombClick()
{
    report(launcher().MentesGombClick());
}

void VezerloEngine::openAddress(const QString& url)
{
    report(m_starter.openWithDefault(url));
}

} // namespace vx::assistant

namespace vx::assistant {

NaploNevek VezerloEngine::naploNevek()
{
    // Names of all operators and all companies for the diary, read afresh on each call.
    return NaploNevek::from(operators().all(), registry().cegAll());
}

void VezerloEngine::NaptarEllenorzes()
{
    // The count for the date selected in the calendar, in the same yyyy.MM.dd form; zero gives the
    // no-entry text.
    const int count = naplo().NapiDarab(dateText(m_ui.calendarDate()));
    m_ui.showDayCount(count == 0 ? QStringLiteral("Nincs bejegyzés...")
                                 : QStringLiteral("%1 feladat bejegyezve").arg(count));
}

} // namespace vx::assistant
