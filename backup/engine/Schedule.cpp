/*
 * Builds the text the host schedulers take for a daily backup and runs their command-line tools: a
 * systemd user service and timer on Linux, and a Task Scheduler XML definition on Windows. The
 * unit writers quote each command word with unitQuoted, and serviceCommand and timerTime parse
 * that same format back, so a change to the quoting or to the OnCalendar line must be made on both
 * sides. windowsCommandLine does the same quoting job for the task's Arguments element. runTool
 * starts each tool with an argument list and waits a bounded time for it.
 */
#include "backup/engine/Schedule.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace vx::backup::schedule {

namespace {

// Quoted for a unit file: C escapes inside the quotes, "%%" for a percent
// sign, and "$$" for a dollar where the key expands variables.
QString unitQuoted(const QString& word, bool variables)
{
    // The word is wrapped in double quotes and each character is written on its own; e.g. `50%
    // off` becomes "50%% off" and a tab becomes \t.
    QString out = QStringLiteral("\"");
    for (const QChar c : word) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '%': out += QLatin1String("%%"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        // serviceCommand turns $$ back into $ only for words after the first, which matches the
        // false passed for the program path.
        case '$':
            out += variables ? QLatin1String("$$") : QLatin1String("$");
            break;
        default:
            // Any other control character becomes a two-digit hex escape, e.g. U+0001 gives \x01;
            // serviceCommand reads exactly two hex digits back.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// 24-hour and zero-padded, e.g. 7:05 gives "07:05"; timerTime's pattern needs the two-digit hour.
QString hhmm(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

// Written at the top of both unit files, so whoever opens one sees what wrote it and how to remove
// it.
const char kHeader[] = "# Vaultix.exe --schedule írta; törlés: Vaultix.exe --schedule off\n";

} // namespace

Ran runTool(const QString& program, const QStringList& arguments)
{
    // Merged channels put stdout and stderr into the one read below.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    Ran r;
    // A failed start, no end within 60 s (10 s to start) or a crash leaves r at code -1 with empty
    // output.
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    // Read only after the process has finished, so all output is present; it is decoded with the
    // local 8-bit codec.
    r.output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return r;
}

std::optional<QTime> parseTime(const QString& text)
{
    // Static, so the pattern is compiled once; the input is trimmed first, so " 7:30 " is
    // accepted.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // The pattern only limits digit counts, so out-of-range values such as "24:00" or "9:60" are
    // rejected here.
    if (h > 23 || min > 59)
        return std::nullopt;
    return QTime(h, min);
}

QString systemdWord(const QString& word)
{
    // Used for every argument after the program name, so both % and $ are doubled in it.
    return unitQuoted(word, true);
}

QString systemdService(const Request& r)
{
    // The program's own name expands no variables (and may hold no quote).
    QString exec = unitQuoted(r.program, false);
    // Arguments are separated by single spaces; serviceCommand splits only on spaces outside
    // quotes, so spaces inside an argument survive.
    for (const QString& a : r.arguments)
        exec += QLatin1Char(' ') + systemdWord(a);
    QString s = QString::fromUtf8(kHeader);
    s += QStringLiteral("[Unit]\nDescription=Vaultix napi mentés\n\n[Service]\nType=oneshot\n");
    // Taken as written but for specifiers: no quotes here.
    s += QStringLiteral("WorkingDirectory=") + QString(r.workFolder).replace(u'%', QStringLiteral("%%")) + u'\n';
    // The Environment line is written only for a Wine run, with the whole NAME=value pair quoted
    // as one word.
    if (!r.winePrefix.isEmpty())
        s += QStringLiteral("Environment=")
             + unitQuoted(QStringLiteral("WINEPREFIX=") + r.winePrefix, false) + u'\n';
    // serviceCommand takes the last ExecStart= line it finds.
    s += QStringLiteral("ExecStart=") + exec + u'\n';
    return s;
}

QString systemdTimer(const Request& r)
{
    QString s = QString::fromUtf8(kHeader);
    s += QStringLiteral("[Unit]\nDescription=Vaultix napi mentés időzítése (%1)\n\n").arg(hhmm(r.time));
    // For 06:30 this writes OnCalendar=*-*-* 06:30:00, the exact form timerTime's pattern expects.
    s += QStringLiteral("[Timer]\nOnCalendar=*-*-* %1:00\n").arg(hhmm(r.time));
    // A day the machine was off at the time is made up for when it starts.
    s += QStringLiteral("Persistent=true\n\n[Install]\nWantedBy=timers.target\n");
    return s;
}

std::optional<QTime> timerTime(const QString& timerText)
{
    // MultilineOption lets ^ and $ match at every line of the whole unit text, so the header and
    // the other keys do not stop the match.
    static const QRegularExpression re(
        QStringLiteral("^OnCalendar=\\*-\\*-\\* (\\d{2}):(\\d{2}):00$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(timerText);
    if (!m.hasMatch())
        return std::nullopt;
    // The captures are two-digit strings; e.g. "06" and "30" give QTime(6, 30).
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}

std::optional<QStringList> serviceCommand(const QString& serviceText)
{
    // When there is no ExecStart= line, `line` stays empty, the loop below does not run and the
    // result is nothing.
    QString line;
    for (const QString& l : serviceText.split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("ExecStart=")))
            line = l.mid(10);
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i) == u' ') {
            ++i;
            continue;
        }
        // A word that does not open with a quote is not the form systemdService writes, so the
        // whole text is rejected.
        if (line.at(i) != u'"')
            return std::nullopt;
        // The first word is the program, which was written with variables false.
        const bool variables = !words.isEmpty();
        QString w;
        for (++i;; ++i) {
            // A word without its closing quote rejects the text.
            if (i >= line.size())
                return std::nullopt;
            const QChar c = line.at(i);
            if (c == u'"')
                break;
            // At the end of the line `next` is a null QChar, so the comparisons below stay
            // defined.
            const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
            if (c == u'\\') {
                ++i;
                if (next == u'n')
                    w += u'\n';
                else if (next == u't')
                    w += u'\t';
                else if (next == u'x' && i + 2 < line.size()) {
                    // The two hex digits after \x, e.g. \x01 gives U+0001; i moves onto the second
                    // digit and the loop's ++i steps past it.
                    w += QChar(line.mid(i + 1, 2).toUShort(nullptr, 16));
                    i += 2;
                } else
                    w += next;
            } else if ((c == u'%' || (variables && c == u'$')) && next == c) {
                w += c;
                ++i;
            } else {
                w += c;
            }
        }
        // Steps past the closing quote before the next word.
        ++i;
        words << w;
    }
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

QString windowsCommandLine(const QStringList& arguments)
{
    QStringList words;
    for (const QString& a : arguments) {
        // A word with no white space and no quote, e.g. --backup, is passed bare; an empty
        // argument fails the pattern and becomes "".
        static const QRegularExpression plain(QStringLiteral("^[^\\s\"]+$"));
        if (plain.match(a).hasMatch()) {
            words << a;
            continue;
        }
        // Backslashes count only before a quote: there they are doubled.
        QString q = QStringLiteral("\"");
        // A run of backslashes is held back until the next character shows whether it comes before
        // a quote.
        int slashes = 0;
        for (const QChar c : a) {
            if (c == u'\\') {
                ++slashes;
                continue;
            }
            if (c == u'"') {
                // Before a quote, n backslashes become 2n+1, so the C runtime yields n backslashes
                // and a literal quote; a\"b becomes "a\\\"b".
                q += QString(slashes * 2 + 1, u'\\') + u'"';
            } else {
                q += QString(slashes, u'\\') + c;
            }
            slashes = 0;
        }
        // Trailing backslashes come before the closing quote, so they are doubled: `C:\My dir\`
        // becomes "C:\My dir\\".
        q += QString(slashes * 2, u'\\') + u'"';
        words << q;
    }
    return words.join(QLatin1Char(' '));
}

QString taskXml(const Request& r)
{
    QString xml;
    // QXmlStreamWriter escapes text and attribute values, so paths and arguments holding & or <
    // need no handling here.
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Task"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    // The default namespace is declared on Task, so every child element written below is in the
    // task schema.
    w.writeDefaultNamespace(QStringLiteral("http://schemas.microsoft.com/windows/2004/02/mit/task"));
    w.writeStartElement(QStringLiteral("RegistrationInfo"));
    w.writeTextElement(QStringLiteral("Description"),
                       QStringLiteral("Vaultix napi mentés; törlés: Vaultix.exe --schedule off"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Triggers"));
    w.writeStartElement(QStringLiteral("CalendarTrigger"));
    // The date part is fixed; the request's hh:mm with :00 seconds sets the daily time, e.g.
    // T06:30:00.
    w.writeTextElement(QStringLiteral("StartBoundary"),
                       QStringLiteral("2020-01-01T%1:00").arg(hhmm(r.time)));
    w.writeTextElement(QStringLiteral("Enabled"), QStringLiteral("true"));
    w.writeStartElement(QStringLiteral("ScheduleByDay"));
    // DaysInterval 1 makes the trigger fire every day.
    w.writeTextElement(QStringLiteral("DaysInterval"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Principals"));
    w.writeStartElement(QStringLiteral("Principal"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("Author"));
    // InteractiveToken with LeastPrivilege runs the task as the user who registered it, only while
    // that user is logged on, and without elevation.
    w.writeTextElement(QStringLiteral("LogonType"), QStringLiteral("InteractiveToken"));
    w.writeTextElement(QStringLiteral("RunLevel"), QStringLiteral("LeastPrivilege"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Settings"));
    // A day the machine was off at the time is made up for when it starts.
    w.writeTextElement(QStringLiteral("StartWhenAvailable"), QStringLiteral("true"));
    // IgnoreNew: a trigger that comes while a run is still going starts no second run.
    w.writeTextElement(QStringLiteral("MultipleInstancesPolicy"), QStringLiteral("IgnoreNew"));
    // Both battery settings are false, so a laptop starts and finishes the backup unplugged.
    w.writeTextElement(QStringLiteral("DisallowStartIfOnBatteries"), QStringLiteral("false"));
    w.writeTextElement(QStringLiteral("StopIfGoingOnBatteries"), QStringLiteral("false"));
    // An ISO 8601 duration: a run is stopped after twelve hours.
    w.writeTextElement(QStringLiteral("ExecutionTimeLimit"), QStringLiteral("PT12H"));
    w.writeTextElement(QStringLiteral("Enabled"), QStringLiteral("true"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Actions"));
    // Context names the Principal with id Author above, which ties the action to that account.
    w.writeAttribute(QStringLiteral("Context"), QStringLiteral("Author"));
    w.writeStartElement(QStringLiteral("Exec"));
    // Command holds the bare program path; the arguments go in a separate element, quoted by
    // windowsCommandLine.
    w.writeTextElement(QStringLiteral("Command"), r.program);
    w.writeTextElement(QStringLiteral("Arguments"), windowsCommandLine(r.arguments));
    w.writeTextElement(QStringLiteral("WorkingDirectory"), r.workFolder);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

} // namespace vx::backup::schedule
