#include "backup/engine/BackupEngine.h"
#include "backup/engine/Manifest.h"
#include "common/CodePage.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "tests/support/OneCompanyOffice.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <filesystem>

using namespace vx;
using namespace vx::backup;

// The dated mode's snapshots: unchanged files linked from the day before,
// everything else copied, and no day ever changed by a later one.
class TestSnapshot : public QObject
{
    Q_OBJECT

    struct Office : test::OneCompanyOffice
    {
        Office() : OneCompanyOffice(50) {}
        QStringList backup(const QString& day)
        {
            test::change(engine, [&](backup::RunSettings& s) {
                s.target = u"D:\\MENTES\\"_qs + day + u"\\"_qs;
            });
            const auto result = engine.runBackup();
            return result == BackupEngine::BackupResult::Done ? ui.log : QStringList{u"?"_qs};
        }
        QString copy(const QString& day, const QString& name) const
        {
            return prefix.host(u"D:\\MENTES\\"_qs + day + u"\\LEDRAWIN\\CEG1\\"_qs + name);
        }
        // A source that has changed: new bytes and an hour later.
        void change(const QString& name, const QByteArray& bytes) const
        {
            const QString host = prefix.write(u"D:\\ADAT\\CEG1\\"_qs + name, bytes);
            QFile f(host);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                  QFileDevice::FileModificationTime));
        }
    };

    // Through std::filesystem so that the checks hold on NTFS as well.
    static bool sameFile(const QString& a, const QString& b)
    {
        std::error_code ec;
        return std::filesystem::equivalent(a.toStdU16String(), b.toStdU16String(), ec);
    }

    static std::uintmax_t links(const QString& host)
    {
        std::error_code ec;
        return std::filesystem::hard_link_count(host.toStdU16String(), ec);
    }

    // Every file of a folder with its bytes.
    static QMap<QString, QByteArray> tree(const QString& host)
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(host, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                out.insert(path.mid(host.size()), f.readAll());
        }
        return out;
    }

