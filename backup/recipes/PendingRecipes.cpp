/*
 * Stub bodies for recipes declared in Recipe.h: each ignores the engine, folders, year and store
 * flag, touches nothing and returns false.
 */
#include "Recipe.h"

// Recipes whose siblings are not backed up yet: no company-year has data.
namespace vx::backup {

bool LEDRAment(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool SOLVAment(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool TLXWment15(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool TLXWmentXE6(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool RVWment(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool SVWment(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
bool PAYRIXwinment(BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }
// The year that picks a family member is ignored like the other arguments, so every year of the
// family also reports no data.
bool PAYRIXwinmentYear(int, BackupEngine&, const QString&, const QString&, const QString&, bool) { return false; }

} // namespace vx::backup
