#pragma once

#include "assistant/ui/VezerloFormUnit.h"
#include "common/Config.h"

#include <memory>

namespace vx {
class FileSystem;
}

namespace vx::assistant {


// The assistant's windows, created once for the whole run in the order the
// program has always created them: the main window first, then the windows it
// opens, all of them owned by the main window.
class AssistantWindows
{
public:
    AssistantWindows(FileSystem& fs, Config config);
    ~AssistantWindows();

    TVezerloForm& vezerloForm() { return *m_vezerlo; }
    TUSERloginForm& userLoginForm() { return *m_forms.userLogin; }
    TFelhForm& felhForm() { return *m_forms.felh; }
    TFELHlapForm& felhLapForm() { return *m_forms.felhLap; }
    TCegForm& cegForm() { return *m_forms.ceg; }
    THNaploForm& hNaploForm() { return *m_forms.hNaplo; }
    TNAPTlapForm& naptLapForm() { return *m_forms.naptLap; }
    TMailKuldoForm& mailKuldoForm() { return *m_forms.mailKuldo; }
    TRendInfoForm& rendInfoForm() { return *m_forms.rendInfo; }
    TReklamForm& reklamForm() { return *m_forms.reklam; }

private:
    std::unique_ptr<TVezerloForm> m_vezerlo;
    VezerloForms m_forms;
};

} // namespace vx::assistant
