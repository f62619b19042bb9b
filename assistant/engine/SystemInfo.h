#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vx::assistant {

// What a support call asks about the computer. Each group is gathered on its
// own; a group whose source fails stays empty and the others still follow.
struct SystemFacts
{
    QString computerName;
    QString osName;
    QString userName;
    QStringList processors; // one per logical processor
    std::optional<qint64> memoryBytes;
    QStringList legacyDisplayAdapters; // older systems' own list of devices
    QStringList displayAdapters;
    QStringList networkAdapters;
    QStringList printers;
};

// Where the facts come from; the defaults ask the running system.
struct SystemSources
{
    // Linux: the folder under which "/proc", "/sys" and "/etc" are read.
    QString root = QStringLiteral("/");
    std::function<QString()> loginName;
    std::function<QStringList()> printers;
};

// Implemented once per platform.
SystemFacts gatherSystemFacts(const SystemSources& sources = {});

// Megabytes as the window shows them: rounded to the nearest, a half to the
// even neighbour, then an odd figure raised by one (2047.6 -> 2048, 2049 -> 2050).
qint64 memoryMegabytes(qint64 bytes);

struct InstallationFacts
{
    QString title; // the main window's caption
    QString installDate;
    QString programFolder;
    QString workFolder;
};

// One row of the system information list; marked rows are headings.
struct InfoLine
{
    QString text;
    bool marked = false;
    friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

QList<InfoLine> systemInfoLines(const InstallationFacts& installation, const SystemFacts& facts);

} // namespace vx::assistant
