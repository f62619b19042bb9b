/*
 * Builds the main form, then each secondary dialog as a Qt child of it. The constructor wires the
 * sheets and pickers between the dialogs, hands the whole set to the main form through setForms,
 * and keeps a copy of the pointers for the accessors.
 */
#include "assistant/ui/AssistantWindows.h"

#include "assistant/ui/CegFormUnit.h"
#include "assistant/ui/CegLapFormUnit.h"
#include "assistant/ui/CsopFormUnit.h"
#include "assistant/ui/FELHlapFormUnit.h"
#include "assistant/ui/FelhFormUnit.h"
#include "assistant/ui/HNaploFormUnit.h"
#include "assistant/ui/MailKuldoFormUnit.h"
#include "assistant/ui/NAPTlapFormUnit.h"
#include "assistant/ui/ReklamFormUnit.h"
#include "assistant/ui/RendInfoFormUnit.h"
#include "assistant/ui/UserLoginFormUnit.h"
#include "assistant/ui/VezerloFormUnit.h"

namespace vx::assistant {

AssistantWindows::AssistantWindows(FileSystem& fs, Config config)
    : m_vezerlo(std::make_unique<TVezerloForm>(fs, std::move(config)))
{
    TVezerloForm* main = m_vezerlo.get();
    const Config& settings = main->engine().config();
    VezerloForms forms;
    forms.mailKuldo = new TMailKuldoForm(fs, settings, main);
    // The registry is fetched through the main form's engine on each call rather than held as a
    // reference.
    const CompanyData companies{[main]() -> Registry& { return main->engine().registry(); }};
    forms.ceg = new TCegForm(companies, main);
    forms.hNaplo = new THNaploForm(main->engine(), main);
    forms.cegLap = new TCegLapForm(companies, main);
    // Each sheet and picker is wired only after both of its windows exist.
    forms.ceg->setSheet(forms.cegLap);
    forms.naptLap = new TNAPTlapForm(main->engine(), main);
    forms.hNaplo->setSheet(forms.naptLap);
    forms.felh = new TFelhForm(main->engine(), main);
    forms.felhLap = new TFELHlapForm(main->engine(), main);
    forms.felh->setSheet(forms.felhLap);
    forms.naptLap->setPickers(forms.felh, forms.ceg);
    forms.rendInfo = new TRendInfoForm(fs, main);
    forms.userLogin = new TUSERloginForm(main);
    forms.csop = new TCSOPform(main);
    forms.reklam = new TReklamForm(fs, settings, main);
    main->setForms(forms);
    // The pointers are not owners: the main form, as their Qt parent, deletes them when m_vezerlo
    // is destroyed.
    m_forms = forms;
}

AssistantWindows::~AssistantWindows() = default;

} // namespace vx::assistant
