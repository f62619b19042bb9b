#include "assistant/ui/HNaploFormUnit.h"

#include "assistant/engine/VezerloEngine.h"

#include <QLineEdit>

namespace vx::assistant {

THNaploForm::THNaploForm(VezerloEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("HNaploForm"));
    setWindowTitle(QStringLiteral("Határidő napló"));
    SzDatum = new QLineEdit(this);
    SzDatum->setObjectName(QStringLiteral("SzDatum"));
}

void THNaploForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
}

void THNaploForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
}

} // namespace vx::assistant
