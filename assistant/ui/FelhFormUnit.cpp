/*
 * Lists the operators in file order and lets the user add, edit or choose one; the shared list
 * behaviour comes from RegisterWindow. ListaBetoltes() reads all operators into m_rows, where row
 * n is the nth record. When a row is needed, locateRow() finds that row's operator again by its
 * code. Edits go to the sheet given by setSheet(), which must be set before any row is opened.
 */
#include "assistant/ui/FelhFormUnit.h"

#include "assistant/engine/FelhLista.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/VezerloEngine.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "widgets/ErrorBox.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::assistant {

TFelhForm::TFelhForm(VezerloEngine& engine, QWidget* parent)
    : RegisterWindow(parent, QStringLiteral("SSz. User név   Státusz Kezelő neve"),
                     QStringLiteral("Kezelők"), 82),
      m_engine(engine)
{
    setObjectName(QStringLiteral("FelhForm"));
    setWindowTitle(QStringLiteral("Kezelők adatai"));

    HozzaadGomb = namedButton(this, "HozzaadGomb", QStringLiteral("&Hozzáad"));
    ModositGomb = namedButton(this, "ModositGomb", QStringLiteral("&Módosít"));
    KivalasztGomb = namedButton(this, "KivalasztGomb", QStringLiteral("&Kiválaszt"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {HozzaadGomb, ModositGomb, KivalasztGomb, BezarasGomb})
        buttons->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Lista, 1);
    box->addLayout(searchRow());
    box->addLayout(buttons);
    // The width follows the layout's hint, and the height is fixed at 420 pixels.
    resize(sizeHint().width(), 420);

    connect(HozzaadGomb, &QPushButton::clicked, this, &TFelhForm::HozzaadGombClick);
    connect(ModositGomb, &QPushButton::clicked, this, &TFelhForm::ModositGombClick);
    connect(KivalasztGomb, &QPushButton::clicked, this, &TFelhForm::KivalasztGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
}

void TFelhForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing applies the window's mode again and rereads the operators.
    applyMode(KivalasztGomb);
    ListaBetoltes();
    Lista->setFocus();
}

void TFelhForm::ListaBetoltes()
{
    QList<KezeloRekord> rows;
    // If the read fails, the error box is shown and the list loads empty, because rows is assigned
    // either way.
    runWithErrorBox(this, [&] { rows = m_engine.operators().all(); });
    m_rows = std::move(rows);
    m_view->load(int(m_rows.size()),
                 [rows = m_rows](int row) { return FelhListaSor(rows.at(row), row); });
}

std::optional<Located<KezeloRekord>> TFelhForm::locateRow(int row)
{
    const qint32 kod = m_rows.at(row).kod();
    std::optional<Located<KezeloRekord>> found;
    // A failed lookup has already shown its error box, so only a missing operator gets a message
    // here.
    if (!runWithErrorBox(this, [&] { found = m_engine.operators().find(kod, row); }))
        return std::nullopt;
    if (!found)
        MsgBox::information(this, kezeloKikerult(kod));
    return found;
}

void TFelhForm::editRecord(const KezeloRekord& rec, qint64 pozicio)
{
    m_sheet->edit(rec, pozicio);
}

void TFelhForm::HozzaadGombClick()
{
    addRecord(KezeloRekord());
}

void TFelhForm::ModositGombClick()
{
    modifyRecord(QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
}

void TFelhForm::KivalasztGombClick()
{
    chooseRecord(QStringLiteral("Először jelöljön ki egy sort a listában!"));
}

} // namespace vx::assistant
