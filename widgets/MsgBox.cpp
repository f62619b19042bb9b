/*
 * Routes every box through one shared static state. With test mode off, it builds a modal
 * QMessageBox titled with the application's display name and runs it. With test mode on, it
 * appends the text, and a question's default, to the recorded lists and answers questions from the
 * queue.
 */
#include "widgets/MsgBox.h"

#include "widgets/Translation.h"

#include <QGuiApplication>
#include <QList>
#include <QMessageBox>

namespace vx {

namespace {

struct Seam
{
    bool testMode = false;
    QList<bool> answers;
    QStringList texts;
    QList<MsgBox::Default> defaults;
};

Seam& seam()
{
    // The state lives for the whole process, so recordings and queued answers carry over between
    // tests until clearRecorded empties them.
    static Seam s;
    return s;
}

int show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
         QMessageBox::StandardButtons buttons,
         QMessageBox::StandardButton byDefault = QMessageBox::NoButton)
{
    // A program that forgot to load the translation still gets Hungarian buttons.
    installHungarianTranslation();
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons, parent);
    // ApplicationModal blocks every window of the program, not only the parent.
    box.setWindowModality(Qt::ApplicationModal);
    if (byDefault != QMessageBox::NoButton)
        box.setDefaultButton(byDefault);
    return box.exec();
}

} // namespace

void MsgBox::information(QWidget* parent, const QString& text)
{
    if (seam().testMode) {
        seam().texts << text;
        return;
    }
    show(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void MsgBox::critical(QWidget* parent, const QString& text)
{
    if (seam().testMode) {
        seam().texts << text;
        return;
    }
    show(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool MsgBox::question(QWidget* parent, const QString& text, Default byDefault)
{
    if (seam().testMode) {
        seam().texts << text;
        seam().defaults << byDefault;
        // Answers are used in the order they were queued; an empty queue gives false, meaning No.
        return !seam().answers.isEmpty() && seam().answers.takeFirst();
    }
    // Any result other than Yes, such as closing the box, counts as No.
    return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                byDefault == Default::No ? QMessageBox::No : QMessageBox::Yes)
           == QMessageBox::Yes;
}

void MsgBox::setTestMode(bool on)
{
    seam().testMode = on;
}

void MsgBox::setNextAnswer(bool yes)
{
    seam().answers << yes;
}

QStringList MsgBox::recordedTexts()
{
    return seam().texts;
}

QList<MsgBox::Default> MsgBox::recordedDefaults()
{
    return seam().defaults;
}

void MsgBox::clearRecorded()
{
    seam().texts.clear();
    seam().answers.clear();
    seam().defaults.clear();
}

} // namespace vx
