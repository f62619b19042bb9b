#pragma once

#include <span>

namespace vx::officetables {

// File names of one company-year as the siblings keep them. A name without an
// extension is a year prefix (\ACNF stands for ACNF<year>.DTA); a name with an
// extension is a fixed file. The leading backslash is left out.
using Names = std::span<const char16_t* const>;

Names ledra2001Files();
Names solva2001Files();
Names dosPayrollFiles(); // beside both DOS siblings' bookkeeping files
Names ledraWinFiles();   // without PLellOK<year>.txt, which is added apart
Names tallixFiles();     // both editions, each name once
Names payrixUndatedFiles();
Names payrixYearFiles();    // in the year sub-folder
Names payrixCompanyFiles(); // company-level files of the yearly members
Names payrixMonthlyPrefixes();
Names solvaWinFiles();

} // namespace vx::officetables
