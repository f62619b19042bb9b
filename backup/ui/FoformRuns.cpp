// The run buttons: each run goes through the general error box, with the
// window kept painted but closed to the user meanwhile.
#include "backup/ui/FoformUnit.h"

#include "backup/ui/LogListBox.h"
#include "backup/ui/TavoliFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"

#include <QPushButton>

namespace vx::backup {

bool TFoform::generalErrorBox(const std::function<void()>& action)
{
    return runWithErrorBox(this, action);
}

bool TFoform::run(const std::function<void()>& action)
{
    m_running = true;
    const bool ok = generalErrorBox(action);
    m_running = false;
    paintNow(true);
    return ok;
}

void TFoform::AnalizisGombClick()
{
    if (!run([&] { m_engine.AnalizisGombClick(runSettings()); }))
        return;
    // A total that does not fit keeps "&Mentés" closed, as the screen update
    // left it; the restore opens either way.
    MentesGomb->setEnabled(m_engine.screenFigures().fits);
    VisszaGomb->setEnabled(true);
    FitLogWidth(ListBox1, true);
}

void TFoform::MentesGombClick()
{
    NaploNyomt->setEnabled(true);
    run([&] { m_engine.MentesGombClick(runSettings()); });
}

void TFoform::EllenorzesGombClick()
{
    // The log can be kept like a run's.
    NaploNyomt->setEnabled(true);
    run([&] { m_engine.runVerify(runSettings(), false); });
}

void TFoform::NaploNyomtClick()
{
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    generalErrorBox([&] {
        const QString where = m_engine.saveLog(lines);
        MsgBox::information(this, QStringLiteral("A naplót elmentettem ide: %1").arg(where));
    });
}

void TFoform::VisszaGombClick()
{
    if (m_visszatolt)
        m_visszatolt->exec();
}

void TFoform::KilepesGombClick()
{
    close();
}

void TFoform::TavoliGombClick()
{
    if (m_tavoli)
        m_tavoli->exec();
}

} // namespace vx::backup
