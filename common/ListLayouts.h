#pragma once

#include "common/RecordLayout.h"

#include <QByteArray>
#include <QString>

// The siblings' company lists, as far as our programs read them. The other
// bytes belong to the siblings and are never touched. A text's capacity runs
// up to the next field; the last one at most to the record's end.
namespace vx::lists {

// "CEGEK.DTA" of LEDRA2001 (248), SOLVA2001 (249), LedraWIN (248), PayrixWIN up
// to 2010 (248) and SolvaWIN (339): the same fields in all three sizes.
inline constexpr RecordField kCegekFields[] = {
    {"name", 4, FieldKind::Text, 36},      {"folder", 41, FieldKind::Text, 64},
    {"address", 106, FieldKind::Text, 36}, {"taxNumber", 143, FieldKind::Text, 13},
    {"inactive", 157, FieldKind::Bool, 1},
};
inline constexpr RecordLayout kCegek248{248, kCegekFields, RecordLayout::Partial};
inline constexpr RecordLayout kCegek249{249, kCegekFields, RecordLayout::Partial};
inline constexpr RecordLayout kCegek339{339, kCegekFields, RecordLayout::Partial};

// TallixWIN "CEGLIST.DTA", the old edition.
inline constexpr RecordField kCeglistFields[] = {
    {"name", 4, FieldKind::Text, 129},
    {"address", 134, FieldKind::Text, 129},
    {"taxNumber", 264, FieldKind::Text, 34},
    {"folder", 299, FieldKind::Text, 255},
};
inline constexpr RecordLayout kCeglist{652, kCeglistFields, RecordLayout::Partial};

// TallixWIN "XE6_CEGEK.DTA", the new edition.
inline constexpr RecordField kXe6CegekFields[] = {
    {"name", 4, FieldKind::Text, 255},
    {"folder", 422, FieldKind::Text, 255},
};
inline constexpr RecordLayout kXe6Cegek{976, kXe6CegekFields, RecordLayout::Partial};

// RovanaWIN "UJCEGEK.DTA".
inline constexpr RecordField kUjcegekFields[] = {
    {"name", 4, FieldKind::Text, 64},
    {"folder", 69, FieldKind::Text, 255},
};
inline constexpr RecordLayout kUjcegek{380, kUjcegekFields, RecordLayout::Partial};

// PayrixWIN's yearly lists "PXW_CEGEK.DTA", "PXW4_CEGEK.DTA" ... "PXW25_CEGEK.DTA".
inline constexpr RecordField kPxwCegekFields[] = {
    {"name", 8, FieldKind::Text, 65},        {"postcode", 74, FieldKind::Text, 8},
    {"city", 83, FieldKind::Text, 40},       {"street", 124, FieldKind::Text, 40},
    {"taxNumber", 165, FieldKind::Text, 13}, {"folder", 179, FieldKind::Text, 20},
    {"active", 200, FieldKind::Int32},
};
inline constexpr RecordLayout kPxwCegek{235, kPxwCegekFields, RecordLayout::Partial};

// The list layout of a record size, or nullptr.
constexpr const RecordLayout* layoutOfSize(int recordSize)
{
    for (const RecordLayout* l :
         {&kCegek248, &kCegek249, &kCegek339, &kCeglist, &kXe6Cegek, &kUjcegek, &kPxwCegek})
        if (l->size() == recordSize)
            return l;
    return nullptr;
}

// Whether a list stores its company names in code page 852, as the DOS-era
// lists did and most of their successors kept doing; the others store them in
// Windows-1250, like every other text of the lists.
constexpr bool namesInDosText(const RecordLayout& list)
{
    return &list != &kCegek339 && &list != &kPxwCegek;
}

// A company name of a list as stored, decoded by the list's rule. Whoever
// reads the siblings' company names decodes them here, so that both programs
// read them alike.
QString companyNameText(const RecordLayout& list, const QByteArray& nameBytes);

} // namespace vx::lists
