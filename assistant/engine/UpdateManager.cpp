#include "assistant/engine/UpdateManager.h"

#include "assistant/engine/Launcher.h"
#include "assistant/engine/VezerloUi.h"
#include "common/Config.h"
#include "common/DFuggvenyek.h"
#include "common/FileSystem.h"
#include "common/Package.h"
#include "common/ProgramSwap.h"
#include "common/Siblings.h"
#include "common/TextFile.h"
#include "common/update/DownloadObserver.h"
#include "common/update/HttpFetcher.h"
#include "common/update/ListaBetoltes.h"
#include "common/update/ServerLayout.h"
#include "common/update/UpdateDownload.h"
#include "common/update/VersionText.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace vx::assistant {

namespace {

const QString kCaption = QStringLiteral("Orvex-Software - Tervana ");
const QString kProgram = QStringLiteral("Orvexassist.exe");
const QString kWaitingProgram = QStringLiteral("Orvexassist.ex");
const QString kRenamer = QStringLiteral("Zelkora.exe");
const QString kNoList = QStringLiteral("Nincs fájl lista.");
const QString kUpToDate = QStringLiteral("Rendszer naprakész");

Product siblingAt(int sibling)
{
    return launcherSiblings()[sibling];
}

QString inFolder(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('\\') + name;
}

QString todayMonthDay(const UpdateState& state)
{
    return state.todayText.mid(5, 2) + state.todayText.mid(8, 2);
}

// Progress lines per listed file, and the refused names told once at the end.
class ProgressLines : public update::DownloadObserver
{
public:
    ProgressLines(VezerloUi& ui, bool perFile) : m_ui(ui), m_perFile(perFile) {}
    void lineStarting(const QString& localName) override
    {
        if (m_perFile)
            m_ui.Label1Beall(localName + QStringLiteral(" fájl letöltése folyamatban"));
    }

private:
    VezerloUi& m_ui;
    bool m_perFile;
};

void tellRefused(VezerloUi& ui, const update::DownloadResult& r)
{
    if (!r.refused.isEmpty())
        ui.showMessage(update::refusedSummaryText(r.refused));
}

bool startDetached(const QString& program, const QStringList& args, const QString& workingFolder)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(workingFolder);
    // The renaming program swaps only once this process has ended.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELKORA_VARJ_PID"), QString::number(QCoreApplication::applicationPid()));
    p.setProcessEnvironment(env);
    return p.startDetached();
}

} // namespace

UpdateManager::UpdateManager(FileSystem& fs, VezerloUi& ui, const Config& config)
    : m_fs(fs), m_ui(ui), m_config(config), m_startRenamer(&startDetached)
{
}

UpdateManager::~UpdateManager() = default;

QString UpdateManager::installFolder()
{
    return productInfo(Product::Assistant).installFolder;
}

QString UpdateManager::paddedVersion(const QString& text)
{
    return text.rightJustified(10, QLatin1Char('0'));
}

update::HttpFetcher& UpdateManager::fetcher()
{
    if (!m_fetcher)
        m_fetcher = std::make_unique<update::HttpFetcher>(m_config);
    return *m_fetcher;
}

bool UpdateManager::inDevelopmentFolder(const UpdateState& state) const
{
    return IsDevelopmentTarget(state.ownFolder, m_config.developmentMarker);
}

QString UpdateManager::serverAddress(const ProductInfo& p) const
{
    return update::folderAddress(m_config.updateBaseUrl, p.product);
}

// ---- The siblings ----

bool UpdateManager::startupCheckDue(const UpdateState& state) const
{
    for (int s = 0; s < kSiblingCount; ++s) {
        if (!m_fs.folderExists(productInfo(siblingAt(s)).installFolder))
            continue;
        const QString& installed = state.installedVersions[s];
        if (installed.left(5) < state.knownVersions[s] || installed.mid(6, 4) < todayMonthDay(state))
            return true;
    }
    return false;
}

