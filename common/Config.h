#pragma once

#include <QString>

namespace vx {

// Values the vendor sets per installation, from one INI file beside the
// programs ("beallitasok.ini"); a missing file or key gives the default.
struct Config
{
    QString supportPhones = QStringLiteral("+36 1 555 0100, +36 30 555 0101");
    QString supportEmail = QStringLiteral("support@orvex.hu");
    QString distributor = QStringLiteral("Orvex Szoftver Kft.");
    // "<drive>:\<word>"; a target or program folder containing it is a
    // developer's folder.
    QString developmentMarker = QStringLiteral("C:\\FEJLESZTES");
    QString updateBaseUrl = QStringLiteral("http://update.orvex.hu");
    // Ed25519 public key in minisign form; empty: program files are not checked.
    QString updateSigningKey;
    int fetchTimeoutSeconds = 30;
    qint64 fetchMaxBytes = 256ll * 1024 * 1024;

    static QString fileName() { return QStringLiteral("beallitasok.ini"); }
    static Config load(const QString& iniHostPath);
};

} // namespace vx
