#include "adapters/SystemAdapter_iOS/NetworkListener.h"

#include "core/log/Log.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/Reachability.h"

#include <cstring>

namespace ZOR
{
namespace
{
void onReachability(void* user)
{
    static_cast<NetworkListener*>(user)->reachabilityChanged();
}

void onRadioAccess(void* user)
{
    static_cast<NetworkListener*>(user)->radioAccessChanged();
}

// In the order of their values, from 1.
const char* const kRadioAccessTechnologies[] = {
    Telephony::GPRS,         Telephony::Edge,   Telephony::WCDMA,        Telephony::HSDPA,
    Telephony::HSUPA,        Telephony::CDMA1x, Telephony::CDMAEVDORev0, Telephony::CDMAEVDORevA,
    Telephony::CDMAEVDORevB, Telephony::eHRPD,  Telephony::LTE,
};
} // namespace

NetworkListener::NetworkListener()
{
    reachabilityChanged();
    Reachability::addObserver(&onReachability, this);
    if (DeviceLocale::getSystemVersionNumber() >= 7.0)
    {
        m_hasNetworkInfo = true;
        radioAccessChanged();
        Telephony::addObserver(&onRadioAccess, this);
    }
}

NetworkListener::~NetworkListener()
{
    Reachability::removeObserver(&onReachability, this);
    Telephony::removeObserver(&onRadioAccess, this);
}

void NetworkListener::reachabilityChanged()
{
    switch (Reachability::getStatus())
    {
    case Reachability::NotReachable:
        m_networkConnectionType = 0;
        ZOR_LOG_INFO("[NetworkListener] The internet is down.");
        break;
    case Reachability::ReachableViaWWAN:
        m_networkConnectionType = 2;
        ZOR_LOG_INFO("[NetworkListener] The internet is working via WWAN.");
        break;
    case Reachability::ReachableViaWiFi:
        m_networkConnectionType = 1;
        ZOR_LOG_INFO("[NetworkListener] The internet is working via WIFI.");
        break;
    default:
        break;
    }
}

void NetworkListener::radioAccessChanged()
{
    if (!m_hasNetworkInfo)
        return;
    const char* name = Telephony::getCurrentRadioAccessTechnology();
    if (!name)
    {
        ZOR_LOG_INFO("[NetworkListener] You are not connected with radio access technology");
        m_radioAccessTechnology = 0;
        return;
    }
    ZOR_LOG_INFO("[NetworkListener] Now you're connected via %s", name);
    m_radioAccessTechnology = radioAccessTechnologyValue(name);
}

int NetworkListener::radioAccessTechnologyValue(const char* name)
{
    if (!name)
        return 0;
    for (u32 i = 0; i < sizeof(kRadioAccessTechnologies) / sizeof(kRadioAccessTechnologies[0]); ++i)
    {
        if (std::strcmp(name, kRadioAccessTechnologies[i]) == 0)
            return static_cast<int>(i + 1);
    }
    return 0;
}
} // namespace ZOR
