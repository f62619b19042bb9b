/*
 * Turns backup folder names into days and back, finds the base folder of a dated target, reads the
 * keep counts from the three settings texts, and decides which backups stay. decide sorts the days
 * newest first and keeps one verdict per day. Then, for the daily, weekly and monthly periods in
 * turn, it marks the first backup of each new period until that period's count runs out. The
 * newest backup and today's backup are always marked. reasonText turns the resulting bit set into
 * the words the log shows.
 */
#include "backup/engine/Retention.h"

#include <algorithm>
#include <array>
#include <functional>

namespace vx::backup::retention {

bool isManifestFirstLine(const QString& line)
{
    return line.startsWith(QLatin1String(kManifestMark));
}

std::optional<QDate> dateOfName(QStringView name)
{
    // Exactly eight characters, all digits; a seven-digit name or one holding letters gives
    // nothing.
    if (name.size() != 8)
        return std::nullopt;
    for (const QChar c : name)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const QDate d(name.left(4).toInt(), name.mid(4, 2).toInt(), name.mid(6, 2).toInt());
    // Eight digits are not enough: "20240230" parses as QDate(2024, 2, 30), which is invalid, so
    // nothing comes back.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString nameOfDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

std::optional<QString> datedBase(const QString& target)
{
    QString t = target;
    while (t.endsWith(QLatin1Char('\\')))
        t.chop(1);
    const qsizetype cut = t.lastIndexOf(QLatin1Char('\\'));
    // Trailing backslashes are chopped first. So "D:\Mentes\20240105\" gives "D:\Mentes", while
    // "D:\20240105" has cut 2 and keeps the root's backslash, giving "D:\". A target with no
    // backslash at all gives nothing.
    if (cut < 0 || !dateOfName(QStringView(t).mid(cut + 1)))
        return std::nullopt;
    // A dated folder in a drive's root has the root as its base.
    return cut == 2 && t.at(1) == u':' ? t.left(3) : t.left(cut);
}

std::optional<Policy> Policy::parse(const QString& napi, const QString& heti, const QString& havi,
                                    QString* error)
{
    Policy p;
    const std::array<std::tuple<const char*, const QString*, int*>, 3> keys = {{
        {"Napi", &napi, &p.daily},
        {"Heti", &heti, &p.weekly},
        {"Havi", &havi, &p.monthly},
    }};
    for (const auto& [key, text, count] : keys) {
        const QString t = text->trimmed();
        // An empty or blank text leaves that period's count at 0.
        if (t.isEmpty())
            continue;
        bool ok = false;
        const int n = t.toInt(&ok);
        // "3x" and "-1" both fail here. The message quotes the untrimmed text and names the key,
        // and the whole policy is rejected.
        if (!ok || n < 0) {
            if (error)
                *error = QStringLiteral("Hibás megőrzési beállítás a beallitasok.ini fájlban: "
                                        "[Megorzes] %1=%2 (0 vagy pozitív egész szám kell, "
                                        "vagy üresen hagyva minden mentés megmarad).")
                             .arg(QLatin1String(key), *text);
            return std::nullopt;
        }
        *count = n;
    }
    return p;
}

std::vector<Verdict> decide(const Policy& policy, QList<QDate> days, const QDate& today)
{
    // Sorting newest first puts equal days next to each other, so unique leaves one verdict per
    // day.
    std::sort(days.begin(), days.end(), std::greater<>());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    std::vector<Verdict> out;
    out.reserve(size_t(days.size()));
    for (const QDate& d : std::as_const(days))
        out.push_back({d, 0});
    if (out.empty())
        return out;

    if (policy.empty()) {
        for (Verdict& v : out)
            v.reasons |= NoPolicy;
    } else {
        struct Period
        {
            int count;
            Reason reason;
            std::function<int(const QDate&)> key;
        };
        std::array<Period, 3> periods = {{
            {policy.daily, Daily, [](const QDate& d) { return int(d.toJulianDay()); }},
            {policy.weekly, Weekly,
             [](const QDate& d) {
                 int year = 0;
                 const int week = d.weekNumber(&year);
                 return year * 100 + week;
             }},
            {policy.monthly, Monthly, [](const QDate& d) { return d.year() * 100 + d.month(); }},
        }};
        for (Period& p : periods) {
            // Empty at the start, so the newest backup always opens a period.
            std::optional<int> last;
            // The loop stops when the count reaches 0. With daily 2 and days 10, 9 and 8, days 10
            // and 9 get Daily, and day 8 gets nothing from this period.
            for (size_t i = 0; i < out.size() && p.count > 0; ++i) {
                // The weekly key uses the ISO week's own year: 2024-12-30 falls in week 1 of 2025,
                // giving 202501.
                const int key = p.key(out[i].date);
                const bool oldest = i + 1 == out.size();
                if (last != key) {
                    out[i].reasons |= p.reason;
                    last = key;
                    --p.count;
                } else if (oldest) {
                    out[i].reasons |= Oldest;
                }
            }
        }
    }
    // out is known to be non-empty because of the early return above.
    out.front().reasons |= Newest;
    for (Verdict& v : out)
        if (v.date == today)
            v.reasons |= Today;
    return out;
}

QString reasonText(unsigned reasons)
{
    // The array's order fixes the order of the words: Daily|Newest reads "napi, legújabb".
    static const std::array<std::pair<Reason, const char*>, 8> names = {{
        {Daily, "napi"},
        {Weekly, "heti"},
        {Monthly, "havi"},
        {Oldest, "legrégebbi"},
        {Newest, "legújabb"},
        {Today, "mai"},
        {NoPolicy, "nincs megőrzési szabály"},
        {ThisRun, "most készült"},
    }};
    QStringList parts;
    for (const auto& [reason, name] : names)
        if (reasons & reason)
            parts << QString::fromUtf8(name);
    return parts.join(QStringLiteral(", "));
}

} // namespace vx::backup::retention
