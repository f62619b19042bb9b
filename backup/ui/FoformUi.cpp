// What a run shows: the log, the names, the bars and the questions.
#include "backup/ui/FoformUnit.h"

#include "backup/ui/FModFormUnit.h"
#include "backup/ui/LogListBox.h"
#include "widgets/MsgBox.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

namespace vx::backup {

namespace {

constexpr int kPaintIntervalMs = 40;

} // namespace

void TFoform::showBar(QProgressBar* bar, int position, int maximum)
{
    // A range of 0 to 0 would turn a Qt bar into a busy indicator; an empty
    // bar is what the window means by it.
    const int max = std::max(maximum, 1);
    if (bar->maximum() != max)
        bar->setRange(0, max);
    bar->setValue(std::clamp(position, 0, max));
}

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
    showBar(FoCsik, position, maximum);
    paintNow(false);
}

void TFoform::setCsik(int position, int maximum)
{
    showBar(Csik, position, maximum);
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
