/*
 * Does the assistant's update work against the vendor's server: the start-up check of the sibling
 * programs' published versions, the waiting version files behind the download buttons, the update
 * click that downloads the listed files, unpacks a package and swaps the program, the assistant's
 * own update, and the news file. One HttpFetcher is made on first use and shared by every sibling
 * and news fetch, while m_self carries the own-update rules from ownRules and its own fetcher
 * factory. Progress lines, questions and messages go straight to VezerloUi; connection loss and
 * failures come back in the outcome structs for the engine to apply. An IoError thrown inside a
 * piece of work is caught there and ends only that piece.
 */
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

namespace vx::assistant {

namespace {

const QString kCaption = QStringLiteral("Orvex-Software - Tervana ");
const QString kNoList = QStringLiteral("Nincs fájl lista.");
constexpr int kVersionWidth = 10;
const QString kUpToDate = QStringLiteral("Rendszer naprakész");

Product siblingAt(int sibling)
{
    // The sibling's index is its place in the launcher's row, which the window's buttons share.
    return launcherSiblings()[sibling];
}

QString todayMonthDay(const UpdateState& state)
{
    // todayText is yyyy.mm.dd, so positions 5 and 8 give month and day: "2025.01.04" gives "0104".
    return state.todayText.mid(5, 2) + state.todayText.mid(8, 2);
}

// A sibling's update tells each listed file.
class ProgressLines : public update::DownloadObserver
{
public:
    explicit ProgressLines(VezerloUi& ui) : m_ui(ui) {}
    // Called for each listed file the download starts, so the label shows the file currently being
    // fetched.
    void lineStarting(const QString& localName) override
    {
        m_ui.Label1Beall(localName + QStringLiteral(" fájl letöltése folyamatban"));
    }

private:
    VezerloUi& m_ui;
};

// Our own update shows one line while it works, none per file.
class OwnUpdateLines : public update::SelfUpdateUi
{
public:
    explicit OwnUpdateLines(VezerloUi& ui) : m_ui(ui) {}
    void showMessage(const QString& text) override { m_ui.showMessage(text); }
    bool confirm(const QString& question) override { return m_ui.confirm(question); }
    void downloadStarting() override
    {
        m_ui.Label1Beall(productInfo(Product::Assistant).name + QStringLiteral(" frissítése folyamatban"));
    }
    // The line is hidden whether or not the download succeeded.
    void downloadEnded(bool) override
    {
        m_ui.hideLabel1();
        m_ui.repaint();
    }

private:
    VezerloUi& m_ui;
};

// The own update keeps its version file and compares version texts at kVersionWidth characters;
// the renamer's name goes into the text shown when it cannot be started.
update::SelfUpdateRules ownRules()
{
    const ProductInfo& p = productInfo(Product::Assistant);
    update::SelfUpdateRules rules;
    rules.product = Product::Assistant;
    rules.folder = p.installFolder;
    rules.keepVersionFile = true;
    rules.versionWidth = kVersionWidth;
    rules.noListText = kNoList;
    rules.renamerFailedText =
        QStringLiteral("A(z) %1 nem indítható el, a program a régi változattal fut tovább.").arg(p.renamer);
    return rules;
}

void tellRefused(VezerloUi& ui, const update::DownloadResult& r)
{
    // Silent unless the download refused some files; all refused files are summed up in one
    // message.
    if (!r.refused.isEmpty())
        ui.showMessage(update::refusedSummaryText(r.refused));
}

} // namespace

// m_self gets a fetcher factory of its own; the shared m_fetcher is made only when fetcher() is
// first called.
UpdateManager::UpdateManager(FileSystem& fs, VezerloUi& ui, const Config& config)
    : m_fs(fs), m_ui(ui), m_config(config), m_self(fs, config, ownRules(), update::HttpFetcher::factory())
{
}

UpdateManager::~UpdateManager() = default;

QString UpdateManager::installFolder()
{
    return productInfo(Product::Assistant).installFolder;
}

QString UpdateManager::paddedVersion(const QString& text)
{
    // rightJustified pads on the left and does not cut, so a text of ten or more characters comes
    // back unchanged.
    return text.rightJustified(kVersionWidth, QLatin1Char('0'));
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
    // Siblings without an install folder are skipped. The texts compare character by character:
    // the first five hold the version number, characters 6 to 9 the month and day; "25.01.0103" on
    // a today of "2025.01.04" is due because "0103" sorts before "0104".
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
    // When nothing is due no network work is done and the outcome stays empty.
    if (!startupCheckDue(state))
        return out;
    for (int s = 0; s < kSiblingCount; ++s) {
        const ProductInfo& p = productInfo(siblingAt(s));
        if (!m_fs.folderExists(p.installFolder))
            continue;
        const QString& installed = state.installedVersions[s];
        // Unlike startupCheckDue, this tests equality, so once the check runs, a sibling whose
        // version differs from the known one in either direction is fetched.
        if (installed.left(5) == state.knownVersions[s] && !(installed.mid(6, 4) < todayMonthDay(state)))
            continue;
        try {
            const update::ListFetch f =
                update::fetchPublished(fetcher(), m_fs, p.installFolder, p.versionFile, serverAddress(p));
            // connectionLost accumulates over all siblings; a lost connection does not stop the
            // loop.
            out.connectionLost = out.connectionLost || f.connectionLost;
            out.notPublished[s] = f.notPublished;
        } catch (const IoError& e) {
            // The first other failure stops the remaining siblings; what was gathered before it
            // stays in the outcome.
            out.failure = e;
            break;
        }
    }
    return out;
}

std::optional<QString> UpdateManager::letoltgombBeall(int sibling)
{
    const ProductInfo& p = productInfo(siblingAt(sibling));
    return update::readVersionFile(m_fs, WinPath::join(p.installFolder, p.versionFile), true);
}

void UpdateManager::forgetVersionFile(int sibling)
{
    const ProductInfo& p = productInfo(siblingAt(sibling));
    const QString file = WinPath::join(p.installFolder, p.versionFile);
    // Removing only an existing file keeps a missing one from becoming a failure.
    if (m_fs.fileExists(file))
        m_fs.remove(file);
}

ClickOutcome UpdateManager::letoltGombClick(int sibling, const UpdateState& state)
{
    ClickOutcome out;
    const ProductInfo& p = productInfo(siblingAt(sibling));
    // The list the start-up check fetched; the invoicing program's too.
    const QString list = WinPath::join(p.installFolder, update::fileListName());
    // Without the list fetched at start-up there is nothing to download: a message and an outcome
    // with completed false.
    if (!m_fs.fileExists(list)) {
        m_ui.showMessage(kNoList);
        return out;
    }
    // The launch and download buttons are disabled before the download so neither can be clicked
    // while it runs.
    m_ui.setLaunchAvailable(sibling, false);
    m_ui.setDownloadButton(sibling, QStringLiteral("Frissítés..."), false);
    m_ui.Label1Beall(p.name + QStringLiteral(" frissítés letöltése folyamatban"));

    try {
        ProgressLines progress(m_ui);
        const update::DownloadRequest request{p.installFolder, serverAddress(p), list, false};
        const update::DownloadResult r =
            update::downloadListedFiles(m_fs, fetcher(), m_config, m_ui, progress, request);
        out.connectionLost = r.connectionLost;
        m_ui.hideLabel1();
        m_ui.setDownloadButton(sibling, kUpToDate, false);
        m_ui.repaint();
        tellRefused(m_ui, r);

        // When the program arrived, a waiting package is unpacked into the install folder (given
        // with a trailing backslash), then Atnevez swaps the program under a name built from
        // product and year, its progress lines shown on label 1.
        if (r.programArrived) {
            const QString package = WinPath::join(p.installFolder, QStringLiteral("datacsom.dta"));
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
        // A broken connection leaves completed false, so the caller keeps the offer for another
        // try.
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
    // The version comes from the program file's date: known version "25.01" and a file written on
    // 4 January give "25.01.0104" and a caption of the prefix, that text and " verzió"; without
    // the file, "25.01.0000" and the bare prefix.
    const QString folder = inDevelopmentFolder(state) ? installFolder() : state.ownFolder;
    const FileFacts facts = m_fs.facts(WinPath::join(folder, executableName(Product::Assistant, 0)));
    // The last element of knownVersions is the assistant's own, after the siblings'.
    const QString own = state.knownVersions[kSiblingCount];
    if (facts.exists && !facts.isFolder) {
        const QString monthDay = facts.lastWrite().date().toString(QStringLiteral("MMdd"));
        const QString text = own + QLatin1Char('.') + monthDay;
        return {text, kCaption + text + QStringLiteral(" verzió")};
    }
    return {own + QStringLiteral(".0000"), kCaption};
}

SelfUpdateOutcome UpdateManager::ownUpdateCheck(const UpdateState& state)
{
    SelfUpdateOutcome out;
    // Without the install folder the check is skipped and the outcome stays empty.
    if (!m_fs.folderExists(installFolder()))
        return out;
    try {
        // Fetched into the install folder also from a developer's folder, but
        // offered only to an assistant that runs from its install folder,
        // where the renaming program swaps.
        update::CheckRequest request;
        request.ownVersion = state.ownVersionText;
        request.runningFolder = state.ownFolder;
        request.developmentFolder = update::DevelopmentFolder::NotOffered;
        request.developmentMarker = m_config.developmentMarker;
        const update::VersionCheck check = m_self.check(request);
        out.connectionLost = check.connectionLost;
        if (check.newer)
            SajatMagatFrissiti(out);
    } catch (const IoError& e) {
        m_ui.hideLabel1();
        out.failure = e;
    }
    return out;
}

void UpdateManager::SajatMagatFrissiti(SelfUpdateOutcome& out)
{
    OwnUpdateLines lines(m_ui);
    const update::SelfDownload download = m_self.download(lines);
    // The flag is kept if either the check or the download lost the connection.
    out.connectionLost = out.connectionLost || download.connectionLost;
    // Nothing arrived: the user is not asked about restarting.
    if (!download.programArrived)
        return;
    const update::HandOver handOver = m_self.finish(m_ui.confirm(
        QStringLiteral("Letöltöttem a %1 legfrissebb verzióját. Újraindíthatom a programot?")
            .arg(productInfo(Product::Assistant).name)));
    // Only a started renaming program ends this run; any other result besides Failed passes
    // silently.
    out.handedOver = handOver.kind == update::HandOver::Started;
    if (handOver.kind == update::HandOver::Failed)
        m_ui.showMessage(handOver.message);
}

// ---- News ----

NewsOutcome UpdateManager::HirekBetoltes(bool fetch)
{
    NewsOutcome out;
    // Without the install folder there is no local copy either, so lines stay empty.
    if (!m_fs.folderExists(installFolder()))
        return out;
    const QString local = WinPath::join(installFolder(), QStringLiteral("hirek.txt"));
    if (fetch) {
        const QString address = serverAddress(productInfo(Product::Assistant)) + QStringLiteral("hirek.txt");
        const update::FetchResult r = fetcher().fetchToFile(address, m_fs, local);
        // A missing news file on the server is silent; another failure is recorded, yet the last
        // local copy is still read below.
        if (r.connectionFailure())
            out.connectionLost = true;
        else if (!r.ok() && !r.notFound())
            out.failure = r.toIoError(address);
    }
    QStringList lines;
    // lines is set only when the local file can be read, so the caller can tell no file from an
    // empty one.
    if (textfile::readLines(m_fs, local, &lines))
        out.lines = lines;
    return out;
}

} // namespace vx::assistant
