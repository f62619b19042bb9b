#include "assistant/engine/MailHandover.h"

#include "common/FileSystem.h"

#include <QCoreApplication>
#include <QProcess>

namespace vx::assistant {

// The desktop's mail composer is opened through xdg-email, started without a
// shell so that no text of the message can turn into a command. It cannot set
// a sender, so the sender's address and name open the body instead.
int MailHandover::LevelKuldes(const MailMessage& message) const
{
    QString body = message.body;
    if (!message.fromAddress.isEmpty()) {
        const QString name = message.fromName.isEmpty() ? message.fromAddress : message.fromName;
        body = QStringLiteral("Feladó: ") + name + QStringLiteral(" <") + message.fromAddress
               + QStringLiteral(">\r") + body;
    }
    // xdg-email turns line feeds into the mail's line ends; a bare carriage
    // return would run the lines together.
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    args << QStringLiteral("--body") << body;
    const QString attachment = message.attachment.trimmed();
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << m_fs.hostPath(attachment);
    // A mailto address carries no display name; the address alone reaches
    // every mail program.
    if (!message.toAddress.isEmpty())
        args << QStringLiteral("--to") << message.toAddress;

    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(command, args);
    if (!process->waitForStarted()) {
        delete process;
        return -1;
    }
    if (!process->waitForFinished(waitMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return 0;
    }
    const int result = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    delete process;
    return result;
}

// xdg-email's exit codes, as its manual gives them.
QString MailHandover::errorMeaning(int code)
{
    switch (code) {
    case -1: return QStringLiteral("A levelezőprogramot megnyitó xdg-email nem indítható el.");
    case 1: return QStringLiteral("A levelezőprogramnak átadott adatok hibásak.");
    case 2: return QStringLiteral("A csatolandó fájl nem létezik.");
    case 3: return QStringLiteral("Nem található levelezőprogram: állítson be egy alapértelmezett levelezőprogramot.");
    case 4: return QStringLiteral("A levelezőprogram nem tudta megnyitni a levelet.");
    case 5: return QStringLiteral("Nincs jogosultság a csatolandó fájl olvasásához.");
    default: return {};
    }
}

} // namespace vx::assistant
