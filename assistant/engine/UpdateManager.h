#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {
struct ProductInfo;
}

namespace vx::update {
class HttpFetcher;
}

namespace vx::assistant {

class VezerloEngine;

// The assistant's updates without widgets: the siblings' newest versions at
// every activation, the download buttons, the update click, our own update
// and the vendor's news. It works on the engine's process-wide state.
//
// A fetch that fails on the connection clears the online flag and the work
// goes on; any other failure ends the running step with its message.
class UpdateManager
{
public:
    explicit UpdateManager(VezerloEngine& engine);
    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // ---- The siblings ----
    // Due when an installed sibling's version number is below the known one,
    // or its program's month and day are before today's (the year takes no part).
    bool startupCheckDue() const;
    // The version files and lists of the siblings that may be out of date,
    // then the download-button checks.
    void startupCheck();
    // PXWletoltgombBeall ... TLXWletoltgombBeall by place in the row.
    void letoltgombBeall(int sibling);
    // PXWletoltGombClick ... TLXWletoltGombClick: the newer listed files, the
    // package, the swap, then the activation again.
    void letoltGombClick(int sibling);

    // ---- Ourselves ----
    // The own version text and the window caption.
    void SajatFrissEll();
    // The check of the first activation; runs SajatMagatFrissiti when the
    // server's version is newer.
    void ownUpdateCheck();
    void SajatMagatFrissiti();
    // The renaming program's arguments once our own update has arrived: the
    // program pair, "vissza", the program to start, then a pair per loaded
    // file waiting beside its place.
    QStringList renamerArguments() const { return m_renamerArgs; }
    // How the renaming program is started (tests run the real one and wait);
    // false when it could not be started.
    using RenamerStart = std::function<bool(const QString& program, const QStringList& args,
                                            const QString& workingFolder)>;
    void setRenamerStart(RenamerStart start) { m_startRenamer = std::move(start); }

    // ---- News ----
    void HirekBetoltes();

    // Our install folder, fixed: the version file, list and news land there.
    static QString installFolder();
    // Padded with leading "0" to ten characters: "5.1" -> "00000005.1".
    static QString paddedVersion(const QString& text);

private:
    update::HttpFetcher& fetcher();
    bool inDevelopmentFolder() const;
    // A product's version file and list into its install folder; a lost
    // connection clears the online flag.
    void fetchVersionAndList(const ProductInfo& p);
    QString todayMonthDay() const;
    void handOver();

    VezerloEngine& m_engine;
    std::unique_ptr<update::HttpFetcher> m_fetcher;
    RenamerStart m_startRenamer;
    QStringList m_renamerArgs;
};

} // namespace vx::assistant
