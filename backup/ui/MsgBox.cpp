/*
 * Sends the tool's message boxes through one process-wide Seam so that tests can replace them. In
 * test mode every text is recorded and nothing is shown, and questions take queued answers in
 * order. Otherwise a modal QMessageBox runs, titled with the application's display name.
 */
#include "backup/ui/MsgBox.h"

#include <QGuiApplication>
#include <QList>
#include <QMessageBox>

namespace vx::backup {

namespace {

struct Seam
{
    bool testMode = false;
    QList<bool> answers;
    QStringList texts;
};

Seam& seam()
{
    // A function-local static: built on first use and shared by every call until the program ends.
    static Seam s;
    return s;
}

int show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
         QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, buttons, parent);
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

bool MsgBox::question(QWidget* parent, const QString& text)
{
    if (seam().testMode) {
        seam().texts << text;
        // Answers come off the front of the queue; an empty queue answers No without taking
        // anything.
        return !seam().answers.isEmpty() && seam().answers.takeFirst();
    }
    // Only Yes counts; any other result of the box is No.
    return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void MsgBox::setTestMode(bool on)
{
    // Turning test mode off keeps what was recorded and queued.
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

void MsgBox::clearRecorded()
{
    seam().texts.clear();
    // Queued answers are dropped as well, so that leftovers do not answer the next test's
    // questions.
    seam().answers.clear();
}

} // namespace vx::backup
