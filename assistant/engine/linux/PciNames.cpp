#include "assistant/engine/linux/PciNames.h"

#include <csetjmp>

extern "C" {
#include <pci/pci.h>
}

namespace vx::assistant {

namespace {

// libpci reports a broken ID list through a handler that must not return (its
// own ends the process). Ours jumps back to the look-up, which then gives up;
// only libpci's C frames lie in between. The handler's type carries the GNU
// attribute (clang holds an assignment to it), not the standard one.
thread_local std::jmp_buf* t_pciJump = nullptr;

__attribute__((noreturn)) void pciFatal(char*, ...)
{
    std::longjmp(*t_pciJump, 1);
}

void pciQuiet(char*, ...) {}

bool lookUp(pci_access* access, char* buffer, int size, unsigned vendor, unsigned device)
{
    std::jmp_buf jump;
    t_pciJump = &jump;
    if (setjmp(jump) != 0)
        return false;
    return pci_lookup_name(access, buffer, size, PCI_LOOKUP_VENDOR | PCI_LOOKUP_DEVICE | PCI_LOOKUP_NO_HWDB,
                           vendor, device)
           != nullptr;
}

} // namespace

PciNames::PciNames() = default;

PciNames::~PciNames()
{
    // After a jump out of libpci its state is not to be trusted; the little it
    // holds is left.
    if (m_access && !m_failed)
        pci_cleanup(m_access);
}

QString PciNames::name(unsigned vendor, unsigned device)
{
    if (m_failed)
        return {};
    if (!m_access) {
        m_access = pci_alloc();
        if (!m_access) {
            m_failed = true;
            return {};
        }
        m_access->error = pciFatal;
        m_access->warning = pciQuiet;
        m_access->debug = pciQuiet;
    }
    char buffer[256];
    if (!lookUp(m_access, buffer, int(sizeof buffer), vendor, device)) {
        m_failed = true;
        return {};
    }
    return QString::fromUtf8(buffer).trimmed();
}

} // namespace vx::assistant
