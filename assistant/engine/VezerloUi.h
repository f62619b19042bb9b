#pragma once

#include "common/Messenger.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vx::assistant {

// What the start-up and refresh of the main window need from it. The window
// implements it with widgets, tests with a recorder.
class VezerloUi : public Messenger
{
public:
    virtual void setTimerEnabled(bool on) = 0;               // Timer1
    virtual void setUserName(const QString& name) = 0;       // EuserNev
    virtual void showToday(const QDate& date, const QString& text) = 0; // DatumLabel, Naptar1
    virtual QDate calendarDate() const = 0;                  // Naptar1's selected day
    virtual void showDayCount(const QString& text) = 0;      // EKovFeladat, at once
    virtual void showLogo(const QString& hostPath) = 0;      // TlxWlogo, centred
    // The login dialog, modal; false when it was cancelled.
    virtual bool askLogin(QString* userName, QString* password) = 0;
    // Memo1 and EKovFeladat emptied, the headings centred over their panels.
    virtual void resetPanels() = 0;
    virtual void setLaunchButtonsEnabled(bool on) = 0;
    // One launch button (sibling index in the launcher's order).
    virtual void setLaunchButton(int sibling, const QString& caption) = 0;
    virtual void setLaunchAvailable(int sibling, bool enabled) = 0;
    virtual void setDownloadButton(int sibling, const QString& caption, bool enabled) = 0;
    virtual void Label1Beall(const QString& text) = 0;
    virtual void hideLabel1() = 0;
    virtual void repaint() = 0;
    virtual void setCaption(const QString& caption) = 0; // the window's title
    // Memo1: the news line by line, scrolled to the first line.
    virtual void showNews(const QStringList& lines) = 0;
    // The last backup's line, in red when it wants attention.
    virtual void showLastBackup(const QString& /*text*/, bool /*warn*/) {}
    // The program ends: a refused login or an unusable work folder.
    virtual void endProgram() = 0;
};

} // namespace vx::assistant
