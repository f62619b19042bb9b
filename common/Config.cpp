#include "common/Config.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>

namespace vx {

namespace {

// The keys of one section as they stand in the file: the value is the rest of
// the line after the first "=", up to a ";" after a blank (a comment), trimmed;
// a line that starts with ";" or "#" is a comment. QSettings would read
// "C:\Ruvizezadezozuva\restic.jelszo" as escapes and cut "a,b" into a list.
QHash<QString, QString> literalSection(const QString& iniHostPath, QStringView section)
{
    QHash<QString, QString> out;
    QFile f(iniHostPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    bool inside = false;
    for (QByteArray raw : f.readAll().split('\n')) {
        if (raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            inside = close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        static const QRegularExpression comment(QStringLiteral("\\s;"));
        QString value = line.mid(eq + 1);
        if (const qsizetype at = value.indexOf(comment); at >= 0)
            value.truncate(at);
        out.insert(line.left(eq).trimmed().toLower(), value.trimmed());
    }
    return out;
}

} // namespace

Config Config::load(const QString& iniHostPath)
{
    Config c;
    QSettings s(iniHostPath, QSettings::IniFormat);
    auto str = [&](const char* key, QString& field) {
        const QString k = QString::fromLatin1(key);
        if (s.contains(k))
            field = s.value(k).toString();
    };
    str("Tamogatas/Telefon", c.supportPhones);
    str("Tamogatas/Email", c.supportEmail);
    str("Tamogatas/Forgalmazo", c.distributor);
    str("Tamogatas/Tevekenyseg1", c.distributorLine1);
    str("Tamogatas/Tevekenyseg2", c.distributorLine2);
    str("Tamogatas/Cim", c.distributorAddress);
    str("Tamogatas/InfoEmail", c.infoEmail);
    str("Tamogatas/Nyitvatartas", c.openingHours);
    str("Program/FejlesztoiJelzo", c.developmentMarker);
    str("Frissites/Kiszolgalo", c.updateBaseUrl);
    str("Frissites/AlairoKulcs", c.updateSigningKey);
    if (s.contains(QStringLiteral("Frissites/IdokorlatMp")))
        c.fetchTimeoutSeconds = s.value(QStringLiteral("Frissites/IdokorlatMp")).toInt();
    if (s.contains(QStringLiteral("Frissites/MaxMeret")))
        c.fetchMaxBytes = s.value(QStringLiteral("Frissites/MaxMeret")).toLongLong();
    str("Tamogatas/Honlap", c.webSiteUrl);
    str("Tamogatas/Kezikonyv", c.manualPath);
    str("Program/WineParancs", c.wineCommand);
    if (s.contains(QStringLiteral("Program/JelszoKulcs")))
        c.passwordKey = s.value(QStringLiteral("Program/JelszoKulcs")).toInt() & 0xFF;
    str("Megorzes/Napi", c.keepDaily);
    str("Megorzes/Heti", c.keepWeekly);
    str("Megorzes/Havi", c.keepMonthly);
    if (s.contains(QStringLiteral("Mentes/FigyelmeztetesNap"))) {
        bool ok = false;
        const int days = s.value(QStringLiteral("Mentes/FigyelmeztetesNap")).toString().trimmed().toInt(&ok);
        if (ok && days >= 0)
            c.backupWarningDays = days;
    }
    const QHash<QString, QString> offsite = literalSection(iniHostPath, u"Tavoli");
    c.offsiteRepository = offsite.value(QStringLiteral("tarolo"));
    c.offsitePasswordFile = offsite.value(QStringLiteral("jelszofajl"));
    if (const QString program = offsite.value(QStringLiteral("program")); !program.isEmpty())
        c.offsiteProgram = program;
    c.offsiteOffice = offsite.value(QStringLiteral("iroda"));
    return c;
}

} // namespace vx