CheckOutcome UpdateManager::startupCheck(const UpdateState& state)
{
    CheckOutcome out;
    if (!startupCheckDue(state))
        return out;
    for (int s = 0; s < kSiblingCount; ++s) {
        const ProductInfo& p = productInfo(siblingAt(s));
        if (!m_fs.folderExists(p.installFolder))
            continue;
        const QString& installed = state.installedVersions[s];
        if (installed.left(5) == state.knownVersions[s] && !(installed.mid(6, 4) < todayMonthDay(state)))
            continue;
        try {
            const update::ListFetch f =
                update::fetchPublished(fetcher(), m_fs, p.installFolder, p.versionFile, serverAddress(p));
            out.connectionLost = out.connectionLost || f.connectionLost;
            out.notPublished[s] = f.notPublished;
        } catch (const IoError& e) {
            out.failure = e;
            break;
        }
    }
    return out;
}

std::optional<QString> UpdateManager::letoltgombBeall(int sibling)
{
    const ProductInfo& p = productInfo(siblingAt(sibling));
    return update::readVersionFile(m_fs, inFolder(p.installFolder, p.versionFile), true);
}

void UpdateManager::forgetVersionFile(int sibling)
{
    const ProductInfo& p = productInfo(siblingAt(sibling));
    const QString file = inFolder(p.installFolder, p.versionFile);
    if (m_fs.fileExists(file))
        m_fs.remove(file);
}

ClickOutcome UpdateManager::letoltGombClick(int sibling, const UpdateState& state)
{
    ClickOutcome out;
    const ProductInfo& p = productInfo(siblingAt(sibling));
    // The list the start-up check fetched; the invoicing program's too.
    const QString list = inFolder(p.installFolder, update::fileListName());
    if (!m_fs.fileExists(list)) {
        m_ui.showMessage(kNoList);
        return out;
    }
    m_ui.setLaunchAvailable(sibling, false);
    m_ui.setDownloadButton(sibling, QStringLiteral("Frissítés..."), false);
    m_ui.Label1Beall(p.name + QStringLiteral(" frissítés letöltése folyamatban"));

    try {
        ProgressLines progress(m_ui, true);
        const update::DownloadRequest request{p.installFolder, serverAddress(p), list, false};
        const update::DownloadResult r =
            update::downloadListedFiles(m_fs, fetcher(), m_config, m_ui, progress, request);
        out.connectionLost = r.connectionLost;
        m_ui.hideLabel1();
        m_ui.setDownloadButton(sibling, kUpToDate, false);
        m_ui.repaint();
        tellRefused(m_ui, r);

        if (r.programArrived) {
            const QString package = inFolder(p.installFolder, QStringLiteral("datacsom.dta"));
            if (m_fs.fileExists(package))
                SzetPakol(m_fs, m_ui, package, p.installFolder + QLatin1Char('\\'));
            const SwapOutcome swap = Atnevez(m_fs, m_ui, p.installFolder, swapName(p.product, state.year),
                                             [this](const QString& line) { m_ui.Label1Beall(line); });
            m_ui.hideLabel1();
            // Given up while the program ran: the old one is still the one in use.
            if (swap != SwapOutcome::Declined)
                m_ui.showMessage(p.afterSwapMessage);
        } else if (!p.noProgramMessage.isEmpty()) {
            m_ui.showMessage(p.noProgramMessage);
        }
        out.completed = !r.connectionLost;
    } catch (const IoError& e) {
        // The update ends here; the caller brings the window back to its state.
        m_ui.hideLabel1();
        out.failure = e;
    }
    return out;
}

// ---- Ourselves ----

OwnVersion UpdateManager::SajatFrissEll(const UpdateState& state) const
{
    const QString folder = inDevelopmentFolder(state) ? installFolder() : state.ownFolder;
    const FileFacts facts = m_fs.facts(inFolder(folder, kProgram));
    const QString own = state.knownVersions[kSiblingCount];
    if (facts.exists && !facts.isFolder) {
        const QString monthDay = facts.lastWrite().date().toString(QStringLiteral("MMdd"));
        const QString text = own + QLatin1Char('.') + monthDay;
        return {text, kCaption + text + QStringLiteral(" verzió")};
    }
    return {own + QStringLiteral(".0000"), kCaption};
}

