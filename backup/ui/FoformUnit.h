#pragma once

#include "backup/engine/BackupEngine.h"
#include "backup/engine/BackupUi.h"

#include <QDate>
#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {
class FileSystem;
}

namespace vx::backup {

class LogListBox;
class TFModForm;
class THelpForm;
class TSajatFTPform;
class TTavoliForm;
class TUtvalasztoForm;
class TVisszatoltForm;

// The backup tool's main window: seven sibling rows with their figures, the
// target folder and its two save modes, the start year, the run buttons, the
// progress bars and the log. The runs themselves live in the engine: the
// window hands it its controls as one RunSettings value and shows the
// ScreenFigures it gets back.
//
// One class, several files: FoformUnit.cpp (start-up, figures, target
// folder), FoformBuild.cpp (the controls), FoformNotices.cpp (message wall,
// update notices), FoformRuns.cpp (the run buttons), FoformUi.cpp (the
// BackupUi side: log, bars, questions).
class TFoform : public QWidget, public BackupUi
{
    Q_OBJECT

public:
    TFoform(FileSystem& fs, Config config, QStringList arguments, QWidget* parent = nullptr);

    BackupEngine& engine() { return m_engine; }
    // The other windows, created after this one.
    void setForms(TFModForm* fmod, TVisszatoltForm* visszatolt, TSajatFTPform* sajatFtp,
                  THelpForm* help, TUtvalasztoForm* utvalaszto);
    // The off-site repository's window; it hands a restored folder to the
    // restore dialog.
    void setTavoliForm(TTavoliForm* tavoli);
    // The date start-up takes as today (tests); the system date otherwise.
    void setToday(const QDate& today) { m_today = today; }
    bool isActivated() const { return m_activated; }

    // ---- Controls ----
    QPushButton* SemmitGomb;
    QPushButton* MindetGomb;
    std::array<QCheckBox*, kRowCount> rowBoxes{};   // LEDRA2001cb ... SVWcb
    std::array<QLineEdit*, kRowCount> cegFields{};  // LEDRAceg ... SVWceg
    std::array<QLineEdit*, kRowCount> fileFields{}; // LEDRAfile ... SVWfile
    std::array<QLineEdit*, kRowCount> mbFields{};   // LEDRAMB ... SVWmb
    QLineEdit* osszMB;
    QLineEdit* szabadMB;
    QLabel* Label5;
    QRadioButton* RBhordozhato;
    QRadioButton* CBdatumozott;
    QLineEdit* Ecelkonyvtar;
    QPushButton* TallozasGomb;
    QComboBox* CBminEV;
    QProgressBar* FoCsik;
    QProgressBar* Csik;
    QLineEdit* ECegNev;
    QLineEdit* EFileNev;
    LogListBox* ListBox1;
    QPushButton* AnalizisGomb;
    QPushButton* MentesGomb;
    QPushButton* EllenorzesGomb; // checks the target against its checksum list
    QPushButton* NaploNyomt;
    QPushButton* VisszaGomb;
    QPushButton* ProgFrissGomb;
    QPushButton* KilepesGomb;
    // The off-site copy ("[Tavoli]"): after the backup, and by hand.
    QCheckBox* CBtavoli;
    QPushButton* TavoliGomb;

    // ---- Handlers and operations ----
    void FormActivate();
    void KepernyoFrissites();
    void CegSzamKiiras();
    void CheckBoxBeallitas();
    void SzabadTer();
    void CBminEVChange();
    void EcelkonyvtarExit();
    void EcelkonyvtarKeyPress();
    void TallozasGombClick();
    void RBhordozhatoClick();
    void SemmitGombClick();
    void MindetGombClick();
    void AnalizisGombClick();
    void MentesGombClick();
    void EllenorzesGombClick();
    void NaploNyomtClick();
    void VisszaGombClick();
    void ProgFrissGombClick();
    void KilepesGombClick();
    void TavoliGombClick();
    void UzenoFal(int& vegzett);
    // The update check of the backup tool itself; sets vegzett when finished.
    void VanElerhetoFrissites(int& vegzett);

    // The target field names the developers' folder (the update dialog then
    // shows its connection diagnostics).
    bool IsDevelopmentTarget() const;

    // ---- BackupUi ----
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void logAdd(const QString& line) override;
    void logSelectLast() override;
    void logClear() override;
    void setCompanyName(const QString& name) override;
    void setFileName(const QString& name) override;
    void setFoCsik(int position, int maximum) override;
    void setCsik(int position, int maximum) override;
    int askOverwrite(const QString& targetPath) override;
    void screenUpdate() override { KepernyoFrissites(); }
    void companyFigures() override { CegSzamKiiras(); }
    void repaint() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // What the controls say, as the engine takes it; typedTarget is the
    // field's text when it is handed over as typed.
    RunSettings runSettings(std::optional<QString> typedTarget = std::nullopt) const;
    void rowToggled();
    // A range of 0 to 0 shows an empty bar.
    static void showBar(QProgressBar* bar, int position, int maximum);
    static void setColours(QWidget* w, const QColor& background, const QColor& text);
    // The general error box: runs the action, reports an I/O or conversion
    // error in a message box and leaves the window usable. False on an error.
    bool generalErrorBox(const std::function<void()>& action);
    // A run: the same, with the window kept painted but closed to the user.
    bool run(const std::function<void()>& action);
    void showTargetAndMode();
    void paintNow(bool force);
    // The folder chooser, started at a folder; nothing when cancelled.
    std::optional<QString> chooseFolder(const QString& start);

    BackupEngine m_engine;
    QStringList m_arguments;
    QDate m_today;
    bool m_activated = false;
    bool m_running = false;
    QElapsedTimer m_paintClock;

    TFModForm* m_fmod = nullptr;
    TVisszatoltForm* m_visszatolt = nullptr;
    TSajatFTPform* m_sajatFtp = nullptr;
    THelpForm* m_help = nullptr;
    TUtvalasztoForm* m_utvalaszto = nullptr;
    TTavoliForm* m_tavoli = nullptr;
};

} // namespace vx::backup
