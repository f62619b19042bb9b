#pragma once

#include "backup/recipes/Recipe.h"

#include <span>

namespace vx::backup {

// Hands the entries to the copy in order, stepping the bar after all but the
// last: those siblings' bars stop one short of their maximum.
inline void copyAllButLastStep(RecipeRun& run, std::span<const FileEntry> list)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        run.copyFixed(run.expanded(list[i]));
        if (i + 1 < list.size())
            run.step();
    }
}

} // namespace vx::backup
