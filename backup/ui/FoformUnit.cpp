/*
 * Main window of the backup tool. It owns a BackupEngine that is given the window itself, and it
 * translates between the controls and that engine. Each handler gathers the controls into
 * RunSettings with runSettings, hands them over with setSettings, runs an engine step inside the
 * error box, and reads the engine's ScreenFigures back into the fields. On the first show a queued
 * FormActivate does the start-up sequence once. The dialogs are attached after construction. The
 * FileSystem's current folder is borrowed for folder choosing and restored afterwards, and set to
 * the program folder when the window closes.
 */
#include "backup/ui/FoformUnit.h"

#include "backup/ui/LogListBox.h"
#include "backup/ui/TavoliFormUnit.h"
#include "backup/ui/UtvalasztoFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"
#include "common/FileSystem.h"
#include "common/update/HttpFetcher.h"
#include "widgets/AccessibleNames.h"
#include "widgets/MsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx::backup {

TFoform::TFoform(FileSystem& fs, Config config, QStringList arguments, QWidget* parent)
    : QWidget(parent), m_engine(fs, *this, std::move(config)), m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("Foform"));
    m_engine.setFetcherFactory(update::HttpFetcher::factory());
    publishMainWindowAsWindow(TFoform::staticMetaObject);
    setWindowTitle(QStringLiteral("Vaultix"));
    // buildControls reads m_engine.config() for the offsite box, so it runs after the member
    // initialisers have built the engine.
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
    // The restore dialog opens folders through this window's chooser, so the current folder is
    // saved and restored for it too.
    if (m_visszatolt)
        m_visszatolt->setFolderChooser([this](const QString& start) { return chooseFolder(start); });
}

void TFoform::setTavoliForm(TTavoliForm* tavoli)
{
    m_tavoli = tavoli;
    m_tavoli->setFolderChooser([this](const QString& start) { return chooseFolder(start); });
    // After a remote restore, the restored folder becomes the restore dialog's source, if that
    // dialog exists.
    m_tavoli->restored = [this](const QString& folder) {
        if (m_visszatolt)
            m_visszatolt->setSource(folder);
    };
}

void TFoform::setColours(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette p = w->palette();
    // Base and Text are the field's background and its text colour.
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
}

// With no typedTarget, the target is the engine's own, so text still being typed does not leak
// into a run.
RunSettings TFoform::runSettings(std::optional<QString> typedTarget) const
{
    // The target is the field's text as the engine settled it when the field
    // was last left; only the handlers of the field hand over what is typed.
    RunSettings s = m_engine.settings();
    if (typedTarget)
        s.target = *typedTarget;
    s.fixed = RBhordozhato->isChecked();
    s.dated = CBdatumozott->isChecked();
    for (int r = 0; r < kRowCount; ++r)
        s.ticked[r] = rowBoxes[r]->isChecked();
    // The start year is read from the combo's text; the list is filled only in FormActivate.
    s.startYear = BackupEngine::yearOfItem(CBminEV->currentText());
    // Always Ask, so an existing file goes to askOverwrite and the FModForm dialog.
    s.overwrite = RunSettings::Overwrite::Ask;
    s.offsite = CBtavoli->isChecked();
    return s;
}

// ---- Start-up ----

void TFoform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued so start-up runs once the window is shown. m_activated keeps a second show from
    // repeating it.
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
    // showBar turns the 0 maximum into 1, leaving an empty bar rather than a busy indicator.
    showBar(Csik, 0, 0);
    showBar(FoCsik, 0, 100);
    EFileNev->clear();
    ECegNev->clear();
    // m_today, when set, stands in for the current date for both the engine and the year list.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    m_engine.initValues(today, m_arguments);

    // If the check throws, neither mode is ticked here. RBhordozhatoClick still runs and shows
    // what the engine settled.
    generalErrorBox([&] {
        const bool fixed = m_engine.HordozhatoEllenorzes();
        (fixed ? RBhordozhato : CBdatumozott)->setChecked(true);
    });
    // The target is settled first, because SzabadTer measures free space on the target's drive.
    RBhordozhatoClick();
    SzabadTer();

    m_engine.startFigures();
    CegSzamKiiras();
    AnalizisGomb->setFocus();
    KepernyoFrissites();
    CheckBoxBeallitas();
    // Saving, restoring and the log stay closed until a run opens them, whatever KepernyoFrissites
    // decided above.
    MentesGomb->setEnabled(false);
    VisszaGomb->setEnabled(false);
    NaploNyomt->setEnabled(false);
    setWindowTitle(m_engine.windowTitle());

    CBminEV->addItems(BackupEngine::yearItems(today));
    CBminEV->setCurrentIndex(0);
    // Filling the list and setting the index emit no activated, so the first year is handed over
    // here.
    CBminEVChange();

    // Started by the assistant: the update button is closed, and no message wall or update check
    // runs.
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
    const ScreenFigures f = m_engine.screenFigures();
    for (int r = 0; r < kRowCount; ++r) {
        rowBoxes[r]->setEnabled(f.rowEnabled[r]);
        // setChecked emits toggled only on a real change; each changed row then runs rowToggled.
        rowBoxes[r]->setChecked(f.ticked[r]);
    }
}

