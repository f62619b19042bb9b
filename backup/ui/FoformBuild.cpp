// The main window's controls, their layout and their wiring.
#include "backup/ui/FoformUnit.h"

#include "backup/ui/LogListBox.h"
#include "widgets/AccessibleNames.h"
#include "widgets/FixedFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vx::backup {

namespace {

// Object names of one row's checkbox and its three figure fields, and the checkbox caption as
// UTF-16 text.
struct RowControls
{
    const char* box;
    const char16_t* caption;
    const char* ceg;
    const char* file;
    const char* mb;
};

// In the order of Row.
constexpr std::array<RowControls, kRowCount> kRows = {{
    {"LEDRA2001cb", u"LEDRA2001 - kettős könyvelő program DOS/WIN", "LEDRAceg", "LEDRAfile", "LEDRAMB"},
    {"SOLVA2001cb", u"SOLVA2001 - egyszeres könyvlő prg. DOS/WIN", "SOLVAceg", "SOLVAfile", "SOLVAMB"},
    {"LedraWINcb", u"LedraWin - kettős könyvelő prg. WINDOWS", "LDWceg", "LDWfile", "LDWMB"},
    {"TallixWINcb", u"TallixWIN - számlázó/készlet prg. WINDOWS", "TlxWceg", "TlxWfile", "TlxWMB"},
    {"RovanaWINcb", u"RovanaWIN - útvonal nyilvántartó prg. WINDOWS", "RvWceg", "RvWfile", "RvWMB"},
    {"PAYRIXcb", u"PayrixWIN - bérszámfejtő program WINDOWS", "PAYRIXceg", "PAYRIXfile", "PAYRIXMB"},
    {"SVWcb", u"SolvaWIN - egyszeres könyvelő pr. WINDOWS", "SVWceg", "SVWfile", "SVWmb"},
}};

// Object names in the table are plain ASCII, so Latin-1 reads them unchanged.
QString name(const char* n)
{
    return QString::fromLatin1(n);
}

// A read-only figure: shown, never typed into, so Tab passes it by.
QLineEdit* figureField(QWidget* parent, const char* objectName, bool rightAligned)
{
    // Every figure and name field is made through this, so none of them can be typed into or
    // reached with Tab.
    auto* e = new QLineEdit(parent);
    e->setObjectName(name(objectName));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (rightAligned)
        e->setAlignment(Qt::AlignRight);
    return e;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name(objectName));
    return b;
}

} // namespace

