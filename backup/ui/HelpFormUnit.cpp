/*
 * Shows a help text in a modal dialog: each time the dialog is shown it re-reads the file named by
 * helpfilenev from the engine's program folder and puts its lines in the text box, or, when the
 * file is missing or unreadable, a fixed notice with the configured support phones, e-mail and
 * distributor. Layout is by hand: FormResize sizes the text box and places the Close button on
 * every show and resize.
 */
#include "backup/ui/HelpFormUnit.h"

#include "backup/engine/BackupEngine.h"
#include "common/FileSystem.h"
#include "common/TextFile.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::backup {

namespace {
// Gap from the left and top edges to the text box; FormResize's 24 and 12 keep the same gap on the
// right.
constexpr int kMargin = 12;
}

THelpForm::THelpForm(BackupEngine& engine, QWidget* parent) : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Segítség"));
    setModal(true);
    // Only the window size; the text box gets its size from FormResize on the first resize or
    // show.
    resize(640, 480);

    Lista = new QPlainTextEdit(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Lista->setAccessibleName(windowTitle());
    BezarasGomb = new QPushButton(QStringLiteral("&Bezárás"), this);
    BezarasGomb->setObjectName(QStringLiteral("BezarasGomb"));
    // The button takes its natural size here, which FormResize reads to put it at the bottom
    // right.
    BezarasGomb->adjustSize();
    Lista->move(kMargin, kMargin);

    connect(BezarasGomb, &QPushButton::clicked, this, &THelpForm::BezarasGombClick);
}

void THelpForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void THelpForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void THelpForm::FormActivate()
{
    // Callers retitle the viewer for what it shows; the text is named alike.
    Lista->setAccessibleName(windowTitle());
    FormResize();
    ListaBetoltes();
}

void THelpForm::FormResize()
{
    const QRect client = rect();
    // Example: client height 480, text box at y 12, button 30 tall gives 480 - 12 - 30 - 16 = 422,
    // leaving 8 pixels above the button and 8 below it; a tiny window clamps the height at 0.
    const int height = client.height() - Lista->y() - BezarasGomb->height() - 16;
    Lista->resize(client.width() - 24, std::max(0, height));
    BezarasGomb->move(client.width() - 12 - BezarasGomb->width(),
                      Lista->y() + Lista->height() + 8);
}

void THelpForm::ListaBetoltes()
{
    const QString file = WinPath::join(m_engine.values.ProgramFolder, helpfilenev);
    Lista->clear();
    QStringList lines;
    // A file that exists but cannot be read falls back to the same notice as a missing one.
    if (!m_engine.fs().fileExists(file) || !textfile::readLines(m_engine.fs(), file, &lines)) {
        const Config& c = m_engine.config();
        lines = {
            QStringLiteral("Tisztelt Felhasználónk!"),
            QString(),
            QStringLiteral("Sajnos nem érhető el segítség ehhez a programfunkcióhoz."),
            QStringLiteral("Kérjük, próbálja meg megkeresni a kézikönyvben, vagy hívja fel "
                           "valamelyik ügyfélszolgálati számunkat munkaidőben."),
            QString(),
            QStringLiteral("Elérhetőségeink:"),
            QString(),
            QStringLiteral("Telefon: ") + c.supportPhones,
            QStringLiteral("E-mail: ") + c.supportEmail,
            QString(),
            c.distributor,
        };
    }
    Lista->setPlainText(lines.join(QLatin1Char('\n')));
}

void THelpForm::BezarasGombClick()
{
    accept();
}

} // namespace vx::backup
