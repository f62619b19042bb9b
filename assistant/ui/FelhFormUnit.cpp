#include "assistant/ui/FelhFormUnit.h"

#include "assistant/engine/FelhLista.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/VezerloEngine.h"
#include "assistant/ui/Controls.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "widgets/ErrorBox.h"
#include "widgets/ExtListBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::assistant {

TFelhForm::TFelhForm(VezerloEngine& engine, QWidget* parent)
    : TRegisterListForm(parent, QStringLiteral("SSz. User név   Státusz Kezelő neve"),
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
    resize(sizeHint().width(), 420);

    connect(HozzaadGomb, &QPushButton::clicked, this, &TFelhForm::HozzaadGombClick);
    connect(ModositGomb, &QPushButton::clicked, this, &TFelhForm::ModositGombClick);
    connect(KivalasztGomb, &QPushButton::clicked, this, &TFelhForm::KivalasztGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
}

void TFelhForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyMode(KivalasztGomb);
    ListaBetoltes();
    Lista->setFocus();
}

void TFelhForm::ListaBetoltes()
{
    QStringList lines;
    runWithErrorBox(this, [&] {
        const QList<KezeloRekord> all = m_engine.operators().all();
        for (qsizetype n = 0; n < all.size(); ++n)
            lines << FelhListaSor(all[n], n);
    });
    m_view->load(lines);
}

void TFelhForm::openSheet(qint64 pozicio)
{
    m_sheet->pozicio = pozicio;
    m_sheet->exec();
    ListaBetoltes();
}

void TFelhForm::HozzaadGombClick()
{
    m_engine.kezeloRekord = KezeloRekord();
    openSheet(-1);
    Lista->setFocus();
}

void TFelhForm::ModositGombClick()
{
    const int n =
        readSelected(QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
    if (n >= 0)
        openSheet(n);
    Lista->setFocus();
}

void TFelhForm::KivalasztGombClick()
{
    pickSelected(QStringLiteral("Először jelöljön ki egy sort a listában!"), m_sheet->pozicio);
}

void TFelhForm::readRecord(int n)
{
    m_engine.kezeloRekord = m_engine.operators().read(n);
}

} // namespace vx::assistant
