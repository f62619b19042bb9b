#pragma once

#include "common/RecordLayout.h"

namespace vx::assistant {

// "felhasznalok.dta": one operator per record.
inline constexpr RecordField kKezeloRekordFields[] = {
    {"kod", 0, FieldKind::Int32},
    {"nev", 4, FieldKind::Text, 40},      // filled with blanks to 40
    {"usernev", 45, FieldKind::Text, 10}, // upper case, filled with blanks to 10
    {"jelszo", 56, FieldKind::Text, 10},  // scrambled, always 10 characters
    {"admin", 67, FieldKind::Bool, 1},
};
inline constexpr RecordLayout kKezeloRekordLayout{68, kKezeloRekordFields};

// The password scrambler: every byte XOR (key XOR the code's low byte), so the
// same call scrambles and unscrambles. `key` is the office's setting
// (Config::passwordKey).
QByteArray JelszoKodolas(const QByteArray& text, qint32 kod, int key);

// The working operator record. Its password never leaves it in clear: it is
// only compared.
class KezeloRekord : public Record
{
public:
    KezeloRekord() : Record(kKezeloRekordLayout) {}
    explicit KezeloRekord(const Record& r) : Record(kKezeloRekordLayout, r.bytes()) {}

    qint32 kod() const { return int32(kKod); }
    void setKod(qint32 kod) { setInt32(kKod, kod); }
    QString nev() const { return text(kNev); } // as stored
    void setNev(const QString& nev);           // filled with blanks to 40
    QString usernev() const { return text(kUsernev); }
    void setUsernev(const QString& usernev); // filled with blanks to 10
    bool admin() const { return flag(kAdmin); }
    void setAdmin(bool on) { setFlag(kAdmin, on); }

    // The typed password, filled with blanks to 10 and scrambled with the
    // record's current `kod`.
    void setPassword(const QString& password, int key);
    // Whether the stored password, blanks trimmed, is not empty.
    bool hasPassword(int key) const;
    // Exact comparison with the typed password filled with blanks to 10.
    bool passwordIs(const QString& typed, int key) const;

    static constexpr const RecordField& kKod = kKezeloRekordLayout.field("kod");
    static constexpr const RecordField& kNev = kKezeloRekordLayout.field("nev");
    static constexpr const RecordField& kUsernev = kKezeloRekordLayout.field("usernev");
    static constexpr const RecordField& kJelszo = kKezeloRekordLayout.field("jelszo");
    static constexpr const RecordField& kAdmin = kKezeloRekordLayout.field("admin");

private:
    QByteArray clearPassword(int key) const;
};

} // namespace vx::assistant
