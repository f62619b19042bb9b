/*
 * Turns a fetch failure into the Hungarian wording a user sees. httpStatusReason gives a sentence
 * for each HTTP status, and reasonOfKind gives one for each failure kind. toIoError packs either
 * of these, or the fetch's own reason when it is set, into an IoError that names the local file or
 * the address.
 */
#include "common/update/FetchResult.h"

#include "common/IoError.h"

namespace vx::update {

QString httpStatusReason(int status)
{
    QString why;
    switch (status) {
    case 401:
    case 407: why = QStringLiteral("a kiszolgáló bejelentkezést kér"); break;
    case 403: why = QStringLiteral("a kiszolgáló megtagadta a hozzáférést"); break;
    case 404:
    case 410: why = QStringLiteral("a kért fájl nincs a kiszolgálón"); break;
    case 408:
    case 504: why = QStringLiteral("a kiszolgáló nem válaszolt időben"); break;
    case 429: why = QStringLiteral("a kiszolgáló most túl sok kérést kap"); break;
    case 500: why = QStringLiteral("belső hiba történt a kiszolgálón"); break;
    case 502: why = QStringLiteral("a kiszolgáló előtti átjáró hibás választ kapott"); break;
    case 503: why = QStringLiteral("a kiszolgáló átmenetileg nem elérhető"); break;
    // A status without its own wording falls back by its class: 5xx reads as a server error, and
    // anything else as a refused request.
    default:
        why = status >= 500 ? QStringLiteral("hiba történt a kiszolgálón")
                            : QStringLiteral("a kiszolgáló nem teljesítette a kérést");
        break;
    }
    // A later retry is suggested only for server errors, 408 and 429, where waiting can help; e.g.
    // 404 gets no such sentence.
    const QString later = status >= 500 || status == 408 || status == 429
        ? QStringLiteral(" Próbálja újra később.")
        : QString();
    return QStringLiteral("A frissítési kiszolgáló hibát jelzett (HTTP %1): %2.").arg(status).arg(why)
        + later;
}

namespace {

QString reasonOfKind(const FetchResult& r)
{
    switch (r.kind) {
    case FetchResult::HttpStatus: return httpStatusReason(r.httpStatus);
    case FetchResult::TooLarge:
        return QStringLiteral("A kiszolgáló válasza hosszabb a megengedettnél, ezért nem töltöttem le.");
    case FetchResult::BrokenBody: return QStringLiteral("A kiszolgáló válasza hibás, nem olvasható.");
    case FetchResult::Other:
        return QStringLiteral("A kiszolgálóval nem jött létre biztonságos kapcsolat "
                              "(például a tanúsítványa nem fogadható el).");
    case FetchResult::LocalWrite: return QStringLiteral("A letöltött fájl nem írható ki.");
    // Connection and Ok leave the switch and get the lost-connection wording at its end.
    case FetchResult::Connection:
    case FetchResult::Ok: break;
    }
    return QStringLiteral("Megszakadt a kapcsolat a frissítési kiszolgálóval.");
}

} // namespace

IoError FetchResult::toIoError(const QString& address) const
{
    // A reason set by the fetch itself wins over the generic wording of its kind.
    const QString why = reason.isEmpty() ? reasonOfKind(*this) : reason;
    // A local write failure without its own error number is reported as access denied, and it
    // names the local path rather than the address.
    if (kind == LocalWrite)
        return IoError(localError ? localError : int(ErrAccessDenied), localPath).withReason(why);
    // An error status is shown with its own number, as the server gave it.
    return IoError(kind == HttpStatus ? httpStatus : int(ErrGeneral), address).withReason(why);
}

} // namespace vx::update
