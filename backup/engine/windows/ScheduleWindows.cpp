/*
 * Installs, removes and reports the daily backup as a Windows Task Scheduler task by running
 * schtasks.exe. install converts the paths to native separators, writes the task definition from
 * taskXml into a temporary file and creates the task from it. remove first asks whether the task
 * exists, and query reads the task's definition back as XML and picks out its start time, command
 * and arguments.
 */
#include "backup/engine/Schedule.h"

#include <QDir>
#include <QTemporaryFile>
#include <QXmlStreamReader>

namespace vx::backup::schedule {

namespace {

Ran schtasks(const QStringList& arguments)
{
    return runTool(QStringLiteral("schtasks.exe"), arguments);
}

QString taskName()
{
    return QString::fromUtf16(kTaskName);
}

QString reason(const Ran& r)
{
    // A negative code means the tool could not be launched; otherwise schtasks' own output
    // explains the failure.
    return r.code < 0 ? QStringLiteral("a schtasks.exe nem indítható el") : r.output;
}

} // namespace

Outcome install(const Request& request)
{
    Outcome out;
    Request r = request;
    r.program = QDir::toNativeSeparators(r.program);
    r.workFolder = QDir::toNativeSeparators(r.workFolder);
    // The Task Scheduler reads its definitions as UTF-16.
    QTemporaryFile xml(QDir::tempPath() + QStringLiteral("/vaultix-XXXXXX.xml"));
    const QString text = taskXml(r);
    // FF FE is the UTF-16 little-endian byte order mark; the code units appended next are written
    // in host byte order, which is little-endian on Windows.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (!xml.open() || xml.write(bytes) != bytes.size() || !xml.flush()) {
        out.ok = false;
        out.errors << QStringLiteral("Az ütemezés leírása nem írható: %1").arg(xml.fileName());
        return out;
    }
    // close only releases the handle; the file stays on disk for schtasks and is deleted when xml
    // goes out of scope at return.
    xml.close();
    const Ran made = schtasks({QStringLiteral("/Create"), QStringLiteral("/TN"), taskName(),
                               QStringLiteral("/XML"), QDir::toNativeSeparators(xml.fileName()),
                               QStringLiteral("/F")});
    if (made.code != 0) {
        out.ok = false;
        out.errors << QStringLiteral("Az ütemezett feladat nem hozható létre: %1").arg(reason(made));
        return out;
    }
    out.lines << QStringLiteral("Ütemezett mentés: minden nap %1-kor")
                     .arg(r.time.toString(QStringLiteral("HH:mm")))
              << QStringLiteral("Parancs: \"%1\" %2").arg(r.program, windowsCommandLine(r.arguments))
              << QStringLiteral("Munkamappa: %1").arg(r.workFolder)
              << QStringLiteral("Feladat: %1 (Feladatütemező)").arg(taskName());
    return out;
}

Outcome remove()
{
    Outcome out;
    // Any failed query, whatever its cause, is reported as no schedule, with ok left true.
    if (schtasks({QStringLiteral("/Query"), QStringLiteral("/TN"), taskName()}).code != 0) {
        out.lines << QStringLiteral("Nincs beállítva ütemezett mentés.");
        return out;
    }
    const Ran gone =
        schtasks({QStringLiteral("/Delete"), QStringLiteral("/TN"), taskName(), QStringLiteral("/F")});
    if (gone.code != 0) {
        out.ok = false;
        out.errors << QStringLiteral("Az ütemezett feladat nem törölhető: %1").arg(reason(gone));
        return out;
    }
    out.lines << QStringLiteral("Az ütemezett mentés törölve.");
    return out;
}

Outcome query()
{
    Outcome out;
    const Ran q = schtasks({QStringLiteral("/Query"), QStringLiteral("/TN"), taskName(),
                            QStringLiteral("/XML")});
    if (q.code != 0) {
        out.lines << QStringLiteral("Nincs beállítva ütemezett mentés.");
        return out;
    }
    QString start, command, arguments;
    QXmlStreamReader x(q.output);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        // When an element occurs more than once, the last one read wins.
        if (x.name() == u"StartBoundary")
            start = x.readElementText();
        else if (x.name() == u"Command")
            command = x.readElementText();
        else if (x.name() == u"Arguments")
            arguments = x.readElementText();
    }
    // Takes the five characters after the 'T', the hours and minutes. Without a 'T' indexOf gives
    // -1, so the first five characters are shown; an empty start gives an empty time.
    const QString time = start.mid(start.indexOf(QLatin1Char('T')) + 1, 5);
    out.lines << QStringLiteral("Ütemezett mentés: minden nap %1-kor").arg(time)
              << QStringLiteral("Parancs: \"%1\" %2").arg(command, arguments)
              << QStringLiteral("Feladat: %1 (Feladatütemező)").arg(taskName());
    return out;
}

} // namespace vx::backup::schedule
