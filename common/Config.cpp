#include "common/Config.h"

#include <QFile>
#include <QHash>
#include <QSettings>

namespace vx {

namespace {

// The keys of one section as they stand in the file: the value is the rest of
// the line after the first "=", trimmed; a line that starts with ";" or "#" is
// a comment. QSettings would read "C:\Ruvizezadezozuva\restic.jelszo" as
// escapes and cut "a,b" into a list.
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
            inside = line.compare(QStringLiteral("[%1]").arg(section), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inside || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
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
