#include "assistant/engine/UpdateManager.h"

#include "common/DFuggvenyek.h"

#include "assistant/engine/VezerloEngine.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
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
const QString kRenamer = QStringLiteral("Zelkora.exe");
const QString kNoList = QStringLiteral("Nincs fájl lista.");
const QString kUpToDate = QStringLiteral("Rendszer naprakész");

Product siblingAt(int sibling)
{
    return launcherSiblings()[sibling];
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

UpdateManager::UpdateManager(VezerloEngine& engine)
    : m_engine(engine), m_startRenamer(&startDetached)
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
        m_fetcher = std::make_unique<update::HttpFetcher>(m_engine.config());
    return *m_fetcher;
}

bool UpdateManager::inDevelopmentFolder() const
{
    return IsDevelopmentTarget(m_engine.ownFolder, m_engine.config().developmentMarker);
}

void UpdateManager::fetchVersionAndList(const ProductInfo& p)
{
    quint8 done = 0;
    if (update::ListaBetoltesHTTP(fetcher(), m_engine.fs(), p.installFolder, done, p.versionFile,
                                  update::folderAddress(m_engine.config().updateBaseUrl, p.product)))
        m_engine.online = false;
    m_engine.vegzett = done;
}

QString UpdateManager::todayMonthDay() const
{
    return m_engine.todayText.mid(5, 2) + m_engine.todayText.mid(8, 2);
}

// ---- The siblings ----

bool UpdateManager::startupCheckDue() const
{
    FileSystem& fs = m_engine.fs();
    for (int s = 0; s < kSiblingCount; ++s) {
        if (!fs.folderExists(productInfo(siblingAt(s)).installFolder))
            continue;
        const QString& installed = m_engine.installedVersions[s];
        if (installed.left(5) < m_engine.knownVersions[s] || installed.mid(6, 4) < todayMonthDay())
            return true;
    }
    return false;
}

void UpdateManager::startupCheck()
{
    if (!startupCheckDue() || !m_engine.online)
        return;
    FileSystem& fs = m_engine.fs();
    for (int s = 0; s < kSiblingCount; ++s) {
        const ProductInfo& p = productInfo(siblingAt(s));
        if (!fs.folderExists(p.installFolder))
            continue;
        const QString& installed = m_engine.installedVersions[s];
        if (installed.left(5) == m_engine.knownVersions[s] && !(installed.mid(6, 4) < todayMonthDay()))
            continue;
        fetchVersionAndList(p);
    }
    const Launcher row = m_engine.launcher();
    for (int s = 0; s < kSiblingCount; ++s) {
        if (row.launchEnabled(siblingAt(s)))
            letoltgombBeall(s);
    }
}

void UpdateManager::letoltgombBeall(int sibling)
{
    const ProductInfo& p = productInfo(siblingAt(sibling));
    const QString path = p.installFolder + QLatin1Char('\\') + p.versionFile;
    const QString fetched = update::readVersionFile(m_engine.fs(), path, true).value_or(QString());
    if (update::isNewerVersion(fetched, m_engine.installedVersions[sibling]))
        m_engine.ui().setDownloadButton(sibling, fetched + QStringLiteral(" verzió letöltése"), true);
    m_engine.vegzett = 1;
}

void UpdateManager::letoltGombClick(int sibling)
{
    FileSystem& fs = m_engine.fs();
    VezerloUi& ui = m_engine.ui();
    const ProductInfo& p = productInfo(siblingAt(sibling));
    // The list the start-up check fetched; the invoicing program's too.
    const QString list = p.installFolder + QLatin1Char('\\') + update::fileListName();
    if (!fs.fileExists(list)) {
        ui.showMessage(kNoList);
        return;
    }
    ui.setLaunchAvailable(sibling, false);
    ui.setDownloadButton(sibling, QStringLiteral("Frissítés..."), false);
    ui.Label1Beall(p.name + QStringLiteral(" frissítés letöltése folyamatban"));

    try {
        ProgressLines progress(ui, true);
        const update::DownloadRequest request{
            p.installFolder, update::folderAddress(m_engine.config().updateBaseUrl, p.product), list, false};
        const update::DownloadResult r =
            update::downloadListedFiles(fs, fetcher(), m_engine.config(), ui, progress, request);
        if (r.connectionLost)
            m_engine.online = false;
        ui.hideLabel1();
        ui.setDownloadButton(sibling, kUpToDate, false);
        ui.repaint();
        tellRefused(ui, r);

        if (r.programArrived) {
            const QString package = p.installFolder + QStringLiteral("\\datacsom.dta");
            if (fs.fileExists(package))
                SzetPakol(fs, ui, package, p.installFolder + QLatin1Char('\\'));
            const int year = m_engine.yearText.toInt();
            const SwapOutcome swap = Atnevez(fs, ui, p.installFolder, swapName(p.product, year),
                                             [&ui](const QString& line) { ui.Label1Beall(line); });
            m_engine.vegzett = 1;
            ui.hideLabel1();
            // Given up while the program ran: the old one is still the one in use.
            if (swap != SwapOutcome::Declined)
                ui.showMessage(p.afterSwapMessage);
        } else if (!p.noProgramMessage.isEmpty()) {
            ui.showMessage(p.noProgramMessage);
        }
    } catch (const IoError& e) {
        // The update ends here; the window is brought back to its current state.
        ui.hideLabel1();
        ui.showMessage(e.message());
    }
    m_engine.FormActivate();
}

