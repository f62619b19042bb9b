/*
 * Runs the deadline diary window: a sortable, filterable list of entries with buttons to add,
 * edit, mark done, choose, or export the listed entries to an iCalendar file. ListaBetoltes()
 * reads every entry and has NaploListaEpites build the visible rows from the filters and the sort
 * choice. It keeps three results in step: m_entries (all records), m_rows (shown rows, each
 * pointing into m_entries by n) and m_listed (those indices, for export). Each data-changing
 * action reloads afterwards. showEvent() clears every filter except the date, which setDayFilter()
 * may fill before showing and hideEvent() clears.
 */
#include "assistant/ui/HNaploFormUnit.h"

#include "assistant/engine/NaploIcs.h"
#include "assistant/engine/VezerloEngine.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/NAPTlapFormUnit.h"
#include "common/IoError.h"
#include "widgets/ErrorBox.h"
#include "widgets/MarkedListView.h"
#include "widgets/MsgBox.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <cerrno>

namespace vx::assistant {

namespace {

// Used by the status switch and the choose button when no row is selected.
const QString kNincsKijelolve = QStringLiteral("Először jelöljön ki egy sort a listában!");

// Enter in a filter field applies the filters.
class EnterReloads : public QObject
{
public:
    EnterReloads(QObject* parent, std::function<void()> reload)
        : QObject(parent), m_reload(std::move(reload))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_reload();
        // The key stops here, so the edit itself never receives this Enter.
        return true;
    }

private:
    std::function<void()> m_reload;
};

} // namespace

THNaploForm::THNaploForm(VezerloEngine& engine, QWidget* parent)
    : RegisterWindow(parent, NaploFejlec(Rendezes::Datumra), QStringLiteral("Határidők"), 118),
      m_engine(engine)
{
    setObjectName(QStringLiteral("HNaploForm"));
    setWindowTitle(QStringLiteral("Határidő napló"));

    auto* rendezesBox = new QGroupBox(QStringLiteral("Rendezés"), this);
    RBdatumra = new QRadioButton(QStringLiteral("Dátumra"), rendezesBox);
    RBdatumra->setObjectName(QStringLiteral("RBdatumra"));
    RBcegre = new QRadioButton(QStringLiteral("Cégre"), rendezesBox);
    RBcegre->setObjectName(QStringLiteral("RBcegre"));
    RBkezelore = new QRadioButton(QStringLiteral("Kezelőre"), rendezesBox);
    RBkezelore->setObjectName(QStringLiteral("RBkezelore"));
    // Date order is the default, matching the header passed to RegisterWindow above.
    RBdatumra->setChecked(true);
    auto* rendezes = new QVBoxLayout(rendezesBox);
    for (QRadioButton* rb : {RBdatumra, RBcegre, RBkezelore})
        rendezes->addWidget(rb);

    auto* szuresBox = new QGroupBox(QStringLiteral("Szűrés"), this);
    // 32767 is QLineEdit's own default limit, so the three text filters are effectively uncapped;
    // the date filter takes 10 characters.
    SzCegKod = namedEdit(szuresBox, "SzCegKod", 32767);
    SzKinek = namedEdit(szuresBox, "SzKinek", 32767);
    SzSzoveg = namedEdit(szuresBox, "SzSzoveg", 32767);
    SzDatum = namedEdit(szuresBox, "SzDatum", 10);
    CBlista = new QComboBox(szuresBox);
    CBlista->setObjectName(QStringLiteral("CBlista"));
    CBlista->setAccessibleName(QStringLiteral("Lista módja"));
    CBlista->addItems(ListaModok());
    auto* szures = new QGridLayout(szuresBox);
    const auto field = [&](int column, const QString& caption, QLineEdit* edit) {
        auto* l = new QLabel(caption, szuresBox);
        l->setBuddy(edit);
        edit->setAccessibleName(caption);
        szures->addWidget(l, 0, column);
        szures->addWidget(edit, 1, column);
    };
    field(0, QStringLiteral("Cégkód"), SzCegKod);
    field(1, QStringLiteral("Felhasználó"), SzKinek);
    field(2, QStringLiteral("Feladat"), SzSzoveg);
    field(3, QStringLiteral("Dátum"), SzDatum);
    szures->addWidget(CBlista, 1, 4);
    // The task text filter takes the spare width.
    szures->setColumnStretch(2, 1);

    HozzaadGomb = namedButton(this, "HozzaadGomb", QStringLiteral("&Hozzáad"));
    ModositGomb = namedButton(this, "ModositGomb", QStringLiteral("&Módosít"));
    StatuszvaltasGomb = namedButton(this, "StatuszvaltasGomb", QStringLiteral("Feladat kész"));
    CsoportosFeladatGomb =
        namedButton(this, "CsoportosFeladatGomb", QStringLiteral("&Csoportos feladat előírás"));
    KivalasztGomb = namedButton(this, "KivalasztGomb", QStringLiteral("&Kiválaszt"));
    ExportGomb = namedButton(this, "ExportGomb", QStringLiteral("Exportálás naptárba (.ics)"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(rendezesBox);
    filters->addWidget(szuresBox, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {HozzaadGomb, ModositGomb, StatuszvaltasGomb, CsoportosFeladatGomb,
                           KivalasztGomb, ExportGomb, BezarasGomb})
        buttons->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Lista, 1);
    box->addLayout(searchRow());
    box->addLayout(filters);
    box->addLayout(buttons);
    // The height is fixed at 560 pixels, and the width follows the layout.
    resize(sizeHint().width(), 560);

    // A date typed into its filter is applied with Enter like the others.
    auto* enter = new EnterReloads(this, [this] { ListaBetoltes(); });
    for (QLineEdit* e : {SzCegKod, SzKinek, SzSzoveg, SzDatum})
        e->installEventFilter(enter);
    // Choosing a new list mode reloads at once.
    connect(CBlista, &QComboBox::currentIndexChanged, this, [this] { ListaBetoltes(); });
    for (QRadioButton* rb : {RBdatumra, RBcegre, RBkezelore})
        connect(rb, &QRadioButton::clicked, this, [this] {
            // A click while the window is hidden only sets the sort; showEvent loads the list when
            // the window opens.
            if (isVisible())
                ListaBetoltes();
        });
    // Selecting a row sets the status button's state and caption.
    connect(m_view, &RegisterListView::rowSelected, this, &THNaploForm::ListaClick);
    connect(HozzaadGomb, &QPushButton::clicked, this, &THNaploForm::HozzaadGombClick);
    connect(ModositGomb, &QPushButton::clicked, this, &THNaploForm::ModositGombClick);
    connect(StatuszvaltasGomb, &QPushButton::clicked, this, &THNaploForm::StatuszvaltasGombClick);
    connect(CsoportosFeladatGomb, &QPushButton::clicked, this,
            &THNaploForm::CsoportosFeladatGombClick);
    connect(KivalasztGomb, &QPushButton::clicked, this, &THNaploForm::KivalasztGombClick);
    connect(ExportGomb, &QPushButton::clicked, this, &THNaploForm::ExportGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &QDialog::reject);
}

void THNaploForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applyMode(KivalasztGomb);
    // Stays off until ListaClick sees a selected row.
    StatuszvaltasGomb->setEnabled(false);
    // The date filter is left alone so that a day set through setDayFilter() before showing
    // survives; hideEvent() clears it instead.
    SzCegKod->clear();
    SzKinek->clear();
    SzSzoveg->clear();
    {
        // Refilling the combo would emit currentIndexChanged and reload several times; the blocker
        // keeps it silent, so the single reload below uses the normal mode.
        const QSignalBlocker quiet(CBlista);
        CBlista->clear();
        CBlista->addItems(ListaModok());
        CBlista->setCurrentIndex(NormalLista);
    }
    ListaBetoltes();
    Lista->setFocus();
}

