#pragma once

class QComboBox;

namespace vx::test {

// True when the drop-down list shows its chosen item whole: the width that
// its style gives the item's text holds the text in the list's font.
bool showsItsTextWhole(const QComboBox* box);

} // namespace vx::test
