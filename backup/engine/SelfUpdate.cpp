/*
 * Keeps the download-failure counter file in the program folder and starts the renaming program,
 * which swaps the staged update files in after this process ends. The counter is a single
 * four-byte record handled through the record helpers: reading treats any problem as zero, while
 * writing throws. startRenamer builds its argument list with renamerArguments and passes the
 * process id to wait for through the environment.
 */
#include "backup/engine/SelfUpdate.h"

#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/ProgramStarter.h"
#include "common/RecordFile.h"
#include "common/Siblings.h"
#include "common/WinFile.h"


namespace vx::backup {

namespace {

QString counterFile(const QString& programFolder)
{
    // Joined with a backslash, so a program folder that ends in one would give a doubled
    // separator.
    return programFolder + QStringLiteral("\\inthiba.dta");
}

} // namespace

qint32 readFailureCounter(FileSystem& fs, const QString& programFolder)
{
    WinFile f;
    // A counter file that is missing or will not open counts as zero failures.
    if (!f.open(fs, counterFile(programFolder), WinFile::Read))
        return 0;
    QByteArray rec(4, '\0');
    // A file shorter than four bytes also reads as zero; only the first record is read.
    if (f.read(rec.data(), 4) != 4)
        return 0;
    return record::int32At(rec, 0);
}

void writeFailureCounter(FileSystem& fs, const QString& programFolder, qint32 count)
{
    const QString path = counterFile(programFolder);
    WinFile f;
    // A failed open throws IoError carrying the open's error code and the path.
    if (!f.open(fs, path, WinFile::Create))
        throw IoError(f.error(), path);
    QByteArray rec(4, '\0');
    record::putInt32(rec, 0, count);
    f.write(rec);
}

void removeFailureCounter(FileSystem& fs, const QString& programFolder)
{
    const QString path = counterFile(programFolder);
    // The file is removed only when present, so a missing counter is not treated as a failure.
    if (fs.fileExists(path))
        fs.remove(path);
}

bool serverLabelNewer(const QString& labelLocal, const QString& labelNet)
{
    // Compared by character codes, e.g. "25.01.011" is older than "25.01.012"; this follows
    // version order only while both labels keep the same width.
    return QString::compare(labelLocal.left(9), labelNet.left(9), Qt::CaseSensitive) < 0;
}

QStringList renamerArguments(FileSystem& fs, const QList<update::StagedFile>& staged)
{
    const QString exe = executableName(Product::Backup, 0);
    // A fixed head of swap name, executable, the word "vissza" and the executable again; the
    // staged pairs follow it.
    QStringList args{swapName(Product::Backup, 0), exe, QStringLiteral("vissza"), exe};
    for (const update::StagedFile& s : staged)
        args << fs.hostPath(s.staged) << fs.hostPath(s.installed);
    return args;
}

bool startRenamer(FileSystem& fs, const QString& programFolder, qint64 waitPid,
                  const QList<update::StagedFile>& staged)
{
    fs.setCurrentFolder(programFolder);
    StartRequest request;
    request.program = programFolder + QStringLiteral("\\Zelkora.exe");
    request.arguments = renamerArguments(fs, staged);
    request.workFolder = programFolder;
    // The renamer gets the process id to wait for through an environment variable, not on its
    // command line.
    request.environment.insert(QStringLiteral("ZELKORA_VARJ_PID"), QString::number(waitPid));
    // Zelkora is ours and starts directly, so no Wine command is needed.
    return ProgramStarter(fs, QString()).startOwnProgram(request).started();
}

} // namespace vx::backup