// ---- Ourselves ----

void UpdateManager::SajatFrissEll()
{
    const QString folder = inDevelopmentFolder() ? installFolder() : m_engine.ownFolder;
    const FileFacts facts = m_engine.fs().facts(folder + QLatin1Char('\\') + kProgram);
    QString monthDay = QStringLiteral("0000");
    const QString own = m_engine.knownVersions[kSiblingCount];
    if (facts.exists && !facts.isFolder) {
        monthDay = facts.lastWrite().date().toString(QStringLiteral("MMdd"));
        m_engine.ui().setCaption(kCaption + own + QLatin1Char('.') + monthDay + QStringLiteral(" verzió"));
    } else {
        m_engine.ui().setCaption(kCaption);
    }
    m_engine.ownVersionText = own + QLatin1Char('.') + monthDay;
}

void UpdateManager::ownUpdateCheck()
{
    const ProductInfo& p = productInfo(Product::Assistant);
    if (!m_engine.fs().folderExists(p.installFolder))
        return;
    fetchVersionAndList(p);
    if (inDevelopmentFolder())
        return;
    // The files are fetched into the install folder and the renaming program
    // swaps in the folder it is started in: only an assistant running from
    // its install folder can update itself.
    if (m_engine.ownFolder.compare(installFolder(), Qt::CaseInsensitive) != 0)
        return;
    QString line;
    if (!textfile::readFirstLine(m_engine.fs(), installFolder() + QLatin1Char('\\') + p.versionFile, &line))
        return;
    if (update::isNewerVersion(paddedVersion(line), m_engine.ownVersionText))
        SajatMagatFrissiti();
}

void UpdateManager::SajatMagatFrissiti()
{
    FileSystem& fs = m_engine.fs();
    VezerloUi& ui = m_engine.ui();
    const ProductInfo& p = productInfo(Product::Assistant);
    const QString list = installFolder() + QLatin1Char('\\') + update::fileListName();
    if (!fs.fileExists(list)) {
        ui.showMessage(kNoList);
        return;
    }
    ui.Label1Beall(QStringLiteral("Tervana frissítése folyamatban"));
    ProgressLines quiet(ui, false);
    const update::DownloadRequest request{
        installFolder(), update::folderAddress(m_engine.config().updateBaseUrl, p.product), list, true};
    update::DownloadResult result;
    try {
        result = update::downloadListedFiles(fs, fetcher(), m_engine.config(), ui, quiet, request);
    } catch (const IoError&) {
        ui.hideLabel1();
        throw;
    }
    if (result.connectionLost)
        m_engine.online = false;
    ui.hideLabel1();
    ui.repaint();
    tellRefused(ui, result);
    if (!result.programArrived) {
        ui.showMessage(p.noProgramMessage);
        return;
    }
    m_renamerArgs = QStringList{QStringLiteral("Orvexassist.ex"), kProgram, QStringLiteral("vissza"), kProgram};
    for (const update::StagedFile& s : std::as_const(result.staged))
        m_renamerArgs << fs.hostPath(s.staged) << fs.hostPath(s.installed);
    fs.setCurrentFolder(m_engine.ownFolder);
    if (ui.confirm(QStringLiteral("Letöltöttem a Tervana legfrissebb verzióját. Újraindíthatom a programot?")))
        handOver();
}

void UpdateManager::handOver()
{
    FileSystem& fs = m_engine.fs();
    const QString renamer = m_engine.ownFolder + QLatin1Char('\\') + kRenamer;
    if (!fs.fileExists(renamer)
        || !m_startRenamer(fs.hostPath(renamer), m_renamerArgs, fs.hostPath(m_engine.ownFolder))) {
        m_engine.ui().showMessage(QStringLiteral("A(z) %1 nem indítható el, a program a régi változattal fut tovább.")
                                      .arg(kRenamer));
        return;
    }
    m_engine.endProgram();
}

// ---- News ----

void UpdateManager::HirekBetoltes()
{
    FileSystem& fs = m_engine.fs();
    m_engine.ui().showNews({});
    const QString local = installFolder() + QStringLiteral("\\hirek.txt");
    const QString address = update::folderAddress(m_engine.config().updateBaseUrl, Product::Assistant)
        + QStringLiteral("hirek.txt");
    if (!fs.folderExists(installFolder()))
        return;
    const update::FetchResult r = fetcher().fetchToFile(address, fs, local);
    if (r.connectionFailure())
        m_engine.online = false;
    else if (!r.ok())
        throw r.toIoError(address);
    QStringList lines;
    if (textfile::readLines(fs, local, &lines))
        m_engine.ui().showNews(lines);
}

} // namespace vx::assistant
