/*
 * The self-update dialog: a fixed layout of three pictures, the server's and the installed version
 * labels, a hidden progress bar, two read-only status fields and two buttons. Each show clears the
 * status, reloads the pictures from the program folder and, when the server's version is known and
 * newer, marks both labels red. The download runs in the engine's self-update with this dialog as
 * its SelfUpdateUi, which calls back downloadStarting, fileFetching and downloadEnded. When an
 * update is left waiting, sikeres_letoltes is set and closing the dialog starts the hand-over
 * through FormCloseQuery; once it has started, the tool ends.
 */
#include "backup/ui/SajatFTPformUnit.h"

#include "backup/engine/BackupEngine.h"
#include "common/FileSystem.h"
#include "widgets/FixedFont.h"
#include "widgets/AccessibleNames.h"
#include "widgets/ErrorBox.h"
#include "widgets/MsgBox.h"
#include "widgets/TextColour.h"
#include "backup/engine/UpdateCheck.h"

#include <QApplication>
#include <QBitmap>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include <cmath>
#include <exception>

namespace vx::backup {

namespace {

// Built once at static initialisation; LabelNet starts with it, and FormActivate skips the version
// comparison while LabelNet still reads it.
const QString kUnknown = unknownVersionLabel();

// The label is sized to its text before the caller places it; with an empty text it serves as a
// picture holder.
QLabel* label(QWidget* parent, const char* objectName, const QString& text, bool bold)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(objectName));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->adjustSize();
    return l;
}

// The status fields: read-only, out of the tab order, grey with coloured fixed-pitch text. The
// caller's geometry can later be narrowed from the left by placeBeside.
QLineEdit* statusField(QWidget* parent, const char* objectName, const QColor& text, QRect geometry)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFont(fixedPitchFont());
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::gray);
    p.setColor(QPalette::Text, text);
    e->setPalette(p);
    e->setGeometry(geometry);
    return e;
}

// A caption left of its field, centred on it. The field starts where the
// caption ends when the font makes the caption wider than the room left for
// it, and keeps its right edge, so the caption is never covered.
void placeBeside(QLabel* caption, QLineEdit* field)
{
    constexpr int kLeft = 16;
    constexpr int kGap = 4;
    caption->adjustSize();
    // Centred vertically, for example: field height 21 and caption height 15 put the caption 3
    // pixels below the field's top.
    caption->move(kLeft, field->y() + (field->height() - caption->height()) / 2);
    const int right = field->geometry().right();
    // Example: field at x 56 and 297 wide, so its right edge is 352, and a caption 50 wide: left =
    // max(56, 16 + 50 + 4) = 70, and the new width is 352 - 70 + 1 = 283.
    const int left = qMax(field->x(), kLeft + caption->width() + kGap);
    field->setGeometry(left, field->y(), right - left + 1, field->height());
    caption->setBuddy(field);
}

} // namespace

