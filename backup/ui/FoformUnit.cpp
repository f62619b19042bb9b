#include "backup/ui/FoformUnit.h"

#include "common/DFuggvenyek.h"
#include "widgets/AccessibleNames.h"
#include "backup/ui/FModFormUnit.h"
#include "common/FileSystem.h"
#include "widgets/FixedFont.h"
#include "backup/ui/HelpFormUnit.h"
#include "common/IoError.h"
#include "backup/ui/LogListBox.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "common/update/Offline.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "backup/ui/TavoliFormUnit.h"
#include "backup/engine/UpdateCheck.h"
#include "backup/ui/UtvalasztoFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "common/WinFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace vx::backup {

namespace {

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

constexpr int kPaintIntervalMs = 40;

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

// A read-only figure: shown, never typed into, so Tab passes it by.
QLineEdit* figureField(QWidget* parent, const char* objectName, bool rightAligned)
{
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

void setColours(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

void setBar(QProgressBar* bar, int position, int maximum)
{
    // A range of 0 to 0 would turn a Qt bar into a busy indicator; an empty
    // bar is what the window means by it.
    const int max = std::max(maximum, 1);
    if (bar->maximum() != max)
        bar->setRange(0, max);
    bar->setValue(std::clamp(position, 0, max));
}

} // namespace

TFoform::TFoform(FileSystem& fs, Config config, QStringList arguments, QWidget* parent)
    : QWidget(parent), m_engine(fs, *this, std::move(config)), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("Foform"));
    publishMainWindowAsWindow(TFoform::staticMetaObject);
    setWindowTitle(QStringLiteral("Vaultix"));
    buildControls();
}

void TFoform::setForms(TFModForm* fmod, TVisszatoltForm* visszatolt, TSajatFTPform* sajatFtp,
                       THelpForm* help, TUtvalasztoForm* utvalaszto)
{
    m_fmod = fmod;
    m_visszatolt = visszatolt;
    m_sajatFtp = sajatFtp;
    m_help = help;
    m_utvalaszto = utvalaszto;
    if (m_visszatolt)
        m_visszatolt->setFolderChooser([this](const QString& start) { return chooseFolder(start); });
}

void TFoform::setTavoliForm(TTavoliForm* tavoli)
{
    m_tavoli = tavoli;
    m_tavoli->setFolderChooser([this](const QString& start) { return chooseFolder(start); });
    m_tavoli->restored = [this](const QString& folder) {
        if (m_visszatolt)
            m_visszatolt->setSource(folder);
    };
}

void TFoform::buildControls()
{
    SemmitGomb = button(this, "SemmitGomb", QStringLiteral("Egyiket sem jelöljük"));
    MindetGomb = button(this, "MindetGomb", QStringLiteral("Mindet jelöljük"));

    auto* rows = new QGridLayout;
    rows->addWidget(SemmitGomb, 0, 0, Qt::AlignLeft);
    rows->addWidget(MindetGomb, 0, 0, Qt::AlignRight);
    const QString columns[] = {QStringLiteral("Cégek"), QStringLiteral("Fájlok"),
                               QStringLiteral("Elfoglalt terület")};
    for (int c = 0; c < 3; ++c)
        rows->addWidget(new QLabel(columns[c], this), 0, c + 1);
    for (int r = 0; r < kRowCount; ++r) {
        const RowControls& c = kRows[r];
        auto* box = new QCheckBox(QString::fromUtf16(c.caption), this);
        box->setObjectName(name(c.box));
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
        connect(box, &QCheckBox::toggled, this, [this, r](bool on) { rowToggled(r, on); });
    }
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
    RBhordozhato = new QRadioButton(QStringLiteral("Mentés mindig ugyanabba a könyvtárba"), this);
    RBhordozhato->setObjectName(QStringLiteral("RBhordozhato"));
    CBdatumozott = new QRadioButton(QStringLiteral("Mentés dátum szerint külön könyvtárba"), this);
    CBdatumozott->setObjectName(QStringLiteral("CBdatumozott"));
    Ecelkonyvtar = new QLineEdit(this);
    Ecelkonyvtar->setObjectName(QStringLiteral("Ecelkonyvtar"));
    Ecelkonyvtar->installEventFilter(this);
    // The heading of the target block asks for exactly what this field holds.
    labelFor(Label5, Ecelkonyvtar);
    TallozasGomb = button(this, "TallozasGomb", QStringLiteral("&Tallózás"));
    CBminEV = new QComboBox(this);
    CBminEV->setObjectName(QStringLiteral("CBminEV"));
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
    m_engine.offsiteAfterBackup = offsite;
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
    resize(760, 720);

    connect(SemmitGomb, &QPushButton::clicked, this, &TFoform::SemmitGombClick);
    connect(MindetGomb, &QPushButton::clicked, this, &TFoform::MindetGombClick);
    connect(RBhordozhato, &QRadioButton::clicked, this, &TFoform::RBhordozhatoClick);
    connect(CBdatumozott, &QRadioButton::clicked, this, &TFoform::RBhordozhatoClick);
    connect(Ecelkonyvtar, &QLineEdit::returnPressed, this, &TFoform::EcelkonyvtarKeyPress);
    connect(TallozasGomb, &QPushButton::clicked, this, &TFoform::TallozasGombClick);
    connect(CBminEV, &QComboBox::activated, this, &TFoform::CBminEVChange);
    connect(AnalizisGomb, &QPushButton::clicked, this, &TFoform::AnalizisGombClick);
    connect(MentesGomb, &QPushButton::clicked, this, &TFoform::MentesGombClick);
    connect(EllenorzesGomb, &QPushButton::clicked, this, &TFoform::EllenorzesGombClick);
    connect(NaploNyomt, &QPushButton::clicked, this, &TFoform::NaploNyomtClick);
    connect(VisszaGomb, &QPushButton::clicked, this, &TFoform::VisszaGombClick);
    connect(ProgFrissGomb, &QPushButton::clicked, this, &TFoform::ProgFrissGombClick);
    connect(KilepesGomb, &QPushButton::clicked, this, &TFoform::KilepesGombClick);
    connect(CBtavoli, &QCheckBox::toggled, this, [this](bool on) { m_engine.offsiteAfterBackup = on; });
    connect(TavoliGomb, &QPushButton::clicked, this, &TFoform::TavoliGombClick);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, KilepesGomb, &QPushButton::click);
}

