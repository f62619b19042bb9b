/*
 * Gives the group entry dialog its object name and title and adds no controls.
 */
#include "assistant/ui/CsopFormUnit.h"

namespace vx::assistant {

TCSOPform::TCSOPform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CSOPform"));
    setWindowTitle(QStringLiteral("Csoportos feladat előírás"));
}

} // namespace vx::assistant
