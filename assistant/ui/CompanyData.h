#pragma once

#include <functional>

namespace vx::assistant {

class Registry;

// What the company windows work on: the register of the work folder (there
// once the main window has found that folder).
struct CompanyData
{
    std::function<Registry&()> registry;
};

} // namespace vx::assistant
