#include "SajatFTPformUnit.h"

namespace vx::backup {

TSajatFTPform::TSajatFTPform(BackupEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("SajatFTPform"));
    setWindowTitle(QStringLiteral("Program frissítés"));
    setModal(true);
}

} // namespace vx::backup
