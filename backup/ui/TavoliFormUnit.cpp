/*
 * The off-site repository dialog: it shows the repository and office, lists the snapshots with the
 * last one on top, and creates, checks and restores from the repository. Every operation goes
 * through run(), which builds a fresh Offsite from the engine's file system, config and program
 * folder, with this dialog as its log and progress receiver. While a run is on, m_running refuses
 * a second run, disables the controls, and ignores Close and Escape. idle() lets the window paint
 * at most every 40 ms without taking the user's input. A successful restore hands its folder to
 * the restored callback.
 */
#include "backup/ui/TavoliFormUnit.h"

#include "backup/engine/BackupEngine.h"
#include "common/WinPath.h"
#include "widgets/AccessibleNames.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "widgets/NamedControls.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vx::backup {

namespace {

// Minimum time between two event passes; progress and log calls that come sooner return without
// painting.
constexpr int kPaintIntervalMs = 40;
// The progress fraction 0 to 1 is put on a 0 to 1000 bar; for example 0.375 shows as 375.
constexpr int kScale = 1000;

} // namespace

TTavoliForm::TTavoliForm(BackupEngine& engine, QWidget* parent) : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("TavoliForm"));
    setWindowTitle(QStringLiteral("Távoli tároló"));
    setModal(true);

    LabelTarolo = namedLabel(this, "LabelTarolo", QString());
    // Selectable, so that the repository and office text can be copied.
    LabelTarolo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1 = namedLabel(this, "Label1", QStringLiteral("&Pillanatképek (a legújabb felül):"));
    Lista = new QTreeWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setRootIsDecorated(false);
    Lista->setHeaderLabels({QStringLiteral("Időpont"), QStringLiteral("Azonosító"),
                            QStringLiteral("Iroda"), QStringLiteral("Programok")});
    Lista->header()->setAccessibleName(QStringLiteral("Pillanatképek oszlopai"));
    Label2 = namedLabel(this, "Label2", QStringLiteral("Visszatöltés &ide (üres vagy új mappa):"));
    ECel = new QLineEdit(this);
    ECel->setObjectName(QStringLiteral("ECel"));
    ECel->setPlaceholderText(QStringLiteral("például D:\\VISSZA"));
    TallozasGomb = namedButton(this, "TallozasGomb", QStringLiteral("&Tallózás"));
    Label3 = namedLabel(this, "Label3", QStringLiteral("Folyamat"));
    Csik = new QProgressBar(this);
    Csik->setObjectName(QStringLiteral("Csik"));
    Csik->setTextVisible(false);
    Csik->setRange(0, kScale);
    Label4 = namedLabel(this, "Label4", QStringLiteral("&Napló"));
    Naplo = new QListWidget(this);
    Naplo->setObjectName(QStringLiteral("Naplo"));
    FrissitesGomb = namedButton(this, "FrissitesGomb", QStringLiteral("&Frissítés"));
    LetrehozasGomb = namedButton(this, "LetrehozasGomb", QStringLiteral("&Létrehozás"));
    EllenorzesGomb = namedButton(this, "EllenorzesGomb", QStringLiteral("&Ellenőrzés"));
    VisszatoltesGomb = namedButton(this, "VisszatoltesGomb", QStringLiteral("&Visszatöltés"));
    BezarasGomb = namedButton(this, "BezarasGomb", QStringLiteral("&Bezárás"));
    labelFor(Label1, Lista);
    labelFor(Label2, ECel);
    labelFor(Label3, Csik);
    labelFor(Label4, Naplo);

    auto* target = new QHBoxLayout;
    target->addWidget(ECel, 1);
    target->addWidget(TallozasGomb);
    target->addWidget(VisszatoltesGomb);
    auto* bar = new QHBoxLayout;
    bar->addWidget(Label3);
    bar->addWidget(Csik, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {FrissitesGomb, LetrehozasGomb, EllenorzesGomb})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BezarasGomb);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelTarolo);
    layout->addWidget(Label1);
    layout->addWidget(Lista, 2);
    layout->addWidget(Label2);
    layout->addLayout(target);
    layout->addLayout(bar);
    layout->addWidget(Label4);
    layout->addWidget(Naplo, 1);
    layout->addLayout(buttons);
    resize(720, 560);

    connect(FrissitesGomb, &QPushButton::clicked, this, &TTavoliForm::FrissitesGombClick);
    connect(LetrehozasGomb, &QPushButton::clicked, this, &TTavoliForm::LetrehozasGombClick);
    connect(EllenorzesGomb, &QPushButton::clicked, this, &TTavoliForm::EllenorzesGombClick);
    connect(VisszatoltesGomb, &QPushButton::clicked, this, &TTavoliForm::VisszatoltesGombClick);
    connect(TallozasGomb, &QPushButton::clicked, this, &TTavoliForm::TallozasGombClick);
    connect(BezarasGomb, &QPushButton::clicked, this, &TTavoliForm::BezarasGombClick);
}

void TTavoliForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TTavoliForm::FormActivate()
{
    const Config& c = m_engine.config();
    if (Offsite::configured(c)) {
        // A quiet log on the engine's UI, used only to read the repository text and the office
        // here.
        OffsiteLog quiet(m_engine.ui());
        const Offsite offsite(m_engine.fs(), c, m_engine.values.ProgramFolder, quiet);
        LabelTarolo->setText(QStringLiteral("Tároló: %1\nIroda: %2")
                                 .arg(offsite.repositoryText(), offsite.office()));
        // The snapshots once the window is up: restic takes a moment.
        if (Lista->topLevelItemCount() == 0)
            QMetaObject::invokeMethod(this, [this] { listSnapshots(false); }, Qt::QueuedConnection);
    } else {
        LabelTarolo->setText(QStringLiteral("Nincs beállítva távoli tároló: a beallitasok.ini [Tavoli] "
                                            "szakaszában a Tarolo= és a JelszoFajl= kulcs adja meg "
                                            "(lásd a leírást)."));
    }
    enableButtons();
}

void TTavoliForm::enableButtons()
{
    // Everything but Close needs a configured repository and no run on; Close needs only no run.
    const bool usable = !m_running && Offsite::configured(m_engine.config());
    for (QWidget* w : std::initializer_list<QWidget*>{FrissitesGomb, LetrehozasGomb, EllenorzesGomb,
                                                      VisszatoltesGomb, TallozasGomb, ECel, Lista})
        w->setEnabled(usable);
    BezarasGomb->setEnabled(!m_running);
}

void TTavoliForm::run(const std::function<OffsiteResult(Offsite&)>& operation, bool tellSuccess,
                      bool tellFailure)
{
    // idle() still delivers queued calls such as the deferred snapshot listing, so a run can be
    // asked for while another is on.
    if (m_running)
        return;
    m_running = true;
    enableButtons();
    OffsiteResult result;
    runWithErrorBox(this, [&] {
        // Built inside the error box, so an error from the constructor is reported like one from
        // the operation, and result keeps its default value.
        Offsite offsite(m_engine.fs(), m_engine.config(), m_engine.values.ProgramFolder, *this);
        result = operation(offsite);
    });
    m_running = false;
    // The bar returns to its full range and zero, since progress may have left it in its busy
    // state.
    Csik->setRange(0, kScale);
    Csik->setValue(0);
    enableButtons();
    if (result.text.isEmpty())
        return;
    // The text always goes to the log first; a box follows only as the two flags ask.
    line(result.text);
    if (!result.ok && tellFailure)
        MsgBox::critical(this, result.text);
    else if (result.ok && tellSuccess)
        MsgBox::information(this, result.text);
}

void TTavoliForm::FrissitesGombClick()
{
    listSnapshots(true);
}

void TTavoliForm::listSnapshots(bool tellFailure)
{
    run(
        [this](Offsite& offsite) {
            OffsiteResult r;
            // When there is no list, r is returned as the snapshot query left it.
            const std::optional<QList<OffsiteSnapshot>> list = offsite.snapshots(true, &r);
            if (list) {
                showSnapshots(*list);
                r.ok = true;
                r.text = QStringLiteral("%1 Vaultix-pillanatkép van a tárolóban.").arg(list->size());
            }
            return r;
        },
        false, tellFailure);
}

