/*
 * The company detail sheet is a scrolling grid of rows, and each control is registered in m_fields
 * with the record field it edits and a Bind that says how its value converts. loadControls copies
 * record() into the controls each time the sheet is shown. On Rögzítés, storeControls writes the
 * controls into a copy of the record, which is appended or written at pozicio() and then passed to
 * saved(). Three address blocks share one builder, and the residence and mailing parts follow the
 * seat's edits where they matched it when the sheet opened. Enter navigation, scrolling a focused
 * field into view and select-all on the name fields help with keyboard entry.
 */
#include "assistant/ui/CegLapFormUnit.h"

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/CompanyLists.h"
#include "assistant/engine/Registry.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/EnterNavigation.h"
#include "assistant/ui/UpperCaseValidator.h"
#include "common/DFuggvenyek.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vx::assistant {

namespace {

// The parts of an address block, in the record's and the sheet's order.
const char* const kAddressParts[] = {"irsz", "varos", "utca", "hazsz", "epul", "lh", "em", "ajto"};

QString fieldName(const char* block, const char* part)
{
    // For example, block "all" and part "irsz" give "all_irsz", the record's field name.
    return QString::fromLatin1(block) + QLatin1Char('_') + QString::fromLatin1(part);
}

} // namespace

TCegLapForm::TCegLapForm(CompanyData data, QWidget* parent)
    : RecordSheet(parent), m_data(std::move(data))
{
    setObjectName(QStringLiteral("CegLapForm"));
    setWindowTitle(QStringLiteral("Vállalkozás részletes adatai"));
    auto* box = new QVBoxLayout(this);
    // Thirty rows are taller than a small screen: they scroll, and the
    // buttons stay below them in sight.
    auto* page = new QWidget;
    // The grid lives on a page inside the scroll area; m_rows is that scroll area, not a list of
    // rows.
    m_grid = new QGridLayout(page);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_rows = new QScrollArea(this);
    m_rows->setObjectName(QStringLiteral("Adatok"));
    m_rows->setFrameShape(QFrame::NoFrame);
    // The scroll area itself takes no focus, so Tab moves between the fields.
    m_rows->setFocusPolicy(Qt::NoFocus);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page stretches to the viewport's width, and horizontal scrolling is off because the
    // minimum width is set below.
    m_rows->setWidgetResizable(true);
    box->addWidget(m_rows, 1);

    // A Bind::Index drop-down stores the item's index as an integer, so the order of its items
    // must match the stored values.
    CBtipus = dropDown("CBtipus", "tipus", companyKinds());
    row(QStringLiteral("Vállalkozás"), {CBtipus});
    CBallapot = dropDown("CBallapot", "allapot", companyStates());
    row(QStringLiteral("Állapot"), {CBallapot});
    Eadoszam = masked("Eadoszam", "adoszam", QStringLiteral("99999999-9-99"));
    row(QStringLiteral("Adószám"), {Eadoszam});
    Ekonyvtar = textField("Ekonyvtar", "konyvtar", 20, true);
    row(QStringLiteral("Könyvtár"), {Ekonyvtar});
    Ecegnev = textField("Ecegnev", "cegnev", 40);
    row(QStringLiteral("Adózó / Cég neve"), {Ecegnev});
    // In these date masks every digit is optional, so a date may be left blank.
    row(QStringLiteral("Tev.tól-ig"),
        {masked("ETevKezd", "tevkezd", QStringLiteral("0000.00.00")),
         masked("ETevVege", "tevvege", QStringLiteral("0000.00.00"))},
        {QString(), QStringLiteral("-ig")});
    const QStringList nameParts{QStringLiteral("Titulus"), QStringLiteral("Vezetéknév"),
                                QStringLiteral("Keresztnév")};
    QLineEdit* vez1 = textField("Evez_nev1", "vez_nev1", 40);
    QLineEdit* ker1 = textField("Eker_nev1", "ker_nev1", 40);
    row(QStringLiteral("Adózó családi név"),
        {typedCombo("Etitulus1", "titulus1", titles(), 7, Bind::Text), vez1, ker1}, nameParts);
    QLineEdit* vez2 = textField("Evez_nev2", "vez_nev2", 40);
    QLineEdit* ker2 = textField("Eker_nev2", "ker_nev2", 40);
    row(QStringLiteral("Adózó előző neve"),
        {typedCombo("Etitulus2", "titulus2", titles(), 7, Bind::Text), vez2, ker2}, nameParts);
    // Entering a name selects it whole, ready to be typed over.
    for (QLineEdit* e : {vez1, ker1, vez2, ker2})
        e->installEventFilter(this);
    row(QStringLiteral("Adóazonosító"), {masked("Eadoazon", "adoazon", QStringLiteral("9999999999"))});
    row(QStringLiteral("Österm.igszám"), {masked("Eostermsz", "ostermsz", QStringLiteral("9999999"))});
    row(QStringLiteral("Vállalkozás törzsszáma"),
        {masked("Etorzs_sz", "torzs_sz", QStringLiteral("000-00000-0"))});
    row(QStringLiteral("Csádi gazd.ny.sz"), {masked("Ecsalgazd", "csalgazd", QStringLiteral("9999999999"))});
    row(QStringLiteral("Videkfejl.reg.szám"),
        {masked("Ereg_szam", "reg_szam", QStringLiteral("9999999999"))});
    row(QStringLiteral("Jogelőd adószáma"),
        {masked("Ejogeado", "jogeado", QStringLiteral("00000000-0-00"))});
    row(QStringLiteral("KSH szám"), {masked("EKSHSZAM", "kshszam", QStringLiteral("00000000-0000-000-00"))});
    row(QStringLiteral("Cégjegyzék szám"), {masked("ECEGJSZAM", "cegjszam", QStringLiteral("00-00-000000"))});
    row(QStringLiteral("EU adószám"), {textField("EEUADOSZ", "euadosz", 20, true)});
    // No limit while typing; the record keeps the first 40 characters.
    row(QStringLiteral("Ügyvezető név"),
        {textField("EUgyvez", "ugyvez", 32767), textField("EUgyvezTel", "ugyvezTel", 32767),
         textField("EUgyvezMail", "ugyvezMail", 32767)},
        {QString(), QStringLiteral("Telefon"), QStringLiteral("E-mail")});
    CBkulfoldi = check("CBkulfoldi", "kulfoldi", QStringLiteral("Külföldi"));
    // Citizenship stores only the first two characters of the entry; on load, a known country code
    // selects its item and anything else is shown as typed.
    Eallamp = typedCombo("Eallamp", "allamp", countries(), 32767, Bind::Citizenship);
    row(QString(),
        {CBkulfoldi, textField("Ekulf_all", "kulf_all", 3, true), Eallamp,
         textField("Eazonosito", "azonosito", 40)},
        {QString(), QStringLiteral("Állam"), QStringLiteral("Államp."),
         QStringLiteral("Azonosító")});
    // buildAddress also stores each block's kind combo in the given member, which mirrorSeat needs
    // later.
    buildAddress(QStringLiteral("Székhely/thely"), "all", &CBall_jell);
    buildAddress(QStringLiteral("Lakóhely"), "th", &CBth_jell);
    buildAddress(QStringLiteral("Levelezési cím"), "lev", &CBlev_jell);
    row(QStringLiteral("Bevallások benyújtása"),
        {textField("Euinev", "uinev", 40), textField("Etelefon", "telefon", 40),
         textField("Eemail", "email", 40)},
        {QStringLiteral("Ügyintéző"), QStringLiteral("Telefon"), QStringLiteral("E-mail")});
    row(QStringLiteral("Bank név"),
        {textField("Ebanknev", "banknev", 40),
         masked("Eszlaszam", "szlaszam", QStringLiteral("99999999-99999999-00000000"),
                Bind::Account)},
        {QString(), QStringLiteral("Számlaszám")});
    row(QStringLiteral("Adatszolgáltató adatai"),
        {textField("Easz_nev", "asz_nev", 40), textField("Easz_tel", "asz_tel", 40),
         textField("Easz_asz", "asz_asz", 20), textField("EMNYPaszN", "mnypaszn", 40)},
        {QStringLiteral("Név"), QStringLiteral("Telefon"), QStringLiteral("Adószám"),
         QStringLiteral("MNYP adatszolgáltató neve")});
    // All five checkboxes share programok, each on its own bit, 0 to 4.
    row(QStringLiteral("Programok"),
        {check("CBpxw", "programok", QStringLiteral("PayrixWIN"), 0),
         check("CBsvw", "programok", QStringLiteral("SolvaWIN"), 1),
         check("CBldw", "programok", QStringLiteral("LedraWIN"), 2),
         check("CBkvw", "programok", QStringLiteral("Kvanta"), 3),
         check("CBtlxw", "programok", QStringLiteral("TallixWIN"), 4)});

    RogzitesGomb = namedButton(this, "RogzitesGomb", QStringLiteral("&Rögzítés"));
    MegseGomb = namedButton(this, "MegseGomb", QStringLiteral("&Mégse"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RogzitesGomb);
    buttons->addWidget(MegseGomb);
    box->addLayout(buttons);
    // The minimum width is the page's minimum width plus a vertical scroll bar, so no row is cut
    // when the bar appears.
    m_rows->setWidget(page);
    m_rows->setMinimumWidth(page->minimumSizeHint().width() +
                            m_rows->verticalScrollBar()->sizeHint().width());
    // A field reached with Enter, Tab or a click scrolls into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_rows->widget()->isAncestorOf(now))
            m_rows->ensureWidgetVisible(now);
    });

    connect(RogzitesGomb, &QPushButton::clicked, this, &TCegLapForm::RogzitesGombClick);
    connect(MegseGomb, &QPushButton::clicked, this, &QDialog::reject);
    // Clearing the foreign flag makes the company Hungarian again.
    connect(CBkulfoldi, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            Eallamp->setCurrentIndex(countryIndexOf(QStringLiteral("HU")));
    });
    // mirrorSeat looks up the address fields and kind combos by name, so it must run after
    // buildAddress has created them.
    mirrorSeat();
    EnterNavigation::install(this);
}

