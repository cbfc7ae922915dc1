#include "RozediZidoKeyChain.h"

#include "platform/system/KeyChain.h"

#include <uuid/uuid.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

const char* const vorrinAccessGroup = "org.zor.shared";

namespace
{
std::recursive_mutex s_rozediZidoKeyChainMutex;
std::map<std::string, std::string> s_rozediZidoCachedKey;
std::string s_rozediZidoDeviceId;
std::string s_rozediZidoBundleSeed;
bool s_rozediZidoBundleSeedKnown = false;

std::string rozediZidoGroup(const char* group)
{
    if (group == nullptr)
        return std::string();
    return std::string(getBundleSeedID()) + "." + group;
}

char* rozediZidoHeapCopy(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}
} // namespace

const char* getBundleSeedID()
{
    std::lock_guard<std::recursive_mutex> lock(s_rozediZidoKeyChainMutex);
    if (!s_rozediZidoBundleSeedKnown)
    {
        // The seed is the first component of the access group the system
        // gives an item of the application's own.
        std::string group;
        ZOR::KeyChain::Status status = ZOR::KeyChain::find("bundleSeedID", "", group);
        if (status == ZOR::KeyChain::ItemNotFound)
        {
            group = ZOR::KeyChain::bundleSeed() + ".application";
            status = ZOR::KeyChain::add("bundleSeedID", "", group.c_str());
        }
        if (status == ZOR::KeyChain::Success)
        {
            s_rozediZidoBundleSeed = group.substr(0, group.find('.'));
            s_rozediZidoBundleSeedKnown = true;
        }
    }
    return s_rozediZidoBundleSeed.c_str();
}

char* keyChainGetValueForKey(const char* key, const char* group)
{
    if (key == nullptr)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(s_rozediZidoKeyChainMutex);
    const auto cached = s_rozediZidoCachedKey.find(key);
    if (cached != s_rozediZidoCachedKey.end())
        return rozediZidoHeapCopy(cached->second);
    std::string value;
    const ZOR::KeyChain::Status status = ZOR::KeyChain::find(key, rozediZidoGroup(group).c_str(), value);
    if (status == ZOR::KeyChain::Success)
    {
        s_rozediZidoCachedKey[key] = value;
        return rozediZidoHeapCopy(value);
    }
    if (status != ZOR::KeyChain::ItemNotFound)
        std::printf("[RozediZido] %s(%d) : error : %d \n", __func__, __LINE__, static_cast<int>(status));
    return nullptr;
}

bool keyChainSetValueForKey(const char* value, const char* key, const char* group)
{
    if (key == nullptr || value == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> lock(s_rozediZidoKeyChainMutex);
    const auto cached = s_rozediZidoCachedKey.find(key);
    if (cached != s_rozediZidoCachedKey.end() && cached->second == value)
        return true;
    s_rozediZidoCachedKey[key] = value;
    const std::string accessGroup = rozediZidoGroup(group);
    std::string existing;
    const ZOR::KeyChain::Status found = ZOR::KeyChain::find(key, accessGroup.c_str(), existing);
    if (found == ZOR::KeyChain::ItemNotFound)
        return ZOR::KeyChain::add(key, accessGroup.c_str(), value) == ZOR::KeyChain::Success;
    if (found == ZOR::KeyChain::Success)
        return ZOR::KeyChain::update(key, accessGroup.c_str(), value) == ZOR::KeyChain::Success;
    return false;
}

bool vorrinDeviceUniqueId(char* buffer, unsigned long size)
{
    if (buffer == nullptr || size < 37)
        return false;
    std::lock_guard<std::recursive_mutex> lock(s_rozediZidoKeyChainMutex);
    if (!s_rozediZidoDeviceId.empty())
    {
        std::snprintf(buffer, size, "%s", s_rozediZidoDeviceId.c_str());
        return true;
    }
    char* stored = keyChainGetValueForKey("vorduid", vorrinAccessGroup);
    if (stored != nullptr)
    {
        s_rozediZidoDeviceId = stored;
        std::snprintf(buffer, size, "%s", stored);
        std::free(stored);
        return true;
    }
    uuid_t id;
    uuid_generate_random(id);
    char text[37];
    uuid_unparse_upper(id, text);
    std::snprintf(buffer, size, "%s", text);
    return keyChainSetValueForKey(text, "vorduid", vorrinAccessGroup);
}

void keyChainForgetCache()
{
    std::lock_guard<std::recursive_mutex> lock(s_rozediZidoKeyChainMutex);
    s_rozediZidoCachedKey.clear();
    s_rozediZidoDeviceId.clear();
    s_rozediZidoBundleSeed.clear();
    s_rozediZidoBundleSeedKnown = false;
}
