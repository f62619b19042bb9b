/*
 * Gathers a SystemFacts record of a Linux machine by reading small system files under a root
 * folder; a root of "" or "/" reads the running system's own /proc, /sys and /etc. Each reader
 * handles its own file and gives an empty or missing value when that file is absent or unreadable,
 * so one group that cannot be read does not stop the others. One PciNames is shared by the display
 * and network look-ups, so the PCI ID list is opened once per gathering. The login name and the
 * printers come from the SystemSources callbacks when they are set, otherwise from the system.
 */
#include "assistant/engine/SystemInfo.h"

#include "assistant/engine/linux/CupsPrinters.h"
#include "assistant/engine/linux/PciNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace vx::assistant {

namespace {

// The system's own files are small text files; one that is missing or cannot
// be read leaves its group out.
std::optional<QStringList> readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // A read error after a successful open drops the whole file rather than giving partial text.
    if (f.error() != QFile::NoError)
        return std::nullopt;
    // Splitting on line feeds leaves a last empty element after a final newline; callers trim or
    // match keys, so it matches nothing.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

QString firstLine(const QString& path)
{
    const auto lines = readLines(path);
    return lines ? lines->value(0).trimmed() : QString();
}

std::optional<unsigned> hexNumber(const QString& path)
{
    bool ok = false;
    // Base 16 accepts the "0x" that sysfs writes, so "0x10de" gives 4318; an empty or malformed
    // line gives no value.
    const unsigned value = firstLine(path).toUInt(&ok, 16);
    return ok ? std::optional<unsigned>(value) : std::nullopt;
}

// "key<blanks>: value" of /proc/cpuinfo and /proc/meminfo.
std::pair<QString, QString> keyValue(const QString& line)
{
    // Only the first colon splits, so a value holding colons stays whole; a line without one gives
    // two empty strings, which match no key.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

// A value of /etc/os-release, written with the shell's quoting.
QString unquote(QString value)
{
    // Single quotes are stripped and their content kept as it is, since the shell takes no escapes
    // inside them.
    if (value.size() >= 2 && value.front() == QLatin1Char('\'') && value.back() == QLatin1Char('\''))
        return value.mid(1, value.size() - 2);
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')) {
        value = value.mid(1, value.size() - 2);
        QString out;
        for (qsizetype i = 0; i < value.size(); ++i) {
            // Inside double quotes a backslash is removed only before ", \, $ or `: "A\$B" gives
            // A$B, while "A\nB" keeps its backslash.
            if (value[i] == QLatin1Char('\\') && i + 1 < value.size()
                && QStringLiteral("\"\\$`").contains(value[i + 1]))
                ++i;
            out += value[i];
        }
        return out;
    }
    return value;
}

QString computerName(const QString& root)
{
    // The kernel's live host name wins; /etc/hostname is read only when that is empty or
    // unreadable.
    const QString kernel = firstLine(root + QStringLiteral("/proc/sys/kernel/hostname"));
    return kernel.isEmpty() ? firstLine(root + QStringLiteral("/etc/hostname")) : kernel;
}

QString osName(const QString& root)
{
    auto lines = readLines(root + QStringLiteral("/etc/os-release"));
    if (!lines)
        lines = readLines(root + QStringLiteral("/usr/lib/os-release"));
    if (!lines)
        return {};
    QString pretty, name;
    for (const QString& line : std::as_const(*lines)) {
        // 12 and 5 are the lengths of the "PRETTY_NAME=" and "NAME=" prefixes; when a key repeats,
        // its last line wins.
        if (line.startsWith(QStringLiteral("PRETTY_NAME=")))
            pretty = unquote(line.mid(12).trimmed());
        else if (line.startsWith(QStringLiteral("NAME=")))
            name = unquote(line.mid(5).trimmed());
    }
    // PRETTY_NAME is preferred; NAME is used when it is missing or empty.
    return pretty.isEmpty() ? name : pretty;
}

QString systemLoginName()
{
    // The password database's entry for the real user ID comes first; $USER is read only when
    // there is no entry or no name.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// One name per "processor" block; a block without a name gives no line.
QStringList processors(const QString& root)
{
    const auto lines = readLines(root + QStringLiteral("/proc/cpuinfo"));
    if (!lines)
        return {};
    QStringList out;
    bool inBlock = false;
    QString name;
    // close() records the finished block's name, if it has one, and resets for the next block; it
    // runs at each "processor" line and once after the last line.
    auto close = [&] {
        if (inBlock && !name.isEmpty())
            out << name;
        inBlock = false;
        name.clear();
    };
    for (const QString& line : std::as_const(*lines)) {
        const auto [key, value] = keyValue(line);
        if (key == QStringLiteral("processor")) {
            close();
            // Lines before the first "processor" line are ignored, because inBlock is still false
            // there.
            inBlock = true;
        } else if (inBlock && name.isEmpty()
                   && (key == QStringLiteral("model name") || key == QStringLiteral("cpu model"))) {
            // Either key names the processor; only the first one found in a block counts.
            name = value;
        }
    }
    close();
    return out;
}

std::optional<qint64> memoryBytes(const QString& root)
{
    const auto lines = readLines(root + QStringLiteral("/proc/meminfo"));
    if (!lines)
        return std::nullopt;
    for (const QString& line : std::as_const(*lines)) {
        const auto [key, value] = keyValue(line);
        if (key != QStringLiteral("MemTotal"))
            continue;
        bool ok = false;
        // MemTotal reads like "16318480 kB": its first space-separated field is in kibibytes, so
        // this gives 16318480 * 1024 bytes.
        const qint64 kb = value.section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
        return ok ? std::optional<qint64>(kb * 1024) : std::nullopt;
    }
    // Without a MemTotal line the amount stays unknown rather than zero.
    return std::nullopt;
}

QStringList entries(const QString& folder)
{
    // Sorting by name keeps the order of the adapters the same from one run to the next.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool isPciDevice(const QString& folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/class")) && QFileInfo::exists(folder + QStringLiteral("/vendor"))
           && QFileInfo::exists(folder + QStringLiteral("/device"));
}

QString pciName(PciNames& names, const QString& folder)
{
    const auto vendor = hexNumber(folder + QStringLiteral("/vendor"));
    const auto device = hexNumber(folder + QStringLiteral("/device"));
    // An unreadable ID gives an empty name, as does a failed look-up in PciNames.
    return vendor && device ? names.name(*vendor, *device) : QString();
}

QStringList displayAdapters(const QString& root, PciNames& names)
{
    const QString devices = root + QStringLiteral("/sys/bus/pci/devices/");
    QStringList out;
    for (const QString& entry : entries(devices)) {
        const QString folder = devices + entry;
        const auto cls = hexNumber(folder + QStringLiteral("/class"));
        // The class file holds class, subclass and programming interface, one byte each; 0x030000
        // >> 16 = 0x03 is the PCI display controller class.
        if (!cls || (*cls >> 16) != 0x03)
            continue;
        const QString name = pciName(names, folder);
        // Adapters the ID list cannot name are left out.
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// The device an interface sits on, looked for upwards: the interface of a USB
// device or a virtual bus under a PCI device names the device above it.
QString hardwareName(const QString& root, const QString& interfaceFolder, PciNames& names)
{
    // Canonical paths resolve the sysfs links, so the climb below follows the real device folders
    // and can stop at the root.
    const QString rootPath = QFileInfo(root).canonicalFilePath();
    QString folder = QFileInfo(interfaceFolder + QStringLiteral("/device")).canonicalFilePath();
    // At most four levels are tried, from the interface's device upwards, until a USB device
    // (idVendor) or a PCI device is found.
    for (int level = 0; level < 4 && !folder.isEmpty() && folder != rootPath; ++level) {
        if (QFileInfo::exists(folder + QStringLiteral("/idVendor"))) {
            const QString maker = firstLine(folder + QStringLiteral("/manufacturer"));
            const QString product = firstLine(folder + QStringLiteral("/product"));
            // A USB device is named by its own manufacturer and product lines; when both are
            // missing the name is empty and the caller uses the interface name.
            return (maker + QLatin1Char(' ') + product).trimmed();
        }
        if (isPciDevice(folder))
            return pciName(names, folder);
        // path() drops the last part, moving to the parent device's folder.
        folder = QFileInfo(folder).path();
    }
    return {};
}

QStringList networkAdapters(const QString& root, PciNames& names)
{
    const QString net = root + QStringLiteral("/sys/class/net/");
    // 772 is the kernel's ARPHRD_LOOPBACK interface type, so a loopback is skipped even under a
    // name other than lo.
    constexpr int loopbackType = 772;
    QStringList out;
    for (const QString& entry : entries(net)) {
        const QString folder = net + entry;
        if (entry == QStringLiteral("lo") || firstLine(folder + QStringLiteral("/type")) == QString::number(loopbackType))
            continue;
        const QString name = hardwareName(root, folder, names);
        // An interface with no hardware found above it is still listed, under its interface name.
        out << (name.isEmpty() ? entry : name);
    }
    return out;
}

} // namespace

SystemFacts gatherSystemFacts(const SystemSources& sources)
{
    // A trailing slash is dropped so that root + "/proc/..." has a single slash; "/" becomes "",
    // the running system.
    const QString root = sources.root.endsWith(QLatin1Char('/')) ? sources.root.chopped(1) : sources.root;
    SystemFacts facts;
    // After a failed look-up this PciNames gives empty names for the rest of the gathering, so the
    // later adapters fall back as their readers allow.
    PciNames names;
    facts.computerName = computerName(root);
    facts.osName = osName(root);
    facts.userName = sources.loginName ? sources.loginName() : systemLoginName();
    facts.processors = processors(root);
    facts.memoryBytes = memoryBytes(root);
    facts.displayAdapters = displayAdapters(root, names);
    facts.networkAdapters = networkAdapters(root, names);
    facts.printers = sources.printers ? sources.printers() : cupsPrinterNames();
    return facts;
}

} // namespace vx::assistant