QWidget* TCegLapForm::control(const QString& name) const
{
    // Returns null when no child has that name; names are the ones given at creation, such as
    // "Eall_irsz".
    return findChild<QWidget*>(name);
}

QLineEdit* TCegLapForm::textField(const char* name, std::string_view field, int maxLength,
                                  bool upper, Bind bind)
{
    QLineEdit* e = namedEdit(this, name, maxLength);
    if (upper)
        e->setValidator(new UpperCaseValidator(e));
    // m_fields keeps the creation order, which is also the order in which fields are loaded and
    // stored.
    m_fields.push_back({e, field, bind});
    return e;
}

QLineEdit* TCegLapForm::masked(const char* name, std::string_view field, const QString& mask,
                               Bind bind)
{
    // 32767 is QLineEdit's default limit, so the mask alone decides the length.
    QLineEdit* e = namedEdit(this, name, 32767);
    // A blank stands for a digit not typed, so an empty field keeps its
    // separators: "        - -  ".
    e->setInputMask(mask + QStringLiteral("; "));
    m_fields.push_back({e, field, bind});
    return e;
}

QComboBox* TCegLapForm::dropDown(const char* name, std::string_view field, const QStringList& items)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    m_fields.push_back({c, field, Bind::Index});
    return c;
}

QComboBox* TCegLapForm::typedCombo(const char* name, std::string_view field,
                                   const QStringList& items, int maxLength, Bind bind)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // The combo is editable with NoInsert, so typed text is kept as the current text without
    // becoming a new item.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->lineEdit()->setMaxLength(maxLength);
    m_fields.push_back({c, field, bind});
    return c;
}

