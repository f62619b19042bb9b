/*
 * Drives the restore dialog. The program box names a sibling slot through Restore::slotOfProgram;
 * its listing fills the checkable company list and the year box. The restore button copies the
 * ticked companies back for the chosen year through m_restore. A restore runs only for the slot
 * that Lista was last filled for, kept in m_listedSlot, and ticked rows are matched to m_companies
 * by row index. Every engine call goes through runWithErrorBox, so an I/O error ends only that
 * action. While a restore runs, m_running blocks Escape and closing.
 */
#include "backup/ui/VisszaToltFormUnit.h"

#include "backup/engine/BackupEngine.h"
#include "common/DFuggvenyek.h"
#include "widgets/AccessibleNames.h"
#include "widgets/FixedFont.h"
#include "common/IoError.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "widgets/RowHeight.h"
#include "widgets/NamedControls.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace vx::backup {

namespace {

// Makes a read-only, named combo box; the Minimum horizontal policy lets the layout widen it but
// never narrow it below its contents.
QComboBox* dropDown(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // The items change with the chosen sibling ("Válasszon!", "Összes év");
    // the box follows them instead of cutting them off.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return c;
}

// The company list with a check box on every line; it tells where the text of
// a line begins, so that the column heads above it can start there too.
class CheckList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    // From the list's left edge to the first character of a checkable line.
    int textOffset()
    {
        // Builds the style option of an unchecked one-character row as wide as the viewport and
        // one font height plus 4 tall, so the style itself places the text rectangle after the
        // check indicator.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.checkState = Qt::Unchecked;
        option.text = QStringLiteral("M");
        option.rect = QRect(0, 0, viewport()->width(), fontMetrics().height() + 4);
        const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        // The item's text is drawn inside that rectangle after a focus margin.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        // Mapping from viewport to list coordinates adds the list's frame, giving an offset usable
        // directly as Label1's left margin.
        return viewport()->mapTo(this, QPoint(text.left() + margin, 0)).x();
    }
};

} // namespace

TVisszatoltForm::TVisszatoltForm(BackupEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine), m_restore(engine)
{
    setObjectName(QStringLiteral("VisszatoltForm"));
    setWindowTitle(QStringLiteral("Visszatöltés"));
    setModal(true);

    // The heads and the lines share one fixed-pitch font, so the spaced column names in Label1
    // line up character for character with each line's text.
    const QFont fixed = fixedPitchFont();
    StaticText1 = namedLabel(this, "StaticText1", QStringLiteral("A visszatöltendő adatbázis:"));
    CBprogramValaszto = dropDown(this, "CBprogramValaszto");
    CBprogramValaszto->addItem(QStringLiteral("A rendszer tölti fel"));
    StaticText2 = namedLabel(this, "StaticText2", QStringLiteral("Év"));
    EvLista = dropDown(this, "EvLista");
    Label1 = namedLabel(this, "Label1", QStringLiteral("Cég neve             Adószám       Könyvtár"));
    Label1->setFont(fixed);
    Lista = new CheckList(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fixed);
    sizeRowsToFont(Lista);
    // Wide enough for 48 characters of the fixed font, measured on 'M'.
    Lista->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(48, QLatin1Char('M'))));
    MindetGomb = namedButton(this, "MindetGomb", QStringLiteral("&Mindet"));
    EgysemGomb = namedButton(this, "EgysemGomb", QStringLiteral("&Egyiket sem"));
    VisszatoltesGomb = namedButton(this, "VisszatoltesGomb", QStringLiteral("&Visszatöltés"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));
    StaticText3 = namedLabel(this, "StaticText3", QStringLiteral("A mentés helye:"));
    EMentesHelye = new QLineEdit(this);
    EMentesHelye->setObjectName(QStringLiteral("EMentesHelye"));
    EMentesHelye->setReadOnly(true);
    TallozasGomb = namedButton(this, "TallozasGomb", QStringLiteral("&Tallózás"));
    labelFor(StaticText1, CBprogramValaszto);
    labelFor(StaticText2, EvLista);
    labelFor(Label1, Lista);
    labelFor(StaticText3, EMentesHelye);

    auto* top = new QGridLayout;
    top->addWidget(StaticText1, 0, 0);
    top->addWidget(CBprogramValaszto, 1, 0);
    top->addWidget(StaticText2, 0, 1);
    top->addWidget(EvLista, 1, 1);
    // The program box gets three parts of the spare width, the year box one part.
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 1);
    auto* source = new QHBoxLayout;
    source->addWidget(StaticText3);
    source->addWidget(EMentesHelye, 1);
    source->addWidget(TallozasGomb);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {MindetGomb, EgysemGomb, VisszatoltesGomb, BezarasGomb})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(source);
    layout->addWidget(Label1);
    layout->addWidget(Lista, 1);
    layout->addLayout(buttons);

    // Choosing an item, by mouse or by keyboard, is when the list closes up.
    connect(CBprogramValaszto, &QComboBox::activated, this,
            &TVisszatoltForm::CBprogramValasztoCloseUp);
    // The filter lets eventFilter catch Enter on the program box.
    CBprogramValaszto->installEventFilter(this);
    connect(MindetGomb, &QPushButton::clicked, this, &TVisszatoltForm::MindetGombClick);
    connect(EgysemGomb, &QPushButton::clicked, this, &TVisszatoltForm::EgysemGombClick);
    connect(VisszatoltesGomb, &QPushButton::clicked, this, &TVisszatoltForm::VisszatoltesGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &TVisszatoltForm::BezarasGombClick);
    connect(TallozasGomb, &QPushButton::clicked, this, &TVisszatoltForm::TallozasGombClick);
}

void TVisszatoltForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The heads start where the lines' text starts, past the check boxes.
    Label1->setContentsMargins(static_cast<CheckList*>(Lista)->textOffset(), 0, 0, 0);
    FormActivate();
}

void TVisszatoltForm::FormActivate()
{
    // Each show refills the program and year boxes and the source field; Lista, m_companies and
    // m_listedSlot keep the last listing.
    CBprogramValaszto->clear();
    CBprogramValaszto->addItems(Restore::programItems(m_engine.slots));
    CBprogramValaszto->setCurrentIndex(0);
    EvLista->clear();
    EvLista->addItems(Restore::yearItems());
    EvLista->setCurrentIndex(0);
    EMentesHelye->setText(m_restore.source());
    CBprogramValaszto->setFocus();
}

void TVisszatoltForm::setSource(const QString& folder)
{
    // The field shows what m_restore reports after the change, not the raw argument, so an empty
    // folder shows whatever source Restore falls back to.
    m_restore.setSource(folder);
    EMentesHelye->setText(m_restore.source());
}

void TVisszatoltForm::TallozasGombClick()
{
    // Without a chooser the button does nothing; a cancelled choice leaves the source unchanged.
    if (!m_chooseFolder)
        return;
    if (const std::optional<QString> folder = m_chooseFolder(m_restore.source()))
        setSource(*folder);
}

