#pragma once

#include "common/Config.h"

#include <QStringList>

#include <memory>

namespace vx {
class FileSystem;
}

namespace vx::backup {

class TFModForm;
class TFoform;
class THelpForm;
class TSajatFTPform;
class TTavoliForm;
class TUtvalasztoForm;
class TVisszatoltForm;

// The backup tool's windows, created in the order the program has always
// created them: the main window first, then the dialogs it opens, all of them
// owned by the main window.
class BackupWindows
{
public:
    BackupWindows(FileSystem& fs, Config config, QStringList arguments);
    ~BackupWindows();

    TFoform& foform() { return *m_foform; }
    TFModForm& fmodForm() { return *m_fmod; }
    TVisszatoltForm& visszatoltForm() { return *m_visszatolt; }
    TSajatFTPform& sajatFtpForm() { return *m_sajatFtp; }
    THelpForm& helpForm() { return *m_help; }
    TUtvalasztoForm& utvalasztoForm() { return *m_utvalaszto; }
    TTavoliForm& tavoliForm() { return *m_tavoli; }

private:
    std::unique_ptr<TFoform> m_foform;
    TFModForm* m_fmod;
    TVisszatoltForm* m_visszatolt;
    TSajatFTPform* m_sajatFtp;
    THelpForm* m_help;
    TUtvalasztoForm* m_utvalaszto;
    TTavoliForm* m_tavoli;
};

} // namespace vx::backup