QCheckBox* TCegLapForm::check(const char* name, std::string_view field, const QString& caption,
                              int flag)
{
    auto* c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    // The flag index selects the bit of the field that this checkbox edits.
    m_fields.push_back({c, field, Bind::Flag, flag});
    return c;
}

void TCegLapForm::row(const QString& caption, const QList<QWidget*>& controls,
                      const QStringList& names)
{
    auto* line = new QHBoxLayout;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        // names.value(i) gives an empty string when there are fewer names than controls, so those
        // controls get no label of their own.
        const QString part = names.value(i);
        if (!part.isEmpty()) {
            auto* l = new QLabel(part, this);
            l->setBuddy(w);
            line->addWidget(l);
        }
        if (!qobject_cast<QCheckBox*>(w))
            w->setAccessibleName(caption.isEmpty() || part.isEmpty() ? caption + part
                                                                     : caption + QLatin1Char(' ') + part);
        line->addWidget(w);
    }
    line->addStretch();
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, this);
        // The row caption is the buddy of the first control only when that control has no label of
        // its own and is not a checkbox.
        if (!qobject_cast<QCheckBox*>(controls.first()) && names.value(0).isEmpty())
            label->setBuddy(controls.first());
        // Column 0 holds the caption and column 1 holds the controls; m_row counts the rows placed
        // so far.
        m_grid->addWidget(label, m_row, 0);
    }
    m_grid->addLayout(line, m_row, 1);
    ++m_row;
}

