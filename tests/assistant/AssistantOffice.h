#pragma once

#include "assistant/engine/CegRekord.h"
#include "assistant/engine/KezeloRekord.h"
#include "assistant/engine/Naplo.h"
#include "assistant/engine/Operators.h"
#include "assistant/engine/Registry.h"
#include "assistant/ui/AssistantWindows.h"
#include "assistant/ui/VezerloFormUnit.h"
#include "common/FileSystem.h"
#include "common/update/Offline.h"
#include "tests/support/TempPrefix.h"
#include "widgets/MsgBox.h"

#include <QDir>

#include <memory>

namespace vx::test {

// The assistant with its windows in a throw-away prefix, started in its own
// folder "C:\ORVEX", which is also the work folder; offline, with message
// boxes recorded instead of shown. Fill the register first, then start().
struct AssistantOffice
{
    static inline const QString kOwn = QStringLiteral("C:\\ORVEX");

    TempPrefix prefix;
    FileSystem fs{prefix.driveMap()};
    std::unique_ptr<assistant::Registry> registry;
    std::unique_ptr<assistant::AssistantWindows> windows;

    AssistantOffice()
    {
        update::setOfflineProbe([] { return true; });
        MsgBox::setTestMode(true);
        MsgBox::clearRecorded();
        QDir().mkpath(prefix.host(kOwn));
        fs.setCurrentFolder(kOwn);
        registry = std::make_unique<assistant::Registry>(fs, kOwn, kOwn);
        registry->AdatfajlNyitas();
    }
    ~AssistantOffice() { update::setOfflineProbe({}); }

    // An operator without a password; returns the code.
    qint32 addOperator(const QString& nev)
    {
        assistant::KezeloRekord rec;
        rec.setUsernev(nev.left(5).toUpper());
        rec.setNev(nev);
        assistant::Operators(*registry, Config{}.passwordKey).saveWithPassword(-1, rec, {});
        return rec.kod();
    }
    // A company; returns the code.
    qint32 addCompany(const QString& cegnev)
    {
        assistant::CegRekord rec;
        rec.CegRekordUrites();
        rec.setText("cegnev", cegnev);
        registry->appendCeg(rec);
        return rec.kod();
    }
    // Creates the windows and runs the first activation on `today`.
    bool start(const QDate& today)
    {
        windows = std::make_unique<assistant::AssistantWindows>(fs, Config{});
        engine().setToday(today);
        return engine().FormActivate();
    }

    assistant::TVezerloForm& main() { return windows->vezerloForm(); }
    assistant::VezerloEngine& engine() { return main().engine(); }
    assistant::Naplo naplo() { return assistant::Naplo(*registry); }
};

} // namespace vx::test
