#include "platform/system/KeyChain.h"

#include "core/log/Log.h"
#include "platform/files/HomeFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace ZOR
{
namespace
{
using KeyChainItems = std::map<std::pair<std::string, std::string>, std::string>;

std::mutex s_keyChainMutex;
std::string s_keyChainFile;
KeyChain::Status s_keyChainFailure = KeyChain::Success;
u32 s_keyChainWrites = 0;

std::string keyChainHex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

bool keyChainUnhex(const std::string& hex, std::string& out)
{
    out.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2)
    {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j)
        {
            const char c = hex[j];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        out += static_cast<char>(value);
    }
    return true;
}

std::string keyChainPath()
{
    if (!s_keyChainFile.empty())
        return s_keyChainFile;
    return HomeFolders::getHome() + "/Library/keychain";
}

// Reads every item; a missing file is an empty keychain.
bool keyChainLoad(KeyChainItems& items)
{
    items.clear();
    FILE* file = std::fopen(keyChainPath().c_str(), "r");
    if (file == nullptr)
        return true;
    char group[4096], key[4096], value[4096];
    bool good = true;
    while (std::fscanf(file, "%4095s %4095s %4095s", group, key, value) == 3)
    {
        std::string g, k, v;
        if (!keyChainUnhex(group, g) || !keyChainUnhex(key, k) || !keyChainUnhex(value, v))
        {
            good = false;
            break;
        }
        items[{g, k}] = v;
    }
    std::fclose(file);
    if (!good)
        ZOR_LOG_ERROR("KeyChain: the keychain file is damaged");
    return good;
}

bool keyChainSave(const KeyChainItems& items)
{
    const std::string path = keyChainPath();
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
    {
        ZOR_LOG_ERROR("KeyChain: cannot write the keychain file");
        return false;
    }
    ::fchmod(fd, 0600);
    std::string text;
    for (const auto& item : items)
        text += keyChainHex(item.first.first) + " " + keyChainHex(item.first.second) + " " + keyChainHex(item.second) +
                "\n";
    bool good = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    good = ::fsync(fd) == 0 && good;
    good = ::close(fd) == 0 && good;
    good = good && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!good)
    {
        ::unlink(temp.c_str());
        ZOR_LOG_ERROR("KeyChain: cannot write the keychain file");
    }
    return good;
}

bool keyChainTakeFailure(KeyChain::Status& status)
{
    status = s_keyChainFailure;
    s_keyChainFailure = KeyChain::Success;
    return status != KeyChain::Success;
}
} // namespace

namespace KeyChain
{
void setFile(const char* path)
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    s_keyChainFile = path ? path : "";
}

std::string file()
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    return keyChainPath();
}

Status find(const char* key, const char* accessGroup, std::string& value)
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    value.clear();
    Status failure;
    if (keyChainTakeFailure(failure))
        return failure;
    KeyChainItems items;
    if (key == nullptr || !keyChainLoad(items))
        return IOError;
    const auto found = items.find({accessGroup ? accessGroup : "", key});
    if (found == items.end())
        return ItemNotFound;
    value = found->second;
    return Success;
}

static Status keyChainWrite(const char* key, const char* accessGroup, const char* value, bool adding)
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    Status failure;
    if (keyChainTakeFailure(failure))
        return failure;
    KeyChainItems items;
    if (key == nullptr || value == nullptr || !keyChainLoad(items))
        return IOError;
    const std::pair<std::string, std::string> name{accessGroup ? accessGroup : "", key};
    const bool exists = items.count(name) != 0;
    if (adding && exists)
        return DuplicateItem;
    if (!adding && !exists)
        return ItemNotFound;
    items[name] = value;
    ++s_keyChainWrites;
    return keyChainSave(items) ? Success : IOError;
}

Status add(const char* key, const char* accessGroup, const char* value)
{
    return keyChainWrite(key, accessGroup, value, true);
}

Status update(const char* key, const char* accessGroup, const char* value)
{
    return keyChainWrite(key, accessGroup, value, false);
}

std::string bundleSeed()
{
    return "ZORTEAM001";
}

void failNext(Status status)
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    s_keyChainFailure = status;
}

u32 writeCount()
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    return s_keyChainWrites;
}

void reset()
{
    std::lock_guard<std::mutex> lock(s_keyChainMutex);
    s_keyChainFailure = Success;
    s_keyChainWrites = 0;
}
} // namespace KeyChain
} // namespace ZOR
