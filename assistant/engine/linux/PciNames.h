#pragma once

#include <QString>

struct pci_access;

namespace vx::assistant {

// Names of PCI devices from the system's PCI ID list (libpci), read once.
class PciNames
{
public:
    PciNames();
    ~PciNames();
    PciNames(const PciNames&) = delete;
    PciNames& operator=(const PciNames&) = delete;

    // "Vendor Device"; what the list does not know is written as numbers.
    // Empty when the list cannot be used.
    QString name(unsigned vendor, unsigned device);

private:
    pci_access* m_access = nullptr;
    bool m_failed = false;
};

} // namespace vx::assistant
