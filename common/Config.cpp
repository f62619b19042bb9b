#include "common/Config.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <optional>

namespace vx {

namespace {

// Sections and keys match by case where QSettings always matched them so
// (Linux); the INI files of Windows take either case.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
constexpr Qt::CaseSensitivity kIniCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kIniCase = Qt::CaseSensitive;
#endif

struct IniEntry
{
    QString section;
    QString key;
    QString value;
};

// The file as it stands: a value is the rest of the line after the first "=",
// up to a ";" after a blank (a comment), trimmed; a line that starts with ";"
// or "#" is a comment. Nothing is unescaped or split: a Windows path keeps its
// backslashes ("C:\FEJLESZTES") and a value its commas ("7,5") and quotes.
QList<IniEntry> readIni(const QString& iniHostPath)
{
    QList<IniEntry> out;
    QFile f(iniHostPath);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression comment(QStringLiteral("\\s;"));
    QString section;
    for (QByteArray raw : f.readAll().split('\n')) {
        if (raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = close > 0 ? line.mid(1, close - 1).trimmed() : QString();
            continue;
        }
        if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        if (const qsizetype at = value.indexOf(comment); at >= 0)
            value.truncate(at);
        out.append({section, line.left(eq).trimmed(), value.trimmed()});
    }
    return out;
}

// The last value of section/key, as QSettings would pick it.
std::optional<QString> lookUp(const QList<IniEntry>& ini, QStringView section, QStringView key,
                              Qt::CaseSensitivity cs = kIniCase)
{
    for (auto it = ini.crbegin(); it != ini.crend(); ++it)
        if (it->section.compare(section, cs) == 0 && it->key.compare(key, cs) == 0)
            return it->value;
    return std::nullopt;
}

} // namespace

Config Config::load(const QString& iniHostPath)
{
    Config c;
    const QList<IniEntry> ini = readIni(iniHostPath);
    auto str = [&](QStringView section, QStringView key, QString& field) {
        if (auto v = lookUp(ini, section, key))
            field = *v;
    };
    str(u"Tamogatas", u"Telefon", c.supportPhones);
    str(u"Tamogatas", u"Email", c.supportEmail);
    str(u"Tamogatas", u"Forgalmazo", c.distributor);
    str(u"Tamogatas", u"Tevekenyseg1", c.distributorLine1);
    str(u"Tamogatas", u"Tevekenyseg2", c.distributorLine2);
    str(u"Tamogatas", u"Cim", c.distributorAddress);
    str(u"Tamogatas", u"InfoEmail", c.infoEmail);
    str(u"Tamogatas", u"Nyitvatartas", c.openingHours);
    str(u"Program", u"FejlesztoiJelzo", c.developmentMarker);
    str(u"Frissites", u"Kiszolgalo", c.updateBaseUrl);
    str(u"Frissites", u"AlairoKulcs", c.updateSigningKey);
    // A present key that is no number reads as 0, as it always has.
    if (auto v = lookUp(ini, u"Frissites", u"IdokorlatMp"))
        c.fetchTimeoutSeconds = v->toInt();
    if (auto v = lookUp(ini, u"Frissites", u"MaxMeret"))
        c.fetchMaxBytes = v->toLongLong();
    str(u"Tamogatas", u"Honlap", c.webSiteUrl);
    str(u"Tamogatas", u"Kezikonyv", c.manualPath);
    str(u"Program", u"WineParancs", c.wineCommand);
    if (auto v = lookUp(ini, u"Program", u"JelszoKulcs"))
        c.passwordKey = v->toInt() & 0xFF;
    str(u"Megorzes", u"Napi", c.keepDaily);
    str(u"Megorzes", u"Heti", c.keepWeekly);
    str(u"Megorzes", u"Havi", c.keepMonthly);
    if (auto v = lookUp(ini, u"Mentes", u"FigyelmeztetesNap")) {
        bool ok = false;
        const int days = v->toInt(&ok);
        if (ok && days >= 0)
            c.backupWarningDays = days;
    }
    // The off-site keys have always been matched without regard to case.
    auto offsite = [&](QStringView key) {
        return lookUp(ini, u"Tavoli", key, Qt::CaseInsensitive).value_or(QString());
    };
    c.offsiteRepository = offsite(u"Tarolo");
    c.offsitePasswordFile = offsite(u"JelszoFajl");
    if (const QString program = offsite(u"Program"); !program.isEmpty())
        c.offsiteProgram = program;
    c.offsiteOffice = offsite(u"Iroda");
    return c;
}

} // namespace vx
