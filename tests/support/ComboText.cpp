/*
 * Measures whether the edit field that a combo box's style lays out for a framed box is wide
 * enough for the current text in the box's font.
 */
#include "tests/support/ComboText.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vx::test {

bool showsItsTextWhole(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.currentText = box->currentText();
    // Setting the frame makes the field's width match a framed box.
    option.frame = true;
    const int room = box->style()
                         ->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, box)
                         .width();
    return room >= box->fontMetrics().horizontalAdvance(box->currentText());
}

} // namespace vx::test
