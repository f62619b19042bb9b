/*
 * Hands a message to the system's mail program through Simple MAPI. The MAPI library is loaded
 * only for the call, every text is converted to the local 8-bit code page, and a MapiMessage is
 * filled with at most one recipient, one originator and one attachment before MAPISendMail runs
 * with the compose window and logon prompts enabled. LevelKuldes answers with MAPI's own result,
 * or -1 when the library cannot be loaded, or 1 when its send entry point is missing. errorMeaning
 * turns such a code into a Hungarian text for the user and gives an empty string for 0 and for any
 * code it does not list.
 */
#include "assistant/engine/MailHandover.h"

#include "common/FileSystem.h"

#include <QByteArray>

#include <windows.h>
#include <mapi.h>

namespace vx::assistant {

// Simple MAPI of the system's mail program: it shows its own compose window,
// logs on interactively when it must, and answers with its error code.
int MailHandover::LevelKuldes(const MailMessage& message) const
{
    // The library is loaded again on each call and freed before returning, so nothing stays loaded
    // between sends.
    HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    if (!library)
        return -1;
    // Through void (*)(): GetProcAddress's own type says nothing of the real one.
    auto send = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "MAPISendMail")));
    // A missing entry point reports 1, the same number as MAPI's user-abort code, so errorMeaning
    // explains both cases with one text.
    if (!send) {
        FreeLibrary(library);
        return 1;
    }

    // Every text goes in the system's ANSI code page.
    auto ansi = [](const QString& s) { return s.toLocal8Bit(); };
    // These byte arrays must outlive the send call, because the MAPI structures below only point
    // into their data.
    const QByteArray subject = ansi(message.subject);
    const QByteArray body = ansi(message.body);
    // The attachment path is trimmed and mapped through m_fs.hostPath; it is converted even when
    // empty, but it is only used when the trimmed name is non-empty.
    const QByteArray attachment = ansi(m_fs.hostPath(message.attachment.trimmed()));
    const QByteArray toAddress = ansi(message.toAddress);
    // A recipient without a name uses its address as the name, and so does the originator below.
    const QByteArray toName = ansi(message.toName.isEmpty() ? message.toAddress : message.toName);
    const QByteArray fromAddress = ansi(message.fromAddress);
    const QByteArray fromName = ansi(message.fromName.isEmpty() ? message.fromAddress : message.fromName);

    // Zero-initialised, so every field left unset stays null or zero; an empty subject leaves
    // lpszSubject null rather than pointing at an empty string.
    MapiMessage mail{};
    if (!message.subject.isEmpty())
        mail.lpszSubject = const_cast<LPSTR>(subject.constData());
    // The body is always passed, even when empty.
    mail.lpszNoteText = const_cast<LPSTR>(body.constData());

    MapiRecipDesc to{};
    // Without an address no recipient is set and nRecipCount stays 0.
    if (!message.toAddress.isEmpty()) {
        to.ulRecipClass = MAPI_TO;
        to.lpszName = const_cast<LPSTR>(toName.constData());
        to.lpszAddress = const_cast<LPSTR>(toAddress.constData());
        mail.nRecipCount = 1;
        mail.lpRecips = &to;
    }
    MapiRecipDesc from{};
    if (!message.fromAddress.isEmpty()) {
        from.ulRecipClass = MAPI_ORIG;
        from.lpszName = const_cast<LPSTR>(fromName.constData());
        from.lpszAddress = const_cast<LPSTR>(fromAddress.constData());
        mail.lpOriginator = &from;
    }
    MapiFileDesc file{};
    if (!message.attachment.trimmed().isEmpty()) {
        // ULONG(-1) as nPosition tells MAPI not to place the attachment inside the body text.
        file.nPosition = ULONG(-1);
        file.lpszPathName = const_cast<LPSTR>(attachment.constData());
        mail.nFileCount = 1;
        mail.lpFiles = &file;
    }

    // MAPI_DIALOG shows the compose window instead of sending directly, and MAPI_LOGON_UI lets the
    // library ask for a logon; parentWindow becomes the dialog's owner.
    const ULONG result = send(0, ULONG_PTR(parentWindow), &mail, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    // The send pointer belongs to the library and must not be used after it is freed.
    FreeLibrary(library);
    return int(result);
}

// The library's own failures, then Simple MAPI's error codes.
QString MailHandover::errorMeaning(int code)
{
    // Success (0) and every code not listed fall to the default and give an empty string.
    switch (code) {
    case -1: return QStringLiteral("A MAPI32.DLL nem tölthető be: nincs levelezőprogram beállítva.");
    case 1:
        return QStringLiteral("A levelezőprogram nem fogad levelet más programtól, vagy a küldést megszakították.");
    case 2: return QStringLiteral("A levelezőprogram hibát jelzett.");
    case 3: return QStringLiteral("Nem sikerült bejelentkezni a levelezőprogramba.");
    case 11: return QStringLiteral("A melléklet nem található.");
    case 12: return QStringLiteral("A melléklet nem nyitható meg.");
    case 14: return QStringLiteral("Ismeretlen a címzett.");
    default: return {};
    }
}

} // namespace vx::assistant
