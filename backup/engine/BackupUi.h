#pragma once

#include "common/Messenger.h"

#include <QString>

namespace vx::backup {

// What a run needs from the main window. The windows implement it with
// widgets, the command line with standard output, tests with a recorder.
// Nothing here processes user input: a run keeps the window painted only.
class BackupUi : public Messenger
{
public:
    // The log (ListBox1): lines are only ever appended; selectLast scrolls to
    // the newest line and repaints the list at once.
    virtual void logAdd(const QString& line) = 0;
    virtual void logSelectLast() = 0;
    virtual void logClear() = 0;

    virtual void setCompanyName(const QString& name) = 0; // ECegNev
    virtual void setFileName(const QString& name) = 0;    // EFileNev, repainted at once
    // False when nothing shows the file names: a run then spares building
    // one text per file.
    virtual bool showsFileName() const { return true; }
    virtual void setFoCsik(int position, int maximum) = 0;
    virtual void setCsik(int position, int maximum) = 0;

    // TFModForm shown modally for an existing target; returns its modja (0..3).
    virtual int askOverwrite(const QString& targetPath) = 0;

    // A remark meant for whoever runs the tool unattended (standard error);
    // the windows have the log line for it.
    virtual void notice(const QString&) {}

    virtual void screenUpdate() = 0;   // KepernyoFrissites
    virtual void companyFigures() = 0; // CegSzamKiiras
    virtual void repaint() = 0;
};

} // namespace vx::backup
