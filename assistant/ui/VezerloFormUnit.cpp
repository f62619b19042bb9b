/*
 * The launcher's main window: a fixed 921 by 580 white panel of absolutely placed buttons, labels,
 * a news memo, a calendar and a timer, driven by a VezerloEngine. The widget builds its controls,
 * then creates the engine with itself as the VezerloUi, and forwards clicks to the engine through
 * guarded, which shows errors in the general error box. The engine calls back through the
 * VezerloUi methods at the end of the file to set texts, button states and the timer. The first
 * show queues FormActivate, and each modal window opened through showModal is followed by another
 * FormActivate. The timer refreshes the launch buttons and the last-backup line every two seconds
 * while it runs.
 */
#include "assistant/ui/VezerloFormUnit.h"

#include "assistant/ui/CegFormUnit.h"
#include "widgets/NamedControls.h"
#include "assistant/ui/FelhFormUnit.h"
#include "assistant/ui/HNaploFormUnit.h"
#include "assistant/ui/MailKuldoFormUnit.h"
#include "assistant/ui/ReklamFormUnit.h"
#include "assistant/ui/RendInfoFormUnit.h"
#include "assistant/ui/UserLoginFormUnit.h"
#include "common/Siblings.h"
#include "widgets/AccessibleNames.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "widgets/TextColour.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <cmath>

