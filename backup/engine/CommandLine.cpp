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

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace vx::backup {

namespace {

// The command line's face: log lines to standard output as they come, boxes
// to standard error, the one overwrite answer of the whole run.
class ConsoleUi : public BackupUi
{
public:
    int overwriteAnswer = 2;
    QStringList lines;
    void showMessage(const QString& text) override { err(text); }
    bool confirm(const QString& question) override
    {
        err(question + QStringLiteral(" (Nem)"));
        return false;
    }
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
    bool showsFileName() const override { return false; }
    void setFoCsik(int, int) override {}
    void setCsik(int, int) override {}
    int askOverwrite(const QString&) override { return overwriteAnswer; }
    void screenUpdate() override {}
    void companyFigures() override {}
    void repaint() override {}

    static void err(const QString& text)
    {
        const QByteArray b = text.toUtf8() + '\n';
        std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
        std::fflush(stderr);
    }
};

struct Options
{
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
    Mode mode = Mode::Analyze;
    bool againstSource = false;
    QString target;
    bool haveTarget = false;
    bool dated = false;
    int fromYear = kFirstYear;
    bool haveFromYear = false;
    bool haveSiblings = false;
    std::array<bool, kRowCount> ticked{};
    int overwrite = 2;
    bool haveOverwrite = false;
    QString logFile;
    bool dryRun = false;
    QString schedule; // "HH:MM", "off", or empty: tell what is set
    QStringList passThrough; // "Orvex", "FIXUT" as the window would see them
    bool offsite = false;    // push the backup into the off-site repository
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

int usage(const QString& problem)
{
    ConsoleUi::err(problem);
    ConsoleUi::err(QString::fromUtf8(kUsage));
    return 2;
}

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

const std::array<std::pair<const char*, Row>, kRowCount> kRowOptions = {{
    {"LEDRA2001", Row::Ledra2001}, {"SOLVA2001", Row::Solva2001},
    {"LEDRAWIN", Row::LedraWin},   {"TALLIXWIN", Row::TallixWin},
    {"ROVANAWIN", Row::RovanaWin}, {"PAYRIXWIN", Row::PayrixWin},
    {"SOLVAWIN", Row::SolvaWin},
}};

std::optional<Row> rowFromOption(const QString& name)
{
    for (const auto& [n, row] : kRowOptions)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return row;
    return std::nullopt;
}

// Parses; returns an exit code when parsing ended the run.
std::optional<int> parse(const QStringList& args, Options& o)
{
    int modes = 0;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args.at(++i);
        };
        if (a == QStringLiteral("--help")) {
            return help();
        } else if (a == QStringLiteral("--analyze")) {
            ++modes;
            o.mode = Options::Mode::Analyze;
        } else if (a == QStringLiteral("--backup")) {
            ++modes;
            o.mode = Options::Mode::Backup;
        } else if (a == QStringLiteral("--prune")) {
            ++modes;
            o.mode = Options::Mode::Prune;
        } else if (a == QStringLiteral("--offsite")) {
            o.offsite = true;
        } else if (a == QStringLiteral("--offsite-init")) {
            ++modes;
            o.mode = Options::Mode::OffsiteInit;
        } else if (a == QStringLiteral("--offsite-check")) {
            ++modes;
            o.mode = Options::Mode::OffsiteCheck;
        } else if (a == QStringLiteral("--offsite-list")) {
            ++modes;
            o.mode = Options::Mode::OffsiteList;
        } else if (a == QStringLiteral("--offsite-prune")) {
            ++modes;
            o.mode = Options::Mode::OffsitePrune;
        } else if (a == QStringLiteral("--offsite-restore")) {
            ++modes;
            o.mode = Options::Mode::OffsiteRestore;
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QStringLiteral("--"))) {
                o.snapshot = args.at(++i);
                // An id, or the start of one: never anything restic could
                // take for an option.
                static const QRegularExpression id(QStringLiteral("^[0-9a-fA-F]{4,64}$"));
                if (!id.match(o.snapshot).hasMatch())
                    return usage(QStringLiteral("Hibás pillanatkép-azonosító: %1 (a --offsite-list "
                                                "kiírja őket).")
                                     .arg(o.snapshot));
            }
        } else if (a == QStringLiteral("--to")) {
            const auto v = value();
            if (!v || !pathtext::isAbsoluteDrivePath(*v))
                return usage(QStringLiteral("Hibás mappa a --to után: \"%1\". Meghajtóval kezdődő, "
                                            "teljes útvonal kell, például E:\\VISSZA.")
                                 .arg(v.value_or(QString())));
            o.restoreTo = *v;
        } else if (a == QStringLiteral("--dry-run")) {
            o.dryRun = true;
        } else if (a == QStringLiteral("--dated")) {
            o.dated = true;
        } else if (a == QStringLiteral("--schedule")) {
            ++modes;
            o.mode = Options::Mode::Schedule;
            if (i + 1 < args.size() && !args.at(i + 1).startsWith(QStringLiteral("--"))) {
                o.schedule = args.at(++i);
                if (o.schedule != QStringLiteral("off") && !schedule::parseTime(o.schedule))
                    return usage(QStringLiteral("Hibás időpont: %1 (ÓÓ:PP alakban, például 02:30, "
                                                "vagy off).")
                                     .arg(o.schedule));
            }
        } else if (a == QStringLiteral("--verify")) {
            ++modes;
            o.mode = Options::Mode::Verify;
        } else if (a == QStringLiteral("--against-source")) {
            o.againstSource = true;
        } else if (a == QStringLiteral("--target")) {
            const auto v = value();
            if (!v)
                return usage(QStringLiteral("Hiányzik a célmappa a --target után."));
            // Unattended, a target the window would quietly replace by the
            // program folder is a mistake in the command: it is refused.
            if (!pathtext::isAbsoluteDrivePath(*v))
                return usage(QStringLiteral("Hibás célmappa: \"%1\". Meghajtóval kezdődő, teljes "
                                            "útvonal kell, például D:\\MENTES.")
                                 .arg(*v));
            o.target = *v;
            o.haveTarget = true;
        } else if (a == QStringLiteral("--from-year")) {
            const auto v = value();
            bool ok = false;
            const int y = v ? v->toInt(&ok) : 0;
            if (!ok || y < kFirstYear || y > kLastYear)
                return usage(QStringLiteral("Hibás év: %1 (2001 és 2025 között adható meg).")
                                 .arg(v.value_or(QString())));
            o.fromYear = y;
            o.haveFromYear = true;
        } else if (a == QStringLiteral("--siblings")) {
            const auto v = value();
            if (!v)
                return usage(QStringLiteral("Hiányzik a programok listája a --siblings után."));
            o.haveSiblings = true;
            for (const QString& n : v->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const auto row = rowFromOption(n.trimmed());
                if (!row)
                    return usage(QStringLiteral("Ismeretlen program: %1").arg(n));
                o.ticked[int(*row)] = true;
            }
        } else if (a == QStringLiteral("--overwrite")) {
            const auto v = value();
            if (v == QStringLiteral("never"))
                o.overwrite = 0;
            else if (v == QStringLiteral("always"))
                o.overwrite = 3;
            else if (v == QStringLiteral("newer"))
                o.overwrite = 2;
            else
                return usage(QStringLiteral("Hibás felülírási mód: %1 (never, always vagy newer).")
                                 .arg(v.value_or(QString())));
            o.haveOverwrite = true;
        } else if (a == QStringLiteral("--log")) {
            const auto v = value();
            if (!v)
                return usage(QStringLiteral("Hiányzik a fájlnév a --log után."));
            o.logFile = *v;
        } else if (a == QStringLiteral("Orvex") || a == QStringLiteral("FIXUT")) {
            o.passThrough << a;
        } else {
            return usage(QStringLiteral("Ismeretlen kapcsoló: %1").arg(a));
        }
    }
    if (modes != 1)
        return usage(QStringLiteral("Pontosan egy futás adható meg: --analyze, --backup, --verify, "
                                    "--prune, --schedule vagy egy --offsite-... futás."));
    const bool runOptions = o.haveSiblings || o.haveFromYear || o.haveOverwrite
                            || !o.logFile.isEmpty() || o.offsite;
    if (o.dryRun && o.mode != Options::Mode::Prune && o.mode != Options::Mode::OffsitePrune)
        return usage(QStringLiteral("A --dry-run csak a --prune és az --offsite-prune mellett adható "
                                    "meg."));
    if (o.offsite && o.mode != Options::Mode::Backup && o.mode != Options::Mode::Schedule)
        return usage(QStringLiteral("Az --offsite csak a --backup (vagy az ütemezett mentés) mellett "
                                    "adható meg."));
    if (o.mode == Options::Mode::OffsiteRestore && o.restoreTo.isEmpty())
        return usage(QStringLiteral("Az --offsite-restore mellé a --to adja meg, melyik mappába "
                                    "kerüljön a visszatöltött mentés."));
    if (!o.restoreTo.isEmpty() && o.mode != Options::Mode::OffsiteRestore)
        return usage(QStringLiteral("A --to csak az --offsite-restore mellett adható meg."));
    const bool offsiteMode = o.mode == Options::Mode::OffsiteInit || o.mode == Options::Mode::OffsiteCheck
                             || o.mode == Options::Mode::OffsiteList || o.mode == Options::Mode::OffsitePrune
                             || o.mode == Options::Mode::OffsiteRestore;
    if (offsiteMode && (runOptions || o.haveTarget || o.dated))
        return usage(QStringLiteral("A távoli tároló futásai mellett a mentés kapcsolói nem adhatók "
                                    "meg."));
    if (o.dated && !o.haveTarget)
        return usage(QStringLiteral("A --dated mellé a --target adja meg a dátum szerinti "
                                    "mentések alapmappáját."));
    if (o.mode == Options::Mode::Prune && runOptions)
        return usage(QStringLiteral("A --prune mellett csak a --target és a --dry-run adható meg."));
    if (o.mode == Options::Mode::Schedule && !schedule::parseTime(o.schedule)
        && (runOptions || o.haveTarget || o.dated))
        return usage(QStringLiteral("A mentés kapcsolói csak az időponttal együtt adhatók meg "
                                    "(--schedule ÓÓ:PP)."));
    if (o.againstSource && o.mode != Options::Mode::Verify)
        return usage(QStringLiteral("Az --against-source csak a --verify mellett adható meg."));
    return std::nullopt;
}