bool TVisszatoltForm::eventFilter(QObject* watched, QEvent* event)
{
    // CBprogramValasztoKeyPress: Enter chooses as closing the list does.
    if (watched == CBprogramValaszto && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps the Enter from going any further once it has chosen the item.
            CBprogramValasztoCloseUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TVisszatoltForm::CBprogramValasztoCloseUp()
{
    // A 0 slot means the chosen item has nothing to list, and Lista keeps what it showed before.
    const int slot = Restore::slotOfProgram(CBprogramValaszto->currentText());
    if (slot != 0)
        visszaOlvas(slot);
}

void TVisszatoltForm::visszaOlvas(int slot)
{
    // The list, companies and slot are reset before reading, so a failed read leaves the slot
    // recorded with an empty or partial list, and the year box shows the prompt until years are
    // found.
    Lista->clear();
    m_companies.clear();
    m_listedSlot = slot;
    EvLista->clear();
    EvLista->addItem(QStringLiteral("Válasszon!"));
    EvLista->setCurrentIndex(0);
    // A read error inside the list ends the reading; what was read is shown.
    RestoreListing listing;
    // listing is filled in place, so whatever was read before an error still reaches showListing.
    generalErrorBox([&] { m_restore.visszaOlvas(slot, listing); });
    showListing(listing);
}

void TVisszatoltForm::showListing(const RestoreListing& listing)
{
    for (const RestoreCompany& c : listing.companies) {
        // Each company becomes one unchecked, checkable row in listing order, so row i stands for
        // m_companies[i], which the restore depends on.
        auto* item = new QListWidgetItem(c.line, Lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_companies = listing.companies;
    // With no years in the listing, the "Válasszon!" prompt stays in the year box.
    if (!listing.years.isEmpty()) {
        EvLista->clear();
        EvLista->addItems(listing.years);
        EvLista->setCurrentIndex(0);
    }
}

void TVisszatoltForm::MindetGombClick()
{
    for (int i = 0; i < Lista->count(); ++i)
        Lista->item(i)->setCheckState(Qt::Checked);
}

void TVisszatoltForm::EgysemGombClick()
{
    for (int i = 0; i < Lista->count(); ++i)
        Lista->item(i)->setCheckState(Qt::Unchecked);
}

void TVisszatoltForm::VisszatoltesGombClick()
{
    // The question defaults to No, so a stray Enter does not start a restore that cannot be
    // undone.
    if (!MsgBox::question(this,
                          QStringLiteral("Egészen biztosan visszatölthetem? Nem visszavonható!"),
                          MsgBox::Default::No))
        return;
    // Only the two DOS-era siblings have a restore, and only for the companies
    // that Lista shows for the chosen one.
    const int slot = Restore::slotOfProgram(CBprogramValaszto->currentText());
    // Refused when the chosen item has no slot, or when it is not the sibling Lista was filled
    // for; the message gets the item text, whether the first item or none is selected, and whether
    // a slot exists.
    if (slot == 0 || slot != m_listedSlot) {
        MsgBox::information(this, Restore::notRestorableMessage(
                                      CBprogramValaszto->currentText(),
                                      CBprogramValaszto->currentIndex() <= 0, slot != 0));
        return;
    }
    QList<RestoreCompany> ticked;
    // Both bounds are checked, so a list and m_companies of different lengths never index past
    // either one.
    for (int i = 0; i < Lista->count() && i < m_companies.size(); ++i)
        if (Lista->item(i)->checkState() == Qt::Checked)
            ticked << m_companies.at(i);
    // The year is taken as shown, which is the "Válasszon!" prompt when the listing found no
    // years.
    const QString year = EvLista->currentText();
    // m_running makes reject and closeEvent refuse to close during the restore; it is cleared once
    // runWithErrorBox returns.
    m_running = true;
    generalErrorBox([&] {
        const RestoreResult result = m_restore.LEDRAvisszaToltes(slot, ticked, year);
        // The closing message is inside the guarded action, so it is skipped when the restore ends
        // with an I/O error.
        MsgBox::information(this, Restore::closingMessage(result));
    });
    m_running = false;
}

void TVisszatoltForm::BezarasGombClick()
{
    // close() goes through closeEvent, so it is refused while a restore runs.
    close();
}

void TVisszatoltForm::reject()
{
    // Escape reaches reject, and it is ignored while a restore runs.
    if (!m_running)
        QDialog::reject();
}

void TVisszatoltForm::closeEvent(QCloseEvent* event)
{
    // A restore is not interrupted halfway.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TVisszatoltForm::generalErrorBox(const std::function<void()>& action)
{
    runWithErrorBox(this, action);
}

} // namespace vx::backup