// ---- Start-up ----

void TFoform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_activated)
        QMetaObject::invokeMethod(this, &TFoform::FormActivate, Qt::QueuedConnection);
}

void TFoform::FormActivate()
{
    if (m_activated)
        return;
    m_activated = true;

    CBminEV->setToolTipDuration(20000);
    CBminEV->clear();
    m_engine.values.OverwriteMode = 0;
    setBar(Csik, 0, 0);
    setBar(FoCsik, 0, 100);
    EFileNev->clear();
    ECegNev->clear();
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    m_engine.initValues(today, m_arguments);

    generalErrorBox([&] {
        const bool fixed = m_engine.HordozhatoEllenorzes();
        (fixed ? RBhordozhato : CBdatumozott)->setChecked(true);
    });
    RBhordozhatoClick();
    SzabadTer();

    m_engine.slots.clearAll();
    m_engine.countRovanaCompanies();
    CegSzamKiiras();
    AnalizisGomb->setFocus();
    KepernyoFrissites();
    CheckBoxBeallitas();
    MentesGomb->setEnabled(false);
    VisszaGomb->setEnabled(false);
    NaploNyomt->setEnabled(false);
    setWindowTitle(m_engine.windowTitle());

    CBminEV->addItems(BackupEngine::yearItems(today));
    CBminEV->setCurrentIndex(0);
    CBminEVChange();

    if (m_engine.values.StartedByAssistant) {
        ProgFrissGomb->setEnabled(false);
    } else {
        ProgFrissGomb->setEnabled(true);
        int vegzett = 0;
        UzenoFal(vegzett);
    }
}

void TFoform::CheckBoxBeallitas()
{
    m_engine.CheckBoxBeallitas();
    const bool rovana = m_engine.slots[6].companies >= 1;
    for (int r = 0; r < kRowCount; ++r) {
        rowBoxes[r]->setEnabled(Row(r) != Row::RovanaWin || rovana);
        rowBoxes[r]->setChecked(m_engine.ticked[r]);
    }
}

void TFoform::UzenoFal(int& vegzett)
{
    vegzett = 0;
    const QString file = WinPath::join(m_engine.values.ProgramFolder, u"uzenofal.txt");
    WinFile f;
    if (m_help && f.open(m_engine.fs(), file, WinFile::Read) && f.size() > 0) {
        f.close();
        m_help->setWindowTitle(QStringLiteral("Üzenőfal"));
        m_help->helpfilenev = QStringLiteral("uzenofal.txt");
        m_help->exec();
        m_help->setWindowTitle(QStringLiteral("Segítség"));
        generalErrorBox([&] {
            int err = 0;
            if (!m_engine.fs().remove(file, &err))
                throw IoError(err, file);
        });
    }
    VanElerhetoFrissites(vegzett);
}

