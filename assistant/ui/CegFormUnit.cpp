#include "assistant/ui/CegFormUnit.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyLine.h"
#include "assistant/engine/Registry.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "assistant/ui/Controls.h"
#include "widgets/ErrorBox.h"
#include "widgets/ExtListBox.h"
#include "widgets/MsgBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace vx::assistant {

namespace {

QString lineOf(const CegRekord& rec, qint64 n)
{
    // Looked up once: the list builds a line for every company.
    static const RecordField& programok = kCegRekordLayout.field("programok");
    static const RecordField& cegnev = kCegRekordLayout.field("cegnev");
    static const RecordField& adoszam = kCegRekordLayout.field("adoszam");
    static const RecordField& allapot = kCegRekordLayout.field("allapot");
    static const RecordField& irsz = kCegRekordLayout.field("all_irsz");
    static const RecordField& varos = kCegRekordLayout.field("all_varos");
    static const RecordField& utca = kCegRekordLayout.field("all_utca");
    static const RecordField& jell = kCegRekordLayout.field("all_jell");
    static const RecordField& hazsz = kCegRekordLayout.field("all_hazsz");
    std::array<bool, 5> flags{};
    for (int i = 0; i < 5; ++i)
        flags[i] = rec.flag(programok, i);
    return companyLine(rec.text(cegnev),
                       seatAddressText(rec.text(irsz), rec.text(varos), rec.text(utca),
                                       rec.int32(jell), rec.text(hazsz)),
                       rec.text(adoszam), rec.int32(allapot), flags, n);
}

} // namespace

TCegForm::TCegForm(CompanyData data, QWidget* parent)
    : TRegisterListForm(parent, companyHeading(), QStringLiteral("Könyvelt cégek"), 132),
      m_data(std::move(data)), m_year(QDate::currentDate().year())
{
    setObjectName(QStringLiteral("CegForm"));
    setWindowTitle(QStringLiteral("Könyvelt cégek"));

    QFont bold = KeresoLabel->font();
    bold.setBold(true);
    KeresoLabel->setFont(bold);

    HozzaadGomb = namedButton(this, "HozzaadGomb", QStringLiteral("&Hozzáad"));
    ModositGomb = namedButton(this, "ModositGomb", QStringLiteral("&Módosít"));
    TorlesGomb = namedButton(this, "TorlesGomb", QStringLiteral("&Töröl"));
    PXWtoltesGomb = namedButton(this, "PXWtoltesGomb", QStringLiteral("Áttöltés PayrixWIN-ből"));
    SVWtoltesGomb = namedButton(this, "SVWtoltesGomb", QStringLiteral("Áttöltés SolvaWIN-ből"));
    LDWtoltesGomb = namedButton(this, "LDWtoltesGomb", QStringLiteral("Áttöltés LedraWIN-ből"));
    TLXWtoltesGomb = namedButton(this, "TLXWtoltesGomb", QStringLiteral("Áttöltés TallixWIN-ből"));
    KivalasztGomb = namedButton(this, "KivalasztGomb", QStringLiteral("&Kiválaszt"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));

    auto* edits = new QHBoxLayout;
    for (QPushButton* b : {HozzaadGomb, ModositGomb, TorlesGomb, KivalasztGomb, BezarasGomb})
        edits->addWidget(b);
    auto* imports = new QHBoxLayout;
    for (QPushButton* b : {PXWtoltesGomb, SVWtoltesGomb, LDWtoltesGomb, TLXWtoltesGomb})
        imports->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Lista, 1);
    box->addLayout(searchRow());
    box->addLayout(imports);
    box->addLayout(edits);
    resize(sizeHint().width(), 480);

    connect(HozzaadGomb, &QPushButton::clicked, this, &TCegForm::HozzaadGombClick);
    connect(ModositGomb, &QPushButton::clicked, this, &TCegForm::ModositGombClick);
    connect(TorlesGomb, &QPushButton::clicked, this, &TCegForm::TorlesGombClick);
    connect(KivalasztGomb, &QPushButton::clicked, this, &TCegForm::KivalasztGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QPushButton*, ImportSource> importButtons[] = {
        {PXWtoltesGomb, ImportSource::Payrix},
        {SVWtoltesGomb, ImportSource::Solva},
        {LDWtoltesGomb, ImportSource::Ledra},
        {TLXWtoltesGomb, ImportSource::Tallix},
    };
    for (auto [b, source] : importButtons)
        connect(b, &QPushButton::clicked, this, [this, source] { toltesGombClick(source); });
}

void TCegForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyMode(KivalasztGomb);
    ListaBetoltes();
    Lista->setFocus();
}

void TCegForm::ListaBetoltes()
{
    QStringList lines;
    runWithErrorBox(this, [&] {
        const QList<CegRekord> all = m_data.registry().cegAll();
        lines.reserve(all.size());
        for (qsizetype n = 0; n < all.size(); ++n)
            lines << lineOf(all[n], n);
    });
    m_view->load(lines);
}

void TCegForm::openSheet(qint64 pozicio)
{
    m_sheet->pozicio = pozicio;
    m_sheet->exec();
    ListaBetoltes();
}

void TCegForm::HozzaadGombClick()
{
    m_data.cegRekord->CegRekordUrites();
    openSheet(-1);
    Lista->setFocus();
}

void TCegForm::ModositGombClick()
{
    const int n =
        readSelected(QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
    if (n >= 0)
        openSheet(n);
    Lista->setFocus();
}

void TCegForm::TorlesGombClick()
{
    const int n = m_view->selectedRecord();
    if (n < 0) {
        MsgBox::information(this,
                            QStringLiteral("Először válassza ki a tételt, amit törölni szeretne!"));
    } else {
        // Deleting cannot be undone here: Enter answers No.
        if (MsgBox::question(this, QStringLiteral("Biztosan ezt szeretné?"), MsgBox::Default::No))
            runWithErrorBox(this, [&] { m_data.registry().deleteCeg(n); });
        ListaBetoltes();
    }
    Lista->setFocus();
}

void TCegForm::KivalasztGombClick()
{
    pickSelected(QStringLiteral("Először jelölje ki a céget, amelyiket szeretné kiválasztani!"),
                 m_sheet->pozicio);
}

void TCegForm::readRecord(int n)
{
    *m_data.cegRekord = m_data.registry().readCeg(n);
}

void TCegForm::toltesGombClick(ImportSource source)
{
    runWithErrorBox(this, [&] { CompanyImport(m_data.registry(), *this, m_year).run(source); });
    ListaBetoltes();
    Lista->setFocus();
}

void TCegForm::showMessage(const QString& text)
{
    MsgBox::information(this, text);
}

bool TCegForm::confirm(const QString& question)
{
    return MsgBox::question(this, question);
}

void TCegForm::importProgress(int done, int total)
{
    TetelLabel->setText(QStringLiteral("%1/%2 betöltve").arg(done).arg(total));
    // Keeps the window painted; what the user types waits for the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vx::assistant
