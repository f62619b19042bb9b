#pragma once

#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Located.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vx::assistant {

class Registry;

// What the login dialog hands back.
struct LoginInput
{
    QString usernev; // as typed (the edit makes it upper case)
    QString jelszo;
};

// Shown when the login is refused or cancelled; the program then ends.
inline const QString kHibasBelepes =
    QStringLiteral("Hibás kezelő név/jelszó páros. Hozzáférés megtagadva.");

struct LoginResult
{
    qint32 kod = -1; // -1: refused or cancelled
    QString nev;     // the operator's `nev` as stored, after a match
    bool asked = false;
};

// The operators of "felhasznalok.dta" and the login. `key` is the office's
// password key (Config::passwordKey).
class Operators
{
public:
    Operators(Registry& registry, int key) : m_registry(registry), m_key(key) {}

    QList<KezeloRekord> all();
    KezeloRekord read(qint64 n);
    // "Mindenki" for 0, the `nev` of the first operator with the code, or an
    // empty text.
    QString KezeloNeve(qint32 kod);

    // The login (KezeloKivalasztas): without any password on file code 1
    // without asking; otherwise `ask` shows the dialog (nullopt: cancelled)
    // and the first matching operator is logged in.
    LoginResult KezeloKivalasztas(const std::function<std::optional<LoginInput>()>& ask);
    // The same decision on records already read.
    static bool loginNeeded(const QList<KezeloRekord>& operators, int key);
    // The first record whose user name and password both match exactly; a
    // record with a code below 1 is damaged and admits nobody.
    static const KezeloRekord* matchLogin(const QList<KezeloRekord>& operators, int key,
                                          const LoginInput& input);

    // Operator 1, or an operator with `admin`, may open the register.
    bool mayOpenRegister(qint32 bejelentkezett);

    // The operator with this code as it lies now, looked for at `hint` first.
    std::optional<Located<KezeloRekord>> find(qint32 kod, qint64 hint);

    // Saving from the operator sheet; `pozicio` -1 is a new operator, who gets
    // the next code from "config.dta" and is appended. An existing one is
    // written over the record with its code (`pozicio` is where to look
    // first). The password is set from the edit's text...
    std::optional<qint64> saveWithPassword(qint64 pozicio, KezeloRekord& rec,
                                           const QString& jelszo);
    // ...or, when the edit was left untouched, kept byte for byte as `rec`
    // holds it (a new operator's untouched edit is an empty password).
    // Either returns where the record was written, or nothing (and nothing
    // written) when no operator has the code any more.
    std::optional<qint64> saveKeepingPassword(qint64 pozicio, KezeloRekord& rec);

private:
    std::optional<qint64> save(qint64 pozicio, KezeloRekord& rec,
                               const std::optional<QString>& jelszo);

    Registry& m_registry;
    int m_key;
};

// Told when an operator that a window showed has left the operator file.
QString kezeloKikerult(qint32 kod);

} // namespace vx::assistant