void TFoform::VanElerhetoFrissites(int& vegzett)
{
    vegzett = 0;
    if (m_sajatFtp && m_help) {
        generalErrorBox([&] {
            const UpdateNotice notice = automaticUpdateCheck(
                m_engine.fs(), m_engine.values.ProgramFolder, m_engine.values.TodayText,
                update::InetIsOffline(), [&] { return m_sajatFtp->ListaBetoltesHTTP(); });
            if (notice.kind == UpdateNotice::Dialog) {
                m_sajatFtp->LabelNet->setText(notice.labelNet);
                m_sajatFtp->exec();
            } else if (notice.kind == UpdateNotice::Notice) {
                m_help->setWindowTitle(QStringLiteral("Frissítés érhető el!"));
                m_help->helpfilenev = QStringLiteral("frishelp.txt");
                m_help->exec();
                m_help->setWindowTitle(QStringLiteral("Segítség"));
            }
        });
    }
    vegzett = 1;
}

void TFoform::ProgFrissGombClick()
{
    if (!m_sajatFtp)
        return;
    generalErrorBox([&] {
        const ButtonOutcome outcome = updateButtonCheck(
            m_engine.fs(), m_engine.values.ProgramFolder, m_engine.config().developmentMarker,
            update::InetIsOffline(), [&] { return m_sajatFtp->ListaBetoltesHTTP(); });
        if (outcome.kind == ButtonOutcome::Offline) {
            MsgBox::information(this, QStringLiteral("Nincs internet"));
        } else if (outcome.kind == ButtonOutcome::Unreachable) {
            MsgBox::information(this, unreachableServerText());
        } else if (outcome.kind == ButtonOutcome::Dialog) {
            m_sajatFtp->LabelNet->setText(outcome.labelNet);
            m_sajatFtp->exec();
        }
    });
}

bool TFoform::IsDevelopmentTarget() const
{
    return vx::IsDevelopmentTarget(Ecelkonyvtar->text(), m_engine.config().developmentMarker);
}

// ---- Figures ----

void TFoform::rowToggled(int row, bool checked)
{
    m_engine.ticked[row] = checked;
    KepernyoFrissites();
}

void TFoform::KepernyoFrissites()
{
    const ScreenFigures f = m_engine.screenFigures();
    for (int r = 0; r < kRowCount; ++r) {
        fileFields[r]->setText(f.files[r]);
        mbFields[r]->setText(f.sizes[r]);
    }
    osszMB->setText(f.total);
    if (f.fits) {
        if (f.enableMentes)
            MentesGomb->setEnabled(true);
        osszMB->setPalette(QPalette());
    } else {
        MentesGomb->setEnabled(false);
        setColours(osszMB, Qt::red, Qt::white);
    }
    repaint();
}

void TFoform::CegSzamKiiras()
{
    for (int r = 0; r < kRowCount; ++r)
        cegFields[r]->setText(QString::number(m_engine.slots.rowCompanies(Row(r))));
}

void TFoform::SzabadTer()
{
    m_engine.target = Ecelkonyvtar->text();
    m_engine.SzabadTer();
    szabadMB->setText(m_engine.freeSpaceText());
}

void TFoform::CBminEVChange()
{
    m_engine.CBminEVChange(CBminEV->currentText());
}

void TFoform::SemmitGombClick()
{
    for (QCheckBox* box : rowBoxes)
        box->setChecked(false);
}

void TFoform::MindetGombClick()
{
    for (QCheckBox* box : rowBoxes)
        box->setChecked(true);
}

// ---- Target folder ----

