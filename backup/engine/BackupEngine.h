#pragma once

#include "backup/engine/BackupUi.h"
#include "backup/engine/Catalogue.h"
#include "backup/engine/FileCopy.h"
#include "backup/engine/Offsite.h"
#include "backup/engine/Prune.h"
#include "backup/engine/Verify.h"
#include "common/Config.h"
#include "common/HostIo.h"
#include "common/update/SelfUpdate.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace vx {
class FileSystem;
}

namespace vx::backup {

class BackupRun;

// Program-wide values of the backup tool.
struct BackupValues
{
    QString ProgramFolder; // path text, no trailing backslash
    QString TodayText;     // yyyy.MM.dd
    int OverwriteMode = 0; // the answer that holds for the rest of a run (2, 3)
    qint64 FreeBytes = 0;
    bool FixedPathStart = false;     // some argument is exactly "FIXUT"
    bool StartedByAssistant = false; // the first argument is exactly "Orvex"
};

// What a run needs: the main window's controls, or the command line's
// options, as one value. The engine works with the latest one it was given.
struct RunSettings
{
    enum class Overwrite {
        Ask,    // the first existing file asks (TFModForm)
        Never,  // every existing file stays
        Newer,  // an existing file is replaced by a newer source
        Always, // every existing file is replaced
    };

    QString target;                       // Ecelkonyvtar, "D:\MENTES\"
    bool fixed = false;                   // RBhordozhato ticked
    bool dated = false;                   // CBdatumozott ticked
    std::array<bool, kRowCount> ticked{}; // the seven sibling boxes
    int startYear = kFirstYear;           // CBminEV
    Overwrite overwrite = Overwrite::Ask;
    // After a backup, its target folder goes on into the off-site repository
    // of "[Tavoli]" (CBtavoli, "--offsite").
    bool offsite = false;

    bool isTicked(Row row) const { return ticked[int(row)]; }
    // TallixWIN XE6 keeps its data from 2016 on.
    int xe6StartYear() const { return std::max(startYear, 2016); }
};

// What the main window shows, computed without widgets: the figures per row
// and in the total, the target and its mode, the boxes.
struct ScreenFigures
{
    std::array<QString, kRowCount> companies; // "Cégek"
    std::array<QString, kRowCount> files;
    std::array<QString, kRowCount> sizes; // "   1536.00 kB"
    QString total;                        // osszMB
    bool fits = true;                     // false: red total, "&Mentés" disabled
    bool enableMentes = false;            // true: enable "&Mentés"
    std::array<bool, kRowCount> ticked{};
    // RovanaWIN can only be ticked once it has a company.
    std::array<bool, kRowCount> rowEnabled{};
    QString target;    // Ecelkonyvtar
    QString freeSpace; // szabadMB
    bool fixed = false;
    bool dated = false;
};

// The backup tool without its windows: start-up decisions, the analysis and
// backup runs, the single-file copy and the recipes. All of it runs on the
// caller's thread; I/O failures that end a run are thrown as IoError and caught
// by the caller's general error box.
class BackupEngine
{
public:
    BackupEngine(FileSystem& fs, BackupUi& ui, Config config = {});
    ~BackupEngine();

    FileSystem& fs() { return m_fs; }
    BackupUi& ui() { return m_ui; }
    const Config& config() const { return m_config; }

    BackupValues values;
    SlotTable slots;

    // The settings in force: the latest ones given, with the target and the
    // modes as the engine has settled them.
    const RunSettings& settings() const { return m_settings; }
    void setSettings(RunSettings settings) { m_settings = std::move(settings); }
    bool isTicked(Row row) const { return m_settings.isTicked(row); }
    const QString& target() const { return m_settings.target; }
    // What the latest backup's push came to; nothing when it did not push.
    const std::optional<OffsiteResult>& offsiteOutcome() const { return m_offsiteOutcome; }

    // ---- Start-up and target folder (window-independent part) ----
    // ProgramFolder from the layer's current folder, TodayText from today.
    void initValues(const QDate& today, const QStringList& arguments);
    bool HordozhatoEllenorzes() const;
    // The save-mode switch after a radio button was ticked. With sideEffects
    // false nothing is created, deleted or written (the command line).
    // Returns the message to show, if any.
    QString RBhordozhatoClick(bool fixed, bool sideEffects = true);
    // Target normalisation; writes "HOVAMENT.TXT" when sideEffects.
    void EcelkonyvtarExit(bool sideEffects = true);
    void SzabadTer();
    QString freeSpaceText() const; // szabadMB
    void countRovanaCompanies();   // slot 6 from "C:\RovanaWIN\UJCEGEK.DTA"
    // The figures as a fresh start shows them: none, but RovanaWIN's count.
    void startFigures();
    void CheckBoxBeallitas();      // the start-up ticks
    void CBminEVChange(const QString& item);
    static int yearOfItem(const QString& item); // "2003. évtől": 2003
    static QStringList yearItems(const QDate& today); // "2001. évtől" ...
    QString windowTitle() const;
    ScreenFigures screenFigures() const;

