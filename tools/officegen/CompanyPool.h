#pragma once

#include <QString>

namespace vx {

// Client companies of the generated office: Hungarian names with accented
// letters, a short ASCII folder name as the DOS-era programs made them, and an
// accented folder name as users type them in the Windows siblings.
struct PoolCompany
{
    QString name;
    QString dosFolder;    // at most 8 characters, upper-case ASCII
    QString accentFolder; // at most 20 characters
};

class CompanyPool
{
public:
    static int baseCount();
    // Company i of the pool; past the base names the same names come again
    // with a number, so that any count of companies stays distinct.
    static PoolCompany company(int i);
};

} // namespace vx