void THNaploForm::hideEvent(QHideEvent* event)
{
    RegisterWindow::hideEvent(event);
    SzDatum->clear();
}

// Takes effect at the next ListaBetoltes(), which showEvent runs.
void THNaploForm::setDayFilter(const QString& day)
{
    SzDatum->setText(day);
}

void THNaploForm::releaseRows()
{
    m_entries.clear();
    m_rows.clear();
    m_listed.clear();
}

Rendezes THNaploForm::rendezes() const
{
    if (RBcegre->isChecked())
        return Rendezes::Cegre;
    if (RBkezelore->isChecked())
        return Rendezes::Kezelore;
    return Rendezes::Datumra;
}

NaploSzuro THNaploForm::szuro() const
{
    NaploSzuro sz;
    // An empty combo reports index -1, which is read as mode 0.
    sz.mod = std::max(0, CBlista->currentIndex());
    sz.datum = SzDatum->text();
    sz.cegKod = SzCegKod->text();
    sz.kinek = SzKinek->text();
    sz.szoveg = SzSzoveg->text();
    return sz;
}

void THNaploForm::ListaBetoltes()
{
    Label1->setText(NaploFejlec(rendezes()));
    QList<NaploRekord> entries;
    QList<NaploListaSor> sorok;
    // A filter that is not a whole number stops here with its message, and
    // the list keeps what it showed.
    const bool loaded = runWithErrorBox(this, [&] {
        entries = m_engine.naplo().all();
        sorok = NaploListaEpites(entries, szuro(), rendezes(), m_engine.naploNevek(),
                                 m_engine.todayText);
    });
    if (!loaded)
        return;
    // The three lists are replaced together, and only after a successful build, so they stay in
    // step: m_rows[i].n indexes m_entries, and m_listed holds those indices in display order.
    m_entries = std::move(entries);
    m_rows = std::move(sorok);
    m_listed.clear();
    m_listed.reserve(m_rows.size());
    for (const NaploListaSor& s : m_rows)
        m_listed.append(s.n);
    // Both callbacks hold copies of the rows; the second one tells the view which rows to mark,
    // from each row's lejart.
    m_view->load(
        int(m_rows.size()), [rows = m_rows](int row) { return rows.at(row).sor; },
        [rows = m_rows](int row) { return rows.at(row).lejart; });
}

