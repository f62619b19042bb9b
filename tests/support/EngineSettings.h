#pragma once

#include "backup/engine/BackupEngine.h"

#include <functional>

namespace vx::test {

// Changes what the backup engine's next calls work with, as the window or the
// command line would hand it over.
inline void change(backup::BackupEngine& engine,
                   const std::function<void(backup::RunSettings&)>& edit)
{
    backup::RunSettings s = engine.settings();
    edit(s);
    engine.setSettings(s);
}

} // namespace vx::test
