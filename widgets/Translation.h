#pragma once

namespace vx {

// Loads Qt's own Hungarian translation into the application, so that standard
// buttons and dialogs read "Igen", "Nem", "Mégse". Safe to call more than
// once; returns whether the translation is in place (false when the
// translation files are not installed: the buttons then stay in English).
bool installHungarianTranslation();

} // namespace vx