TSajatFTPform::TSajatFTPform(BackupEngine& engine, QWidget* parent)
    : QDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("SajatFTPform"));
    setWindowTitle(QStringLiteral("Program frissítés"));
    setModal(true);
    // Fixed size, because every child is placed at absolute coordinates.
    setFixedSize(570, 351);

    Label2 = label(this, "Label2", QStringLiteral("Internet"), true);
    Label2->move(96, 16);
    Label3 = label(this, "Label3", QStringLiteral("Ez a számítógép"), true);
    Label3->move(400, 16);
    Image1 = label(this, "Image1", {}, false);
    Image1->setGeometry(16, 40, 200, 200);
    Image3 = label(this, "Image3", {}, false);
    Image3->setGeometry(232, 72, 105, 105);
    Image2 = label(this, "Image2", {}, false);
    Image2->setGeometry(352, 40, 200, 200);
    Image1->setAccessibleName(Label2->text());
    Image2->setAccessibleName(Label3->text());
    Image3->setAccessibleName(QStringLiteral("Átvitel"));
    Csik = new QProgressBar(this);
    Csik->setObjectName(QStringLiteral("Csik"));
    Csik->setGeometry(232, 200, 105, 17);
    Csik->setTextVisible(false);
    Csik->setAccessibleName(QStringLiteral("Letöltés"));
    Csik->hide();
    LabelNet = label(this, "LabelNet", kUnknown, true);
    LabelNet->move(16, 246);
    LabelLocal = label(this, "LabelLocal", {}, true);
    LabelLocal->move(352, 246);

    StaticText2 = label(this, "StaticText2", QStringLiteral("Állapot"), false);
    Eszoveg = statusField(this, "Eszoveg", Qt::yellow, QRect(56, 280, 297, 21));
    // placeBeside reads the field's geometry, so each caption is placed only after its field
    // exists.
    placeBeside(StaticText2, Eszoveg);
    Label1 = label(this, "Label1", QStringLiteral("Fájl"), false);
    EFajlnev = statusField(this, "EFajlnev", QColor(0, 255, 0), QRect(56, 312, 297, 21));
    placeBeside(Label1, EFajlnev);

    LetoltesGomb = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("&Letöltés"), this);
    LetoltesGomb->setObjectName(QStringLiteral("LetoltesGomb"));
    LetoltesGomb->setGeometry(376, 288, 89, 41);
    MegseGomb = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("&Mégse"), this);
    MegseGomb->setObjectName(QStringLiteral("MegseGomb"));
    MegseGomb->setGeometry(480, 288, 75, 41);

    connect(LetoltesGomb, &QPushButton::clicked, this, &TSajatFTPform::LetoltesGombClick);
    connect(MegseGomb, &QPushButton::clicked, this, &TSajatFTPform::MegseGombClick);
}

TSajatFTPform::~TSajatFTPform() = default;

void TSajatFTPform::setRenamerWaitPid(qint64 pid)
{
    m_engine.selfUpdate().setWaitPid(pid);
}

void TSajatFTPform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSajatFTPform::centreUnder(QLabel* l, const QLabel* image)
{
    l->adjustSize();
    // Example: image at x 16 and 200 wide, label 121 wide: (200 - 121) / 2 = 39.5 rounds to 40, so
    // the label lands at x 56.
    l->move(image->x() + int(std::lround((image->width() - l->width()) / 2.0)), l->y());
}

void TSajatFTPform::loadPicture(QLabel* image, const QString& fileName, bool transparent)
{
    FileSystem& fs = m_engine.fs();
    const QString path = WinPath::join(m_engine.values.ProgramFolder, fileName);
    QImage picture;
    // A missing picture leaves its place empty; the dialog works without it.
    if (!fs.fileExists(path) || !picture.load(fs.hostPath(path)))
        return;
    QPixmap pixmap = QPixmap::fromImage(picture);
    if (transparent && !picture.isNull()) {
        // The colour of the bottom-left pixel is the background.
        const QColor key = picture.pixelColor(0, picture.height() - 1);
        pixmap.setMask(pixmap.createMaskFromColor(key, Qt::MaskInColor));
    }
    image->setPixmap(pixmap);
}

void TSajatFTPform::FormActivate()
{
    // Each show starts from an empty status, so texts from an earlier download do not carry over.
    Csik->hide();
    Csik->setValue(0);
    EFajlnev->clear();
    Eszoveg->clear();

    // Rebuilt on every show from the installed files, so the label's text and colour never keep an
    // earlier show's state.
    LabelLocal->setText(ownVersionText(m_engine.fs(), m_engine.values.ProgramFolder)
                        + QStringLiteral(" verzió telepítve"));
    loadPicture(Image1, QStringLiteral("im1.bmp"), true);
    loadPicture(Image2, QStringLiteral("im2.bmp"), true);
    loadPicture(Image3, QStringLiteral("im3.bmp"), false);
    centreUnder(LabelNet, Image1);
    centreUnder(LabelLocal, Image2);
    raise();
    activateWindow();

    // Both texts are compared as the labels show them; the server's version is compared only when
    // it is known.
    if (LabelNet->text() != kUnknown && serverLabelNewer(LabelLocal->text(), LabelNet->text())) {
        setTextColour(LabelNet, Qt::red);
        setTextColour(LabelLocal, Qt::red);
        LabelNet->setText(LabelNet->text() + QStringLiteral(" letölthető!"));
        // The text has grown, so the label is centred again.
        centreUnder(LabelNet, Image1);
    } else {
        setTextColour(LabelNet, Qt::black);
        setTextColour(LabelLocal, Qt::darkGreen);
    }
    repaint();
}

