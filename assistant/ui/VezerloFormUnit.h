#pragma once

#include "assistant/engine/VezerloEngine.h"
#include "assistant/engine/VezerloUi.h"

#include <QWidget>

#include <array>
#include <functional>

class QCalendarWidget;
class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace vx {
class FileSystem;
}

namespace vx::assistant {

class TCegForm;
class TCegLapForm;
class TFELHlapForm;
class TFelhForm;
class THNaploForm;
class TNAPTlapForm;
class TCSOPform;
class TMailKuldoForm;
class TReklamForm;
class TRendInfoForm;
class TUSERloginForm;

// The windows the main window opens; created after it, owned by it.
struct VezerloForms
{
    TCegForm* ceg = nullptr;
    TCegLapForm* cegLap = nullptr;
    TFelhForm* felh = nullptr;
    TFELHlapForm* felhLap = nullptr;
    THNaploForm* hNaplo = nullptr;
    TNAPTlapForm* naptLap = nullptr;
    TCSOPform* csop = nullptr;
    TUSERloginForm* userLogin = nullptr;
    TMailKuldoForm* mailKuldo = nullptr;
    TRendInfoForm* rendInfo = nullptr;
    TReklamForm* reklam = nullptr;
};

// The assistant's main window: the launch and download rows of the siblings,
// news, calendar, the logged-in operator and the buttons of every other
// window. Its start-up and refresh live in the engine; this window shows them.
class TVezerloForm : public QWidget, public VezerloUi
{
    Q_OBJECT

public:
    TVezerloForm(FileSystem& fs, Config config, QWidget* parent = nullptr);

    VezerloEngine& engine() { return *m_engine; }
    void setForms(const VezerloForms& forms) { m_forms = forms; }

    // ---- Controls ----
    std::array<QPushButton*, kSiblingCount> launchButtons{};   // PXWgomb ... TLXWgomb
    std::array<QPushButton*, kSiblingCount> downloadButtons{}; // PXWletoltGomb ...
    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* Memo1;
    QLabel* TlxWlogo;
    QLabel* Label6;
    QLabel* DatumLabel;
    QLabel* UtolsoMentesLabel; // the backup tool's last run
    QLabel* Label3;
    QCalendarWidget* Naptar1;
    QLineEdit* EKovFeladat;
    QLabel* StaticText2;
    QLineEdit* EuserNev;
    QPushButton* NevjegyGomb;
    QPushButton* BejelentkezesGomb;
    QPushButton* FelhasznaloGomb;
    QPushButton* EmailGomb;
    QPushButton* RendszerinfoGomb;
    QPushButton* KonyvGomb;
    QPushButton* CeglistaGomb;
    QPushButton* HataridoGomb;
    QPushButton* MentesGomb;
    QPushButton* KilepesGomb;
    QTimer* Timer1;

    // ---- Handlers ----
    void FormCreate();
    void FormActivate();
    void KilepesGombClick();
    void KonyvGombClick();
    void NevjegyGombClick();
    void EmailGombClick();
    void RendszerinfoGombClick();
    void TlxWlogoClick();
    void BejelentkezesGombClick();
    void FelhasznaloGombClick();
    void CeglistaGombClick();
    void HataridoGombClick();
    void Naptar1Click();
    void Naptar1DblClick();
    void MentesGombClick();
    void Timer1Timer();

    // ---- VezerloUi ----
    void showMessage(const QString& text) override;
    bool confirm(const QString& question) override;
    void setTimerEnabled(bool on) override;
    void setUserName(const QString& name) override;
    void showToday(const QDate& date, const QString& text) override;
    QDate calendarDate() const override;
    void showDayCount(const QString& text) override;
    void showLogo(const QString& hostPath) override;
    bool askLogin(QString* userName, QString* password) override;
    void resetPanels() override;
    void setLaunchButtonsEnabled(bool on) override;
    void setLaunchButton(int sibling, const QString& caption) override;
    void setLaunchAvailable(int sibling, bool enabled) override;
    void setDownloadButton(int sibling, const QString& caption, bool enabled) override;
    void Label1Beall(const QString& text) override;
    void hideLabel1() override;
    void repaint() override;
    void setCaption(const QString& caption) override;
    void showNews(const QStringList& lines) override;
    void showLastBackup(const QString& text, bool warn) override;
    void endProgram() override;

    // How a web address or document is opened (tests record it).
    void setUrlOpener(std::function<void(const QString&)> open) { m_openUrl = std::move(open); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs a handler; an I/O error ends it in the general error box and the
    // window stays usable.
    bool guarded(const std::function<void()>& action);
    // A secondary window, modal; its closing activates this window again.
    void showModal(QDialog* window);

private:
    void buildControls();
    // The diary list in register mode, limited to `day` (yyyy.mm.dd) or not
    // limited when it is empty.
    void openDiary(const QString& day);

    std::unique_ptr<VezerloEngine> m_engine;
    VezerloForms m_forms;
    std::function<void(const QString&)> m_openUrl;
    bool m_shown = false;
};

} // namespace vx::assistant
