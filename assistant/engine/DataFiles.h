#pragma once

#include "common/RecordLayout.h"

// The assistant's data files and the layouts of the small ones.
namespace vx::assistant {

namespace files {
inline const QString kCegadatuj = QStringLiteral("cegadatuj.dta");
inline const QString kTcegadatuj = QStringLiteral("tcegadatuj.dta"); // deleted companies
inline const QString kConfig = QStringLiteral("config.dta");
inline const QString kRegiCegadat = QStringLiteral("cegadat.dta"); // program folder
inline const QString kFelhasznalok = QStringLiteral("felhasznalok.dta");
inline const QString kNaptar = QStringLiteral("naptar.dta");
inline const QString kNaptback = QStringLiteral("naptback.dta"); // diary history
} // namespace files

// "config.dta", exactly one record: the next operator and company codes. Its
// other eight integers are 0 and unused.
inline constexpr RecordField kConfigRekordFields[] = {
    {"kovKezelokod", 0, FieldKind::Int32},
    {"kovCegkod", 4, FieldKind::Int32},
};
inline constexpr RecordLayout kConfigRekordLayout{40, kConfigRekordFields};

// "naptar.dta" and its history "naptback.dta": one diary entry per record.
inline constexpr RecordField kNaploRekordFields[] = {
    {"sorszam", 0, FieldKind::Int32},      {"kinek", 4, FieldKind::Int32},
    {"datum", 8, FieldKind::Text, 10},     {"figykezd", 19, FieldKind::Text, 10},
    {"figyvege", 30, FieldKind::Text, 10}, {"lezard", 41, FieldKind::Text, 10},
    {"lezaro", 52, FieldKind::Int32},      {"cegkod", 56, FieldKind::Int32},
    {"beallito", 60, FieldKind::Int32},    {"beallitva", 64, FieldKind::Text, 10},
    {"szoveg", 75, FieldKind::Text, 50},   {"statusz", 128, FieldKind::Int32},
};
inline constexpr RecordLayout kNaploRekordLayout{132, kNaploRekordFields};

} // namespace vx::assistant