    // ---- Runs ----
    void Elemzes(bool tarolas);
    // "&Mentés" before its walk: creates the target; false when it still does
    // not exist (nothing further happens then).
    bool prepareBackupTarget();
    enum class BackupResult { Done, NoTarget, Busy };
    // The whole "&Mentés": creates the target, takes it for this run alone
    // (another run holding it is refused with a message: Busy), removes the
    // temporary files a killed run left in it, and walks. In a dated folder
    // unchanged files are linked from the newest earlier day. Before its
    // closing line the run writes the target's checksum list and puts it all
    // on the disk; whileHeld runs after that, with the target still held.
    // Throws IoError.
    BackupResult runBackup(const std::function<void()>& whileHeld = {});
    // The two runs as the buttons and the command line start them, with the
    // settings they are given: each records its outcome in "vxutolso.txt" of
    // ProgramFolder, also when it throws, and a backup into a dated folder is
    // followed by the retention of "[Megorzes]".
    void AnalizisGombClick(const RunSettings& settings);
    BackupResult MentesGombClick(const RunSettings& settings);
    void AnalizisGombClick() { AnalizisGombClick(m_settings); }
    BackupResult MentesGombClick() { return MentesGombClick(m_settings); }
    // The base of the dated backups when this is a dated target
    // ("<base>\YYYYMMDD\"), else nothing.
    std::optional<QString> datedBase() const;
    // The retention of "[Megorzes]" on the dated backups under base; its
    // lines go to the log. Throws IoError, and std::runtime_error on a bad
    // setting.
    Pruner::Outcome prune(const QString& base, bool dryRun, bool allLines,
                          const QDate& thisRun = {});
    // Reads back the target folder's files against its checksum list
    // (Verification); a backup working in the folder is refused with a
    // message (busy). Throws IoError.
    VerifyResult runVerify(bool againstSource = false);
    VerifyResult runVerify(const RunSettings& settings, bool againstSource)
    {
        m_settings = settings;
        return runVerify(againstSource);
    }
    // Saves the given log lines as "vxnaplo.txt" in ProgramFolder (or where
    // pathText says); returns the file's full path text. Throws IoError.
    QString saveLog(const QStringList& lines, const QString& pathText = {});

    // What a run asks of the host beyond plain files; a test puts a file
    // system without links or a disk that fails its flush here.
    struct HostCalls
    {
        std::function<int(const QString&, const QString&, bool)> link = hostio::linkInto;
        std::function<int(const QString&)> flush = hostio::flushFileSystem;
    };
    HostCalls hostCalls;

    // The single-file copy; returns the source's size (0 when missing). 64 bits:
    // a file over 2 GiB must not turn the totals negative.
    // A recipe's folder as text and parsed; a company's folders come again
    // for every year, and are parsed once.
    CopyFolder copyFolder(const QString& text);
    qint64 EgyFileMasolas(const CopyFolder& fkonyvtar, const CopyFolder& ckonyvtar,
                          QStringView fileneve, bool tarol);

    // One pass over a slot's companies and years.
    void runPass(int slot, bool tarolas);

    // Calls the slot's recipe for one company-year.
    bool callRecipe(int slot, const QString& konyvtar, const QString& celkonyvtar,
                    const QString& evs, bool tarol);

    // ---- Progress bar FoCsik, as the recipes drive it ----
    void foStart(int maximum);
    void foStep();
    void foAddMaximum(int n);
    void foReset();
    int foPosition() const { return m_foPos; }
    int foMaximum() const { return m_foMax; }

    // ---- The tool's update of itself (UpdateCheck.cpp) ----
    // In ProgramFolder, as it is at the first call.
    update::SelfUpdate& selfUpdate();
    // How it reaches the server: handed in by the windows, so that a run from
    // the command line, which never updates, loads no network library.
    void setFetcherFactory(update::FetcherFactory make) { m_makeFetcher = std::move(make); }

private:
    // The answer to an existing target file (modja, 0..3): the settings'
    // policy, or the user's when the policy is to ask.
    int overwriteAnswer(const QString& target);
    void applyRetention();
    // The push of a completed backup, when the settings ask for it; a failure
    // is told and kept in offsiteOutcome, and leaves the backup as it is.
    void pushOffsite();
    QString busyMessage() const;

    FileSystem& m_fs;
    BackupUi& m_ui;
    Config m_config;
    RunSettings m_settings;
    std::optional<OffsiteResult> m_offsiteOutcome;
    std::unique_ptr<BackupRun> m_run; // while a backup run goes
    int m_foPos = 0;
    int m_foMax = 100;
    update::FetcherFactory m_makeFetcher;
    std::unique_ptr<update::SelfUpdate> m_selfUpdate;
    // The last folders parsed by copyFolder, with the current folder that
    // a relative text was taken from.
    struct ParsedFolder
    {
        CopyFolder folder;
        QString from;
    };
    std::array<ParsedFolder, 2> m_parsed;
    unsigned m_nextParsed = 0;
};

} // namespace vx::backup
