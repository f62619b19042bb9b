#include "assistant/ui/AssistantWindows.h"

#include "assistant/ui/VezerloFormUnit.h"

namespace vx::assistant {

AssistantWindows::AssistantWindows(FileSystem& fs, Config config)
    : m_vezerlo(std::make_unique<TVezerloForm>(fs, std::move(config)))
{
}

AssistantWindows::~AssistantWindows() = default;

} // namespace vx::assistant
