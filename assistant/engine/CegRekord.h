/*
 * Describes the byte layout of the company register record and binds it to a record class. The
 * layout table gives each field's name, byte offset, kind and width. The earlier, shorter company
 * format is derived from it at compile time rather than written out again. `CegRekord` reads and
 * writes a `Record` through the current layout, and keeps the code field's entry at hand for quick
 * access.
 */
#pragma once

#include "common/RecordLayout.h"

#include <array>

namespace vx::assistant {

// The empty date of the assistant's records, what an empty date edit yields.
inline const QString kUresDatum = QStringLiteral("    .  .  ");

// "cegadatuj.dta" and its archive "tcegadatuj.dta": one company per record.
// `programok` flags: [0] PayrixWIN, [1] SolvaWIN, [2] LedraWIN, [3] KvantaWIN,
// [4] TallixWIN, the rest always 0. The three address blocks lie in the order
// seat, mailing address, residence.
inline constexpr RecordField kCegRekordFields[] = {
    {"kod", 0, FieldKind::Int32},
    {"konyvtar", 4, FieldKind::Text, 20},
    {"programok", 25, FieldKind::Bool, 20},
    {"tipus", 48, FieldKind::Int32},
    {"allapot", 52, FieldKind::Int32},
    {"aktivjel", 56, FieldKind::Int32},
    {"ugyvez", 60, FieldKind::Text, 40},
    {"ugyvezTel", 101, FieldKind::Text, 40},
    {"ugyvezMail", 142, FieldKind::Text, 40},
    {"kshszam", 183, FieldKind::Text, 36},
    {"cegjszam", 220, FieldKind::Text, 20},
    {"euadosz", 241, FieldKind::Text, 20},
    {"adoazon", 262, FieldKind::Text, 10},
    {"allamp", 273, FieldKind::Text, 3},
    {"adoszam", 277, FieldKind::Text, 13},
    {"jogeado", 291, FieldKind::Text, 13},
    {"atvett1", 305, FieldKind::Text, 11},
    {"torzs_sz", 317, FieldKind::Text, 11},
    {"kulfoldi", 329, FieldKind::Bool, 1},
    {"kulf_all", 330, FieldKind::Text, 3},
    {"atvett2", 334, FieldKind::Text, 13},
    {"ostermsz", 348, FieldKind::Text, 7},
    {"csalgazd", 356, FieldKind::Text, 10},
    {"reg_szam", 367, FieldKind::Text, 10},
    {"atvett3", 378, FieldKind::Text, 13},
    {"atvett4", 392, FieldKind::Text, 40},
    {"titulus1", 433, FieldKind::Text, 7},
    {"vez_nev1", 441, FieldKind::Text, 40},
    {"ker_nev1", 482, FieldKind::Text, 40},
    {"titulus2", 523, FieldKind::Text, 7},
    {"vez_nev2", 531, FieldKind::Text, 40},
    {"ker_nev2", 572, FieldKind::Text, 40},
    {"cegnev", 613, FieldKind::Text, 40},
    {"azonosito", 654, FieldKind::Text, 40},
    {"all_irsz", 695, FieldKind::Text, 4},
    {"all_varos", 700, FieldKind::Text, 25},
    {"all_utca", 726, FieldKind::Text, 25},
    {"all_jell", 752, FieldKind::Int32},
    {"all_hazsz", 756, FieldKind::Text, 8},
    {"all_epul", 765, FieldKind::Text, 8},
    {"all_lh", 774, FieldKind::Text, 8},
    {"all_em", 783, FieldKind::Text, 8},
    {"all_ajto", 792, FieldKind::Text, 8},
    {"lev_irsz", 801, FieldKind::Text, 4},
    {"lev_varos", 806, FieldKind::Text, 25},
    {"lev_utca", 832, FieldKind::Text, 25},
    {"lev_jell", 860, FieldKind::Int32},
    {"lev_hazsz", 864, FieldKind::Text, 8},
    {"lev_epul", 873, FieldKind::Text, 8},
    {"lev_lh", 882, FieldKind::Text, 8},
    {"lev_em", 891, FieldKind::Text, 8},
    {"lev_ajto", 900, FieldKind::Text, 8},
    {"th_irsz", 909, FieldKind::Text, 4},
    {"th_varos", 914, FieldKind::Text, 25},
    {"th_utca", 940, FieldKind::Text, 25},
    {"th_jell", 968, FieldKind::Int32},
    {"th_hazsz", 972, FieldKind::Text, 8},
    {"th_epul", 981, FieldKind::Text, 8},
    {"th_lh", 990, FieldKind::Text, 8},
    {"th_em", 999, FieldKind::Text, 8},
    {"th_ajto", 1008, FieldKind::Text, 8},
    {"telefon", 1017, FieldKind::Text, 22},
    {"email", 1040, FieldKind::Text, 40},
    {"uinev", 1081, FieldKind::Text, 40},
    {"szlaszam", 1122, FieldKind::Text, 40},
    {"banknev", 1163, FieldKind::Text, 40},
    {"asz_nev", 1204, FieldKind::Text, 40},
    {"asz_tel", 1245, FieldKind::Text, 40},
    {"asz_asz", 1286, FieldKind::Text, 20},
    {"mnypaszn", 1307, FieldKind::Text, 40},
    {"tevkezd", 1348, FieldKind::Text, 10},
    {"tevvege", 1359, FieldKind::Text, 10},
};
// The record is 1372 bytes. Each text field takes one byte more than its width: `konyvtar` sits at
// 4 with width 20, so `programok` starts at 25. Each Int32 starts on a multiple of four:
// `lev_utca` ends at 857, so `lev_jell` sits at 860. `tevvege` ends at 1369 and is padded up to
// 1372.
inline constexpr RecordLayout kCegRekordLayout{1372, kCegRekordFields};

namespace detail {
// The earlier company format ("cegadat.dta"): `kod`, `tipus` and `allapot`
// first, then every field from `ugyvez` on as above, 48 bytes earlier.
constexpr std::size_t kFirstShared = 6; // `ugyvez`
// In the current layout `ugyvez` sits at 60; in the earlier one it follows the three integers at
// 0, 4 and 8, so it sits at 12. The difference is this shift.
constexpr int kShift = 48;
constexpr auto regiCegFields()
{
    // Three leading integers plus the shared tail from index `kFirstShared` to the end; `out{}`
    // starts every slot initialised before the loop fills them.
    std::array<RecordField, 3 + std::size(kCegRekordFields) - kFirstShared> out{};
    out[0] = {"kod", 0, FieldKind::Int32};
    out[1] = {"tipus", 4, FieldKind::Int32};
    out[2] = {"allapot", 8, FieldKind::Int32};
    for (std::size_t i = kFirstShared; i < std::size(kCegRekordFields); ++i) {
        out[3 + i - kFirstShared] = kCegRekordFields[i];
        // Each copied field keeps its kind and width and only moves: `ugyvez` 60 becomes 12,
        // `tevvege` 1359 becomes 1311.
        out[3 + i - kFirstShared].offset -= kShift;
    }
    return out;
}
inline constexpr auto kRegiCegFields = regiCegFields();
// Stops the build if a field is inserted or removed before `ugyvez`, which would make
// `kFirstShared` point at the wrong field and shift the wrong tail.
static_assert(kCegRekordFields[kFirstShared].name == "ugyvez");
} // namespace detail

// 1324 is 1372 minus the 48-byte shift; `tevvege` at 1311 ends at 1321 and is padded to 1324.
inline constexpr RecordLayout kRegiCegLayout{1324, detail::kRegiCegFields};

// The working company record the company windows share.
class CegRekord : public Record
{
public:
    CegRekord() : Record(kCegRekordLayout) {}
    // Takes `r`'s bytes and reads them through `kCegRekordLayout` whatever layout `r` itself was
    // built with, so the bytes must already be in the current format.
    explicit CegRekord(const Record& r) : Record(kCegRekordLayout, r.bytes()) {}

    // Every text empty, flags and kinds 0, `aktivjel` 1, both activity dates
    // the empty date.
    void CegRekordUrites();

    qint32 kod() const { return int32(kKod); }
    void setKod(qint32 kod) { setInt32(kKod, kod); }

    // Resolved once at compile time, so `kod()` and `setKod()` do no search by name.
    static constexpr const RecordField& kKod = kCegRekordLayout.field("kod");
};

} // namespace vx::assistant
