#include "assistant/ui/FelhFormUnit.h"

#include "assistant/engine/FelhLista.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/VezerloEngine.h"
#include "assistant/ui/Controls.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "widgets/ErrorBox.h"
#include "widgets/ExtListBox.h"
#include "widgets/FixedFont.h"
#include "widgets/MsgBox.h"
#include "widgets/TextColour.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::assistant {

TFelhForm::TFelhForm(VezerloEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("FelhForm"));
    setWindowTitle(QStringLiteral("Kezelők adatai"));

    const QFont fixed = fixedPitchFont();
    Label1 = new QLabel(QStringLiteral("SSz. User név   Státusz Kezelő neve"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(fixed);
    Lista = new TExtListBox(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fixed);
    Lista->setFontItem(fixed, Qt::red);
    Lista->setAccessibleName(QStringLiteral("Kezelők"));
    Lista->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(82, QLatin1Char('M'))));
    TetelLabel = new QLabel(this);
    TetelLabel->setObjectName(QStringLiteral("TetelLabel"));
    KeresoLabel = new QLabel(this);
    KeresoLabel->setObjectName(QStringLiteral("KeresoLabel"));
    TajekLabel = new QLabel(QStringLiteral(" A keresésből az ESC lenyomásával tud kilépni "), this);
    TajekLabel->setObjectName(QStringLiteral("TajekLabel"));
    setTextColour(TajekLabel, Qt::red);
    TajekLabel->hide();

    HozzaadGomb = namedButton(this, "HozzaadGomb", QStringLiteral("&Hozzáad"));
    ModositGomb = namedButton(this, "ModositGomb", QStringLiteral("&Módosít"));
    KivalasztGomb = namedButton(this, "KivalasztGomb", QStringLiteral("&Kiválaszt"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));

    auto* search = new QHBoxLayout;
    search->addWidget(KeresoLabel);
    search->addSpacing(8);
    search->addWidget(TajekLabel);
    search->addStretch();
    search->addWidget(TetelLabel, 0, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {HozzaadGomb, ModositGomb, KivalasztGomb, BezarasGomb})
        buttons->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Lista, 1);
    box->addLayout(search);
    box->addLayout(buttons);
    resize(sizeHint().width(), 420);

    m_view = new RegisterListView(Lista, TetelLabel, KeresoLabel, TajekLabel);
    connect(m_view, &RegisterListView::modifyRequested, this, &TFelhForm::ModositGombClick);
    connect(m_view, &RegisterListView::pickRequested, this, &TFelhForm::KivalasztGombClick);
    connect(m_view, &RegisterListView::closeRequested, this, &QDialog::reject);
    connect(HozzaadGomb, &QPushButton::clicked, this, &TFelhForm::HozzaadGombClick);
    connect(ModositGomb, &QPushButton::clicked, this, &TFelhForm::ModositGombClick);
    connect(KivalasztGomb, &QPushButton::clicked, this, &TFelhForm::KivalasztGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
}

void TFelhForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_view->setMode(ok ? RegisterList::Mode::Register : RegisterList::Mode::Picker);
    KivalasztGomb->setEnabled(!ok);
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
    const int n = m_view->selectedRecord();
    if (n < 0) {
        MsgBox::information(this, QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
    } else if (runWithErrorBox(this, [&] { m_engine.kezeloRekord = m_engine.operators().read(n); })) {
        openSheet(n);
    }
    Lista->setFocus();
}

void TFelhForm::KivalasztGombClick()
{
    const int n = m_view->selectedRecord();
    if (n < 0) {
        MsgBox::information(this, QStringLiteral("Először jelöljön ki egy sort a listában!"));
        return;
    }
    if (!runWithErrorBox(this, [&] { m_engine.kezeloRekord = m_engine.operators().read(n); }))
        return;
    m_sheet->pozicio = n;
    ok = true;
    accept();
}

} // namespace vx::assistant
