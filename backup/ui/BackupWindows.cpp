/*
 * Builds the main window first, then creates each dialog with the main window as its Qt parent and
 * hands them to it. The remote form is created and attached only after setForms, so the other
 * forms are attached before it. The dialogs are deleted with the main window, so the stored
 * pointers do not own them.
 */
#include "backup/ui/BackupWindows.h"

#include "backup/ui/FModFormUnit.h"
#include "backup/ui/FoformUnit.h"
#include "backup/ui/HelpFormUnit.h"
#include "backup/ui/SajatFTPformUnit.h"
#include "backup/ui/TavoliFormUnit.h"
#include "backup/ui/UtvalasztoFormUnit.h"
#include "backup/ui/VisszaToltFormUnit.h"

namespace vx::backup {

BackupWindows::BackupWindows(FileSystem& fs, Config config, QStringList arguments)
    : m_foform(std::make_unique<TFoform>(fs, std::move(config), std::move(arguments)))
{
    TFoform* main = m_foform.get();
    m_fmod = new TFModForm(main);
    m_visszatolt = new TVisszatoltForm(main->engine(), main);
    m_sajatFtp = new TSajatFTPform(main->engine(), main);
    m_help = new THelpForm(main->engine(), main);
    m_utvalaszto = new TUtvalasztoForm(fs, main);
    main->setForms(m_fmod, m_visszatolt, m_sajatFtp, m_help, m_utvalaszto);
    m_tavoli = new TTavoliForm(main->engine(), main);
    main->setTavoliForm(m_tavoli);
}

// Defined here, where the form types are complete, so the unique_ptr can delete TFoform.
BackupWindows::~BackupWindows() = default;

} // namespace vx::backup
