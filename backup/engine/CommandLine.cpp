/*
 * Runs the backup engine without its window. It parses the arguments into Options, drives one of
 * analyze, backup, verify, prune, schedule or an off-site run, and turns the result into exit code
 * 0, 1 or 2. Parsing takes two passes: liftOptionalValues pulls out the optional values of
 * --schedule and --offsite-restore and refuses short options, then QCommandLineParser reads the
 * rest. After that each value is checked, and the set of given options is matched against the
 * chosen run's ModeRow. ConsoleUi stands in for the window and prints and keeps the log lines.
 * runCommandLine builds the file system, console and engine, and lets chooseSettings pick the
 * target and siblings. It saves the log at the end, even after an exception.
 */
#include "backup/engine/CommandLine.h"

#include "backup/engine/BackupEngine.h"
#include "backup/engine/Retention.h"
#include "backup/engine/Schedule.h"
#include "common/Config.h"
#include "common/DFuggvenyek.h"
#include "common/DriveMap.h"
#include "common/ErrorText.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/WinPath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <variant>

namespace vx::backup {

namespace {

// The command line's face: log lines to standard output as they come, boxes
// to standard error, the one overwrite answer of the whole run.
class ConsoleUi : public BackupUi
{
public:
    // Every log line of the run is kept here, so saveLog can write them all to the --log file
    // after the run; logClear empties it.
    QStringList lines;
    void showMessage(const QString& text) override { err(text); }
    // Every question is answered no, and it is printed to standard error with that answer
    // appended, so an unattended run never waits for input.
    bool confirm(const QString& question) override
    {
        err(question + QStringLiteral(" (Nem)"));
        return false;
    }
    // Standard output is flushed after each line, so whoever reads it sees the run's progress as
    // it happens.
    void logAdd(const QString& line) override
    {
        lines << line;
        const QByteArray b = line.toUtf8() + '\n';
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
        std::fflush(stdout);
    }
    void logSelectLast() override {}
    void notice(const QString& line) override { err(line); }
    void logClear() override { lines.clear(); }
    void setCompanyName(const QString&) override {}
    void setFileName(const QString&) override {}
    // Returning false spares the engine building a file-name text per file that nothing here would
    // show.
    bool showsFileName() const override { return false; }
    void setFoCsik(int, int) override {}
    void setCsik(int, int) override {}
    // Never asked: the run's settings carry the policy of "--overwrite".
    int askOverwrite(const QString&) override { return 0; }
    void screenUpdate() override {}
    void companyFigures() override {}
    void repaint() override {}