void TFoform::buildControls()
{
    SemmitGomb = button(this, "SemmitGomb", QStringLiteral("Egyiket sem jelöljük"));
    MindetGomb = button(this, "MindetGomb", QStringLiteral("Mindet jelöljük"));

    // Row 0 is the header. Both buttons share cell (0,0), one pushed to the left edge and one to
    // the right, and the column titles go in columns 1 to 3.
    auto* rows = new QGridLayout;
    rows->addWidget(SemmitGomb, 0, 0, Qt::AlignLeft);
    rows->addWidget(MindetGomb, 0, 0, Qt::AlignRight);
    const QString columns[] = {QStringLiteral("Cégek"), QStringLiteral("Fájlok"),
                               QStringLiteral("Elfoglalt terület")};
    for (int c = 0; c < 3; ++c)
        rows->addWidget(new QLabel(columns[c], this), 0, c + 1);
    // Grid row r + 1 holds Row r, because the header takes row 0.
    for (int r = 0; r < kRowCount; ++r) {
        const RowControls& c = kRows[r];
        // fromUtf16 keeps the accented captions.
        auto* box = new QCheckBox(QString::fromUtf16(c.caption), this);
        box->setObjectName(name(c.box));
        // rowBoxes, cegFields, fileFields and mbFields are indexed by Row, the same as kRows.
        rowBoxes[r] = box;
        cegFields[r] = figureField(this, c.ceg, false);
        fileFields[r] = figureField(this, c.file, true);
        mbFields[r] = figureField(this, c.mb, true);
        // A figure is named by its column and its row's sibling ("Cégek
        // (LEDRA2001)"): the column alone would name seven fields alike.
        const QString sibling = box->text().section(QStringLiteral(" - "), 0, 0);
        QLineEdit* const figures[] = {cegFields[r], fileFields[r], mbFields[r]};
        for (int col = 0; col < 3; ++col)
            figures[col]->setAccessibleName(columns[col] + QStringLiteral(" (") + sibling
                                            + QLatin1Char(')'));
        rows->addWidget(box, r + 1, 0);
        rows->addWidget(cegFields[r], r + 1, 1);
        rows->addWidget(fileFields[r], r + 1, 2);
        rows->addWidget(mbFields[r], r + 1, 3);
        // Each tick or untick goes to rowToggled, which hands the settings to the engine and
        // refreshes the figures.
        connect(box, &QCheckBox::toggled, this, &TFoform::rowToggled);
    }
    // The totals sit below the last company row. Each label spans columns 0 to 2, right-aligned
    // against its figure in column 3.
    osszMB = figureField(this, "osszMB", true);
    szabadMB = figureField(this, "szabadMB", true);
    auto* osszLabel = new QLabel(QStringLiteral("Teljes elfoglalt terület:"), this);
    labelFor(osszLabel, osszMB);
    rows->addWidget(osszLabel, kRowCount + 1, 0, 1, 3, Qt::AlignRight);
    rows->addWidget(osszMB, kRowCount + 1, 3);
    auto* szabadLabel = new QLabel(QStringLiteral("Szabad lemezterület"), this);
    labelFor(szabadLabel, szabadMB);
    rows->addWidget(szabadLabel, kRowCount + 2, 0, 1, 3, Qt::AlignRight);
    rows->addWidget(szabadMB, kRowCount + 2, 3);
    // Extra width goes three parts to the captions and one part to the MB column; the other two
    // columns keep their size.
    rows->setColumnStretch(0, 3);
    rows->setColumnStretch(3, 1);

    Label5 = new QLabel(QStringLiteral("Először válassza ki, hová készüljön a mentés:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    QPalette red = Label5->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label5->setPalette(red);
    // Both mode buttons are wired to RBhordozhatoClick, which reads which one is ticked.
    RBhordozhato = new QRadioButton(QStringLiteral("Mentés mindig ugyanabba a könyvtárba"), this);
    RBhordozhato->setObjectName(QStringLiteral("RBhordozhato"));
    CBdatumozott = new QRadioButton(QStringLiteral("Mentés dátum szerint külön könyvtárba"), this);
    CBdatumozott->setObjectName(QStringLiteral("CBdatumozott"));
    Ecelkonyvtar = new QLineEdit(this);
    Ecelkonyvtar->setObjectName(QStringLiteral("Ecelkonyvtar"));
    // eventFilter watches this field for FocusOut and settles the target when the user leaves it.
    Ecelkonyvtar->installEventFilter(this);
    // The heading of the target block asks for exactly what this field holds.
    labelFor(Label5, Ecelkonyvtar);
    TallozasGomb = button(this, "TallozasGomb", QStringLiteral("&Tallózás"));
    CBminEV = new QComboBox(this);
    CBminEV->setObjectName(QStringLiteral("CBminEV"));
    // The box widens to fit its longest year item.
    CBminEV->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CBminEV->setAccessibleName(QStringLiteral("Kezdő év"));
    CBminEV->setToolTip(QStringLiteral(
        "Itt választhatja ki, hogy melyik évtől kezdje a vizsgálatot és a mentést a program"));

    auto* target = new QHBoxLayout;
    target->addWidget(Ecelkonyvtar, 1);
    target->addWidget(TallozasGomb);
    target->addWidget(CBminEV);

    // Ticked whenever a repository is set: an office that set one up wants
    // every backup to reach it.
    const bool offsite = Offsite::configured(m_engine.config());
    CBtavoli = new QCheckBox(QStringLiteral("Mentés után másolat a távoli tárolóba is"), this);
    CBtavoli->setObjectName(QStringLiteral("CBtavoli"));
    CBtavoli->setEnabled(offsite);
    CBtavoli->setChecked(offsite);
    CBtavoli->setToolTip(offsite ? QStringLiteral("A mentés után a célmappa tartalma a restic-tárolóba "
                                                  "is átkerül: %1")
                                       .arg(Offsite::masked(m_engine.config().offsiteRepository))
                                 : QStringLiteral("Nincs beállítva távoli tároló (beallitasok.ini, "
                                                  "[Tavoli] Tarolo=)."));
    TavoliGomb = button(this, "TavoliGomb", QStringLiteral("Távoli tároló..."));
    auto* tavoli = new QHBoxLayout;
    tavoli->addWidget(CBtavoli, 1);
    tavoli->addWidget(TavoliGomb);

    FoCsik = new QProgressBar(this);
    FoCsik->setObjectName(QStringLiteral("FoCsik"));
    Csik = new QProgressBar(this);
    Csik->setObjectName(QStringLiteral("Csik"));
    for (QProgressBar* bar : {FoCsik, Csik})
        bar->setTextVisible(false);
    ECegNev = figureField(this, "ECegNev", false);
    EFileNev = figureField(this, "EFileNev", false);
    ECegNev->setAccessibleName(QStringLiteral("Aktuális cég"));
    EFileNev->setAccessibleName(QStringLiteral("Aktuális fájl"));
    for (QLineEdit* e : {ECegNev, EFileNev})
        setColours(e, Qt::gray, QColor(0, 255, 0));
    auto* folyamat = new QLabel(QStringLiteral("Folyamat"), this);
    labelFor(folyamat, FoCsik);
    auto* masolas = new QLabel(QStringLiteral("Fájl másolás"), this);
    labelFor(masolas, Csik);
    auto* progress = new QGridLayout;
    progress->addWidget(folyamat, 0, 0);
    progress->addWidget(FoCsik, 0, 1);
    progress->addWidget(masolas, 1, 0);
    progress->addWidget(Csik, 1, 1);
    progress->addWidget(ECegNev, 2, 0, 1, 2);
    progress->addWidget(EFileNev, 3, 0, 1, 2);

    // Stretch factor 1 in the main layout gives the log all the spare height.
    ListBox1 = new LogListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(fixedPitchFont());
    auto* logLabel = new QLabel(QStringLiteral("Napló"), this);
    labelFor(logLabel, ListBox1);

    AnalizisGomb = button(this, "AnalizisGomb", QStringLiteral("&Analízis"));
    MentesGomb = button(this, "MentesGomb", QStringLiteral("&Mentés"));
    EllenorzesGomb = button(this, "EllenorzesGomb", QStringLiteral("&Ellenőrzés"));
    EllenorzesGomb->setToolTip(QStringLiteral(
        "Újraolvassa a célmappában lévő mentés minden fájlját, és összeveti az ellenőrző listájával"));
    NaploNyomt = button(this, "NaploNyomt", QStringLiteral("Napló mentés"));
    VisszaGomb = button(this, "VisszaGomb", QStringLiteral("Visszatöltés"));
    ProgFrissGomb = button(this, "ProgFrissGomb", QStringLiteral("Program friss. letöltése"));
    KilepesGomb = button(this, "KilepesGomb", QStringLiteral("&Kilépés"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {AnalizisGomb, MentesGomb, EllenorzesGomb, NaploNyomt, VisszaGomb, ProgFrissGomb,
          KilepesGomb})
        buttons->addWidget(b);

    auto* main = new QVBoxLayout(this);
    main->addLayout(rows);
    main->addWidget(Label5);
    main->addWidget(RBhordozhato);
    main->addWidget(CBdatumozott);
    main->addLayout(target);
    main->addLayout(tavoli);
    main->addLayout(progress);
    main->addWidget(logLabel);
    main->addWidget(ListBox1, 1);
    main->addLayout(buttons);
    // Starting size only; the layout can still grow or shrink the window.
    resize(760, 720);

    connect(SemmitGomb, &QPushButton::clicked, this, &TFoform::SemmitGombClick);
    connect(MindetGomb, &QPushButton::clicked, this, &TFoform::MindetGombClick);
    connect(RBhordozhato, &QRadioButton::clicked, this, &TFoform::RBhordozhatoClick);
    connect(CBdatumozott, &QRadioButton::clicked, this, &TFoform::RBhordozhatoClick);
    // Enter only moves the focus. The field then loses focus, and eventFilter runs
    // EcelkonyvtarExit.
    connect(Ecelkonyvtar, &QLineEdit::returnPressed, this, &TFoform::EcelkonyvtarKeyPress);
    connect(TallozasGomb, &QPushButton::clicked, this, &TFoform::TallozasGombClick);
    // activated fires only on a user choice, not on setCurrentIndex. FormActivate therefore calls
    // CBminEVChange itself after filling the list.
    connect(CBminEV, &QComboBox::activated, this, &TFoform::CBminEVChange);
    connect(AnalizisGomb, &QPushButton::clicked, this, &TFoform::AnalizisGombClick);
    connect(MentesGomb, &QPushButton::clicked, this, &TFoform::MentesGombClick);
    connect(EllenorzesGomb, &QPushButton::clicked, this, &TFoform::EllenorzesGombClick);
    connect(NaploNyomt, &QPushButton::clicked, this, &TFoform::NaploNyomtClick);
    connect(VisszaGomb, &QPushButton::clicked, this, &TFoform::VisszaGombClick);
    connect(ProgFrissGomb, &QPushButton::clicked, this, &TFoform::ProgFrissGombClick);
    connect(KilepesGomb, &QPushButton::clicked, this, &TFoform::KilepesGombClick);
    connect(TavoliGomb, &QPushButton::clicked, this, &TFoform::TavoliGombClick);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape clicks "Kilépés", so it goes through close and closeEvent like the button does.
    connect(esc, &QShortcut::activated, KilepesGomb, &QPushButton::click);
}

} // namespace vx::backup