namespace vx::assistant {

namespace {

// The client area in pixels; horizontal centring is done against this width.
constexpr int kClientWidth = 921;
constexpr int kClientHeight = 580;

// An absolute button placement: object name, UTF-16 caption and geometry.
struct Place
{
    const char* name;
    const char16_t* caption;
    int x, y, w, h;
};

// The sibling columns in the launcher's order: left edge and width. The
// buttons' names and first captions come from the siblings' table.
constexpr std::array<std::pair<int, int>, kSiblingCount> kSiblingColumns = {{
    {16, 177}, {200, 169}, {376, 169}, {552, 169}, {728, 177}}};

constexpr Place kNevjegy{"NevjegyGomb", u"Névjegy, elérhetőségek", 16, 408, 177, 25};
constexpr Place kBejelentkezes{"BejelentkezesGomb", u"Másik kezelő bejelentkezése", 16, 440, 177, 28};
constexpr Place kFelhasznalo{"FelhasznaloGomb", u"Kezelők adatai, jelszavak", 16, 472, 177, 28};
constexpr Place kEmail{"EmailGomb", u"E-mail ügyfélszolgálatnak", 16, 504, 177, 28};
constexpr Place kRendszerinfo{"RendszerinfoGomb", u"Rendszer információ", 16, 536, 129, 28};
// Shows no caption; it gets an accessible name and a tooltip in buildControls.
constexpr Place kKonyv{"KonyvGomb", u"", 152, 536, 41, 28};
constexpr Place kCeglista{"CeglistaGomb", u"&Céglista", 704, 456, 97, 49};
constexpr Place kHatarido{"HataridoGomb", u"&Határidők", 808, 456, 97, 49};
constexpr Place kMentes{"MentesGomb", u"&Mentés", 704, 512, 97, 49};
constexpr Place kKilepes{"KilepesGomb", u"&Kilépés", 808, 512, 97, 49};

QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QRect& place)
{
    // The object name is handed on as Latin-1 bytes, so names must be plain ASCII.
    QPushButton* b = namedButton(parent, name.toLatin1().constData(), caption);
    b->setGeometry(place);
    return b;
}

QPushButton* button(QWidget* parent, const Place& p)
{
    return button(parent, QString::fromLatin1(p.name), QString::fromUtf16(p.caption),
                  {p.x, p.y, p.w, p.h});
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    // Sized to the text it was created with; labels that get text later are sized again where it
    // is set.
    l->adjustSize();
    return l;
}

// A heading of the window: bold 19 pixels in the given colour.
void heading(QLabel* l, const QColor& colour)
{
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(19);
    l->setFont(f);
    setTextColour(l, colour);
    l->adjustSize();
}

// Windows rounds halves to the even neighbour, and so do the positions here.
int roundEven(double v)
{
    // std::nearbyint uses the current rounding mode, by default to nearest with halves to even:
    // 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

int centredLeft(int width)
{
    // For a 300-pixel item (921 - 300) / 2 = 310.5, which rounds to 310; a 301-pixel item gives
    // exactly 310.
    return roundEven((kClientWidth - width) / 2.0);
}

// A download button reads its state ("Rendszer naprakész"), the same for
// all five; a screen reader hears whose it is first.
QString downloadButtonName(int sibling, const QString& caption)
{
    const QString whose = productInfo(launcherSiblings()[sibling]).name + QStringLiteral(" frissítése");
    // With an empty caption only the name and " frissítése"; otherwise ": " and the caption
    // follow, as setDownloadButton does on every change.
    return caption.isEmpty() ? whose : whose + QStringLiteral(": ") + caption;
}

void centreOver(QLabel* l, const QWidget* panel)
{
    // Centres the label horizontally over the panel and keeps its height position.
    l->move(panel->x() + roundEven((panel->width() - l->width()) / 2.0), l->y());
}

} // namespace

TVezerloForm::TVezerloForm(FileSystem& fs, Config config, QWidget* parent)
    : QWidget(parent),
      m_engine(std::make_unique<VezerloEngine>(fs, *this, std::move(config))),
      m_openUrl([this](const QString& url) { m_engine->openAddress(url); })
{
    setObjectName(QStringLiteral("VezerloForm"));
    publishMainWindowAsWindow(staticMetaObject);
    setWindowTitle(QStringLiteral("Orvex-Software - Tervana"));
    // Every widget the VezerloUi methods touch exists before the engine's FormCreate runs.
    buildControls();
    FormCreate();
}

void TVezerloForm::buildControls()
{
    setFixedSize(kClientWidth, kClientHeight);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // A white Window role with auto-fill paints the whole background white.
    setPalette(white);

    for (int s = 0; s < kSiblingCount; ++s) {
        const ProductInfo& sibling = productInfo(launcherSiblings()[s]);
        // Column s gives the left edge and width shared by the launch button (y 24) and the
        // download button (y 104) of sibling s.
        const auto [x, width] = kSiblingColumns[s];
        // Until the first activation a launch button shows the bare name.
        launchButtons[s] =
            button(this, sibling.launchButton, sibling.bareCaption, {x, 24, width, 73});
        // The download button starts without a caption; its accessible name carries only whose it
        // is until setDownloadButton gives it a state.
        downloadButtons[s] = button(this, sibling.downloadButton, QString(), {x, 104, width, 49});
        downloadButtons[s]->setAccessibleName(downloadButtonName(s, QString()));
        connect(launchButtons[s], &QPushButton::clicked, this,
                [this, s] { guarded([this, s] { m_engine->gombClick(s); }); });
        connect(downloadButtons[s], &QPushButton::clicked, this,
                [this, s] { guarded([this, s] { m_engine->letoltGombClick(s); }); });
    }

    Label1 = label(this, "Label1", QString(), 440, 168);
    heading(Label1, Qt::red);
    // Stays hidden until Label1Beall gives it a text and centres it.
    Label1->hide();

    Memo1 = new QPlainTextEdit(QStringLiteral("Betöltés folyamatban..."), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(16, 208, 177, 193);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette cream = Memo1->palette();
    cream.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    // The memo's Base role takes a cream colour, distinct from the white window.
    Memo1->setPalette(cream);
    Label2 = label(this, "Label2", QStringLiteral("Hírek"), 16, 182);
    heading(Label2, Qt::blue);
    // The heading's text names the memo for screen readers.
    Memo1->setAccessibleName(Label2->text());

    TlxWlogo = label(this, "TlxWlogo", QString(), 320, 208);
    TlxWlogo->setAccessibleName(QStringLiteral("Logó"));
    TlxWlogo->setCursor(Qt::PointingHandCursor);
    // The logo is a QLabel with no click signal, so eventFilter turns its left-button release into
    // TlxWlogoClick.
    TlxWlogo->installEventFilter(this);

    Label6 = label(this, "Label6", QStringLiteral("Mai dátum:"), 400, 392);
    DatumLabel = label(this, "DatumLabel", QString(), 480, 392);
    setTextColour(DatumLabel, Qt::blue);
    // Under today's date, where the staff look for it; it keeps its own text
    // as its name.
    UtolsoMentesLabel = label(this, "UtolsoMentesLabel", QString(), 400, 412);

    Naptar1 = new QCalendarWidget(this);
    Naptar1->setObjectName(QStringLiteral("Naptar1"));
    Naptar1->setGeometry(696, 200, 215, 169);
    Naptar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    Naptar1->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // The calendar's own controls without a caption: the month arrows and the
    // year's field.
    const std::pair<const char*, const char16_t*> calendarParts[] = {
        {"qt_calendar_prevmonth", u"Előző hónap"},
        {"qt_calendar_nextmonth", u"Következő hónap"},
        {"qt_calendar_yearedit", u"Év"}};
    for (const auto& [part, name] : calendarParts) {
        // The parts are looked up by Qt's internal object names; a part not found is left as it
        // is.
        if (auto* w = Naptar1->findChild<QWidget*>(QString::fromLatin1(part))) {
            w->setAccessibleName(QString::fromUtf16(name));
            w->setToolTip(w->accessibleName());
        }
    }
    Label3 = label(this, "Label3", QStringLiteral("Teendők"), 696, 174);
    heading(Label3, Qt::blue);
    Naptar1->setAccessibleName(Label3->text());

    EKovFeladat = new QLineEdit(this);
    EKovFeladat->setObjectName(QStringLiteral("EKovFeladat"));
    EKovFeladat->setGeometry(704, 384, 201, 21);
    EKovFeladat->setReadOnly(true);
    EKovFeladat->setAccessibleName(QStringLiteral("Teendők száma"));

    StaticText2 = label(this, "StaticText2", QStringLiteral("Bejelentkezve"), 704, 416);
    EuserNev = new QLineEdit(this);
    EuserNev->setObjectName(QStringLiteral("EuserNev"));
    EuserNev->setGeometry(792, 416, 113, 21);
    EuserNev->setReadOnly(true);
    StaticText2->setBuddy(EuserNev);
    EuserNev->setAccessibleName(StaticText2->text());

    NevjegyGomb = button(this, kNevjegy);
    BejelentkezesGomb = button(this, kBejelentkezes);
    FelhasznaloGomb = button(this, kFelhasznalo);
    EmailGomb = button(this, kEmail);
    RendszerinfoGomb = button(this, kRendszerinfo);
    KonyvGomb = button(this, kKonyv);
    KonyvGomb->setAccessibleName(QStringLiteral("Kézikönyv"));
    KonyvGomb->setToolTip(KonyvGomb->accessibleName());
    CeglistaGomb = button(this, kCeglista);
    HataridoGomb = button(this, kHatarido);
    MentesGomb = button(this, kMentes);
    KilepesGomb = button(this, kKilepes);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Two seconds between ticks; the timer runs only after setTimerEnabled(true).
    Timer1->setInterval(2000);

    connect(Timer1, &QTimer::timeout, this, &TVezerloForm::Timer1Timer);
    connect(KilepesGomb, &QPushButton::clicked, this, &TVezerloForm::KilepesGombClick);
    connect(KonyvGomb, &QPushButton::clicked, this, &TVezerloForm::KonyvGombClick);
    connect(NevjegyGomb, &QPushButton::clicked, this, &TVezerloForm::NevjegyGombClick);
    connect(EmailGomb, &QPushButton::clicked, this, &TVezerloForm::EmailGombClick);
    connect(RendszerinfoGomb, &QPushButton::clicked, this, &TVezerloForm::RendszerinfoGombClick);
    connect(BejelentkezesGomb, &QPushButton::clicked, this, &TVezerloForm::BejelentkezesGombClick);
    connect(FelhasznaloGomb, &QPushButton::clicked, this, &TVezerloForm::FelhasznaloGombClick);
    connect(CeglistaGomb, &QPushButton::clicked, this, &TVezerloForm::CeglistaGombClick);
    connect(HataridoGomb, &QPushButton::clicked, this, &TVezerloForm::HataridoGombClick);
    // Arrow keys move the day as a click does, so the count follows them too.
    connect(Naptar1, &QCalendarWidget::selectionChanged, this, &TVezerloForm::Naptar1Click);
    connect(Naptar1, &QCalendarWidget::clicked, this, &TVezerloForm::Naptar1Click);
    // activated comes on a double-click or Enter on a day.
    connect(Naptar1, &QCalendarWidget::activated, this, &TVezerloForm::Naptar1DblClick);
    connect(MentesGomb, &QPushButton::clicked, this, &TVezerloForm::MentesGombClick);
}

void TVezerloForm::FormCreate()
{
    m_engine->FormCreate();
}

void TVezerloForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show queues the activation; later shows do not.
    if (!m_shown) {
        m_shown = true;
        // Queued, so FormActivate runs from the event loop after the show has finished.
        QMetaObject::invokeMethod(this, &TVezerloForm::FormActivate, Qt::QueuedConnection);
    }
}

void TVezerloForm::FormActivate()
{
    guarded([this] { m_engine->FormActivate(); });
}

bool TVezerloForm::guarded(const std::function<void()>& action)
{
    // Returns the result of runWithErrorBox.
    return runWithErrorBox(this, action);
}

void TVezerloForm::showModal(QDialog* window)
{
    if (!window)
        return;
    // After any modal window closes the main window is activated again, so its state follows what
    // was done there.
    window->exec();
    FormActivate();
}

void TVezerloForm::CeglistaGombClick()
{
    if (!m_forms.ceg)
        return;
    showModal(m_forms.ceg);
}

void TVezerloForm::HataridoGombClick()
{
    // An empty day text opens the diary without a day filter.
    openDiary(QString());
}

void TVezerloForm::openDiary(const QString& day)
{
    if (!m_forms.hNaplo)
        return;
    // The filter is set before the window is shown, since the diary builds its list when showing.
    m_forms.hNaplo->setDayFilter(day);
    showModal(m_forms.hNaplo);
}

void TVezerloForm::Naptar1Click()
{
    // Before the first activation there is no work folder to count in.
    if (m_engine->workFolder.isEmpty() || m_engine->todayText.isEmpty())
        return;
    guarded([this] { m_engine->NaptarEllenorzes(); });
}

void TVezerloForm::Naptar1DblClick()
{
    // Opens the diary filtered to the calendar's selected day, in the engine's date text.
    openDiary(VezerloEngine::dateText(Naptar1->selectedDate()));
}

void TVezerloForm::FelhasznaloGombClick()
{
    bool allowed = false;
    // If the check fails inside guarded, `allowed` stays false and the window does not open.
    guarded([&] { allowed = m_engine->mayOpenOperators(); });
    if (!allowed)
        return;
    showModal(m_forms.felh);
}

bool TVezerloForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TlxWlogo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        TlxWlogoClick();
        // Consumed so the label gets no further handling of the release.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TVezerloForm::NevjegyGombClick()
{
    showModal(m_forms.reklam);
}

void TVezerloForm::EmailGombClick()
{
    showModal(m_forms.mailKuldo);
}

void TVezerloForm::RendszerinfoGombClick()
{
    if (!m_forms.rendInfo)
        return;
    // The rendInfo window gets the engine's current work folder at every opening, as it may have
    // changed since the last one.
    m_forms.rendInfo->workFolder = m_engine->workFolder;
    showModal(m_forms.rendInfo);
}

void TVezerloForm::KilepesGombClick()
{
    endProgram();
}

void TVezerloForm::KonyvGombClick()
{
    if (confirm(QStringLiteral("Megnyithatom a kézikönyvet az internetről?")))
        m_openUrl(m_engine->manualUrl());
}

void TVezerloForm::TlxWlogoClick()
{
    m_openUrl(m_engine->webSiteUrl());
}

void TVezerloForm::BejelentkezesGombClick()
{
    guarded([this] { m_engine->BejelentkezesGombClick(); });
}

void TVezerloForm::MentesGombClick()
{
    guarded([this] { m_engine->MentesGombClick(); });
}

void TVezerloForm::Timer1Timer()
{
    guarded([this] {
        m_engine->InditoGombBeallit();
        // A backup started from here ends while this window waits.
        m_engine->UtolsoMentesBeall();
    });
}

// ---- VezerloUi ----

void TVezerloForm::showMessage(const QString& text)
{
    MsgBox::information(this, text);
}

bool TVezerloForm::confirm(const QString& question)
{
    return MsgBox::question(this, question);
}

void TVezerloForm::setTimerEnabled(bool on)
{
    // start() restarts the interval if the timer was already running.
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

void TVezerloForm::setUserName(const QString& name)
{
    EuserNev->setText(name);
    // A name longer than the field shows from its start, not its end.
    EuserNev->setCursorPosition(0);
}

void TVezerloForm::showToday(const QDate& date, const QString& text)
{
    DatumLabel->setText(text);
    DatumLabel->adjustSize();
    // repaint() paints at once, without waiting for the event loop, so the date shows during the
    // start-up.
    DatumLabel->repaint();
    // The count follows at the end of the start-up, after the login.
    const QSignalBlocker quiet(Naptar1);
    Naptar1->setSelectedDate(date);
}

QDate TVezerloForm::calendarDate() const
{
    return Naptar1->selectedDate();
}

void TVezerloForm::showDayCount(const QString& text)
{
    EKovFeladat->setText(text);
    EKovFeladat->repaint();
}

void TVezerloForm::showLogo(const QString& hostPath)
{
    const QPixmap logo(hostPath);
    // A missing or unreadable image leaves the label empty and in place.
    if (logo.isNull())
        return;
    TlxWlogo->setPixmap(logo);
    TlxWlogo->resize(logo.size());
    // The label takes the image's size and is centred in the client width by centredLeft.
    TlxWlogo->move(centredLeft(logo.width()), TlxWlogo->y());
}

bool TVezerloForm::askLogin(QString* userName, QString* password)
{
    TUSERloginForm* login = m_forms.userLogin;
    login->exec();
    // The outputs are written only when the login was answered with Rendben.
    if (!login->ok)
        return false;
    *userName = login->Eusernev->text();
    *password = login->EPWD->text();
    return true;
}

void TVezerloForm::resetPanels()
{
    Memo1->clear();
    // The headings are centred over the memo and the calendar, which keep their places.
    centreOver(Label2, Memo1);
    centreOver(Label3, Naptar1);
    EKovFeladat->clear();
}

void TVezerloForm::setLaunchButtonsEnabled(bool on)
{
    for (QPushButton* b : launchButtons)
        b->setEnabled(on);
}

void TVezerloForm::setLaunchButton(int sibling, const QString& caption)
{
    // The caption's second line starts after a carriage return.
    QString text = caption;
    // "Name\rVersion" becomes "Name\nVersion", shown on two lines.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    launchButtons[sibling]->setText(text);
}

void TVezerloForm::setLaunchAvailable(int sibling, bool enabled)
{
    launchButtons[sibling]->setEnabled(enabled);
}

void TVezerloForm::setDownloadButton(int sibling, const QString& caption, bool enabled)
{
    downloadButtons[sibling]->setText(caption);
    // The accessible name follows the caption.
    downloadButtons[sibling]->setAccessibleName(downloadButtonName(sibling, caption));
    downloadButtons[sibling]->setEnabled(enabled);
}

void TVezerloForm::Label1Beall(const QString& text)
{
    Label1->setText(text);
    Label1->adjustSize();
    // Centred again for every text, since the width changes with it.
    Label1->move(centredLeft(Label1->width()), Label1->y());
    Label1->show();
    // The whole window paints at once, so the message shows while the caller is still busy.
    QWidget::repaint();
}

void TVezerloForm::hideLabel1()
{
    Label1->hide();
}

void TVezerloForm::repaint()
{
    // Forwards to QWidget::repaint, an immediate paint.
    QWidget::repaint();
}

void TVezerloForm::setCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TVezerloForm::showNews(const QStringList& lines)
{
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
}

void TVezerloForm::showLastBackup(const QString& text, bool warn)
{
    // The text is set only when it differs.
    if (UtolsoMentesLabel->text() != text)
        UtolsoMentesLabel->setText(text);
    // Red when warned, otherwise the window's normal text colour.
    setTextColour(UtolsoMentesLabel, warn ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    UtolsoMentesLabel->adjustSize();
}

void TVezerloForm::endProgram()
{
    // Stopped first so no tick runs while the program ends.
    Timer1->stop();
    hide();
    // Queued, so quit runs once the current handler has returned to the event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace vx::assistant