    // Static, so usage, report, runOffsite and runCommandLine can write to standard error without
    // a ConsoleUi object.
    static void err(const QString& text)
    {
        const QByteArray b = text.toUtf8() + '\n';
        std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
        std::fflush(stderr);
    }
};

enum class Mode {
    Analyze,
    Backup,
    Verify,
    Prune,
    Schedule,
    OffsiteInit,
    OffsiteCheck,
    OffsiteList,
    OffsitePrune,
    OffsiteRestore,
};

// The options beside the run, as bits of what a run takes.
enum Takes : unsigned {
    kTarget = 1u << 0,
    kDated = 1u << 1,
    kFromYear = 1u << 2,
    kSiblings = 1u << 3,
    kOverwrite = 1u << 4,
    kLog = 1u << 5,
    kOffsite = 1u << 6,
    kDryRun = 1u << 7,
    kAgainstSource = 1u << 8,
    kTo = 1u << 9,
};
// The six options that analyze, backup, verify and schedule all accept. Verify adds
// kAgainstSource; backup and schedule add kOffsite.
constexpr unsigned kBackupOptions = kTarget | kDated | kFromYear | kSiblings | kOverwrite | kLog;

// parse compares a refusal to this array by address. Every off-site row must therefore point at
// this very array, so that its refusal comes before the --dated check.
const char16_t kOffsiteRefusal[] =
    u"A távoli tároló futásai mellett a mentés kapcsolói nem adhatók meg.";

// One row per run: its option, what it takes beside it, and what is said of
// an option it does not take (where the option has no text of its own).
struct ModeRow
{
    const char* option;
    Mode mode;
    unsigned takes;
    const char16_t* refusal;
};

// Each row's option is also registered as a parser flag, and parse requires exactly one of them to
// be set. A nullptr refusal means that an out-of-place option is left to the OwnRefusal texts
// instead of a text for the run.
constexpr ModeRow kModes[] = {
    {"analyze", Mode::Analyze, kBackupOptions, nullptr},
    {"backup", Mode::Backup, kBackupOptions | kOffsite, nullptr},
    {"verify", Mode::Verify, kBackupOptions | kAgainstSource, nullptr},
    {"prune", Mode::Prune, kTarget | kDated | kDryRun,
     u"A --prune mellett csak a --target és a --dry-run adható meg."},
    {"schedule", Mode::Schedule, kBackupOptions | kOffsite, nullptr},
    {"offsite-init", Mode::OffsiteInit, 0, kOffsiteRefusal},
    {"offsite-check", Mode::OffsiteCheck, 0, kOffsiteRefusal},
    {"offsite-list", Mode::OffsiteList, 0, kOffsiteRefusal},
    {"offsite-prune", Mode::OffsitePrune, kDryRun, kOffsiteRefusal},
    {"offsite-restore", Mode::OffsiteRestore, kTo, kOffsiteRefusal},
};
// "--schedule" without a time only tells or removes what is set.
constexpr ModeRow kScheduleQuery = {
    "schedule", Mode::Schedule, 0,
    u"A mentés kapcsolói csak az időponttal együtt adhatók meg (--schedule ÓÓ:PP)."};

// The options that belong to some runs only, with what is said elsewhere.
struct OwnRefusal
{
    Takes option;
    const char16_t* text;
};
// Given when --dry-run is set and the chosen run's takes lacks kDryRun. Only prune and
// offsite-prune carry that bit.
constexpr OwnRefusal kDryRunRefusal = {
    kDryRun, u"A --dry-run csak a --prune és az --offsite-prune mellett adható meg."};
constexpr OwnRefusal kOffsiteOnly = {
    kOffsite, u"Az --offsite csak a --backup (vagy az ütemezett mentés) mellett adható meg."};
constexpr OwnRefusal kToOnly = {kTo, u"A --to csak az --offsite-restore mellett adható meg."};
constexpr OwnRefusal kAgainstSourceOnly = {
    kAgainstSource, u"Az --against-source csak a --verify mellett adható meg."};

// The options that take a value, and what is said when the value is missing
// (none: the value counts as empty and is refused as such).
struct ValueOption
{
    const char* name;
    const char16_t* missing;
};
// Used by liftOptionalValues, which keeps the next argument with these options whatever it looks
// like, and by parse, to find which option ended the line without its value. With a nullptr text
// the missing value becomes an empty string and is refused by the value checks: a trailing
// --from-year fails toInt and gets the bad-year text, and a trailing --overwrite matches no policy
// name.
constexpr ValueOption kValueOptions[] = {
    {"target", u"Hiányzik a célmappa a --target után."},
    {"from-year", nullptr},
    {"siblings", u"Hiányzik a programok listája a --siblings után."},
    {"overwrite", nullptr},
    {"log", u"Hiányzik a fájlnév a --log után."},
    {"to", nullptr},
};
// The flags beside the runs.
constexpr const char* kFlags[] = {"help", "dated", "dry-run", "against-source", "offsite"};
// The runs whose value may follow or not ("--schedule [ÓÓ:PP|off]").
constexpr const char* kOptionalValue[] = {"schedule", "offsite-restore"};

struct Options
{
    Mode mode = Mode::Analyze;
    unsigned given = 0; // Takes bits
    bool againstSource = false;
    bool dryRun = false;
    bool offsite = false; // push the backup into the off-site repository
    QString target;
    bool dated = false;
    int fromYear = kFirstYear;
    bool haveSiblings = false;
    // Indexed by int(Row). It is only filled from --siblings; without that option, chooseSettings
    // takes the engine's own ticks.
    std::array<bool, kRowCount> ticked{};
    RunSettings::Overwrite overwrite = RunSettings::Overwrite::Newer;
    QString logFile;
    QString schedule;        // "HH:MM", "off", or empty: tell what is set
    QStringList passThrough; // "Orvex", "FIXUT" as the window would see them
    QString snapshot;        // --offsite-restore: which one; empty: the newest
    QString restoreTo;       // --to
};

const char kUsage[] =
    "Használat: Vaultix.exe --analyze|--backup [--target MAPPA [--dated]] [--from-year ÉÉÉÉ]\n"
    "  [--siblings LEDRA2001,SOLVA2001,LEDRAWIN,TALLIXWIN,ROVANAWIN,PAYRIXWIN,SOLVAWIN]\n"
    "  [--overwrite never|always|newer] [--log FÁJL] [--offsite]\n"
    "       Vaultix.exe --verify [--against-source] [--target MAPPA] [--log FÁJL]\n"
    "       Vaultix.exe --prune [--target MAPPA] [--dry-run]\n"
    "       Vaultix.exe --schedule [ÓÓ:PP [a mentés kapcsolói] | off]\n"
    "       Vaultix.exe --offsite-init | --offsite-check | --offsite-list\n"
    "       Vaultix.exe --offsite-prune [--dry-run]\n"
    "       Vaultix.exe --offsite-restore [PILLANATKÉP] --to MAPPA";

// Every command-line error ends here, with exit code 2, after the problem and the usage text go to
// standard error.
int usage(const QString& problem)
{
    ConsoleUi::err(problem);
    ConsoleUi::err(QString::fromUtf8(kUsage));
    return 2;
}

QString text(const char16_t* t)
{
    return QString::fromUtf16(t);
}

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

// Unlike usage, help writes to standard output and returns 0.
int help()
{
    const QByteArray text = QByteArray(kUsage) + "\n\n"
        "  --analyze          felméri, mennyi a mentendő adat (az \"Analízis\" gomb)\n"
        "  --backup           elkészíti a mentést (a \"Mentés\" gomb)\n"
        "  --verify           újraolvassa a mentés minden fájlját, és összeveti az\n"
        "                     ellenőrző listájával (az \"Ellenőrzés\" gomb)\n"
        "  --against-source   a --verify azt is megmondja, mely fájlok változtak\n"
        "                     a mentés óta a forrásban\n"
        "  --target MAPPA     a mentés célmappája, meghajtóval együtt (például D:\\MENTES)\n"
        "  --dated            a célmappa a dátum szerinti mentések alapmappája: a mentés\n"
        "                     a mai nap ÉÉÉÉHHNN nevű almappájába kerül\n"
        "  --from-year ÉÉÉÉ   az első mentett év, 2001 és 2025 között (alapérték: 2001)\n"
        "  --siblings LISTA   a mentett programok vesszővel elválasztva (alapérték: ahogy\n"
        "                     a program ablaka induláskor bejelöli őket)\n"
        "  --overwrite MÓD    meglévő fájl a célban: never (marad), always (felülírja),\n"
        "                     newer (csak ha a forrás újabb; ez az alapérték)\n"
        "  --log FÁJL         a naplót fájlba is menti (puszta név: a program mappájába)\n"
        "  --prune            a dátum szerinti mentésekre alkalmazza a beallitasok.ini\n"
        "                     [Megorzes] szabályát (Napi, Heti, Havi); a --target a\n"
        "                     mentések alapmappája vagy egy dátumos mappája\n"
        "  --dry-run          a --prune csak kiírja, mi törlődne, és nem töröl semmit\n"
        "  --schedule ÓÓ:PP   naponta ekkor felügyelet nélküli mentést állít be ezzel a\n"
        "                     célmappával, programokkal és beállításokkal\n"
        "  --schedule off     törli az ütemezett mentést\n"
        "  --schedule         kiírja, milyen ütemezett mentés van beállítva\n"
        "  --offsite          a sikeres mentés után a célmappát a távoli tárolóba is\n"
        "                     átviszi (beallitasok.ini [Tavoli], restic)\n"
        "  --offsite-init     létrehozza a távoli tárolót (meglévőt nem hoz létre újra)\n"
        "  --offsite-check    ellenőrzi a távoli tárolót (restic check)\n"
        "  --offsite-list     kiírja a távoli tároló Vaultix-pillanatképeit\n"
        "  --offsite-prune    a [Megorzes] szabályát a távoli tároló pillanatképeire\n"
        "                     alkalmazza (a --dry-run mellett csak kiírja, mi törlődne)\n"
        "  --offsite-restore [PILLANATKÉP] --to MAPPA\n"
        "                     a pillanatképet (alapérték: az iroda legutóbbi\n"
        "                     pillanatképe) üres vagy még nem létező mappába tölti\n"
        "                     vissza; a mappa úgy épül fel, mint egy célmappa\n"
        "  --help             ez a súgó\n\n"
        "A napló a szabványos kimenetre, az üzenetek a szabványos hibakimenetre kerülnek.\n"
        "Kilépési kód: 0 a futás befejeződött, 1 hibával leállt, 2 hibás parancssor.\n"
        "A --verify kilépési kódja 0, ha a mentés minden fájlja ép, különben 1.\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    return 0;
}

// Listed in Row order. rowFromOption matches these names case-insensitively, and installSchedule
// writes them back in this order and spelling.
const std::array<std::pair<const char*, Row>, kRowCount> kRowOptions = {{
    {"LEDRA2001", Row::Ledra2001}, {"SOLVA2001", Row::Solva2001},
    {"LEDRAWIN", Row::LedraWin},   {"TALLIXWIN", Row::TallixWin},
    {"ROVANAWIN", Row::RovanaWin}, {"PAYRIXWIN", Row::PayrixWin},
    {"SOLVAWIN", Row::SolvaWin},
}};

// The overwrite policy's names, in the order of RunSettings::Overwrite.
constexpr const char* kOverwriteNames[] = {"", "never", "newer", "always"};

// Case-insensitive, so "ledrawin" also matches. An unknown name gives nullopt, which parse refuses
// with the name as typed.
std::optional<Row> rowFromOption(const QString& name)
{
    for (const auto& [n, row] : kRowOptions)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

bool takesValue(QStringView option)
{
    return std::any_of(std::begin(kValueOptions), std::end(kValueOptions),
                       [&](const ValueOption& v) { return option == QLatin1String(v.name); });
}

bool takesOptionalValue(QStringView option)
{
    return std::any_of(std::begin(kOptionalValue), std::end(kOptionalValue),
                       [&](const char* n) { return option == QLatin1String(n); });
}

// What QCommandLineParser leaves to us, before it sees the arguments: a value
// that may follow "--schedule" and "--offsite-restore" or not (taken when the
// next argument is no option), and the arguments it would read in its own
// way ("-x", "--"), which are no options of ours. Returns the rest.
std::variant<QStringList, int> liftOptionalValues(const QStringList& args,
                                                  std::map<QString, QString>& lifted)
{
    // The program name stays first, because QCommandLineParser::parse skips the first argument.
    QStringList rest{args.first()};
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        rest << a;
        // "--" and short options such as "-x" are refused here, before the parser could read them
        // its own way. A lone "-" is not caught by this test.
        if (a == QStringLiteral("--") || (a.startsWith(QLatin1Char('-')) && a.size() > 1
                                          && !a.startsWith(QStringLiteral("--"))))
            return usage(QStringLiteral("Ismeretlen kapcsoló: %1").arg(a));
        if (!a.startsWith(QStringLiteral("--")))
            continue;
        // option is the argument without its leading dashes. A form like "--target=X" matches
        // neither list and is left whole for the parser.
        const QStringView option = QStringView(a).mid(2);
        if (takesValue(option)) {
            // A value option takes the next argument even when it starts with "--". In "--target
            // --backup", "--backup" becomes the target value and is then checked as a path.
            if (i + 1 < args.size())
                rest << args.at(++i); // whatever it is, it is the value
        } else if (takesOptionalValue(option) && i + 1 < args.size()
                   && !args.at(i + 1).startsWith(QStringLiteral("--"))) {
            // The lifted value is left out of rest, so "--schedule 02:30" reaches the parser as a
            // bare --schedule flag. A following "--..." argument is never taken as the value.
            lifted[option.toString()] = args.at(++i);
        }
    }
    return rest;
}

// The first argument that names the option (before a "=value").
QString argumentOf(const QStringList& args, const QString& option)
{
    // Gives back the argument as typed, such as "--foo=1", rather than the bare name the parser
    // reports. When no argument matches, it falls back to "--" plus the name.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a.startsWith(QStringLiteral("--")) && a.mid(2).section(QLatin1Char('='), 0, 0) == option)
            return a;
    }
    return QStringLiteral("--") + option;
}

// Parses; returns an exit code when parsing ended the run.
std::optional<int> parse(const QStringList& args, Options& o)
{
    // The two optional values live only in this map. The --schedule and --offsite-restore checks
    // below read them from it.
    std::map<QString, QString> lifted;
    auto rest = liftOptionalValues(args, lifted);
    if (const int* code = std::get_if<int>(&rest))
        return *code;
    QStringList given = std::get<QStringList>(rest);

    // Run options and flags are registered as plain flags and the value options with a value name.
    // The lifted runs therefore look like plain flags to the parser.
    QCommandLineParser parser;
    for (const ModeRow& m : kModes)
        parser.addOption(QCommandLineOption(name(m.option)));
    for (const char* f : kFlags)
        parser.addOption(QCommandLineOption(name(f)));
    for (const ValueOption& v : kValueOptions)
        parser.addOption(QCommandLineOption(name(v.name), QString(), QStringLiteral("ÉRTÉK")));
    if (!parser.parse(given)) {
        if (!parser.unknownOptionNames().isEmpty())
            return usage(QStringLiteral("Ismeretlen kapcsoló: %1")
                             .arg(argumentOf(given, parser.unknownOptionNames().first())));
        // A value option at the very end, or a flag with a "=value".
        const QString last = given.last();
        const ValueOption* missing = nullptr;
        for (const ValueOption& v : kValueOptions)
            if (last == QStringLiteral("--") + name(v.name))
                missing = &v;
        if (!missing) {
            for (qsizetype i = 1; i < given.size(); ++i)
                if (given.at(i).startsWith(QStringLiteral("--")) && given.at(i).contains(u'='))
                    return usage(QStringLiteral("Ismeretlen kapcsoló: %1").arg(given.at(i)));
            return usage(parser.errorText());
        }
        if (missing->missing)
            return usage(text(missing->missing));
        // Appending an empty string gives the trailing option its value, so the second parse gets
        // past the missing value. Its result is not checked, and the empty value goes on to the
        // value checks below.
        given << QString();
        parser.parse(given);
    }
    // Once parsing has succeeded, --help answers before any value or combination is checked, even
    // one that would be refused.
    if (parser.isSet(QStringLiteral("help")))
        return help();

    // The values, each checked as it is given.
    if (lifted.count(QStringLiteral("offsite-restore"))) {
        o.snapshot = lifted[QStringLiteral("offsite-restore")];
        // An id, or the start of one: never anything restic could take for
        // an option.
        static const QRegularExpression id(QStringLiteral("^[0-9a-fA-F]{4,64}$"));
        if (!id.match(o.snapshot).hasMatch())
            return usage(QStringLiteral("Hibás pillanatkép-azonosító: %1 (a --offsite-list "
                                        "kiírja őket).")
                             .arg(o.snapshot));
    }
    if (lifted.count(QStringLiteral("schedule"))) {
        o.schedule = lifted[QStringLiteral("schedule")];
        // "off" passes as it is; anything else must parse as a time, or it is refused with the
        // text as given.
        if (o.schedule != QStringLiteral("off") && !schedule::parseTime(o.schedule))
            return usage(QStringLiteral("Hibás időpont: %1 (ÓÓ:PP alakban, például 02:30, "
                                        "vagy off).")
                             .arg(o.schedule));
    }
    // Each occurrence of a value option is checked, and the last valid one wins. The --target,
    // --from-year and --overwrite loops below work the same way.
    for (const QString& v : parser.values(QStringLiteral("to"))) {
        if (!pathtext::isAbsoluteDrivePath(v))
            return usage(QStringLiteral("Hibás mappa a --to után: \"%1\". Meghajtóval kezdődő, "
                                        "teljes útvonal kell, például E:\\VISSZA.")
                             .arg(v));
        o.restoreTo = v;
    }
    for (const QString& v : parser.values(QStringLiteral("target"))) {
        // Unattended, a target the window would quietly replace by the
        // program folder is a mistake in the command: it is refused.
        if (!pathtext::isAbsoluteDrivePath(v))
            return usage(QStringLiteral("Hibás célmappa: \"%1\". Meghajtóval kezdődő, teljes "
                                        "útvonal kell, például D:\\MENTES.")
                             .arg(v));
        o.target = v;
    }
    for (const QString& v : parser.values(QStringLiteral("from-year"))) {
        bool ok = false;
        const int y = v.toInt(&ok);
        if (!ok || y < kFirstYear || y > kLastYear)
            return usage(QStringLiteral("Hibás év: %1 (2001 és 2025 között adható meg).").arg(v));
        o.fromYear = y;
    }
    // Repeated --siblings lists add up. A list with no names, such as ",", still sets
    // haveSiblings, so the engine's own ticks are not used and nothing is ticked.
    for (const QString& v : parser.values(QStringLiteral("siblings"))) {
        o.haveSiblings = true;
        for (const QString& n : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto row = rowFromOption(n.trimmed());
            if (!row)
                return usage(QStringLiteral("Ismeretlen program: %1").arg(n));
            o.ticked[int(*row)] = true;
        }
    }
    // The search starts past the empty first name, so an empty value never matches a policy. The
    // index found becomes the enum value: "always" is index 3.
    for (const QString& v : parser.values(QStringLiteral("overwrite"))) {
        const auto* const end = std::end(kOverwriteNames);
        const auto* found = std::find_if(std::begin(kOverwriteNames) + 1, end,
                                         [&](const char* n) { return v == QLatin1String(n); });
        if (found == end)
            return usage(QStringLiteral("Hibás felülírási mód: %1 (never, always vagy newer).")
                             .arg(v));
        o.overwrite = RunSettings::Overwrite(found - std::begin(kOverwriteNames));
    }
    // The log name is taken unchecked; engine.saveLog deals with it at the end of the run.
    for (const QString& v : parser.values(QStringLiteral("log")))
        o.logFile = v;
    // Only these two words may stand as positional arguments. They go on to initValues after the
    // program name.
    for (const QString& a : parser.positionalArguments()) {
        if (a != QStringLiteral("Orvex") && a != QStringLiteral("FIXUT"))
            return usage(QStringLiteral("Ismeretlen kapcsoló: %1").arg(a));
        o.passThrough << a;
    }

    // Exactly one run, and with it only what it takes.
    const ModeRow* row = nullptr;
    // Counts every run option set. "--backup --verify" gives 2, and a run option given twice
    // appears twice among the option names, so both are refused.
    int runs = 0;
    for (const QString& n : parser.optionNames())
        for (const ModeRow& m : kModes)
            if (n == QLatin1String(m.option)) {
                ++runs;
                row = &m;
            }
    if (runs != 1)
        return usage(QStringLiteral("Pontosan egy futás adható meg: --analyze, --backup, --verify, "
                                    "--prune, --schedule vagy egy --offsite-... futás."));
    o.mode = row->mode;
    o.dated = parser.isSet(QStringLiteral("dated"));
    o.dryRun = parser.isSet(QStringLiteral("dry-run"));
    o.againstSource = parser.isSet(QStringLiteral("against-source"));
    o.offsite = parser.isSet(QStringLiteral("offsite"));
    // Maps each option's presence to its Takes bit. A value option counts as given even when its
    // value was empty.
    const std::pair<const char*, Takes> bits[] = {
        {"target", kTarget},   {"dated", kDated},     {"from-year", kFromYear},
        {"siblings", kSiblings}, {"overwrite", kOverwrite}, {"log", kLog},
        {"offsite", kOffsite}, {"dry-run", kDryRun},  {"against-source", kAgainstSource},
        {"to", kTo},
    };
    for (const auto& [n, bit] : bits)
        if (parser.isSet(name(n)))
            o.given |= bit;

    // True when the option was given but the chosen run does not take it.
    auto refused = [&](const OwnRefusal& r) { return (o.given & r.option) && !(row->takes & r.option); };
    // The order of the checks below decides which text is shown when several options are out of
    // place. First come --dry-run and --offsite, then a missing --to, then --to itself, then an
    // off-site run's refusal, then --dated without --target, then the run's own refusal, and last
    // --against-source.
    for (const OwnRefusal& r : {kDryRunRefusal, kOffsiteOnly})
        if (refused(r))
            return usage(text(r.text));
    if (o.mode == Mode::OffsiteRestore && o.restoreTo.isEmpty())
        return usage(QStringLiteral("Az --offsite-restore mellé a --to adja meg, melyik mappába "
                                    "kerüljön a visszatöltött mentés."));
    if (refused(kToOnly))
        return usage(text(kToOnly.text));
    // A --schedule given "off" or nothing is measured against kScheduleQuery, which takes no
    // options. "--schedule off --target D:\X" is therefore refused.
    const ModeRow& variant =
        o.mode == Mode::Schedule && !schedule::parseTime(o.schedule) ? kScheduleQuery : *row;
    // kAgainstSource is masked out so that its case is always left to kAgainstSourceOnly's text. A
    // row with a nullptr refusal never refuses here.
    const bool refusedByRun = (o.given & ~kAgainstSource & ~variant.takes) && variant.refusal;
    // The off-site runs take none of the backup's options, whatever they are.
    if (refusedByRun && variant.refusal == kOffsiteRefusal)
        return usage(text(variant.refusal));
    if (o.dated && !(o.given & kTarget))
        return usage(QStringLiteral("A --dated mellé a --target adja meg a dátum szerinti "
                                    "mentések alapmappáját."));
    if (refusedByRun)
        return usage(text(variant.refusal));
    if (refused(kAgainstSourceOnly))
        return usage(text(kAgainstSourceOnly.text));
    return std::nullopt;
}

QString withoutTrailingBackslash(QString path)
{
    while (path.endsWith(QLatin1Char('\\')) && path.size() > 3)
        path.chop(1);
    return path;
}

// The settings of the run: the target the window would choose at start-up,
// without writing the window's own state files, or the one given, where a
// dated one ("<base>\YYYYMMDD", or a base with "--dated") is a dated backup;
// the siblings given or those the window ticks; the year, the policy, the push.
RunSettings chooseSettings(BackupEngine& engine, const Options& o)
{
    if (!(o.given & kTarget)) {
        // Retention works where the dated mode puts its folders.
        const bool fixed = o.mode != Mode::Prune && engine.HordozhatoEllenorzes();
        engine.RBhordozhatoClick(fixed, false);
    } else {
        RunSettings chosen;
        chosen.target = o.target;
        // With --dated, the dots are removed from the engine's TodayText, and the result names the
        // day's subfolder under the given base.
        if (o.dated)
            chosen.target =
                WinPath::join(o.target, QString(engine.values.TodayText).remove(QLatin1Char('.')));
        chosen.dated = o.dated;
        engine.setSettings(chosen);
        engine.EcelkonyvtarExit(false);
    }
    RunSettings s = engine.settings();
    // With a given target, a folder that retention::datedBase recognises under a dated base counts
    // as dated even without --dated. fixed is always the opposite of dated here.
    if (o.given & kTarget) {
        s.dated = o.dated || retention::datedBase(s.target).has_value();
        s.fixed = !s.dated;
    }
    // Prune returns before countRovanaCompanies and before the siblings, year, policy and push
    // settings are chosen.
    if (o.mode == Mode::Prune)
        return s;
    engine.countRovanaCompanies();
    if (o.haveSiblings) {
        s.ticked = o.ticked;
    } else {
        // Without --siblings, the ticks come from the engine's CheckBoxBeallitas and are read back
        // from its settings.
        engine.CheckBoxBeallitas();
        s.ticked = engine.settings().ticked;
    }
    s.startYear = o.fromYear;
    s.overwrite = o.overwrite;
    s.offsite = o.offsite;
    return s;
}

// Lines go to standard output and errors to standard error. The exit code is 0 only when the
// outcome is ok.
int report(const schedule::Outcome& out)
{
    for (const QString& line : out.lines) {
        const QByteArray b = line.toUtf8() + '\n';
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    }
    std::fflush(stdout);
    for (const QString& line : out.errors)
        ConsoleUi::err(line);
    return out.ok ? 0 : 1;
}

// out.busy returns 1 without a line of its own. Otherwise the log line reports out.kept, and the
// sum of out.removed and out.finished as the number gone.
int prune(BackupEngine& engine, ConsoleUi& ui, const Options& o)
{
    // A dated folder names its base; anything else is the base itself.
    const QString base = retention::datedBase(engine.target())
                             .value_or(withoutTrailingBackslash(engine.target()));
    const Pruner::Outcome out = engine.prune(base, o.dryRun, true);
    if (out.busy)
        return 1;
    const int gone = out.removed + out.finished;
    ui.logAdd(o.dryRun ? QStringLiteral("Megőrzés: %1 mentés maradna, %2 törlődne.").arg(out.kept).arg(gone)
                       : QStringLiteral("Megőrzés: %1 mentés megmaradt, %2 törölve.").arg(out.kept).arg(gone));
    return 0;
}

// The daily run with what this run would use today: its target (a dated one
// as its base, so that each day gets its own folder), siblings and settings.
int installSchedule(BackupEngine& engine, const Options& o)
{
    // The daily command always runs --backup with an explicit --target, so the scheduled run does
    // not depend on the engine's start-up choice of target.
    QStringList args{QStringLiteral("--backup"), QStringLiteral("--target")};
    // A dated target is written as its base plus --dated, so each scheduled run makes its own
    // day's folder instead of reusing this one.
    if (const std::optional<QString> base = engine.datedBase())
        args << *base << QStringLiteral("--dated");
    else
        args << withoutTrailingBackslash(engine.target());
    QStringList names;
    for (const auto& [name, row] : kRowOptions)
        if (engine.isTicked(row))
            names << QString::fromLatin1(name);
    if (names.isEmpty())
        return usage(QStringLiteral("Nincs egy mentendő program sem kijelölve (--siblings)."));
    args << QStringLiteral("--siblings") << names.join(QLatin1Char(','))
         << QStringLiteral("--from-year") << QString::number(engine.settings().startYear)
         << QStringLiteral("--overwrite") << name(kOverwriteNames[int(o.overwrite)]);
    if (!o.logFile.isEmpty())
        args << QStringLiteral("--log") << o.logFile;
    if (o.offsite)
        args << QStringLiteral("--offsite");

    schedule::Request r;
    // Dereferenced without a check: runCommandLine reaches this call only after parseTime has
    // succeeded for o.schedule.
    r.time = *schedule::parseTime(o.schedule);
    r.program = QCoreApplication::applicationFilePath();
    r.arguments = args;
    r.workFolder = engine.fs().hostPath(engine.values.ProgramFolder);
    // An empty prefix is passed on as it is; a set one is made absolute.
    const QString prefix = engine.fs().driveMap().winePrefix();
    r.winePrefix = prefix.isEmpty() ? prefix : QFileInfo(prefix).absoluteFilePath();
    return report(schedule::install(r));
}

bool isOffsiteMode(Mode mode)
{
    switch (mode) {
    case Mode::OffsiteInit:
    case Mode::OffsiteCheck:
    case Mode::OffsiteList:
    case Mode::OffsitePrune:
    case Mode::OffsiteRestore: return true;
    default: return false;
    }
}

// The runs on the off-site repository alone: their lines to standard output,
// the reason of a failure to standard error.
int runOffsite(BackupEngine& engine, ConsoleUi& ui, const Options& o)
{
    // Offsite reports through log, which writes into ui. The default branch below serves
    // --offsite-list.
    OffsiteLog log(ui);
    Offsite offsite(engine.fs(), engine.config(), engine.values.ProgramFolder, log);
    OffsiteResult r;
    switch (o.mode) {
    case Mode::OffsiteInit: r = offsite.init(); break;
    case Mode::OffsiteCheck: r = offsite.check(); break;
    case Mode::OffsiteRestore: r = offsite.restore(o.snapshot, o.restoreTo); break;
    case Mode::OffsitePrune: {
        const Config& c = engine.config();
        QString why;
        // The retention numbers come from the configuration. If they do not parse, the reason goes
        // to standard error and the run exits with 1 before the repository is touched.
        const auto policy = retention::Policy::parse(c.keepDaily, c.keepWeekly, c.keepMonthly, &why);
        if (!policy) {
            ConsoleUi::err(why);
            return 1;
        }
        r = offsite.applyRetention(*policy, o.dryRun);
        break;
    }
    default: {
        // On nullopt the listing is skipped, and r, as snapshots left it, decides the exit code
        // below.
        const std::optional<QList<OffsiteSnapshot>> list = offsite.snapshots(true, &r);
        if (!list)
            break;
        for (const OffsiteSnapshot& s : *list)
            log.line(QStringLiteral("%1  %2  iroda: %3  %4")
                         .arg(s.shortId, s.time.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")),
                              s.office(), s.siblings().join(QLatin1Char(','))));
        // After a listing, r is set to ok with a count line. Three snapshots, for example, print
        // three lines and then "3 pillanatkép.".
        r.ok = true;
        r.text = QStringLiteral("%1 pillanatkép.").arg(list->size());
    }
    }
    if (!r.ok) {
        ConsoleUi::err(r.text);
        return 1;
    }
    log.line(r.text);
    return 0;
}

} // namespace

