#pragma once

#include "backup/engine/Catalogue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vx {

// What the generated office looks like. Every choice is drawn from the seed, so
// the same options always give the same office, byte for byte.
struct OfficeOptions
{
    quint32 seed = 1;
    int companiesPerSibling = 3;
    // Company-years of the siblings that keep data per year. TallixWIN's old
    // edition also gets legacyYears years up to 2015, and PayrixWIN's undated
    // data the years 2005 to 2010 (payrixUndated).
    int firstYear = 2016;
    int lastYear = 2025;
    int legacyYears = 2;
    bool payrixUndated = true;
    QList<Row> siblings; // installed siblings; empty means all seven

    // Mean size of a data file; sizes are spread exponentially around it.
    qint64 meanFileBytes = 2000;
    int markerPercent = 65;   // company-years with data and marker
    int unmarkedPercent = 15; // company-years with data but no marker
    int filePercent = 60;     // share of a recipe's files present in a company-year
    int emptyPercent = 5;     // data files of 0 bytes
    int otherCasePercent = 3; // file names stored in another letter case

    // Scale for the benchmark office: when targetFiles is set, companies are
    // added per sibling until the office holds at least that many files, and
    // when targetBytes is set the data files are sized to add up to it (most of
    // it in LedraWIN, TallixWIN and PayrixWIN).
    int targetFiles = 0;
    qint64 targetBytes = 0;

    static OfficeOptions big(quint32 seed = 1);
};

struct OfficeCompany
{
    QString name;             // as the sibling shows it (decoded)
    QString folder;           // the company folder text as stored in the list
    QString hostFolder;       // the folder's name on disk; may differ in letter case
    QList<int> years;         // years of the slot with the marker
    QList<int> unmarkedYears; // years of the slot with data files but no marker
};

struct OfficeSibling
{
    Row row;
    QString installFolder; // path text, "C:\LEDRAWIN"
    QString workFolder;    // path text as written in MUNKADIR.TXT, no trailing "\"
};

struct OfficeManifest
{
    QString prefix; // host folder of the Wine prefix
    QList<OfficeSibling> siblings;
    // Companies per list slot (1-9, 12-25), in list order.
    QMap<int, QList<OfficeCompany>> companies;
    // Path texts of lists written per slot ("D:\ADAT\LEDRAWIN\CEGEK.DTA").
    QMap<int, QString> listPaths;
    // Path texts of data files, spelt as the recipes ask for them, whose names
    // are stored on disk in another letter case.
    QStringList otherCaseFiles;
    // Path texts of data files written with 0 bytes.
    QStringList emptyFiles;
    qint64 fileCount = 0;
    qint64 byteCount = 0;

    const OfficeSibling* sibling(Row row) const;
    QString workFolder(Row row) const;    // "" when not installed
    QString installFolder(Row row) const; // "" when not installed
    int companyCount() const;             // distinct companies over all lists
};

// Writes the office under prefixHostFolder (created when missing): a Wine
// prefix with dosdevices/c: and d: and the siblings' install and work folders.
// Meant for an empty or missing folder; throws IoError when a write fails.
OfficeManifest generateOffice(const QString& prefixHostFolder, const OfficeOptions& options);

} // namespace vx
