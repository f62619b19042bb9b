/*
 * The company list window loads every company from the registry into m_rows and shows one
 * formatted line per row through m_view's callback. It acts on the selected row through
 * RegisterWindow's helpers, which call back into locateRow to find the record again in the
 * registry and into editRecord to open the company sheet. Registry work runs inside
 * runWithErrorBox, so a failure shows a box instead of escaping. The four import buttons run
 * CompanyImport with this window as its ImportUi for messages, confirmations and progress, and the
 * list is reloaded afterwards.
 */
#include "assistant/ui/CegFormUnit.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyLine.h"
#include "assistant/engine/Registry.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "widgets/NamedControls.h"
#include "widgets/ErrorBox.h"
#include "widgets/MarkedListView.h"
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

// Builds one list line from the name, the seat address, the tax number, the state, the five
// program flags and the row number n.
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
    // Bits 0 to 4 of programok, the same bits the company sheet's five program checkboxes edit.
    std::array<bool, 5> flags{};
    for (int i = 0; i < 5; ++i)
        flags[i] = rec.flag(programok, i);
    return companyLine(rec.text(cegnev),
                       seatAddressText(rec.text(irsz), rec.text(varos), rec.text(utca),
                                       rec.int32(jell), rec.text(hazsz)),
                       rec.text(adoszam), rec.int32(allapot), flags, n);
}

} // namespace

// m_year starts as the current year and stays so until setImportYear changes it.
TCegForm::TCegForm(CompanyData data, QWidget* parent)
    : RegisterWindow(parent, companyHeading(), QStringLiteral("Könyvelt cégek"), 132),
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
    // The edit buttons and the import buttons sit in separate rows, and the import row is placed
    // above the edit row.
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
    // Closing goes through reject, so the dialog ends as cancelled.
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QPushButton*, ImportSource> importButtons[] = {
        {PXWtoltesGomb, ImportSource::Payrix},
        {SVWtoltesGomb, ImportSource::Solva},
        {LDWtoltesGomb, ImportSource::Ledra},
        {TLXWtoltesGomb, ImportSource::Tallix},
    };
    // Each lambda captures its own source by value, so every button starts its own import.
    for (auto [b, source] : importButtons)
        connect(b, &QPushButton::clicked, this, [this, source] { toltesGombClick(source); });
}

void TCegForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is reloaded on every show, so changes made while the window was hidden appear.
    applyMode(KivalasztGomb);
    ListaBetoltes();
    Lista->setFocus();
}

void TCegForm::ListaBetoltes()
{
    QList<CegRekord> rows;
    // If reading fails, rows stays empty, so the list is emptied rather than left stale.
    runWithErrorBox(this, [&] { rows = m_data.registry().cegAll(); });
    m_rows = std::move(rows);
    // The lines read their own copy of the rows: the list may still ask for
    // an old row while it takes the new ones.
    m_view->load(int(m_rows.size()),
                 [rows = m_rows](int row) { return lineOf(rows.at(row), row); });
}

std::optional<Located<CegRekord>> TCegForm::locateRow(int row)
{
    // The registry is searched with the kod and row index of the row as loaded. A failed read
    // returns nullopt without a further message, while an empty result is reported to the user
    // first.
    const qint32 kod = m_rows.at(row).kod();
    std::optional<Located<CegRekord>> found;
    if (!runWithErrorBox(this, [&] { found = m_data.registry().findCeg(kod, row); }))
        return std::nullopt;
    if (!found)
        MsgBox::information(this, cegKikerult(kod));
    return found;
}

void TCegForm::editRecord(const CegRekord& rec, qint64 pozicio)
{
    // m_sheet must have been set with setSheet before any record is edited.
    m_sheet->edit(rec, pozicio);
}

void TCegForm::HozzaadGombClick()
{
    CegRekord fresh;
    // A new record is cleared with CegRekordUrites before addRecord takes it.
    fresh.CegRekordUrites();
    addRecord(fresh);
}

void TCegForm::ModositGombClick()
{
    modifyRecord(QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
}

void TCegForm::TorlesGombClick()
{
    const int row =
        selectedRow(QStringLiteral("Először válassza ki a tételt, amit törölni szeretne!"));
    // A negative row means nothing was selected.
    if (row >= 0) {
        // Deleting cannot be undone here: Enter answers No.
        if (MsgBox::question(this, QStringLiteral("Biztosan ezt szeretné?"), MsgBox::Default::No)) {
            const qint32 kod = m_rows.at(row).kod();
            std::optional<CegRekord> deleted;
            // An empty result means the company was no longer found, which is reported; when the
            // delete itself fails, the error box is the only message.
            if (runWithErrorBox(this, [&] { deleted = m_data.registry().deleteCeg(kod, row); }) &&
                !deleted)
                MsgBox::information(this, cegKikerult(kod));
        }
        // The list is reloaded even when the user answers No.
        ListaBetoltes();
    }
    Lista->setFocus();
}

void TCegForm::KivalasztGombClick()
{
    chooseRecord(QStringLiteral("Először jelölje ki a céget, amelyiket szeretné kiválasztani!"));
}

void TCegForm::toltesGombClick(ImportSource source)
{
    // The imports read files of m_year, and the list is reloaded whether or not the import
    // succeeded.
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
    // For example, 3 of 10 companies done shows "3/10 betöltve".
    TetelLabel->setText(QStringLiteral("%1/%2 betöltve").arg(done).arg(total));
    // Keeps the window painted; what the user types waits for the end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vx::assistant