QString withoutTrailingBackslash(QString path)
{
    while (path.endsWith(QLatin1Char('\\')) && path.size() > 3)
        path.chop(1);
    return path;
}

// The target the window would choose at start-up, without writing the
// window's own state files; or the one given, where a dated one
// ("<base>\YYYYMMDD", or a base with "--dated") is a dated backup.
void chooseTarget(BackupEngine& engine, const Options& o)
{
    if (!o.haveTarget) {
        // Retention works where the dated mode puts its folders.
        const bool fixed = o.mode != Options::Mode::Prune && engine.HordozhatoEllenorzes();
        engine.RBhordozhatoClick(fixed, false);
        return;
    }
    engine.target = o.target;
    if (o.dated)
        engine.target =
            WinPath::join(o.target, QString(engine.values.TodayText).remove(QLatin1Char('.')));
    engine.EcelkonyvtarExit(false);
    engine.datedMode = o.dated || retention::datedBase(engine.target).has_value();
    engine.fixedMode = !engine.datedMode;
}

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

int prune(BackupEngine& engine, ConsoleUi& ui, const Options& o)
{
    // A dated folder names its base; anything else is the base itself.
    const QString base = retention::datedBase(engine.target)
                             .value_or(withoutTrailingBackslash(engine.target));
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
    QStringList args{QStringLiteral("--backup"), QStringLiteral("--target")};
    if (const std::optional<QString> base = engine.datedBase())
        args << *base << QStringLiteral("--dated");
    else
        args << withoutTrailingBackslash(engine.target);
    QStringList names;
    for (const auto& [name, row] : kRowOptions)
        if (engine.isTicked(row))
            names << QString::fromLatin1(name);
    if (names.isEmpty())
        return usage(QStringLiteral("Nincs egy mentendő program sem kijelölve (--siblings)."));
    static const char* const modes[] = {"never", "", "newer", "always"};
    args << QStringLiteral("--siblings") << names.join(QLatin1Char(','))
         << QStringLiteral("--from-year") << QString::number(engine.values.StartYear)
         << QStringLiteral("--overwrite") << QString::fromLatin1(modes[o.overwrite]);
    if (!o.logFile.isEmpty())
        args << QStringLiteral("--log") << o.logFile;
    if (o.offsite)
        args << QStringLiteral("--offsite");

    schedule::Request r;
    r.time = *schedule::parseTime(o.schedule);
    r.program = QCoreApplication::applicationFilePath();
    r.arguments = args;
    r.workFolder = engine.fs().hostPath(engine.values.ProgramFolder);
    const QString prefix = engine.fs().driveMap().winePrefix();
    r.winePrefix = prefix.isEmpty() ? prefix : QFileInfo(prefix).absoluteFilePath();
    return report(schedule::install(r));
}

