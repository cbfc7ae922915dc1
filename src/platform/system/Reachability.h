#pragma once

#include "core/types.h"

// The device's network state on a Linux host: the reachability monitor of the
// general internet connection and the telephony information (the radio access
// technology of a cellular connection). Tests script both; every change is
// told to the registered observers (at most a few: the network listener),
// on the thread that makes the change.

namespace ZOR
{
namespace Reachability
{
enum Status : u32
{
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 2,
    Unknown = 3, // any other status the monitor may report
};

using Observer = void (*)(void* user);

Status getStatus();
// Scripted change; observers hear of it.
void setStatus(Status status);
// Observers of changes (the same pair once; up to 8).
bool addObserver(Observer observer, void* user);
void removeObserver(Observer observer, void* user);
} // namespace Reachability

namespace Telephony
{
// The platform's names of the radio access technologies.
constexpr const char* GPRS = "CTRadioAccessTechnologyGPRS";
constexpr const char* Edge = "CTRadioAccessTechnologyEdge";
constexpr const char* WCDMA = "CTRadioAccessTechnologyWCDMA";
constexpr const char* HSDPA = "CTRadioAccessTechnologyHSDPA";
constexpr const char* HSUPA = "CTRadioAccessTechnologyHSUPA";
constexpr const char* CDMA1x = "CTRadioAccessTechnologyCDMA1x";
constexpr const char* CDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
constexpr const char* CDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
constexpr const char* CDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
constexpr const char* eHRPD = "CTRadioAccessTechnologyeHRPD";
constexpr const char* LTE = "CTRadioAccessTechnologyLTE";

using Observer = void (*)(void* user);

// The current technology's name, or null when there is none. The text stays
// valid until the next change.
const char* getCurrentRadioAccessTechnology();
// Scripted change (null: none); observers hear of it.
void setCurrentRadioAccessTechnology(const char* name);
bool addObserver(Observer observer, void* user);
void removeObserver(Observer observer, void* user);
} // namespace Telephony
} // namespace ZOR
