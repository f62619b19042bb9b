#include "backup/engine/SelfUpdate.h"

#include "common/FileSystem.h"
#include "common/IoError.h"
#include "common/RecordFile.h"
#include "common/WinFile.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace vx::backup {

namespace {

QString counterFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("\\inthiba.dta");
}

} // namespace

qint32 readFailureCounter(FileSystem& fs, const QString& programFolder)
{
    WinFile f;
    if (!f.open(fs, counterFile(programFolder), WinFile::Read))
        return 0;
    QByteArray rec(4, '\0');
    if (f.read(rec.data(), 4) != 4)
        return 0;
    return record::int32At(rec, 0);
}

void writeFailureCounter(FileSystem& fs, const QString& programFolder, qint32 count)
{
    const QString path = counterFile(programFolder);
    WinFile f;
    if (!f.open(fs, path, WinFile::Create))
        throw IoError(f.error(), path);
    QByteArray rec(4, '\0');
    record::putInt32(rec, 0, count);
    f.write(rec);
}

void removeFailureCounter(FileSystem& fs, const QString& programFolder)
{
    const QString path = counterFile(programFolder);
    if (fs.fileExists(path))
        fs.remove(path);
}

bool serverLabelNewer(const QString& labelLocal, const QString& labelNet)
{
    return QString::compare(labelLocal.left(9), labelNet.left(9), Qt::CaseSensitive) < 0;
}

QStringList renamerArguments(FileSystem& fs, const QList<update::StagedFile>& staged)
{
    QStringList args{QStringLiteral("Vaultix.ex"), QStringLiteral("Vaultix.exe"),
                     QStringLiteral("vissza"), QStringLiteral("Vaultix.exe")};
    for (const update::StagedFile& s : staged)
        args << fs.hostPath(s.staged) << fs.hostPath(s.installed);
    return args;
}

bool startRenamer(FileSystem& fs, const QString& programFolder, qint64 waitPid,
                  const QList<update::StagedFile>& staged)
{
    fs.setCurrentFolder(programFolder);
    const QString renamer = fs.hostPath(programFolder + QStringLiteral("\\Zelkora.exe"));
    const QString folder = fs.hostPath(programFolder);
    if (renamer.isEmpty() || !fs.fileExists(programFolder + QStringLiteral("\\Zelkora.exe")))
        return false;
    QProcess p;
    p.setProgram(renamer);
    p.setArguments(renamerArguments(fs, staged));
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELKORA_VARJ_PID"), QString::number(waitPid));
    p.setProcessEnvironment(env);
    return p.startDetached();
}

} // namespace vx::backup