bool isOffsiteMode(Options::Mode mode)
{
    switch (mode) {
    case Options::Mode::OffsiteInit:
    case Options::Mode::OffsiteCheck:
    case Options::Mode::OffsiteList:
    case Options::Mode::OffsitePrune:
    case Options::Mode::OffsiteRestore: return true;
    default: return false;
    }
}

// The runs on the off-site repository alone: their lines to standard output,
// the reason of a failure to standard error.
int runOffsite(BackupEngine& engine, ConsoleUi& ui, const Options& o)
{
    OffsiteLog log(ui);
    Offsite offsite(engine.fs(), engine.config(), engine.values.ProgramFolder, log);
    OffsiteResult r;
    switch (o.mode) {
    case Options::Mode::OffsiteInit: r = offsite.init(); break;
    case Options::Mode::OffsiteCheck: r = offsite.check(); break;
    case Options::Mode::OffsiteRestore: r = offsite.restore(o.snapshot, o.restoreTo); break;
    case Options::Mode::OffsitePrune: {
        const Config& c = engine.config();
        QString why;
        const auto policy = retention::Policy::parse(c.keepDaily, c.keepWeekly, c.keepMonthly, &why);
        if (!policy) {
            ConsoleUi::err(why);
            return 1;
        }
        r = offsite.applyRetention(*policy, o.dryRun);
        break;
    }
    default: {
        const std::optional<QList<OffsiteSnapshot>> list = offsite.snapshots(true, &r);
        if (!list)
            break;
        for (const OffsiteSnapshot& s : *list)
            log.line(QStringLiteral("%1  %2  iroda: %3  %4")
                         .arg(s.shortId, s.time.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")),
                              s.office(), s.siblings().join(QLatin1Char(','))));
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
    if (const auto code = parse(arguments, o))
        return *code;

    FileSystem fs(drives);
    ConsoleUi ui;
    ui.overwriteAnswer = o.overwrite;
    BackupEngine engine(fs, ui, config);

    auto saveLog = [&] {
        if (!o.logFile.isEmpty())
            engine.saveLog(ui.lines, o.logFile);
    };
    try {
        engine.initValues(QDate::currentDate(), QStringList{arguments.first()} + o.passThrough);
        if (o.mode == Options::Mode::Schedule && !schedule::parseTime(o.schedule))
            return report(o.schedule.isEmpty() ? schedule::query() : schedule::remove());
        if (isOffsiteMode(o.mode))
            return runOffsite(engine, ui, o);
        chooseTarget(engine, o);
        if (o.mode == Options::Mode::Prune)
            return prune(engine, ui, o);
        engine.countRovanaCompanies();
        if (o.haveSiblings)
            engine.ticked = o.ticked;
        else
            engine.CheckBoxBeallitas();
        engine.values.StartYear = o.fromYear;
        engine.values.XE6StartYear = std::max(o.fromYear, 2016);
        engine.offsiteAfterBackup = o.offsite;

        switch (o.mode) {
        case Options::Mode::Schedule: return installSchedule(engine, o);
        case Options::Mode::Analyze: engine.AnalizisGombClick(); break;
        case Options::Mode::Verify: {
            const VerifyResult r = engine.runVerify(o.againstSource);
            if (r.busy)
                return 1; // the message is out
            saveLog();
            return r.allWhole() ? 0 : 1;
        }
        default:
            switch (engine.MentesGombClick()) {
            case BackupEngine::BackupResult::Done: break;
            case BackupEngine::BackupResult::Busy: return 1; // the message is out
            case BackupEngine::BackupResult::NoTarget:
                ConsoleUi::err(
                    QStringLiteral("A célmappa nem hozható létre: %1").arg(engine.target));
                return 1;
            }
        }
    } catch (...) {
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
        saveLog();
    } catch (...) {
        ConsoleUi::err(errorText(std::current_exception()));
        return 1;
    }
    // The backup stands; the push's reason is out on standard error.
    if (engine.offsiteOutcome && !engine.offsiteOutcome->ok)
        return 1;
    return 0;
}

} // namespace vx::backup
