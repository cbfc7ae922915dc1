#include "platform/system/Reachability.h"

#include <mutex>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
struct ObserverEntry
{
    void (*observer)(void*);
    void* user;
};

struct ObserverList
{
    static constexpr size_t MaxObservers = 8;
    std::mutex lock;
    std::vector<ObserverEntry> entries;

    bool add(void (*observer)(void*), void* user)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!observer || entries.size() >= MaxObservers)
            return false;
        for (const ObserverEntry& entry : entries)
        {
            if (entry.observer == observer && entry.user == user)
                return true;
        }
        entries.push_back(ObserverEntry{observer, user});
        return true;
    }

    void remove(void (*observer)(void*), void* user)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].observer == observer && entries[i].user == user)
            {
                entries.erase(entries.begin() + static_cast<long>(i));
                return;
            }
        }
    }

    void notify()
    {
        std::vector<ObserverEntry> copy;
        {
            std::lock_guard<std::mutex> guard(lock);
            copy = entries;
        }
        for (const ObserverEntry& entry : copy)
            entry.observer(entry.user);
    }
};

struct NetworkState
{
    std::mutex lock;
    Reachability::Status status = Reachability::ReachableViaWiFi;
    bool hasRadio = false;
    std::string radio;
    ObserverList reachabilityObservers;
    ObserverList telephonyObservers;
};

NetworkState& network()
{
    static NetworkState state;
    return state;
}
} // namespace

Reachability::Status Reachability::getStatus()
{
    NetworkState& state = network();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.status;
}

void Reachability::setStatus(Status status)
{
    NetworkState& state = network();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.status = status;
    }
    state.reachabilityObservers.notify();
}

bool Reachability::addObserver(Observer observer, void* user)
{
    return network().reachabilityObservers.add(observer, user);
}

void Reachability::removeObserver(Observer observer, void* user)
{
    network().reachabilityObservers.remove(observer, user);
}

const char* Telephony::getCurrentRadioAccessTechnology()
{
    NetworkState& state = network();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.hasRadio ? state.radio.c_str() : nullptr;
}

void Telephony::setCurrentRadioAccessTechnology(const char* name)
{
    NetworkState& state = network();
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.hasRadio = name != nullptr;
        state.radio = name ? name : "";
    }
    state.telephonyObservers.notify();
}

bool Telephony::addObserver(Observer observer, void* user)
{
    return network().telephonyObservers.add(observer, user);
}

void Telephony::removeObserver(Observer observer, void* user)
{
    network().telephonyObservers.remove(observer, user);
}
} // namespace ZOR
