// libFuzzer target: the record-file reader and writer.
// The input after its first byte is a record file; the first byte picks the
// layout it is read with, among the siblings' lists and the assistant's own
// files. Nothing may crash, every field reads within its record, a text gives
// its bytes back unchanged through the code page, the writers' form of a
// record is stable, and a file ending in part of a record is left as it was by
// what would cut it. On a file of whole records, an append taken back by a
// removal gives the file back, and removing the first record moves the others
// down.

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/DataFiles.h"
#include "assistant/engine/KezeloRekord.h"
#include "common/DriveMap.h"
#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/ListLayouts.h"
#include "common/RecordStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

using namespace vx;

const RecordLayout* const kLayouts[] = {
    &lists::kCegek248,   &lists::kCegek249,          &lists::kCegek339,
    &lists::kCeglist,    &lists::kXe6Cegek,          &lists::kUjcegek,
    &lists::kPxwCegek,   &assistant::kCegRekordLayout, &assistant::kRegiCegLayout,
    &assistant::kConfigRekordLayout, &assistant::kNaploRekordLayout,
    &assistant::kKezeloRekordLayout,
};

void require(bool ok)
{
    if (!ok)
        std::abort();
}

void readEveryField(const Record& r)
{
    for (const RecordField& f : r.layout().fields()) {
        switch (f.kind) {
        case FieldKind::Int32:
            (void)r.int32(f);
            break;
        case FieldKind::Bool:
            for (int i = 0; i < f.count; ++i)
                (void)r.flag(f, i);
            break;
        case FieldKind::Text: {
            const QByteArray bytes = r.textBytes(f);
            require(bytes.size() <= f.count);
            require(r.textView(f).toByteArray() == bytes);
            Record copy = r;
            copy.setText(f, r.text(f));
            require(copy.textBytes(f) == bytes);
            break;
        }
        case FieldKind::Bytes:
            require(r.raw(f).size() == f.size());
            break;
        }
    }
}

QByteArray hostBytes(const QString& host)
{
    QFile f(host);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_records";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir scratch;
    if (size == 0)
        return 0;

    const RecordLayout& layout = *kLayouts[data[0] % std::size(kLayouts)];
    const qint64 recordSize = layout.size();
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString drive = scratch.path() + QStringLiteral("/c");
    const QString host = drive + QStringLiteral("/REC/ADAT.DTA");
    QDir(drive).removeRecursively();
    QDir().mkpath(drive + QStringLiteral("/REC"));
    {
        QFile f(host);
        require(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    DriveMap map;
    map.map(QLatin1Char('C'), drive);
    FileSystem fs(map);
    const QString path = QStringLiteral("C:\\REC\\ADAT.DTA");
    const qint64 whole = file.size() / recordSize;
    const bool partial = file.size() % recordSize != 0;

    {
        RecordStore store(fs, path, layout, {}, OpenRetry{1, 0});
        require(store.count() == whole && store.hasPartialTail() == partial);
        const QList<Record> all = store.readAll();
        require(all.size() == whole);
        for (qint64 n = 0; n < whole; ++n) {
            const Record& r = all[n];
            require(r.bytes() == file.mid(n * recordSize, recordSize));
            readEveryField(r);
            const QByteArray written = r.normalized();
            require(Record(layout, written).normalized() == written);
            // Records of another program's file keep every byte.
            require(layout.complete() || written == r.bytes());
        }
        if (whole > 0)
            require(store.read(whole - 1) == all.last());

        if (partial) {
            bool refused = false;
            try {
                store.remove(0, nullptr);
            } catch (const IoError&) {
                refused = true;
            }
            require(refused);
        } else if (whole > 0) {
            store.write(0, all.first());
            require(store.read(0).bytes() == all.first().normalized());
            const QList<Record> before = store.readAll();
            require(store.append(all.last()) == whole);
            store.remove(whole, nullptr);
            require(store.readAll() == before);
            store.remove(0, nullptr);
            require(store.readAll() == before.mid(1));
        }
    }
    if (partial)
        require(hostBytes(host) == file);
    return 0;
}
