#include "backup/engine/CommandLine.h"

#include "backup/engine/BackupEngine.h"
#include "common/Config.h"
#include "common/DFuggvenyek.h"
#include "common/DriveMap.h"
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
    void logClear() override { lines.clear(); }
    void setCompanyName(const QString&) override {}
    void setFileName(const QString&) override {}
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
    QString target;
    bool haveTarget = false;
    int fromYear = kFirstYear;
    bool haveSiblings = false;
    std::array<bool, kRowCount> ticked{};
    int overwrite = 2;
    QString logFile;
    QStringList passThrough; // "Orvex", "FIXUT" as the window would see them
};

int usage(const QString& problem)
{
    ConsoleUi::err(problem);
    ConsoleUi::err(QStringLiteral(
        "Használat: Vaultix.exe --analyze|--backup [--target MAPPA] [--from-year ÉÉÉÉ]\n"
        "  [--siblings LEDRA2001,SOLVA2001,LEDRAWIN,TALLIXWIN,ROVANAWIN,PAYRIXWIN,SOLVAWIN]\n"
        "  [--overwrite never|always|newer] [--log FÁJL]"));
    return 2;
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
        if (a == QStringLiteral("--analyze")) {
            ++modes;
        } else if (a == QStringLiteral("--backup")) {
            ++modes;
            o.backup = true;
        } else if (a == QStringLiteral("--target")) {
            const auto v = value();
            if (!v)
                return usage(QStringLiteral("Hiányzik a célmappa a --target után."));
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
        return usage(QStringLiteral("Pontosan egy futás adható meg: --analyze vagy --backup."));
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

        if (!o.backup) {
            engine.AnalizisGombClick();
        } else if (engine.prepareBackupTarget()) {
            engine.Elemzes(true);
        } else {
            ConsoleUi::err(QStringLiteral("A célmappa nem hozható létre: %1").arg(engine.target));
            return 1;
        }
    } catch (const IoError& e) {
        ConsoleUi::err(e.message());
        try {
            saveLog();
        } catch (const IoError&) {
        }
        return 1;
    } catch (const ConversionError& e) {
        ConsoleUi::err(e.message());
        return 1;
    }
    try {
        saveLog();
    } catch (const IoError& e) {
        ConsoleUi::err(e.message());
        return 1;
    }
    return 0;
}

} // namespace vx::backup
