#include "backup/engine/BackupRun.h"

#include "backup/engine/Checksum.h"
#include "backup/engine/FileCopy.h"
#include "common/FileSystem.h"
#include "common/HostIo.h"
#include "common/IoError.h"

#include <QDate>

#include <algorithm>

namespace vx::backup {

using pathtext::hostName;
using pathtext::hostParent;
using pathtext::joinHost;

BackupRun::BackupRun(FileSystem& fs, const QString& targetText) : m_fs(fs), m_targetText(targetText)
{
    if (!m_targetText.endsWith(QLatin1Char('\\')))
        m_targetText += QLatin1Char('\\');
    m_rootHost = m_fs.hostPath(m_targetText);
    m_rootPrefix =
        m_rootHost.endsWith(QLatin1Char('/')) ? m_rootHost : m_rootHost + QLatin1Char('/');
    m_previous = Manifest::read(m_rootHost);
    findReference();
    // Today's list will be about as long as the last one.
    m_written.reserve(
        std::max(m_previous ? m_previous->size() : 0, m_reference ? m_reference->size() : 0));
}

bool BackupRun::isDateName(const QString& name)
{
    return name.size() == 8 &&
           std::all_of(name.cbegin(), name.cend(),
                       [](QChar c) { return c.isDigit() && c.unicode() < 128; }) &&
           QDate::fromString(name, QStringLiteral("yyyyMMdd")).isValid();
}

void BackupRun::findReference()
{
    const QString day = hostName(m_rootHost);
    if (!isDateName(day))
        return;
    // The newest earlier day under the same base that holds a list of ours:
    // a day whose run never finished has none and cannot tell what it holds.
    const QString base = hostParent(m_rootHost);
    QStringList days;
    hostio::list(base, [&](const QString& name, hostio::EntryKind kind) {
        if (kind != hostio::EntryKind::File && name < day && isDateName(name))
            days << name;
    });
    std::sort(days.begin(), days.end(), std::greater<>());
    for (const QString& d : std::as_const(days)) {
        const QString host = joinHost(base, d);
        if (auto list = Manifest::read(host)) {
            m_reference = std::move(list);
            m_referenceHost = host;
            return;
        }
    }
}

QString BackupRun::relative(const QString& targetHost) const
{
    if (!targetHost.startsWith(m_rootPrefix))
        return {};
    const QString rel = targetHost.mid(m_rootPrefix.size());
    return Manifest::canList(rel) ? rel : QString();
}

bool BackupRun::handled(const QString& rel, const QString& source) const
{
    if (rel.isEmpty())
        return false;
    const ManifestEntry* e = m_written.find(rel);
    return e && e->source.compare(source, Qt::CaseInsensitive) == 0;
}

void BackupRun::record(const QString& rel, const CopyEnds& ends, ManifestEntry entry)
{
    if (rel.isEmpty())
        return;
    entry.path = rel;
    if (entry.source.isEmpty())
        entry.source = ends.source;
    m_written.add(std::move(entry));
}

void BackupRun::kept(const QString& rel, const CopyEnds& ends, BackupUi& ui)
{
    if (rel.isEmpty())
        return;
    // The list made when the file was written still tells what it should
    // hold; checksumming it now would take in whatever it holds today.
    if (m_previous) {
        if (const ManifestEntry* e = m_previous->find(rel)) {
            record(rel, ends, *e);
            return;
        }
    }
    const FileChecksum sum = checksumFile(ends.targetHost, &ui);
    if (!sum.opened || sum.error)
        return;
    ManifestEntry entry;
    entry.hex = sum.hex;
    entry.size = sum.size;
    // When its source was copied is not known: never a link's reference.
    entry.sourceTimeNs = kUnknownTime;
    record(rel, ends, std::move(entry));
}

bool BackupRun::linkFromReference(const QString& rel, const CopyEnds& ends, const FileFacts& source,
                                  const LinkFn& link)
{
    if (!m_reference || rel.isEmpty())
        return false;
    const ManifestEntry* r = m_reference->find(rel);
    // The same source as then (data moved to another folder are copied once
    // more), with the size and the time it had then.
    if (!r || r->sourceTimeNs == kUnknownTime || r->sourceTimeNs != source.lastWriteNs ||
        r->size != source.size || r->source.compare(ends.source, Qt::CaseInsensitive) != 0)
        return false;
    const QString existing = joinHost(m_referenceHost, r->path);
    const hostio::Stat st = hostio::stat(existing);
    if (!st.ok || st.isDir || st.size != r->size)
        return false;
    if (link(existing, ends.targetHost, ends.targetExists) != 0)
        return false;
    m_fs.noteCreated(hostParent(ends.targetHost), hostName(ends.targetHost));
    ManifestEntry entry;
    entry.hex = r->hex;
    entry.size = r->size;
    entry.sourceTimeNs = r->sourceTimeNs;
    record(rel, ends, std::move(entry));
    return true;
}

void BackupRun::copied(const QString& rel, const CopyEnds& ends, const FileFacts& source,
                       const CopyOutcome& outcome)
{
    ManifestEntry entry;
    entry.hex = outcome.hex;
    entry.size = outcome.written;
    // A source that changed size while it was copied is not the one its
    // time speaks of.
    entry.sourceTimeNs = outcome.written == source.size ? source.lastWriteNs : kUnknownTime;
    record(rel, ends, std::move(entry));
}

void BackupRun::finish(const std::function<int(const QString& hostFolder)>& flush)
{
    Manifest out = m_written;
    // What an earlier run into the same folder listed and this one did not
    // touch (siblings not ticked this time) stays listed while it is there.
    if (m_previous) {
        for (const ManifestEntry& e : m_previous->entries()) {
            if (out.contains(e.path))
                continue;
            const hostio::Stat st = hostio::stat(joinHost(m_rootHost, e.path));
            if (st.ok && !st.isDir)
                out.add(e);
        }
    }
    if (!out.isEmpty() || m_previous)
        m_fs.writeFile(m_targetText + QString::fromUtf16(kManifestName), out.toBytes());
    if (const int e = flush(m_rootHost))
        throw IoError(e, m_targetText);
}

} // namespace vx::backup
