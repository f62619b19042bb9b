/*
 * Tests gathering system facts from a root folder and turning them into the information lines:
 * memory rounding to megabytes, the full list from a prepared root and the handling of missing
 * sources. FixtureRoot writes files under a temporary directory in the layout of /proc, /sys and
 * /etc, including the symbolic links sysfs uses between buses, devices and network interfaces.
 * sources() points a SystemSources at that directory with a fixed login name and a given printer
 * list, and gatherSystemFacts then feeds systemInfoLines.
 */
#include "assistant/engine/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx::assistant;
using namespace Qt::StringLiterals;

namespace {

// A root folder with the system files the window reads, written as the
// kernel shows them.
struct FixtureRoot
{
    QTemporaryDir dir;

    void write(const QString& path, const QByteArray& bytes) const
    {
        const QString host = dir.path() + path;
        QDir().mkpath(QFileInfo(host).path());
        QFile f(host);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Creates a symbolic link at path pointing to target, which may be relative or absolute,
    // making parent folders first.
    void link(const QString& path, const QString& target) const
    {
        const QString host = dir.path() + path;
        QDir().mkpath(QFileInfo(host).path());
        QFile::link(target, host);
    }
    // Writes the class, vendor and device files of one PCI device and links it from
    // /sys/bus/pci/devices with a relative target three levels up.
    void pciDevice(const QString& address, const QByteArray& cls, const QByteArray& vendor, const QByteArray& device) const
    {
        const QString folder = "/sys/devices/pci0000:00/"_L1 + address;
        write(folder + "/class"_L1, cls + '\n');
        write(folder + "/vendor"_L1, vendor + '\n');
        write(folder + "/device"_L1, device + '\n');
        link("/sys/bus/pci/devices/"_L1 + address, "../../../devices/pci0000:00/"_L1 + address);
    }
    // An interface whose "device" link points at folder (under /sys/devices).
    void netInterface(const QString& name, const QString& folder = {}, const QByteArray& type = "1") const
    {
        // Only the interface's type is written; an interface given a folder also gets an absolute
        // "device" link into /sys/devices.
        write("/sys/class/net/"_L1 + name + "/type"_L1, type + '\n');
        if (!folder.isEmpty())
            link("/sys/class/net/"_L1 + name + "/device"_L1, dir.path() + "/sys/devices/"_L1 + folder);
    }
    SystemSources sources(QStringList printers = {}) const
    {
        SystemSources s;
        s.root = dir.path();
        s.loginName = [] { return u"kata"_s; };
        // The printer list is captured by value so the returned sources outlive this call.
        s.printers = [printers] { return printers; };
        return s;
    }
};

// Each block repeats the same model name with two trailing spaces, which the expected CPU line
// shows trimmed.
QByteArray cpuinfo(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "processor\t: " + QByteArray::number(i)
               + "\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz  \n"
                 "flags\t\t: fpu vme\n\n";
    return out;
}

QStringList withPrefix(const QList<InfoLine>& lines, const QString& prefix)
{
    QStringList out;
    for (const InfoLine& l : lines)
        if (l.text.startsWith(prefix))
            out << l.text;
    return out;
}

} // namespace

class TestSystemInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryRounding_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("megabytes");
        const qint64 mb = 1024 * 1024;
        // Each row pairs a byte count with the expected megabytes: 2047.6 MB gives 2048, 2049
        // gives 2050, 2048.5 gives 2048, 2049.5 gives 2050 and 2046.4 gives 2046. MemTotal
        // 16314436 kB is about 15932.06 MB and gives 15932.
        QTest::newRow("2047.6 MB") << qint64(2047.6 * mb) << qint64(2048);
        QTest::newRow("2049 MB, odd raised") << 2049 * mb << qint64(2050);
        QTest::newRow("2048.5 MB, half to even") << 2048 * mb + mb / 2 << qint64(2048);
        QTest::newRow("2049.5 MB, half to even") << 2049 * mb + mb / 2 << qint64(2050);
        QTest::newRow("2046.4 MB") << qint64(2046.4 * mb) << qint64(2046);
        QTest::newRow("16 GB in kB from meminfo") << 16314436LL * 1024 << qint64(15932);
    }
    void memoryRounding()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, megabytes);
        QCOMPARE(memoryMegabytes(bytes), megabytes);
    }

    // The whole list of a computer with four processors, one video card,
    // network cards on PCI, on a virtual bus under PCI, on USB and without
    // hardware, and no printer.
    void linesFromFixture()
    {
        FixtureRoot root;
        root.write("/proc/sys/kernel/hostname"_L1, "irodagep\n");
        root.write("/etc/os-release"_L1, "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
        root.write("/proc/cpuinfo"_L1, cpuinfo(4));
        // MemTotal 2096742 kB is about 2047.6 MB, listed as 2048 MB.
        root.write("/proc/meminfo"_L1, "MemTotal:        2096742 kB\nMemFree:          123456 kB\n");
        root.pciDevice("0000:00:02.0"_L1, "0x030000", "0x15ad", "0x0405");
        root.pciDevice("0000:00:03.0"_L1, "0x020000", "0x8086", "0x100e");
        root.pciDevice("0000:00:04.0"_L1, "0x020000", "0x1af4", "0x1000");
        root.write("/sys/devices/pci0000:00/0000:00:04.0/virtio1/vendor"_L1, "0x1af4\n");
        root.write("/sys/devices/usb1/1-1/idVendor"_L1, "0bda\n");
        root.write("/sys/devices/usb1/1-1/manufacturer"_L1, "Realtek\n");
        root.write("/sys/devices/usb1/1-1/product"_L1, "USB 10/100 LAN\n");
        root.write("/sys/devices/usb1/1-1/1-1:1.0/bInterfaceClass"_L1, "ff\n");
        // The interface "lo" has a type other than the default "1" and does not appear among the
        // network lines.
        root.netInterface("lo"_L1, {}, "772");
        root.netInterface("enp0s3"_L1, "pci0000:00/0000:00:03.0"_L1);
        root.netInterface("eth1"_L1, "pci0000:00/0000:00:04.0/virtio1"_L1);
        root.netInterface("enx001"_L1, "usb1/1-1/1-1:1.0"_L1);
        // An interface with no device link is listed by its interface name, "docker0".
        root.netInterface("docker0"_L1);

        const InstallationFacts install{u"Orvex-Software - Tervana"_s, u"2025.01.04"_s, u"C:\\ORVEX"_s,
                                        u"C:\\ORVEXADAT"_s};
        const QList<InfoLine> lines = systemInfoLines(install, gatherSystemFacts(root.sources()));
        const QString cpu = u"CPU típusa  : Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"_s;
        const QList<InfoLine> expected{
            {u"Orvex-Software - Tervana"_s, true},
            {},
            {u"Telepítés dátuma    : 2025.01.04"_s},
            {},
            {u"Könyvtárak"_s, true},
            {u"Saját   könyvtár : C:\\ORVEX"_s},
            {u"Munka   könyvtár : C:\\ORVEXADAT"_s},
            {},
            {u"Rendszer adatok"_s, true},
            {u"Számítógép név: irodagep"_s},
            {u"Op. rendszer: Debian GNU/Linux 12 (bookworm)"_s},
            {u"Felhasználó : kata"_s},
            {},
            {cpu}, {cpu}, {cpu}, {cpu},
            {u"Fiz.memória : 2048 MB"_s},
            {u"Videokártya : VMware SVGA II Adapter"_s},
            {},
            {u"Hálókártya  : docker0"_s},
            {u"Hálókártya  : Intel Corporation 82540EM Gigabit Ethernet Controller"_s},
            {u"Hálókártya  : Realtek USB 10/100 LAN"_s},
            {u"Hálókártya  : Red Hat, Inc. Virtio network device"_s},
            {},
        };
        // Four processor blocks give four CPU lines; the network lines come out in alphabetical
        // order, with the virtual-bus card named after its PCI parent and the USB card after its
        // manufacturer and product. With no printer the list ends in a blank row.
        QCOMPARE(lines, expected);
    }

    // Missing or unreadable sources leave their groups out; the blank rows
    // between the groups stay.
    void missingSources()
    {
        FixtureRoot root;
        // The fallbacks /etc/hostname and /usr/lib/os-release are used; with no PRETTY_NAME the
        // single-quoted NAME is shown without its quotes.
        root.write("/etc/hostname"_L1, "tartalek\n");
        root.write("/usr/lib/os-release"_L1, "NAME='Valami Linux'\n");
        root.write("/proc/cpuinfo"_L1, "processor\t: 0\nBogoMIPS\t: 48.00\n\n");
        root.write("/proc/meminfo"_L1, "MemFree: 1 kB\n");
        root.pciDevice("0000:00:01.0"_L1, "0x060400", "0x8086", "0x1237");
        const QList<InfoLine> lines =
            systemInfoLines({}, gatherSystemFacts(root.sources({u"HP LaserJet"_s, u"PDF/jelentes"_s})));
        QStringList tail;
        // Rows 0 to 8 are the fixed rows up to the "Rendszer adatok" heading, so the comparison
        // starts at 9.
        for (qsizetype i = 9; i < lines.size(); ++i)
            tail << lines[i].text;
        // No model name, no MemTotal and only a PCI bridge leave the CPU, memory and video lines
        // out, while the three blank separator rows stay; each printer gets its own line.
        QCOMPARE(tail, QStringList({u"Számítógép név: tartalek"_s, u"Op. rendszer: Valami Linux"_s,
                                    u"Felhasználó : kata"_s, QString(), QString(), QString(),
                                    u"Nyomtató    : HP LaserJet"_s, u"Nyomtató    : PDF/jelentes"_s}));

        FixtureRoot empty;
        SystemSources nothing = empty.sources();
        nothing.loginName = [] { return QString(); };
        // An empty root with an empty login name still gives 12 rows, ending in a blank one.
        const QList<InfoLine> bare = systemInfoLines({}, gatherSystemFacts(nothing));
        QCOMPARE(bare.size(), 12);
        QVERIFY(bare.last().text.isEmpty());
        QVERIFY(withPrefix(bare, u"Videokártya"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
