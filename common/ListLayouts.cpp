/*
 * Decodes a stored company name with the code page that namesInDosText picks for its list.
 */
#include "common/ListLayouts.h"

#include "common/CodePage.h"
#include "common/DFuggvenyek.h"

namespace vx::lists {

QString companyNameText(const RecordLayout& list, const QByteArray& nameBytes)
{
    return namesInDosText(list) ? DosToWindowsText(nameBytes) : fromCp1250(nameBytes);
}

} // namespace vx::lists
