#pragma once

#include <functional>

namespace vx::update {

// The system's offline indicator: true only when the machine certainly has no
// network, that is no interface but the loopback is up and running, or the
// system's network information reports it disconnected. Anything uncertain
// counts as online, so a check is rather tried than skipped.
bool InetIsOffline();

// Tests put their own answer in place of the system's; an empty function
// brings the system's back.
void setOfflineProbe(std::function<bool()> probe);

} // namespace vx::update