private Q_SLOTS:
    void unchangedLinkedChangedCopied()
    {
        Office o;
        const QStringList first = o.backup(u"20250101"_qs);
        QCOMPARE(first.last(), u"A mentés befejeződött"_qs);
        QVERIFY(o.prefix.read(u"D:\\MENTES\\20250101\\vxmanifest.xxh"_qs).startsWith("# Vaultix"));

        o.change(u"ACNF2024.DTA"_qs, QByteArray(100, 'b'));
        // The log of a day of links reads as that of a day of copies.
        QCOMPARE(o.backup(u"20250102"_qs), first);
        QVERIFY(o.ui.overwriteAsked.isEmpty());
        QVERIFY(sameFile(o.copy(u"20250102"_qs, u"CONF2024.DTA"_qs),
                         o.copy(u"20250101"_qs, u"CONF2024.DTA"_qs)));
        QCOMPARE(links(o.copy(u"20250102"_qs, u"CONF2024.DTA"_qs)), std::uintmax_t(2));
        QVERIFY(!sameFile(o.copy(u"20250102"_qs, u"ACNF2024.DTA"_qs),
                          o.copy(u"20250101"_qs, u"ACNF2024.DTA"_qs)));
        QCOMPARE(o.prefix.read(u"D:\\MENTES\\20250102\\LEDRAWIN\\CEG1\\ACNF2024.DTA"_qs),
                 QByteArray(100, 'b'));

        // A later run that replaces linked files (the same day again, every
        // file overwritten) leaves the day before byte for byte as it was.
        const QString day1Host = o.prefix.host(u"D:\\MENTES\\20250101"_qs);
        const QMap<QString, QByteArray> before = tree(day1Host);
        o.change(u"CONF2024.DTA"_qs, QByteArray(10, 'N'));
        o.ui.defaultOverwrite = 3;
        QCOMPARE(o.backup(u"20250102"_qs).last(), u"A mentés befejeződött"_qs);
        QCOMPARE(tree(day1Host), before);
        QCOMPARE(o.prefix.read(u"D:\\MENTES\\20250102\\LEDRAWIN\\CEG1\\CONF2024.DTA"_qs),
                 QByteArray(10, 'N'));
        // Relinked in place over its own link: no temporary name left behind.
        QVERIFY(sameFile(o.copy(u"20250102"_qs, u"ERTEKCSK.DTA"_qs),
                         o.copy(u"20250101"_qs, u"ERTEKCSK.DTA"_qs)));
        const QStringList leftovers =
            tree(o.prefix.host(u"D:\\MENTES\\20250102"_qs)).keys().filter(u".vxtmp"_qs);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u", "_qs)));
    }

    // A drive without links (FAT, exFAT) gets copies, file by file, unasked.
    void linkFailureFallsBackToCopy()
    {
        Office o;
        const QStringList first = o.backup(u"20250101"_qs);
        int tried = 0;
        o.engine.hostCalls.link = [&](const QString&, const QString&, bool) {
            ++tried;
            return int(ErrAccessDenied);
        };
        QCOMPARE(o.backup(u"20250102"_qs), first);
        QVERIFY(tried > 0);
        QVERIFY(o.ui.messages.isEmpty());
        for (const QString& name : {u"CONF2024.DTA"_qs, u"ACNF2024.DTA"_qs, u"ERTEKCSK.DTA"_qs}) {
            QCOMPARE(links(o.copy(u"20250102"_qs, name)), std::uintmax_t(1));
            QCOMPARE(QFile(o.copy(u"20250102"_qs, name)).size(),
                     QFile(o.copy(u"20250101"_qs, name)).size());
        }
        const auto list1 = Manifest::read(o.prefix.host(u"D:\\MENTES\\20250101"_qs));
        const auto list2 = Manifest::read(o.prefix.host(u"D:\\MENTES\\20250102"_qs));
        QVERIFY(list1 && list2);
        QCOMPARE(list2->size(), list1->size());
        for (const ManifestEntry& e : list1->entries())
            QCOMPARE(list2->find(e.path)->hex, e.hex);
    }

    // Only a day whose run finished (it has a list) can be linked from.
    void dayWithoutListIsNoReference()
    {
        Office o;
        o.backup(u"20250101"_qs);
        QVERIFY(QFile::remove(o.prefix.host(u"D:\\MENTES\\20250101\\vxmanifest.xxh"_qs)));
        o.backup(u"20250102"_qs);
        QCOMPARE(links(o.copy(u"20250102"_qs, u"CONF2024.DTA"_qs)), std::uintmax_t(1));
        // A later day skips the one without a list and links from the one before.
        o.backup(u"20250103"_qs);
        QVERIFY(sameFile(o.copy(u"20250103"_qs, u"CONF2024.DTA"_qs),
                         o.copy(u"20250102"_qs, u"CONF2024.DTA"_qs)));
    }

    // "A mentés befejeződött" only once the data and the list are on the disk.
    void doneOnlyAfterTheFlush()
    {
        Office o;
        int flushes = 0;
        bool listWritten = false;
        o.engine.hostCalls.flush = [&](const QString& folder) {
            ++flushes;
            listWritten = QFile::exists(folder + u"/vxmanifest.xxh"_qs);
            return hostio::flushFileSystem(folder);
        };
        QCOMPARE(o.backup(u"20250101"_qs).last(), u"A mentés befejeződött"_qs);
        QCOMPARE(flushes, 1);
        QVERIFY(listWritten);

        // A disk that fails to take the data is the general error.
        o.engine.hostCalls.flush = [](const QString&) { return int(ErrGeneral); };
        try {
            o.backup(u"20250102"_qs);
            QFAIL("the failed flush was not reported");
        } catch (const IoError& e) {
            QCOMPARE(e.code(), int(ErrGeneral));
            QCOMPARE(e.path(), u"D:\\MENTES\\20250102\\"_qs);
        }
        QVERIFY(!o.ui.log.contains(u"A mentés befejeződött"_qs));
    }
};

QTEST_GUILESS_MAIN(TestSnapshot)
#include "tst_snapshot.moc"