// A positional word such as Orvex with no "--" option still leaves the run to the window.
bool isCommandLineRun(const QStringList& arguments)
{
    // Any option makes it an unattended run, so that a mistyped scheduled
    // command ends with a usage error instead of waiting on a window.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i).startsWith(QStringLiteral("--")))
            return true;
    return false;
}

int runCommandLine(const QStringList& arguments, const DriveMap& drives, const Config& config)
{
    Options o;
    // parse returns before any engine exists, so a usage error or --help touches no files.
    if (const auto code = parse(arguments, o))
        return *code;

    FileSystem fs(drives);
    ConsoleUi ui;
    BackupEngine engine(fs, ui, config);

    // Writes the collected console lines, and only when --log was given.
    auto saveLog = [&] {
        if (!o.logFile.isEmpty())
            engine.saveLog(ui.lines, o.logFile);
    };
    try {
        // initValues runs before every run, the schedule query included. Later steps read
        // engine.values, such as TodayText and ProgramFolder.
        engine.initValues(QDate::currentDate(), QStringList{arguments.first()} + o.passThrough);
        // A --schedule with "off" or no time is answered here, before any settings are chosen.
        if (o.mode == Mode::Schedule && !schedule::parseTime(o.schedule))
            return report(o.schedule.isEmpty() ? schedule::query() : schedule::remove());
        if (isOffsiteMode(o.mode))
            return runOffsite(engine, ui, o);
        const RunSettings settings = chooseSettings(engine, o);
        // The settings are set on the engine before the dispatch, because prune and
        // installSchedule read the target and the ticks back from it.
        engine.setSettings(settings);
        switch (o.mode) {
        case Mode::Prune: return prune(engine, ui, o);
        case Mode::Schedule: return installSchedule(engine, o);
        case Mode::Analyze: engine.AnalizisGombClick(settings); break;
        case Mode::Verify: {
            const VerifyResult r = engine.runVerify(settings, o.againstSource);
            // Verify saves the log and returns on its own: 1 when any file is not whole, so the
            // offsite check below is never reached for it.
            if (r.busy)
                return 1; // the message is out
            saveLog();
            return r.allWhole() ? 0 : 1;
        }
        default:
            switch (engine.MentesGombClick(settings)) {
            case BackupEngine::BackupResult::Done: break;
            case BackupEngine::BackupResult::Busy: return 1; // the message is out
            case BackupEngine::BackupResult::NoTarget:
                ConsoleUi::err(
                    QStringLiteral("A célmappa nem hozható létre: %1").arg(engine.target()));
                return 1;
            }
        }
    } catch (...) {
        // The first failure's text is what goes to standard error. A failure while saving the log
        // afterwards is swallowed.
        ConsoleUi::err(errorText(std::current_exception()));
        // The lines logged before the failure are still worth keeping; the
        // first error is the one to report.
        try {
            saveLog();
        } catch (...) {
        }
        return 1;
    }
    try {
        // A failure to write the log turns an otherwise finished run into exit code 1.
        saveLog();
    } catch (...) {
        ConsoleUi::err(errorText(std::current_exception()));
        return 1;
    }
    // The backup stands; the push's reason is out on standard error.
    if (engine.offsiteOutcome() && !engine.offsiteOutcome()->ok)
        return 1;
    return 0;
}

} // namespace vx::backup
