/*
 * Parses the command line of a generator that fills a Wine prefix with a sample office, then runs
 * it. Bad option values exit with 2, and a non-empty target folder or an IoError while writing
 * exits with 1; success returns 0. The assistant's working folder is made only after the office
 * itself has been written, and both steps use the same seed.
 */
#include "common/IoError.h"
#include "tools/officegen/AssistantPlan.h"
#include "tools/officegen/OfficeGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vxgen"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Minta könyvelőiroda létrehozása egy Wine prefixben (C: és D: meghajtó)."));
    parser.addHelpOption();
    const QCommandLineOption prefixOpt(
        QStringLiteral("prefix"), QStringLiteral("A prefix könyvtára."), QStringLiteral("DIR"));
    // Because the default is "1", parser.value returns "1" when --seed is absent, so the check
    // below always has text to parse.
    const QCommandLineOption seedOpt(QStringLiteral("seed"),
                                     QStringLiteral("Véletlenmag (alapérték 1)."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption companiesOpt(QStringLiteral("companies"),
                                          QStringLiteral("Cégek száma programonként."),
                                          QStringLiteral("N"));
    const QCommandLineOption bigOpt(QStringLiteral("big"),
                                    QStringLiteral("Nagy iroda: legalább 2 GB, kb. 30000 fájl."));
    const QCommandLineOption assistantOpt(
        QStringLiteral("assistant"),
        QStringLiteral("Az Orvexassist programkönyvtára: munkakönyvtár, cégek, kezelők és a "
                       "programok telepítési könyvtárai is elkészülnek."),
        QStringLiteral("DIR"));
    parser.addOptions({prefixOpt, seedOpt, companiesOpt, bigOpt, assistantOpt});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QString prefix = parser.value(prefixOpt);
    if (prefix.isEmpty()) {
        err << "Hiányzik a --prefix megadása.\n";
        return 2;
    }
    bool ok = false;
    // toUInt fails on text such as "abc" or "-3", and both end with exit code 2 before anything is
    // written.
    const quint32 seed = parser.value(seedOpt).toUInt(&ok);
    if (!ok) {
        err << "Hibás véletlenmag: " << parser.value(seedOpt) << '\n';
        return 2;
    }
    vx::OfficeOptions options =
        parser.isSet(bigOpt) ? vx::OfficeOptions::big(seed) : vx::OfficeOptions{};
    // The seed is set again here because the default-constructed branch takes no seed, while
    // big(seed) already has it.
    options.seed = seed;
    // This is applied after the preset, so --big --companies 3 keeps the rest of the big settings
    // but uses 3 companies. Values below 1, such as 0, are refused.
    if (parser.isSet(companiesOpt)) {
        const int n = parser.value(companiesOpt).toInt(&ok);
        if (!ok || n < 1) {
            err << "Hibás cégszám: " << parser.value(companiesOpt) << '\n';
            return 2;
        }
        options.companiesPerSibling = n;
    }
    // A missing folder passes, and so does an existing empty one. Hidden and system entries count
    // as content, so a folder holding only a hidden file is refused.
    const QDir dir(prefix);
    if (dir.exists() &&
        !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        err << "A könyvtár nem üres: " << QDir::toNativeSeparators(dir.absolutePath()) << '\n';
        return 1;
    }

    try {
        const vx::OfficeManifest m = vx::generateOffice(prefix, options);
        // byteCount is divided by 1048576 and printed with two decimals, so 3145728 bytes prints
        // as 3.00 MB.
        out << "Elkészült az iroda: " << m.fileCount << " fájl, "
            << QString::number(double(m.byteCount) / 1048576.0, 'f', 2) << " MB, "
            << m.companyCount() << " cég, " << m.siblings.size() << " program ("
            << QDir::toNativeSeparators(m.prefix) << ")\n";
        // This runs after the summary has been printed, so an IoError here still returns 1 even
        // though the office line is already on standard output. Its year comes from today's date.
        if (parser.isSet(assistantOpt)) {
            vx::AssistantOfficeOptions a;
            a.seed = seed;
            a.year = QDate::currentDate().year();
            out << "Az Orvexassist munkakönyvtára: "
                << vx::generateAssistantOffice(prefix, parser.value(assistantOpt), a) << '\n';
        }
    } catch (const vx::IoError& e) {
        err << "Írási hiba: " << e.detail() << ' ' << QDir::toNativeSeparators(e.path()) << '\n';
        return 1;
    }
    return 0;
}