void TCegLapForm::buildAddress(const QString& caption, const char* prefix, QComboBox** kind)
{
    const auto name = [&](const char* kindPrefix, const char* part) {
        return QString::fromLatin1(kindPrefix) + fieldName(prefix, part);
    };
    QList<QWidget*> first;
    // Limits and upper-case flags follow kAddressParts: the postcode takes 4 characters, the town
    // and street 25, and the rest 8, with the building and staircase parts in upper case.
    const int limits[] = {4, 25, 25, 8, 8, 8, 8, 8};
    const bool upper[] = {true, false, false, false, true, true, false, false};
    QList<QWidget*> second;
    for (int i = 0; i < 8; ++i) {
        // For example, block "all" and part "irsz" give the control name "Eall_irsz".
        const QByteArray control = name("E", kAddressParts[i]).toLatin1();
        // The field names live as long as the program: the record layout's own.
        const std::string_view field =
            kCegRekordLayout.field(fieldName(prefix, kAddressParts[i]).toStdString()).name;
        // The postcode uses Bind::Postcode, so it is stored untrimmed; the other parts are stored
        // trimmed.
        QLineEdit* e = textField(control.constData(), field, limits[i], upper[i],
                                 i == 0 ? Bind::Postcode : Bind::Text);
        (i < 3 ? first : second).append(e);
    }
    const QByteArray kindName = name("CB", "jell").toLatin1();
    *kind = dropDown(kindName.constData(),
                     kCegRekordLayout.field(fieldName(prefix, "jell").toStdString()).name,
                     streetKinds());
    second.prepend(*kind);
    row(caption, first, {QStringLiteral("Ir.szám"), QStringLiteral("Város"), QStringLiteral("Cím")});
    row(caption, second,
        {QStringLiteral("Jellege"), QStringLiteral("Házszám"), QStringLiteral("Épület"),
         QStringLiteral("Lépcsőház"), QStringLiteral("Emelet"), QStringLiteral("Ajtó")});
    // The second row's caption is shown once, on the first row.
    if (QLayoutItem* item = m_grid->itemAtPosition(m_row - 1, 0))
        item->widget()->hide();
}

void TCegLapForm::mirrorSeat()
{
    // A part of the residence or mailing address that equalled the seat's
    // when the sheet opened follows the seat while it is typed.
    for (const char* part : kAddressParts) {
        // The comparison uses record(), the record as opened, not the current controls. If, for
        // example, the seat and residence towns were equal when the sheet opened, typing the seat
        // town overwrites the residence town; a part that differed at opening never follows, even
        // if the user later makes it equal.
        auto* seat = findChild<QLineEdit*>(QStringLiteral("E") + fieldName("all", part));
        for (const char* other : {"th", "lev"}) {
            auto* target = findChild<QLineEdit*>(QStringLiteral("E") + fieldName(other, part));
            const std::string seatField = fieldName("all", part).toStdString();
            const std::string otherField = fieldName(other, part).toStdString();
            connect(seat, &QLineEdit::textChanged, this, [=, this](const QString& text) {
                // m_loading blocks mirroring while loadControls fills the fields, since loading
                // the seat would otherwise overwrite the other blocks.
                if (m_loading)
                    return;
                const CegRekord& rec = record();
                if (rec.textBytes(seatField) == rec.textBytes(otherField))
                    target->setText(text);
            });
        }
    }
    // The seat's street kind is mirrored the same way, by comparing the stored jell integers.
    for (auto [target, field] : {std::pair{CBth_jell, "th_jell"}, std::pair{CBlev_jell, "lev_jell"}}) {
        connect(CBall_jell, &QComboBox::currentIndexChanged, this, [=, this](int index) {
            if (m_loading)
                return;
            const CegRekord& rec = record();
            if (rec.int32("all_jell") == rec.int32(field))
                target->setCurrentIndex(index);
        });
    }
}

void TCegLapForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The size is refitted before the record is loaded, on every show.
    fitToScreen();
    FormActivate();
}

void TCegLapForm::fitToScreen()
{
    // Every row at its natural width when the screen has room for them;
    // otherwise as large as the screen leaves, with the window's title bar
    // and borders.
    constexpr QSize kFrameAllowance(8, 40);
    const QSize page = m_rows->widget()->sizeHint();
    // This is the dialog's size outside the scroll area: the margins and the button row.
    const QSize around = sizeHint() - m_rows->sizeHint();
    const QSize full(page.width() + m_rows->verticalScrollBar()->sizeHint().width() +
                         around.width(),
                     page.height() + around.height());
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, the full size is used. The minimum size wins over the screen's room: for
    // example, full 900x1100 with room 1272x680 gives 900x680, unless the minimum is larger.
    const QSize room = where ? where->availableGeometry().size() - kFrameAllowance : full;
    resize(full.boundedTo(room).expandedTo(minimumSizeHint()));
}

