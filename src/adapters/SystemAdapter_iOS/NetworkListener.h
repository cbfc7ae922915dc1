#pragma once

#include "core/types.h"

#include <atomic>

// Keeps two numbers current for the system adapter: the kind of network
// connection the device has (0 none, 1 WiFi, 2 cellular) and, on systems of
// version 7 and later, the radio access technology of the cellular
// connection (0 unknown or none, 1 GPRS to 11 LTE). It watches the platform's
// reachability monitor and telephony information and re-reads them on each of
// their change notifications. The telephony notification may come from
// another thread: it only stores the 32-bit value, read without a lock.

namespace ZOR
{
class NetworkListener
{
public:
    // Reads both values once and starts watching.
    NetworkListener();
    // Stops watching.
    ~NetworkListener();

    NetworkListener(const NetworkListener&) = delete;
    NetworkListener& operator=(const NetworkListener&) = delete;

    // Re-reads the monitor's status (handler of its change notification).
    void reachabilityChanged();
    // Re-reads the radio access technology (handler of the telephony change).
    void radioAccessChanged();

    int getNetworkConnectionType() const { return m_networkConnectionType.load(); }
    int getRadioAccessTechnology() const { return m_radioAccessTechnology.load(); }
    bool hasNetworkInfo() const { return m_hasNetworkInfo; }

    // The value of a radio access technology's platform name (0 when none or
    // not listed).
    static int radioAccessTechnologyValue(const char* name);

private:
    std::atomic<int> m_networkConnectionType{0};
    std::atomic<int> m_radioAccessTechnology{0};
    bool m_hasNetworkInfo = false;
};
} // namespace ZOR
