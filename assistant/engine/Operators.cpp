/*
 * Reads and saves the operator file through the Registry and runs the login. Each method opens the
 * file anew with NyitVagyLetrehoz, so it sees the file as it lies now; find and save keep the
 * file's lock from locating a record to reading or writing it. A new operator's code comes from
 * the config counter through allocateCode, and passwords are set and checked with the key given at
 * construction.
 */
#include "assistant/engine/Operators.h"

#include "assistant/engine/DataFiles.h"
#include "assistant/engine/Registry.h"

#include <algorithm>

namespace vx::assistant {

namespace {
// The config field counting the next operator code.
constexpr const RecordField& kKovKezelokod = kConfigRekordLayout.field("kovKezelokod");
} // namespace

QList<KezeloRekord> Operators::all()
{
    QList<KezeloRekord> out;
    for (const Record& r :
         m_registry.NyitVagyLetrehoz(files::kFelhasznalok, kKezeloRekordLayout).readAll())
        out.append(KezeloRekord(r));
    return out;
}

KezeloRekord Operators::read(qint64 n)
{
    return KezeloRekord(
        m_registry.NyitVagyLetrehoz(files::kFelhasznalok, kKezeloRekordLayout).read(n));
}

// Reads the whole operator file on each call and returns the first match.
QString Operators::KezeloNeve(qint32 kod)
{
    if (kod == 0)
        return QStringLiteral("Mindenki");
    for (const KezeloRekord& r : all())
        if (r.kod() == kod)
            return r.nev();
    return {};
}

bool Operators::loginNeeded(const QList<KezeloRekord>& operators, int key)
{
    return std::any_of(operators.cbegin(), operators.cend(),
                       [key](const KezeloRekord& r) { return r.hasPassword(key); });
}

const KezeloRekord* Operators::matchLogin(const QList<KezeloRekord>& operators, int key,
                                          const LoginInput& input)
{
    // The typed name goes through the same setter into an empty record, so the name bytes compared
    // below are made the same way as the file's.
    KezeloRekord typed;
    typed.setUsernev(input.usernev);
    for (const KezeloRekord& r : operators)
        if (r.kod() >= 1 &&
            r.textBytes(KezeloRekord::kUsernev) == typed.textBytes(KezeloRekord::kUsernev) &&
            r.passwordIs(input.jelszo, key))
            return &r;
    return nullptr;
}

LoginResult Operators::KezeloKivalasztas(const std::function<std::optional<LoginInput>()>& ask)
{
    const QList<KezeloRekord> operators = all();
    LoginResult result;
    // No password anywhere: operator 1 is logged in and asked stays false.
    if (!loginNeeded(operators, m_key)) {
        result.kod = 1;
        return result;
    }
    result.asked = true;
    const std::optional<LoginInput> input = ask();
    // A cancelled dialog and a failed match both leave kod at -1, with asked set.
    if (!input)
        return result;
    if (const KezeloRekord* r = matchLogin(operators, m_key, *input)) {
        result.kod = r->kod();
        result.nev = r->nev();
    }
    return result;
}

bool Operators::mayOpenRegister(qint32 bejelentkezett)
{
    // Code 1 always may, codes below 1 never; any other takes the admin flag of the first record
    // with its code, and an unknown code may not.
    if (bejelentkezett == 1)
        return true;
    if (bejelentkezett < 1)
        return false;
    for (const KezeloRekord& r : all())
        if (r.kod() == bejelentkezett)
            return r.admin();
    return false;
}

std::optional<Located<KezeloRekord>> Operators::find(qint32 kod, qint64 hint)
{
    RecordStore operators = m_registry.NyitVagyLetrehoz(files::kFelhasznalok, kKezeloRekordLayout);
    RecordStore::Lock held(operators);
    const qint64 n = operators.locate(KezeloRekord::kKod, kod, hint);
    if (n < 0)
        return std::nullopt;
    return Located<KezeloRekord>{KezeloRekord(operators.read(n)), n};
}

std::optional<qint64> Operators::saveWithPassword(qint64 pozicio, KezeloRekord& rec,
                                                  const QString& jelszo)
{
    return save(pozicio, rec, jelszo);
}

std::optional<qint64> Operators::saveKeepingPassword(qint64 pozicio, KezeloRekord& rec)
{
    // A new operator's untouched edit becomes an empty password; for an existing one nullopt
    // leaves the password bytes in rec as they are.
    return save(pozicio, rec, pozicio < 0 ? std::optional<QString>(QString()) : std::nullopt);
}

std::optional<qint64> Operators::save(qint64 pozicio, KezeloRekord& rec,
                                      const std::optional<QString>& jelszo)
{
    RecordStore operators = m_registry.NyitVagyLetrehoz(files::kFelhasznalok, kKezeloRekordLayout);
    RecordStore::Lock held(operators);
    if (pozicio >= 0) {
        const qint64 n = operators.locate(KezeloRekord::kKod, rec.kod(), pozicio);
        if (n < 0)
            return std::nullopt;
        if (jelszo)
            rec.setPassword(*jelszo, m_key);
        operators.write(n, rec);
        return n;
    }
    // The code is the larger of one past the file's largest code and the config counter, which
    // becomes the code plus 1: with largest code 7 and counter 5 the operator gets 8 and the
    // counter 9.
    rec.setKod(m_registry.allocateCode(
        kKovKezelokod, pastLargestCode(operators.readAll(), KezeloRekord::kKod)));
    rec.setPassword(jelszo.value_or(QString()), m_key);
    return operators.append(rec);
}

QString kezeloKikerult(qint32 kod)
{
    return QStringLiteral("A(z) %1 kódú kezelő időközben kikerült a kezelők közül.").arg(kod);
}

} // namespace vx::assistant
