/*
 * Writes and reads the latest-run record as UTF-8 key=value lines ended by CRLF. record() first
 * reads the record it replaces and carries its "utolso_" fields into the new run, according to the
 * run's kind and off-site outcome. It then writes the whole text built by toBytes. parse() is the
 * lenient inverse: it skips comments, unknown keys and malformed lines, and needs only a valid run
 * time to accept the text.
 */
#include "common/LastRun.h"

#include "common/FileSystem.h"
#include "common/WinFile.h"

#include <QList>

namespace vx {

namespace {

// A value stays on its line: a line break in an error's text becomes a blank.
QString oneLine(QString text)
{
    // The CRLF pair is replaced first, so it becomes one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString timeText(const QDateTime& t)
{
    // The offset is written, so the record means the same moment wherever and
    // whenever it is read.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

QString path(const QString& folder)
{
    // The record always lives directly in the given folder under the fixed file name.
    return WinPath::join(folder, LastRun::fileName());
}

} // namespace

QByteArray LastRun::toBytes() const
{
    QStringList lines;
    // These five keys are written on every run. parse never checks the formatum value.
    lines << QStringLiteral("# Vaultix: a legutóbbi futás eredménye")
          << QStringLiteral("formatum=1")
          << QStringLiteral("idopont=") + timeText(when)
          << QStringLiteral("futas=") + (kind == Kind::Backup ? QStringLiteral("mentes") : QStringLiteral("analizis"))
          << QStringLiteral("eredmeny=") + (ok ? QStringLiteral("sikeres") : QStringLiteral("hiba"));
    // The error text is written only for a failed run, even if error holds text after a success.
    if (!ok)
        lines << QStringLiteral("hiba=") + oneLine(error);
    lines << QStringLiteral("cel=") + oneLine(target)
          << QStringLiteral("fajlok=") + QString::number(files)
          << QStringLiteral("bajtok=") + QString::number(bytes);
    // Optional keys are left out when their value is invalid or empty, and parse then leaves the
    // field at its default.
    if (lastBackup.isValid())
        lines << QStringLiteral("utolso_mentes=") + timeText(lastBackup);
    if (!lastBackupError.isEmpty())
        lines << QStringLiteral("utolso_mentes_hiba=") + oneLine(lastBackupError);
    // With no off-site copy, neither tavoli nor tavoli_hiba is written. tavoli_hiba appears only
    // for a failed copy.
    if (offsite != Offsite::None)
        lines << QStringLiteral("tavoli=") + (offsite == Offsite::Ok ? QStringLiteral("sikeres") : QStringLiteral("hiba"));
    if (offsite == Offsite::Failed)
        lines << QStringLiteral("tavoli_hiba=") + oneLine(offsiteError);
    if (!offsiteSnapshot.isEmpty())
        lines << QStringLiteral("tavoli_pillanatkep=") + oneLine(offsiteSnapshot);
    if (lastOffsite.isValid())
        lines << QStringLiteral("utolso_tavoli=") + timeText(lastOffsite);
    if (!lastOffsiteError.isEmpty())
        lines << QStringLiteral("utolso_tavoli_hiba=") + oneLine(lastOffsiteError);
    // The last line also ends in CRLF. parse's split on '\n' then yields one empty piece, which it
    // skips because it has no "=".
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

std::optional<LastRun> LastRun::parse(const QByteArray& bytes)
{
    LastRun r;
    bool any = false;
    // Splitting on '\n' and dropping one trailing '\r' reads LF and CRLF files alike.
    for (QByteArray raw : bytes.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // This skips lines with no "=" and lines whose key would be empty (the "=" comes first).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Text values keep their spaces. Times, numbers and choices are trimmed before use.
        const QString value = line.mid(eq + 1);
        if (key == u"idopont") {
            r.when = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            // Acceptance rests on idopont alone, and a later idopont line overrides an earlier
            // one, so a record whose last run time is missing or unreadable parses to nothing.
            any = r.when.isValid();
        } else if (key == u"futas") {
            // Any value but "analizis" reads as a backup.
            r.kind = value.trimmed() == u"analizis" ? Kind::Analysis : Kind::Backup;
        } else if (key == u"eredmeny") {
            // A missing key leaves ok at true, but any present value other than "sikeres" reads as
            // a failure.
            r.ok = value.trimmed() == u"sikeres";
        } else if (key == u"hiba") {
            r.error = value;
        } else if (key == u"cel") {
            r.target = value;
        } else if (key == u"fajlok") {
            // A non-numeric count reads as 0.
            r.files = value.trimmed().toLongLong();
        } else if (key == u"bajtok") {
            r.bytes = value.trimmed().toLongLong();
        } else if (key == u"utolso_mentes") {
            r.lastBackup = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        } else if (key == u"utolso_mentes_hiba") {
            r.lastBackupError = value;
        } else if (key == u"tavoli") {
            // Any value other than "sikeres" counts as a failed off-site copy.
            r.offsite = value.trimmed() == u"sikeres" ? Offsite::Ok : Offsite::Failed;
        } else if (key == u"tavoli_hiba") {
            r.offsiteError = value;
        } else if (key == u"tavoli_pillanatkep") {
            r.offsiteSnapshot = value.trimmed();
        } else if (key == u"utolso_tavoli") {
            r.lastOffsite = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        } else if (key == u"utolso_tavoli_hiba") {
            r.lastOffsiteError = value;
        }
    }
    if (!any)
        return std::nullopt;
    return r;
}

std::optional<LastRun> LastRun::read(FileSystem& fs, const QString& folder)
{
    WinFile f;
    // An absent or unopenable file gives nothing, so the first record() in a folder starts with no
    // history.
    if (!f.open(fs, path(folder), WinFile::Read))
        return std::nullopt;
    // A record is a few hundred bytes; anything far larger is not ours.
    return parse(f.qfile().read(64 * 1024));
}

void LastRun::record(FileSystem& fs, const QString& folder, LastRun run)
{
    const std::optional<LastRun> before = read(fs, folder);
    // An analysis takes both last-backup fields from the old record, or clears them when there is
    // none. A backup keeps its own error field, so a completed backup with an empty error drops
    // the old failure.
    if (run.kind == Kind::Analysis) {
        run.lastBackup = before ? before->lastBackup : QDateTime();
        run.lastBackupError = before ? before->lastBackupError : QString();
    } else if (!run.lastBackup.isValid() && before) {
        run.lastBackup = before->lastBackup;
    }
    // None carries the old off-site outcome forward. Ok stamps the run's own time unless the
    // caller set one, and clears the error. Failed keeps the last success time and records this
    // run's error.
    switch (run.offsite) {
    case Offsite::None:
        run.lastOffsite = before ? before->lastOffsite : QDateTime();
        run.lastOffsiteError = before ? before->lastOffsiteError : QString();
        break;
    case Offsite::Ok:
        if (!run.lastOffsite.isValid())
            run.lastOffsite = run.when;
        run.lastOffsiteError.clear();
        break;
    case Offsite::Failed:
        run.lastOffsite = before ? before->lastOffsite : QDateTime();
        run.lastOffsiteError = run.offsiteError;
        break;
    }
    // record catches nothing, so a failed write reaches the caller.
    fs.writeFile(path(folder), run.toBytes());
}

} // namespace vx