// ---- Figures ----

void TFoform::rowToggled()
{
    m_engine.setSettings(runSettings());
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
    // A total that fits opens "&Mentés" only when the engine asks for it, and otherwise leaves the
    // button as it was. A total that does not fit always closes it and turns the total red.
    if (f.fits) {
        if (f.enableMentes)
            MentesGomb->setEnabled(true);
        // An empty QPalette puts back the default colours after an earlier red.
        osszMB->setPalette(QPalette());
    } else {
        MentesGomb->setEnabled(false);
        setColours(osszMB, Qt::red, Qt::white);
    }
    repaint();
}

void TFoform::CegSzamKiiras()
{
    const ScreenFigures f = m_engine.screenFigures();
    for (int r = 0; r < kRowCount; ++r)
        cegFields[r]->setText(f.companies[r]);
}

void TFoform::SzabadTer()
{
    // Free space depends on the folder as typed, so the field's current text is handed over.
    m_engine.setSettings(runSettings(Ecelkonyvtar->text()));
    m_engine.SzabadTer();
    szabadMB->setText(m_engine.screenFigures().freeSpace);
}

void TFoform::CBminEVChange()
{
    m_engine.setSettings(runSettings());
}

void TFoform::SemmitGombClick()
{
    // Each box that changes refreshes the figures through rowToggled, once per changed row.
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
    const ScreenFigures f = m_engine.screenFigures();
    Ecelkonyvtar->setText(f.target);
    szabadMB->setText(f.freeSpace);
    if (!f.fixed && !f.dated) {
        // Neither mode ticked (the marker could not be made): radio buttons
        // only untick each other, so lift that for a moment.
        for (QRadioButton* b : {RBhordozhato, CBdatumozott}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
    } else {
        (f.fixed ? RBhordozhato : CBdatumozott)->setChecked(true);
    }
    // A target on another drive changes what fits; "&Mentés" must follow it.
    KepernyoFrissites();
}

void TFoform::RBhordozhatoClick()
{
    m_engine.setSettings(runSettings(Ecelkonyvtar->text()));
    QString message;
    // If the engine throws, message stays empty, but the field and the mode are still redrawn from
    // the engine.
    generalErrorBox([&] { message = m_engine.RBhordozhatoClick(RBhordozhato->isChecked()); });
    showTargetAndMode();
    if (!message.isEmpty())
        MsgBox::information(this, message);
}

void TFoform::EcelkonyvtarExit()
{
    m_engine.setSettings(runSettings(Ecelkonyvtar->text()));
    generalErrorBox([&] { m_engine.EcelkonyvtarExit(); });
    showTargetAndMode();
}

void TFoform::EcelkonyvtarKeyPress()
{
    // Moving the focus away from the field triggers its FocusOut, and so EcelkonyvtarExit.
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
    // The event is passed on, so the field still handles its own focus loss.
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
        // A chosen folder that does not exist leaves the field as it was.
        if (fs.folderExists(chosen))
            Ecelkonyvtar->setText(chosen);
        else
            MsgBox::information(this, QStringLiteral("Nem létező útvonal!"));
    }
    fs.setCurrentFolder(remembered);
    // Runs even after a cancel, so the target is settled again from the field.
    EcelkonyvtarExit();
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
    // The current folder is restored before returning, whether the dialog was confirmed or
    // cancelled.
    if (!m_utvalaszto->ok)
        return std::nullopt;
    return m_utvalaszto->directory();
}

void TFoform::closeEvent(QCloseEvent* event)
{
    // A run is not interrupted; the window only stays painted meanwhile.
    if (m_running) {
        // Closing while a run is in progress is refused, whether it comes from the frame,
        // "Kilépés" or Escape.
        event->ignore();
        return;
    }
    // The program folder is made current again before the window goes.
    m_engine.fs().setCurrentFolder(m_engine.values.ProgramFolder);
    event->accept();
}

} // namespace vx::backup