update::ListFetch TSajatFTPform::ListaBetoltesHTTP()
{
    return m_engine.selfUpdate().fetchList();
}

void TSajatFTPform::LetoltesGombClick()
{
    LetoltesHTTP();
}

void TSajatFTPform::LetoltesHTTP()
{
    LetoltesGomb->setEnabled(false);
    sikeres_letoltes = false;
    update::SelfUpdate& self = m_engine.selfUpdate();
    // Errors of the download are shown in a box and swallowed; whether an update now waits is
    // asked of the self-update, not taken from the box's result.
    generalErrorBox([&] { self.download(*this); });
    sikeres_letoltes = self.waiting();
}

void TSajatFTPform::downloadStarting()
{
    Eszoveg->setText(QStringLiteral("Fájlok letöltése. Türelmet kérek..."));
    // repaint paints at once, before the download that follows takes the thread.
    Eszoveg->repaint();
}

void TSajatFTPform::downloadEnded(bool programArrived)
{
    Eszoveg->setText(QStringLiteral("A letöltés befejeződött."));
    // The install text replaces the end text, and the cancel button turns into the install button.
    if (programArrived) {
        Eszoveg->setText(QStringLiteral("Nyomja meg a \"Telepítés\" gombot!"));
        showButtonAs(true);
        if (MegseGomb->isEnabled())
            MegseGomb->setFocus();
    }
    EFajlnev->clear();
}

void TSajatFTPform::showButtonAs(bool install)
{
    MegseGomb->setText(install ? QStringLiteral("&Telepítés") : QStringLiteral("&Mégse"));
    MegseGomb->setIcon(style()->standardIcon(install ? QStyle::SP_DialogApplyButton
                                                     : QStyle::SP_DialogCancelButton));
}

void TSajatFTPform::MegseGombClick()
{
    close();
}

void TSajatFTPform::done(int result)
{
    // accept and reject both end here, so FormCloseQuery and its hand-over run before the dialog
    // closes.
    if (FormCloseQuery())
        QDialog::done(result);
}

bool TSajatFTPform::FormCloseQuery()
{
    // Nothing is waiting: the dialog closes without a hand-over.
    if (!sikeres_letoltes)
        return true;
    // finish(true) starts the hand-over; once it has Started, the tool ends through the test hook
    // or exit(0).
    const update::HandOver handOver = m_engine.selfUpdate().finish(true);
    if (handOver.kind == update::HandOver::Started) {
        if (m_endTool)
            m_endTool();
        else
            QCoreApplication::exit(0);
        return true;
    }
    // Ending now would leave the user without the new version and without a
    // running tool; nothing waits any more.
    sikeres_letoltes = false;
    // The button goes back to "&Mégse", so the dialog no longer offers the install.
    showButtonAs(false);
    // Only a Failed hand-over shows its message; any other kind closes without a word.
    if (handOver.kind == update::HandOver::Failed)
        MsgBox::critical(this, handOver.message);
    return true;
}

bool TSajatFTPform::generalErrorBox(const std::function<void()>& action)
{
    return runWithErrorBox(this, action);
}

void TSajatFTPform::showMessage(const QString& text)
{
    MsgBox::information(this, text);
}

bool TSajatFTPform::confirm(const QString& question)
{
    return MsgBox::question(this, question);
}

void TSajatFTPform::fileFetching(const QString& localName)
{
    EFajlnev->setText(localName);
    // Painted at once, so each file's name shows while it is being fetched.
    EFajlnev->repaint();
}


} // namespace vx::backup