void TFoform::showTargetAndMode()
{
    Ecelkonyvtar->setText(m_engine.target);
    szabadMB->setText(m_engine.freeSpaceText());
    if (!m_engine.fixedMode && !m_engine.datedMode) {
        // Neither mode ticked (the marker could not be made): radio buttons
        // only untick each other, so lift that for a moment.
        for (QRadioButton* b : {RBhordozhato, CBdatumozott}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else {
        (m_engine.fixedMode ? RBhordozhato : CBdatumozott)->setChecked(true);
    }
    // A target on another drive changes what fits; "&Mentés" must follow it.
    KepernyoFrissites();
}

void TFoform::RBhordozhatoClick()
{
    m_engine.target = Ecelkonyvtar->text();
    QString message;
    generalErrorBox([&] { message = m_engine.RBhordozhatoClick(RBhordozhato->isChecked()); });
    showTargetAndMode();
    if (!message.isEmpty())
        MsgBox::information(this, message);
}

void TFoform::EcelkonyvtarExit()
{
    m_engine.target = Ecelkonyvtar->text();
    m_engine.fixedMode = RBhordozhato->isChecked();
    m_engine.datedMode = CBdatumozott->isChecked();
    generalErrorBox([&] { m_engine.EcelkonyvtarExit(); });
    showTargetAndMode();
}

void TFoform::EcelkonyvtarKeyPress()
{
    AnalizisGomb->setFocus();
}

bool TFoform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Ecelkonyvtar && event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of this window; not the
        // window losing the focus to a dialog or another program.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EcelkonyvtarExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TFoform::TallozasGombClick()
{
    if (!m_utvalaszto)
        return;
    FileSystem& fs = m_engine.fs();
    const QString remembered = fs.currentFolder();
    const QString start =
        fs.setCurrentFolder(Ecelkonyvtar->text()) ? fs.currentFolder() : m_engine.values.ProgramFolder;
    m_utvalaszto->setDirectory(start);
    m_utvalaszto->exec();
    if (m_utvalaszto->ok) {
        const QString chosen = m_utvalaszto->directory();
        if (fs.folderExists(chosen))
            Ecelkonyvtar->setText(chosen);
        else
            MsgBox::information(this, QStringLiteral("Nem létező útvonal!"));
    }
    fs.setCurrentFolder(remembered);
    EcelkonyvtarExit();
}

// ---- Runs ----

bool TFoform::generalErrorBox(const std::function<void()>& action)
{
    return runWithErrorBox(this, action);
}

bool TFoform::run(const std::function<void()>& action)
{
    m_running = true;
    const bool ok = generalErrorBox(action);
    m_running = false;
    paintNow(true);
    return ok;
}

void TFoform::AnalizisGombClick()
{
    if (!run([&] { m_engine.AnalizisGombClick(); }))
        return;
    // A total that does not fit keeps "&Mentés" closed, as the screen update
    // left it; the restore opens either way.
    MentesGomb->setEnabled(m_engine.screenFigures().fits);
    VisszaGomb->setEnabled(true);
    FitLogWidth(ListBox1, true);
}

void TFoform::MentesGombClick()
{
    NaploNyomt->setEnabled(true);
    run([&] { m_engine.MentesGombClick(); });
}

void TFoform::EllenorzesGombClick()
{
    // The log can be kept like a run's.
    NaploNyomt->setEnabled(true);
    run([&] { m_engine.runVerify(); });
}

void TFoform::NaploNyomtClick()
{
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    generalErrorBox([&] {
        const QString where = m_engine.saveLog(lines);
        MsgBox::information(this, QStringLiteral("A naplót elmentettem ide: %1").arg(where));
    });
}

void TFoform::VisszaGombClick()
{
    if (m_visszatolt)
        m_visszatolt->exec();
}

void TFoform::KilepesGombClick()
{
    close();
}

void TFoform::TavoliGombClick()
{
    if (m_tavoli)
        m_tavoli->exec();
}

std::optional<QString> TFoform::chooseFolder(const QString& start)
{
    if (!m_utvalaszto)
        return std::nullopt;
    FileSystem& fs = m_engine.fs();
    const QString remembered = fs.currentFolder();
    m_utvalaszto->setDirectory(fs.setCurrentFolder(start) ? fs.currentFolder()
                                                          : m_engine.values.ProgramFolder);
    m_utvalaszto->exec();
    fs.setCurrentFolder(remembered);
    if (!m_utvalaszto->ok)
        return std::nullopt;
    return m_utvalaszto->directory();
}

void TFoform::closeEvent(QCloseEvent* event)
{
    // A run is not interrupted; the window only stays painted meanwhile.
    if (m_running) {
        event->ignore();
        return;
    }
    m_engine.fs().setCurrentFolder(m_engine.values.ProgramFolder);
    event->accept();
}

// ---- What a run shows ----

void TFoform::showMessage(const QString& text)
{
    MsgBox::information(this, text);
}

bool TFoform::confirm(const QString& question)
{
    return MsgBox::question(this, question);
}

void TFoform::logAdd(const QString& line)
{
    ListBox1->addItem(line);
}

void TFoform::logSelectLast()
{
    if (ListBox1->count() == 0)
        return;
    ListBox1->setCurrentRow(ListBox1->count() - 1);
    paintNow(false);
}

void TFoform::logClear()
{
    ListBox1->clear();
}

void TFoform::setCompanyName(const QString& name)
{
    ECegNev->setText(name);
}

void TFoform::setFileName(const QString& name)
{
    EFileNev->setText(name);
    paintNow(false);
}

void TFoform::setFoCsik(int position, int maximum)
{
    setBar(FoCsik, position, maximum);
    paintNow(false);
}

void TFoform::setCsik(int position, int maximum)
{
    setBar(Csik, position, maximum);
    paintNow(false);
}

int TFoform::askOverwrite(const QString& targetPath)
{
    return m_fmod ? m_fmod->ask(targetPath) : 0;
}

void TFoform::repaint()
{
    paintNow(false);
}

void TFoform::paintNow(bool force)
{
    // A run does not return to the event loop until it ends: paint what has
    // changed, at most every few dozen milliseconds, and leave user input
    // queued until then.
    if (!force && m_paintClock.isValid() && m_paintClock.elapsed() < kPaintIntervalMs)
        return;
    m_paintClock.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vx::backup
