#pragma once

#include <QString>

namespace vx {

// Values the vendor sets per installation, from one INI file beside the
// programs ("beallitasok.ini"); a missing file or key gives the default.
// Every value is read as written (the rest of its line after "=", up to a
// comment, trimmed): a Windows path keeps its backslashes and a list of
// telephone numbers its commas.
struct Config
{
    QString supportPhones = QStringLiteral("+36 1 555 0100, +36 30 555 0101");
    QString supportEmail = QStringLiteral("support@orvex.hu");
    QString distributor = QStringLiteral("Orvex Szoftver Kft.");
    // The distributor's contact data shown by the assistant's about window.
    QString distributorLine1 = QStringLiteral("Ügyviteli és könyvelő programok fejlesztése");
    QString distributorLine2 = QStringLiteral("Számítógépes rendszerek forgalmazása");
    QString distributorAddress = QStringLiteral("1115 Budapest, Példa utca 12.  Pf.: 123");
    QString infoEmail = QStringLiteral("info@orvex.hu");
    QString openingHours = QStringLiteral("hétfőtől péntekig 8:00-16:00 óráig");
    // "<drive>:\<word>"; a target or program folder containing it is a
    // developer's folder.
    QString developmentMarker = QStringLiteral("C:\\FEJLESZTES");
    QString updateBaseUrl = QStringLiteral("http://update.orvex.hu");
    // Ed25519 public key in minisign form; empty: program files are not checked.
    QString updateSigningKey;
    int fetchTimeoutSeconds = 30;
    qint64 fetchMaxBytes = 256ll * 1024 * 1024;
    // The vendor's web site; the manual is a document on it.
    QString webSiteUrl = QStringLiteral("http://www.orvex.hu");
    QString manualPath = QStringLiteral("/files/orvexadoku.pdf");
    // How a sibling (a Windows program) is started on a host that is not
    // Windows; the prefix of the drive map is passed on to it.
    QString wineCommand = QStringLiteral("wine");
    // One-byte key of the operators' stored passwords. Every workstation of an
    // office must use the same value, or nobody can log in.
    int passwordKey = 0xA5;
    // [Megorzes]: how many daily, weekly and monthly dated backups to keep,
    // as written; empty keeps every one.
    QString keepDaily;
    QString keepWeekly;
    QString keepMonthly;
    // [Mentes] FigyelmeztetesNap: a last backup older than this many days is
    // shown in red on the assistant.
    int backupWarningDays = 7;
    // [Tavoli]: the off-site copy through restic. Its keys match in either
    // letter case.
    QString offsiteRepository;   // Tarolo: anything restic takes as a repository
    QString offsitePasswordFile; // JelszoFajl: the file holding the password
    QString offsiteProgram = QStringLiteral("restic"); // Program
    QString offsiteOffice;       // Iroda: names this office's snapshots; empty: the computer's name

    static QString fileName() { return QStringLiteral("beallitasok.ini"); }
    static Config load(const QString& iniHostPath);
};

} // namespace vx
