#include "backup/engine/CommandLine.h"

#include "backup/engine/BackupEngine.h"
#include "common/Config.h"
#include "common/DFuggvenyek.h"
#include "common/DriveMap.h"
#include "common/ErrorText.h"
#include "common/FileSystem.h"
#include "common/IoError.h"

#include <QDate>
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
    bool backup = false;
    bool verify = false;
    bool againstSource = false;
    QString target;
    bool haveTarget = false;
    int fromYear = kFirstYear;
    bool haveSiblings = false;
    std::array<bool, kRowCount> ticked{};
    int overwrite = 2;
    QString logFile;
    QStringList passThrough; // "Orvex", "FIXUT" as the window would see them
};

const char kUsage[] =
    "Használat: Vaultix.exe --analyze|--backup [--target MAPPA] [--from-year ÉÉÉÉ]\n"
    "  [--siblings LEDRA2001,SOLVA2001,LEDRAWIN,TALLIXWIN,ROVANAWIN,PAYRIXWIN,SOLVAWIN]\n"
    "  [--overwrite never|always|newer] [--log FÁJL]\n"
    "       Vaultix.exe --verify [--against-source] [--target MAPPA] [--log FÁJL]";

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
        "  --from-year ÉÉÉÉ   az első mentett év, 2001 és 2025 között (alapérték: 2001)\n"
        "  --siblings LISTA   a mentett programok vesszővel elválasztva (alapérték: ahogy\n"
        "                     a program ablaka induláskor bejelöli őket)\n"
        "  --overwrite MÓD    meglévő fájl a célban: never (marad), always (felülírja),\n"
        "                     newer (csak ha a forrás újabb; ez az alapérték)\n"
        "  --log FÁJL         a naplót fájlba is menti (puszta név: a program mappájába)\n"
        "  --help             ez a súgó\n\n"
        "A napló a szabványos kimenetre, az üzenetek a szabványos hibakimenetre kerülnek.\n"
        "Kilépési kód: 0 a futás befejeződött, 1 hibával leállt, 2 hibás parancssor.\n"
        "A --verify kilépési kódja 0, ha a mentés minden fájlja ép, különben 1.\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
    return 0;
}

std::optional<Row> rowFromOption(const QString& name)
{
    static const std::array<std::pair<const char*, Row>, kRowCount> rows = {{
        {"LEDRA2001", Row::Ledra2001}, {"SOLVA2001", Row::Solva2001},
        {"LEDRAWIN", Row::LedraWin},   {"TALLIXWIN", Row::TallixWin},
        {"ROVANAWIN", Row::RovanaWin}, {"PAYRIXWIN", Row::PayrixWin},
        {"SOLVAWIN", Row::SolvaWin},
    }};
    for (const auto& [n, row] : rows)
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
        } else if (a == QStringLiteral("--backup")) {
            ++modes;
            o.backup = true;
        } else if (a == QStringLiteral("--verify")) {
            ++modes;
            o.verify = true;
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
        return usage(
            QStringLiteral("Pontosan egy futás adható meg: --analyze, --backup vagy --verify."));
    if (o.againstSource && !o.verify)
        return usage(QStringLiteral("Az --against-source csak a --verify mellett adható meg."));
    return std::nullopt;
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
        // The target the window would choose at start-up, without writing the
        // window's own state files.
        if (o.haveTarget) {
            engine.target = o.target;
            engine.EcelkonyvtarExit(false);
        } else {
            const bool fixed = engine.HordozhatoEllenorzes();
            engine.fixedMode = fixed;
            engine.datedMode = !fixed;
            engine.RBhordozhatoClick(fixed, false);
        }
        engine.countRovanaCompanies();
        if (o.haveSiblings)
            engine.ticked = o.ticked;
        else
            engine.CheckBoxBeallitas();
        engine.values.StartYear = o.fromYear;
        engine.values.XE6StartYear = std::max(o.fromYear, 2016);

        if (o.verify) {
            const VerifyResult r = engine.runVerify(o.againstSource);
            if (r.busy)
                return 1; // the message is out
            saveLog();
            return r.allWhole() ? 0 : 1;
        }
        if (!o.backup) {
            engine.AnalizisGombClick();
        } else {
            switch (engine.runBackup()) {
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
    return 0;
}

} // namespace vx::backup
