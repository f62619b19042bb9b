#pragma once

#include <QString>

namespace vx {
class FileSystem;
}

namespace vx::assistant {

// One message for the support, handed to the user's own mail program, which
// shows it in its compose window.
struct MailMessage
{
    QString subject;
    QString body;          // lines end with a single carriage return
    QString attachment;    // a path text; empty: none
    QString toAddress;
    QString toName;
    QString fromAddress;
    QString fromName;
};

// The body of a support message: the sender's name and room for the rest.
QString supportMailBody(const QString& ownName);

// Why an attachment cannot be sent; empty when it can (or there is none). The
// mail program would otherwise get a path to nothing and fail on its own, or
// silently send without it.
QString attachmentProblem(FileSystem& fs, const QString& attachment);

// The hand-over to the mail program of the platform. LevelKuldes returns 0 on
// success, -1 when no mail program can be started, otherwise the mail
// program's own error code.
class MailHandover
{
public:
    explicit MailHandover(FileSystem& fs) : m_fs(fs) {}

    int LevelKuldes(const MailMessage& message) const;
    // What a result of LevelKuldes other than 0 means, in Hungarian; empty
    // when it is not known.
    static QString errorMeaning(int code);

    // Linux: the program that opens the desktop's mail composer.
    QString command = QStringLiteral("xdg-email");
    // Linux: how long the hand-over waits for that program; a composer that
    // is still open then has the message and is left running.
    int waitMs = 20000;
    // Windows: the window the mail program's dialogs belong to.
    quintptr parentWindow = 0;

private:
    FileSystem& m_fs;
};

} // namespace vx::assistant
