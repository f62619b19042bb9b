#include "common/Config.h"

#include <QSettings>

namespace vx {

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
    return c;
}

} // namespace vx