void TCegLapForm::FormActivate()
{
    const CegRekord& rec = record();
    // A kod of 0 or less marks a new company in the title.
    setWindowTitle(rec.kod() <= 0 ? QStringLiteral("Vállalkozás részletes adatai (új felvitel)")
                                  : QStringLiteral("Vállalkozás részletes adatai (%1 kód)").arg(rec.kod()));
    loadControls();
    // A company's folder name ties it to the siblings' data: once set, it stays.
    Ekonyvtar->setEnabled(pozicio() == -1 || TrimSpaces(rec.text("konyvtar")).isEmpty());
    CBtipus->setFocus();
}

void TCegLapForm::loadControls()
{
    const CegRekord& rec = record();
    // The flag stays set for the whole loop so that no mirror handler fires.
    m_loading = true;
    for (const Field& f : m_fields) {
        switch (f.bind) {
        case Bind::Text:
        case Bind::Postcode:
        case Bind::Account:
        case Bind::Masked: {
            const QString stored = rec.text(f.name);
            // Masked fields are loaded untrimmed so the stored characters line up with the mask;
            // the other text bindings are trimmed.
            const QString text = f.bind == Bind::Masked ? stored : TrimSpaces(stored);
            if (auto* e = qobject_cast<QLineEdit*>(f.control))
                e->setText(text);
            else if (auto* c = qobject_cast<QComboBox*>(f.control))
                c->setEditText(text);
            break;
        }
        case Bind::Index:
            static_cast<QComboBox*>(f.control)->setCurrentIndex(rec.int32(f.name));
            break;
        case Bind::Flag:
            static_cast<QCheckBox*>(f.control)->setChecked(rec.flag(f.name, f.flag));
            break;
        case Bind::Citizenship: {
            auto* c = static_cast<QComboBox*>(f.control);
            const QString stored = rec.text(f.name);
            const int index = countryIndexOf(stored);
            // A code that is not in the list is shown as plain text.
            if (index >= 0)
                c->setCurrentIndex(index);
            else
                c->setEditText(stored);
            break;
        }
        }
    }
    m_loading = false;
}

void TCegLapForm::storeControls(CegRekord& rec) const
{
    for (const Field& f : m_fields) {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(f.control))
            text = e->inputMask().isEmpty() ? e->text() : e->displayText();
        else if (auto* c = qobject_cast<QComboBox*>(f.control))
            text = c->currentText();
        switch (f.bind) {
        case Bind::Text:
            // Only plain text is trimmed; postcode, masked and account values are stored as shown.
            rec.setText(f.name, TrimSpaces(text));
            break;
        case Bind::Postcode:
        case Bind::Masked:
        case Bind::Account:
            rec.setText(f.name, text);
            break;
        case Bind::Index:
            rec.setInt32(f.name, static_cast<QComboBox*>(f.control)->currentIndex());
            break;
        case Bind::Flag:
            rec.setFlag(f.name, static_cast<QCheckBox*>(f.control)->isChecked(), f.flag);
            break;
        case Bind::Citizenship:
            // For example, typed text "DEU" is stored as "DE".
            rec.setText(f.name, text.left(2));
            break;
        }
    }
}

void TCegLapForm::RogzitesGombClick()
{
    // The controls go into a copy, so a failed or refused write leaves record() as it was opened.
    CegRekord rec = record();
    storeControls(rec);
    std::optional<qint64> at;
    const bool written = runWithErrorBox(this, [&] {
        Registry& registry = m_data.registry();
        // A new record (negative pozicio) is appended and gets its position. An existing one is
        // written in place, and an empty result means the company was not found at that position.
        at = pozicio() < 0 ? std::optional<qint64>(registry.appendCeg(rec))
                           : registry.writeCeg(pozicio(), rec);
    });
    if (!written)
        return; // the sheet stays open with what was typed
    if (!at) {
        // The sheet stays open after this message.
        MsgBox::information(this, cegKikerult(rec.kod()) + QLatin1Char(' ') + kNemRogzitve);
        return;
    }
    // saved receives the stored record together with its position in the register.
    saved(rec, *at);
}

bool TCegLapForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, e, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

} // namespace vx::assistant
