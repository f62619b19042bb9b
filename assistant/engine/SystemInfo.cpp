/*
 * Turns the gathered system facts into the rows of the system information list, and rounds the
 * memory size to the megabyte figure the window shows. systemInfoLines appends rows in a fixed
 * order: the title, the install date, the folders, then the system facts, with headings as marked
 * rows and blank rows between groups. Single values that are empty are left out, and each list
 * gives one row per entry, so an empty list gives none.
 */
#include "assistant/engine/SystemInfo.h"

namespace vx::assistant {

qint64 memoryMegabytes(qint64 bytes)
{
    constexpr qint64 mb = 1024 * 1024;
    qint64 whole = bytes / mb;
    const qint64 rest = bytes % mb;
    // Half to even: exactly half a megabyte rounds up only from an odd whole, so 2048.5 MB stays
    // 2048 while 2049.5 MB becomes 2050; rest is below one megabyte, so doubling it cannot
    // overflow.
    if (rest * 2 > mb || (rest * 2 == mb && whole % 2 != 0))
        ++whole;
    // The figure is then made even: 3 MB gives 4, and an already even 2048 stays.
    if (whole % 2 != 0)
        ++whole;
    return whole;
}

QList<InfoLine> systemInfoLines(const InstallationFacts& installation, const SystemFacts& facts)
{
    QList<InfoLine> out;
    // The helpers append to out in call order; addIf drops the whole row, label included, when the
    // value is empty.
    auto add = [&](const QString& text) { out.append({text, false}); };
    auto heading = [&](const QString& text) { out.append({text, true}); };
    auto addIf = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            add(label + value);
    };
    auto each = [&](const QString& label, const QStringList& values) {
        for (const QString& v : values)
            add(label + v);
    };

    heading(installation.title);
    add({});
    add(QStringLiteral("Telepítés dátuma    : ") + installation.installDate);
    add({});
    heading(QStringLiteral("Könyvtárak"));
    add(QStringLiteral("Saját   könyvtár : ") + installation.programFolder);
    add(QStringLiteral("Munka   könyvtár : ") + installation.workFolder);
    add({});
    heading(QStringLiteral("Rendszer adatok"));
    addIf(QStringLiteral("Számítógép név: "), facts.computerName);
    addIf(QStringLiteral("Op. rendszer: "), facts.osName);
    addIf(QStringLiteral("Felhasználó : "), facts.userName);
    add({});
    each(QStringLiteral("CPU típusa  : "), facts.processors);
    // The memory row appears only when the size could be found.
    if (facts.memoryBytes)
        add(QStringLiteral("Fiz.memória : ") + QString::number(memoryMegabytes(*facts.memoryBytes))
            + QStringLiteral(" MB"));
    // Both adapter lists are listed in turn, their labels differing by one space.
    each(QStringLiteral("Videokártya: "), facts.legacyDisplayAdapters);
    each(QStringLiteral("Videokártya : "), facts.displayAdapters);
    add({});
    each(QStringLiteral("Hálókártya  : "), facts.networkAdapters);
    add({});
    each(QStringLiteral("Nyomtató    : "), facts.printers);
    return out;
}

} // namespace vx::assistant
