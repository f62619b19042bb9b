#pragma once

#include <functional>

namespace vx::assistant {

class CegRekord;
class Registry;

// What the company windows work on: the register of the work folder (there
// once the main window has found that folder) and the working company record
// that the list, the sheet and a caller picking a company share.
struct CompanyData
{
    std::function<Registry&()> registry;
    CegRekord* cegRekord = nullptr;
};

} // namespace vx::assistant
