/*
 * Decides whether the machine is offline. It first looks for any non-loopback interface that is up
 * and running. If one exists, it asks Qt's network information for reachability, loading a backend
 * on first need. While the probe set by setOfflineProbe is non-empty, that probe answers instead
 * of both checks.
 */
#include "common/update/Offline.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace vx::update {

namespace {

std::function<bool()>& probeOverride()
{
    static std::function<bool()> probe;
    return probe;
}

bool systemOffline()
{
    bool anyUp = false;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning)
            && !f.testFlag(QNetworkInterface::IsLoopBack)) {
            anyUp = true;
            break;
        }
    }
    if (!anyUp)
        return true;
    // A backend is loaded only when none is loaded yet. If none loads, or it cannot report
    // reachability, the machine counts as online.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->supports(QNetworkInformation::Feature::Reachability)
        && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

} // namespace

bool InetIsOffline()
{
    if (probeOverride())
        return probeOverride()();
    return systemOffline();
}

void setOfflineProbe(std::function<bool()> probe)
{
    probeOverride() = std::move(probe);
}

} // namespace vx::update
