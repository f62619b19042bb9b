/*
 * Collects a snapshot of the machine: computer and user name, operating system name, processors,
 * physical memory, display and network adapters, and printers. Most values come from the registry
 * through the small Key class, which closes its handle itself and reads any missing key or value
 * as empty. Every collector turns its own failures into an empty result, so gatherSystemFacts
 * simply fills each field in turn. The login name and the printer list come from the caller's
 * SystemSources callbacks when those are set, and from Windows otherwise.
 */
#include "assistant/engine/SystemInfo.h"

#include <windows.h>
#include <winspool.h>

#include <vector>

namespace vx::assistant {

namespace {

// Read-only registry access; a key or value that is not there reads empty.
class Key
{
public:
    Key(HKEY parent, const QString& path)
    {
        // Opened read-only; on failure m_key is reset to null, so isOpen is false and every later
        // read returns empty.
        if (RegOpenKeyExW(parent, reinterpret_cast<LPCWSTR>(path.utf16()), 0, KEY_READ, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~Key()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // Copying is deleted because two copies would close the same handle twice.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool isOpen() const { return m_key != nullptr; }
    HKEY handle() const { return m_key; }

    bool has(const QString& name) const
    {
        // Checks only that the value exists, of any type, without reading its data.
        return m_key
               && RegQueryValueExW(m_key, reinterpret_cast<LPCWSTR>(name.utf16()), nullptr, nullptr, nullptr, nullptr)
                      == ERROR_SUCCESS;
    }

    QString text(const QString& name) const
    {
        if (!m_key)
            return {};
        DWORD type = 0;
        DWORD size = 0;
        const auto wname = reinterpret_cast<LPCWSTR>(name.utf16());
        // Only string types are read, and REG_EXPAND_SZ comes back unexpanded; a size of 0 also
        // gives an empty string.
        if (RegQueryValueExW(m_key, wname, nullptr, &type, nullptr, &size) != ERROR_SUCCESS
            || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
            return {};
        // The size is in bytes; one extra zeroed wchar_t keeps the text terminated even when the
        // stored value lacks its own terminator. For example, 10 bytes give 5 + 1 = 6 characters.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, 0);
        // If the value changed between the two queries and no longer fits, this call fails and the
        // result is empty.
        if (RegQueryValueExW(m_key, wname, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size)
            != ERROR_SUCCESS)
            return {};
        // Without a length, conversion stops at the first null character.
        return QString::fromWCharArray(buffer.data());
    }

    QStringList subkeys() const
    {
        QStringList out;
        // The loop ends at the first failure, which includes running out of subkeys; with no open
        // key it never runs. A name that does not fit in 256 characters also ends the list at that
        // point.
        for (DWORD i = 0; m_key; ++i) {
            wchar_t name[256];
            // On input this is the buffer size in characters; on output it is the name's length
            // without its terminator.
            DWORD length = 256;
            if (RegEnumKeyExW(m_key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            out << QString::fromWCharArray(name, int(length));
        }
        return out;
    }

private:
    HKEY m_key = nullptr;
};

QString osName()
{
    // ProductName is read from the Windows NT key first; if it is empty, the Version value of the
    // other CurrentVersion key is used instead.
    const QString product =
        Key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion")).text(QStringLiteral("ProductName"));
    if (!product.isEmpty())
        return product;
    return Key(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion")).text(QStringLiteral("Version"));
}

QStringList processors()
{
    QStringList out;
    // Processor keys 0, 1, 2 and so on are probed until the first missing one, so a gap ends the
    // scan. Identical names are kept, one entry per key.
    for (int n = 0;; ++n) {
        Key key(HKEY_LOCAL_MACHINE, QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\") + QString::number(n));
        if (!key.isOpen())
            break;
        QString name = key.text(QStringLiteral("ProcessorNameString"));
        // Identifier is the fallback when ProcessorNameString is empty; a name that is blank after
        // trimming is skipped.
        if (name.isEmpty())
            name = key.text(QStringLiteral("Identifier"));
        name = name.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

std::optional<qint64> memoryBytes()
{
    MEMORYSTATUSEX status{};
    // dwLength must be set before the call, otherwise GlobalMemoryStatusEx fails; ullTotalPhys is
    // the total physical memory in bytes.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return std::nullopt;
    return qint64(status.ullTotalPhys);
}

QStringList legacyDisplayAdapters()
{
    QStringList out;
    // When HKEY_DYN_DATA cannot be opened, subkeys() is empty and so is the result.
    const Key enumKey(HKEY_DYN_DATA, QStringLiteral("Config Manager\\Enum"));
    for (const QString& sub : enumKey.subkeys()) {
        // HardWareKey names a device path under HKLM\Enum; the device's Class is compared in lower
        // case, so "Display" also matches.
        const QString hardware = Key(enumKey.handle(), sub).text(QStringLiteral("HardWareKey"));
        if (hardware.isEmpty())
            continue;
        const Key device(HKEY_LOCAL_MACHINE, QStringLiteral("Enum\\") + hardware);
        if (device.text(QStringLiteral("Class")).toLower() == QStringLiteral("display"))
            out << device.text(QStringLiteral("DeviceDesc"));
    }
    return out;
}

QStringList displayAdapters()
{
    QStringList out;
    const Key video(HKEY_LOCAL_MACHINE, QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Video"));
    for (const QString& sub : video.subkeys()) {
        // Only instance 0000 of each video subkey is looked at, and the mere presence of
        // DriverInstalled decides whether it counts.
        const Key adapter(video.handle(), sub + QStringLiteral("\\0000"));
        if (adapter.has(QStringLiteral("DriverInstalled")))
            out << adapter.text(QStringLiteral("Device Description"));
    }
    return out;
}

QStringList networkAdapters()
{
    QStringList out;
    auto collect = [&](const Key& parent, const QString& value) {
        for (const QString& sub : parent.subkeys()) {
            const QString text = Key(parent.handle(), sub).text(value);
            if (!text.isEmpty())
                out << text;
        }
    };
    const Key cards(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\NetworkCards"));
    // Only one source is read: the NetworkCards key when it opens, and the Class\Net key
    // otherwise. In both cases, entries with an empty text are skipped.
    if (cards.isOpen())
        collect(cards, QStringLiteral("Description"));
    else
        collect(Key(HKEY_LOCAL_MACHINE, QStringLiteral("System\\CurrentControlSet\\Services\\Class\\Net")),
                QStringLiteral("DriverDesc"));
    return out;
}

QStringList printers()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    // The first call only learns the needed size. Its failure for lack of buffer is expected, so
    // its result is ignored; needed stays 0 when there is nothing or the call fails outright.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return {};
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count))
        return {};
    QStringList out;
    // Level 4 gives PRINTER_INFO_4W records at the start of the buffer; the name strings they
    // point to lie elsewhere in the same buffer, so it must stay alive while the names are read.
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        out << QString::fromWCharArray(info[i].pPrinterName);
    return out;
}

QString textOf(BOOL (WINAPI* call)(LPWSTR, LPDWORD))
{
    // The size is in characters; a name longer than the buffer makes the call fail, which gives an
    // empty string.
    wchar_t buffer[256];
    DWORD size = 256;
    return call(buffer, &size) ? QString::fromWCharArray(buffer) : QString();
}

} // namespace

SystemFacts gatherSystemFacts(const SystemSources& sources)
{
    SystemFacts facts;
    facts.computerName = textOf(&GetComputerNameW);
    facts.osName = osName();
    // A set callback replaces the Windows query; only the user name and the printers can be
    // replaced this way.
    facts.userName = sources.loginName ? sources.loginName() : textOf(&GetUserNameW);
    facts.processors = processors();
    facts.memoryBytes = memoryBytes();
    facts.legacyDisplayAdapters = legacyDisplayAdapters();
    facts.displayAdapters = displayAdapters();
    facts.networkAdapters = networkAdapters();
    facts.printers = sources.printers ? sources.printers() : printers();
    return facts;
}

} // namespace vx::assistant
