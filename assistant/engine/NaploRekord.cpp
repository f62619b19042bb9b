/*
 * Empties a diary record with the empty date in its five dates, stores its text blank-filled to
 * the field's length, and compares two records on their substantive fields.
 */
#include "assistant/engine/NaploRekord.h"

#include "assistant/engine/CegRekord.h"
#include "common/DFuggvenyek.h"

namespace vx::assistant {

void NaploRekord::NaploRekordUrites()
{
    clear();
    for (const RecordField* f : {&kDatum, &kFigykezd, &kFigyvege, &kLezard, &kBeallitva})
        setText(*f, kUresDatum);
}

void NaploRekord::setSzoveg(const QString& szoveg)
{
    // Blank-filling makes equal texts compare equal byte for byte in differsInSubstance.
    setText(kSzoveg, PadRight(szoveg, kSzoveg.count));
}

bool NaploRekord::differsInSubstance(const NaploRekord& other) const
{
    for (const RecordField* f : {&kKinek, &kCegkod})
        if (int32(*f) != other.int32(*f))
            return true;
    for (const RecordField* f : {&kDatum, &kFigykezd, &kFigyvege, &kSzoveg})
        if (textView(*f) != other.textView(*f))
            return true;
    return false;
}

} // namespace vx::assistant
