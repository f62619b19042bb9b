#include "VisszaToltFormUnit.h"

namespace vx::backup {

TVisszatoltForm::TVisszatoltForm(BackupEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("VisszatoltForm"));
    setWindowTitle(QStringLiteral("Visszatöltés"));
    setModal(true);
}

} // namespace vx::backup
