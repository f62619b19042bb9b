/*
 * Resets a company record to its blank state: cleared bytes, `aktivjel` 1 and both activity dates
 * set to the empty date.
 */
#include "assistant/engine/CegRekord.h"

namespace vx::assistant {

void CegRekord::CegRekordUrites()
{
    clear();
    setInt32("aktivjel", 1);
    setText("tevkezd", kUresDatum);
    setText("tevvege", kUresDatum);
}

} // namespace vx::assistant
