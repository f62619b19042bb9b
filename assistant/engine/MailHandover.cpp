/*
 * Builds the body of a support message and checks an attachment before the message is handed to
 * the mail program.
 */
#include "assistant/engine/MailHandover.h"

#include "common/FileSystem.h"

#include <QFileInfo>

namespace vx::assistant {

QString supportMailBody(const QString& ownName)
{
    // The phone number and request are left blank for the user to fill in the mail program's
    // compose window.
    return QStringLiteral("Név: ") + ownName + QStringLiteral("\rTelefonszám: \r\rKérés:");
}

QString attachmentProblem(FileSystem& fs, const QString& attachment)
{
    if (attachment.isEmpty())
        return {};
    // The path text is mapped to a host path. An empty mapping counts as not found, and so does a
    // folder.
    const QString host = fs.hostPath(attachment);
    const QFileInfo info(host);
    if (host.isEmpty() || !info.exists() || !info.isFile())
        return QStringLiteral("A melléklet nem található:\n") + attachment;
    if (!info.isReadable())
        return QStringLiteral("A melléklet nem olvasható:\n") + attachment;
    return {};
}

} // namespace vx::assistant
