#pragma once

#include "tools/officegen/CompanyPool.h"
#include "tools/officegen/OfficeGenerator.h"
#include "tools/officegen/SeededRandom.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

#include <vector>

namespace vx {

// One file of the office before it is written: either fixed content (lists,
// work-folder files) or seeded random bytes of a size decided by the plan.
struct PlannedFile
{
    QString relPath; // host path below the prefix, "/" separated
    QByteArray content;
    bool fixed = false;
    bool empty = false;
    double weight = 1; // share of the data bytes in a scaled office
    qint64 size = 0;
};

// Decides every folder, file and list record of an office without touching the
// disk, so that an office can be scaled before it is written.
class OfficePlan
{
public:
    OfficePlan(const OfficeOptions& options, int companiesPerSibling);

    std::vector<PlannedFile>& files() { return m_files; }
    const QStringList& folders() const { return m_folders; }
    OfficeManifest& manifest() { return m_manifest; }

    // Gives every random file its size: around meanFileBytes, or, with a byte
    // target, the target shared out by weight.
    void sizeFiles();

    // A folder: its path text and its host path below the prefix.
    struct Folder
    {
        QString text;
        QString rel;
        Folder sub(const QString& textName, const QString& hostName) const;
        Folder sub(const QString& name) const { return sub(name, name); }
    };

    static QString yearName(const QString& prefix, int year); // prefix + year + ".DTA"
    static QString padded(qint32 n, int width);
    // A table entry: a fixed name as it stands, a year prefix with the year.
    static QString expand(const char16_t* entry, int year);
    static bool isEntry(const char16_t* entry, const char16_t* name);

private:
    void planSibling(Row row);
    void planDos(const Folder& work, Row row);
    void planLedraWin(const Folder& work);
    void planTallix(const Folder& work);
    void planRovana(const Folder& work);
    void planPayrix(const Folder& work);
    void planSolvaWin(const Folder& work);

    struct Company
    {
        PoolCompany pool;
        QString listFolder; // as stored in the list
        QString hostFolder;
    };
    QList<Company> pickCompanies(Row row, bool dosNames);

    enum class YearState { Marked, Unmarked, None };
    // everyYear: each year is a list slot of its own, and each gets data.
    YearState yearState(int companyIndex, int companyCount, int year, int first, int last,
                        bool everyYear = false);

    void addFolder(const Folder& f);
    // A random data file named as the recipes ask for it; it may be stored in
    // another letter case or be empty. Nothing when the folder already holds
    // the name.
    void addData(const Folder& f, const QString& name, double weight, bool otherCase = false);
    void addMaybe(const Folder& f, const QString& name, double weight);
    void addFixed(const Folder& f, const QString& name, const QByteArray& content);
    bool claim(const Folder& f, const QString& name);

    using YearStates = QList<QMap<int, YearState>>; // per company: year -> state
    void addList(const Folder& work, const QString& file, int recordSize,
                 const QList<Company>& companies, bool dosNames);
    void registerSlot(int slot, const Folder& work, const QString& file,
                      const QList<Company>& companies, const YearStates& states, int firstYear,
                      int lastYear);
    QByteArray companyRecord(int recordSize, const Company& c, bool dosName);
    QList<qint32> entryNumbers(int maxCount, int maxNumber);
    QByteArray int32Records(const QList<qint32>& numbers, int recordSize);
    OfficeOptions m_options;
    int m_companies;
    double m_weight = 1; // of the sibling being planned
    SeededRandom m_rng;
    std::vector<PlannedFile> m_files;
    QStringList m_folders;
    QSet<QString> m_claimed; // folded host paths
    OfficeManifest m_manifest;
};

} // namespace vx