void TTavoliForm::showSnapshots(const QList<OffsiteSnapshot>& snapshots)
{
    Lista->clear();
    // Walked from last to first, so the list's last snapshot is on top.
    for (qsizetype i = snapshots.size() - 1; i >= 0; --i) {
        const OffsiteSnapshot& s = snapshots.at(i);
        auto* item = new QTreeWidgetItem(
            Lista, {s.time.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm")), s.shortId, s.office(),
                    s.siblings().join(QStringLiteral(", "))});
        // The full id is kept in column 0's user data; the restore reads it from there.
        item->setData(0, Qt::UserRole, s.id);
    }
    for (int c = 0; c < Lista->columnCount(); ++c)
        Lista->resizeColumnToContents(c);
}

void TTavoliForm::LetrehozasGombClick()
{
    run([](Offsite& offsite) { return offsite.init(); }, true);
}

void TTavoliForm::EllenorzesGombClick()
{
    run([](Offsite& offsite) { return offsite.check(); }, true);
}

void TTavoliForm::TallozasGombClick()
{
    if (!m_chooseFolder)
        return;
    if (const std::optional<QString> folder = m_chooseFolder(ECel->text()))
        ECel->setText(*folder);
}

void TTavoliForm::VisszatoltesGombClick()
{
    const QString folder = ECel->text().trimmed();
    // A full path that starts with a drive is needed, for example D:\VISSZA.
    if (!pathtext::isAbsoluteDrivePath(folder)) {
        MsgBox::information(this, QStringLiteral("Adja meg, melyik mappába töltsem vissza a mentést: "
                                                 "meghajtóval kezdődő, teljes útvonal kell, például "
                                                 "D:\\VISSZA. A mappa üres legyen, vagy még ne létezzen."));
        ECel->setFocus();
        return;
    }
    // The chosen snapshot, or without one the newest of this office.
    const QTreeWidgetItem* chosen = Lista->currentItem();
    // A current item can remain after the selection is cleared, so the item must also be selected
    // for its id to be used.
    const QString id = chosen && chosen->isSelected() ? chosen->data(0, Qt::UserRole).toString() : QString();
    bool done = false;
    run(
        [&](Offsite& offsite) {
            OffsiteResult r = offsite.restore(id, folder);
            // Captured by reference and read after run returns; it stays false when the restore
            // throws.
            done = r.ok;
            if (r.ok)
                r.text += QStringLiteral("\nA \"Visszatöltés\" ablak mostantól ebből a mappából tölt "
                                         "vissza.");
            return r;
        },
        true);
    // The restored callback gets the folder only after a successful restore.
    if (done && restored)
        restored(folder);
}

void TTavoliForm::BezarasGombClick()
{
    close();
}

void TTavoliForm::line(const QString& text)
{
    Naplo->addItem(text);
    Naplo->scrollToBottom();
    // Each log line also gives the window a chance to paint.
    idle();
}

void TTavoliForm::progress(const OffsiteProgress& p)
{
    if (p.fraction < 0) {
        Csik->setRange(0, 0); // restic does not say how far it is
    } else {
        // The range comes back after a busy phase of 0 to 0.
        if (Csik->maximum() != kScale)
            Csik->setRange(0, kScale);
        Csik->setValue(int(p.fraction * kScale));
    }
    idle();
}

void TTavoliForm::idle()
{
    // The run keeps the thread until restic ends: paint what has changed,
    // and leave the user's input queued until then.
    if (m_paintClock.isValid() && m_paintClock.elapsed() < kPaintIntervalMs)
        return;
    m_paintClock.start();
    // Paint and timer events are handled; clicks and keys wait in the queue until the run ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TTavoliForm::reject()
{
    // Escape does nothing while a run is on.
    if (!m_running)
        QDialog::reject();
}

void TTavoliForm::closeEvent(QCloseEvent* event)
{
    // restic is not stopped halfway from here.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace vx::backup
