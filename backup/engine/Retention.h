#pragma once

#include "backup/engine/Manifest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace vx::backup::retention {

// Only a dated folder that holds the checksum list every backup writes last
// (kManifestName, beginning with kManifestMark) is ours to remove.
using backup::kManifestName;
bool isManifestFirstLine(const QString& line);

// What a dated folder being removed is renamed to first: a run killed while
// it removes leaves either the whole folder or one that says it is going.
inline constexpr char16_t kRemovingSuffix[] = u".torles";

// "YYYYMMDD" naming a real day.
std::optional<QDate> dateOfName(QStringView name);
QString nameOfDate(const QDate& date);
// The base of a dated target "<base>\YYYYMMDD\" (without a trailing
// backslash); nothing when the target's last folder is not a day.
std::optional<QString> datedBase(const QString& target);

// How many daily, weekly and monthly backups to keep. Per period the newest
// backup of the period is kept, for the given number of periods that hold a
// backup, counted back from the newest; weeks run from Monday to Sunday.
// A backup kept for any reason stays. While a count is not used up, the
// oldest backup stays as well, so that the history reaches as far back as
// the counts allow. All counts 0: no policy, everything stays.
struct Policy
{
    int daily = 0;
    int weekly = 0;
    int monthly = 0;
    bool empty() const { return daily == 0 && weekly == 0 && monthly == 0; }

    // The three texts of "[Megorzes]" (Napi, Heti, Havi); an empty text is 0.
    // Nothing, and a Hungarian *error, when a text is not a whole number
    // from 0 up.
    static std::optional<Policy> parse(const QString& napi, const QString& heti,
                                       const QString& havi, QString* error);
};

// Why a backup stays.
enum Reason : unsigned {
    Daily = 1,
    Weekly = 2,
    Monthly = 4,
    Oldest = 8,  // a count was left over
    Newest = 16, // never removed, whatever the policy
    Today = 32,  // never removed, whatever the policy
    NoPolicy = 64,
    ThisRun = 128, // the folder the running backup has just written
};

struct Verdict
{
    QDate date;
    unsigned reasons = 0; // none: it goes
    bool keep() const { return reasons != 0; }
};

// The verdict on each backup (given by its day, one backup per day), newest
// first.
std::vector<Verdict> decide(const Policy& policy, QList<QDate> days, const QDate& today);

// "napi, heti" for the log.
QString reasonText(unsigned reasons);

} // namespace vx::backup::retention
