#pragma once

#include "common/IoError.h"
#include "common/update/SelfUpdate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx {
class FileSystem;
struct Config;
struct ProductInfo;
} // namespace vx

namespace vx::update {
class HttpFetcher;
}

namespace vx::assistant {

class VezerloUi;

constexpr int kSiblingCount = 5; // PXW, SVW, LDW, KVW, TLXW

// What the update work reads of the main window's state. It changes none of
// it: what it finds comes back as an outcome that the engine applies.
struct UpdateState
{
    QString ownFolder;
    QString todayText; // yyyy.mm.dd of the first activation
    int year = 0;
    std::array<QString, kSiblingCount> installedVersions;
    std::array<QString, kSiblingCount + 1> knownVersions; // the siblings', then our own
    QString ownVersionText;
};

// What became of a piece of network work.
struct UpdateOutcome
{
    bool connectionLost = false;    // the online flag goes off for the run
    std::optional<IoError> failure; // the work stopped there; to be reported
};

// The sibling check of the first activation.
struct CheckOutcome : UpdateOutcome
{
    // The server has no version file for the sibling: nothing is published.
    std::array<bool, kSiblingCount> notPublished{};
};

// The update click of one sibling.
struct ClickOutcome : UpdateOutcome
{
    bool completed = false; // the list was walked to its end
};

// Our own update check.
struct SelfUpdateOutcome : UpdateOutcome
{
    bool handedOver = false; // the renaming program has taken over: the program ends
};

struct NewsOutcome : UpdateOutcome
{
    std::optional<QStringList> lines; // the local copy; none when there is none
};

// The own version text and the window caption that tells it.
struct OwnVersion
{
    QString versionText; // "25.01.0104"
    QString caption;     // "Orvex-Software - Tervana 25.01.0104 verzió"
};

// The assistant's updates without widgets: the siblings' newest versions, the
// download buttons, the update click, our own update and the vendor's news.
// It talks to the window for progress lines, questions and the messages that
// belong to the work itself; failures come back in the outcome.
//
// A fetch that fails on the connection is told as connectionLost and the work
// goes on; any other failure ends the work with its error.
class UpdateManager
{
public:
    UpdateManager(FileSystem& fs, VezerloUi& ui, const Config& config);
    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // ---- The siblings ----
    // Due when an installed sibling's version number is below the known one,
    // or its program's month and day are before today's (the year takes no part).
    bool startupCheckDue(const UpdateState& state) const;
    // The version files and lists of the siblings that may be out of date.
    CheckOutcome startupCheck(const UpdateState& state);
    // PXWletoltgombBeall ... TLXWletoltgombBeall, by place in the row: the
    // first line of the version file that waits in the install folder, which
    // is deleted once read; none when no file waits.
    std::optional<QString> letoltgombBeall(int sibling);
    // A waiting version file is stale once the server has none.
    void forgetVersionFile(int sibling);
    // PXWletoltGombClick ... TLXWletoltGombClick: the newer listed files, the
    // package and the swap. The caller refreshes the window afterwards.
    ClickOutcome letoltGombClick(int sibling, const UpdateState& state);

    // ---- Ourselves ----
    OwnVersion SajatFrissEll(const UpdateState& state) const;
    // The check of the first activation; runs SajatMagatFrissiti when the
    // server's version is newer.
    SelfUpdateOutcome ownUpdateCheck(const UpdateState& state);
    // How the renaming program is started (tests run the real one and wait).
    void setRenamerStart(update::SelfUpdate::Starter start) { m_self.setStarter(std::move(start)); }

    // ---- News ----
    // Fetches the news when `fetch` is set, then reads the local copy (the
    // last one fetched when this fetch failed).
    NewsOutcome HirekBetoltes(bool fetch);

    // Our install folder, fixed: the version file, list and news land there.
    static QString installFolder();
    // Padded with leading "0" to ten characters, as the server's version
    // text is compared: "5.1" -> "00000005.1".
    static QString paddedVersion(const QString& text);

private:
    update::HttpFetcher& fetcher();
    bool inDevelopmentFolder(const UpdateState& state) const;
    QString serverAddress(const ProductInfo& p) const;
    void SajatMagatFrissiti(SelfUpdateOutcome& outcome);

    FileSystem& m_fs;
    VezerloUi& m_ui;
    const Config& m_config;
    std::unique_ptr<update::HttpFetcher> m_fetcher;
    update::SelfUpdate m_self;
};

} // namespace vx::assistant
