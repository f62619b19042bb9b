#include "assistant/ui/NAPTlapFormUnit.h"

#include "assistant/engine/VezerloEngine.h"

namespace vx::assistant {

TNAPTlapForm::TNAPTlapForm(VezerloEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("NAPTlapForm"));
    setWindowTitle(QStringLiteral("Esemény adatlapja"));
}

void TNAPTlapForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void TNAPTlapForm::RogzitesGombClick() {}

} // namespace vx::assistant