void THNaploForm::ListaClick()
{
    const int row = m_view->selected();
    StatuszvaltasGomb->setEnabled(row >= 0);
    if (row < 0)
        return;
    // Statuses other than Aktiv and Kesz leave the caption as it was.
    switch (m_entries.at(m_rows.at(row).n).statusz()) {
    case Aktiv:
        StatuszvaltasGomb->setText(QStringLiteral("Feladat kész"));
        break;
    case Kesz:
        StatuszvaltasGomb->setText(QStringLiteral("Mégsincs kész"));
        break;
    default:
        break;
    }
}

std::optional<Located<NaploRekord>> THNaploForm::locateRow(int row)
{
    const qint64 n = m_rows.at(row).n;
    const qint32 sorszam = m_entries.at(n).sorszam();
    std::optional<Located<NaploRekord>> found;
    // An error during the lookup returns nothing without a second message; an entry no longer
    // found gets its own message.
    if (!runWithErrorBox(this, [&] { found = m_engine.naplo().find(sorszam, n); }))
        return std::nullopt;
    if (!found)
        MsgBox::information(this, bejegyzesKikerult(sorszam));
    return found;
}

void THNaploForm::editRecord(const NaploRekord& rec, qint64 pozicio)
{
    m_sheet->edit(rec, pozicio);
}

void THNaploForm::HozzaadGombClick()
{
    NaploRekord fresh;
    // A default record is emptied by NaploRekordUrites before it goes to the sheet.
    fresh.NaploRekordUrites();
    addRecord(fresh);
}

void THNaploForm::ModositGombClick()
{
    modifyRecord(QStringLiteral("Először válassza ki a tételt, amit módosítani szeretne!"));
}

void THNaploForm::StatuszvaltasGombClick()
{
    const int row = selectedRow(kNincsKijelolve);
    if (row < 0)
        return;
    const qint64 n = m_rows.at(row).n;
    const qint32 sorszam = m_entries.at(n).sorszam();
    std::optional<NaploRekord> switched;
    // Only a call that ran and returned no record means the entry is gone, since an error already
    // had its box. The list is reloaded in every case.
    if (runWithErrorBox(this,
                        [&] {
                            switched = m_engine.naplo().AllapotValtas(
                                sorszam, n, m_engine.BejelentkezettKezelo, m_engine.todayText);
                        }) &&
        !switched)
        MsgBox::information(this, bejegyzesKikerult(sorszam));
    ListaBetoltes();
    Lista->setFocus();
}

void THNaploForm::CsoportosFeladatGombClick()
{
    MsgBox::information(this, QStringLiteral("A program ezen része bővítés alatt van. Rövidesen "
                                             "újra elérhető lesz. Türelmét kérjük."));
    // Nothing changed, yet the list is reloaded and refocused as after the other actions.
    ListaBetoltes();
    Lista->setFocus();
}

void THNaploForm::KivalasztGombClick()
{
    chooseRecord(kNincsKijelolve);
}

void THNaploForm::ExportGombClick()
{
    // m_listed holds what the last successful load showed, so the export always matches the
    // visible list.
    if (m_listed.isEmpty()) {
        MsgBox::information(this, QStringLiteral("A listában nincs exportálható bejegyzés."));
        return;
    }
    const QString file =
        m_chooseExport ? m_chooseExport()
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Exportálás naptárba"),
                                                      QStringLiteral("hataridok.ics"),
                                                      QStringLiteral("iCalendar (*.ics)"));
    // An empty name, as the dialog returns on cancel, exports nothing.
    if (file.isEmpty())
        return;
    NaploIcsEredmeny result;
    const bool written = runWithErrorBox(this, [&] {
        result = NaploIcsExport(m_entries, m_listed, m_engine.naploNevek(),
                                QDateTime::currentDateTimeUtc());
        // QSaveFile writes to a temporary file and replaces the target only on commit(), so a
        // failed write leaves any existing file untouched. The failure becomes an IoError that
        // runWithErrorBox reports.
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(result.ical) != result.ical.size() ||
            !out.commit())
            throw IoError(winErrorFromErrno(errno), file, out.errorString());
    });
    if (!written)
        return;
    // For example, 10 events and 2 skipped entries give two lines; with none skipped, only the
    // first line appears.
    QString text = QStringLiteral("%1 bejegyzés a naptárfájlba írva.").arg(result.esemenyek);
    if (result.kihagyva > 0)
        text += QStringLiteral("\n%1 bejegyzés kimaradt, mert nincs teljes dátuma.")
                    .arg(result.kihagyva);
    MsgBox::information(this, text);
}

} // namespace vx::assistant