OwnUpdateOutcome UpdateManager::ownUpdateCheck(const UpdateState& state)
{
    OwnUpdateOutcome out;
    const ProductInfo& p = productInfo(Product::Assistant);
    if (!m_fs.folderExists(p.installFolder))
        return out;
    try {
        const update::ListFetch f =
            update::fetchPublished(fetcher(), m_fs, p.installFolder, p.versionFile, serverAddress(p));
        out.connectionLost = f.connectionLost;
        if (f.notPublished || inDevelopmentFolder(state))
            return out;
        // The files are fetched into the install folder and the renaming
        // program swaps in the folder it is started in: only an assistant
        // running from its install folder can update itself.
        if (state.ownFolder.compare(installFolder(), Qt::CaseInsensitive) != 0)
            return out;
        QString line;
        if (!textfile::readFirstLine(m_fs, inFolder(installFolder(), p.versionFile), &line))
            return out;
        if (update::isNewerVersion(paddedVersion(line), state.ownVersionText))
            SajatMagatFrissiti(state, out);
    } catch (const IoError& e) {
        m_ui.hideLabel1();
        out.failure = e;
    }
    return out;
}

void UpdateManager::SajatMagatFrissiti(const UpdateState& state, OwnUpdateOutcome& out)
{
    const ProductInfo& p = productInfo(Product::Assistant);
    const QString list = inFolder(installFolder(), update::fileListName());
    if (!m_fs.fileExists(list)) {
        m_ui.showMessage(kNoList);
        return;
    }
    m_ui.Label1Beall(QStringLiteral("Tervana frissítése folyamatban"));
    ProgressLines quiet(m_ui, false);
    const update::DownloadRequest request{installFolder(), serverAddress(p), list, true};
    const update::DownloadResult result =
        update::downloadListedFiles(m_fs, fetcher(), m_config, m_ui, quiet, request);
    out.connectionLost = out.connectionLost || result.connectionLost;
    m_ui.hideLabel1();
    m_ui.repaint();
    tellRefused(m_ui, result);
    if (!result.programArrived) {
        m_ui.showMessage(p.noProgramMessage);
        return;
    }
    m_renamerArgs = QStringList{kWaitingProgram, kProgram, QStringLiteral("vissza"), kProgram};
    for (const update::StagedFile& s : std::as_const(result.staged))
        m_renamerArgs << m_fs.hostPath(s.staged) << m_fs.hostPath(s.installed);
    m_fs.setCurrentFolder(state.ownFolder);
    if (m_ui.confirm(QStringLiteral("Letöltöttem a Tervana legfrissebb verzióját. Újraindíthatom a programot?"))
        && handOver(state)) {
        out.handedOver = true;
        return;
    }
    // Left waiting, the program file would look current to the next start,
    // which would then fetch nothing and report a failed download. Without it
    // the next start fetches the update again and offers it again.
    m_fs.remove(inFolder(installFolder(), kWaitingProgram));
    for (const update::StagedFile& s : std::as_const(result.staged))
        m_fs.remove(s.staged);
    m_renamerArgs.clear();
}

bool UpdateManager::handOver(const UpdateState& state)
{
    const QString renamer = inFolder(state.ownFolder, kRenamer);
    if (!m_fs.fileExists(renamer)
        || !m_startRenamer(m_fs.hostPath(renamer), m_renamerArgs, m_fs.hostPath(state.ownFolder))) {
        m_ui.showMessage(QStringLiteral("A(z) %1 nem indítható el, a program a régi változattal fut tovább.")
                             .arg(kRenamer));
        return false;
    }
    return true;
}

// ---- News ----

NewsOutcome UpdateManager::HirekBetoltes(bool fetch)
{
    NewsOutcome out;
    if (!m_fs.folderExists(installFolder()))
        return out;
    const QString local = inFolder(installFolder(), QStringLiteral("hirek.txt"));
    if (fetch) {
        const QString address = serverAddress(productInfo(Product::Assistant)) + QStringLiteral("hirek.txt");
        const update::FetchResult r = fetcher().fetchToFile(address, m_fs, local);
        if (r.connectionFailure())
            out.connectionLost = true;
        else if (!r.ok() && !r.notFound())
            out.failure = r.toIoError(address);
    }
    QStringList lines;
    if (textfile::readLines(m_fs, local, &lines))
        out.lines = lines;
    return out;
}

} // namespace vx::assistant
