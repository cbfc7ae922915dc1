#include "platform/system/DatabaseKeySetting.h"

#include "core/log/Log.h"

#include <cstdlib>
#include <fstream>

namespace ZOR
{
namespace
{
// Drops the line end and blanks around the key; a key with other control
// characters is refused.
bool databaseKeyClean(std::string& key)
{
    const size_t first = key.find_first_not_of(" \t\r\n");
    const size_t last = key.find_last_not_of(" \t\r\n");
    key = first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
    for (unsigned char c : key)
    {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return !key.empty();
}
} // namespace

namespace DatabaseKeySetting
{
std::string keyFilePath()
{
    const char* file = std::getenv("ZOR_MSDK_DB_KEY_FILE");
    if (file != nullptr && file[0] != 0)
        return file;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] != 0)
        return std::string(config) + "/zor/msdk_db_key";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/zor/msdk_db_key";
}

bool read(std::string& key)
{
    key.clear();
    const char* variable = std::getenv("ZOR_MSDK_DB_KEY");
    if (variable != nullptr)
    {
        key = variable;
        if (databaseKeyClean(key))
            return true;
        key.clear();
        ZOR_LOG_ERROR("DatabaseKeySetting: ZOR_MSDK_DB_KEY is set but holds no usable key");
        return false;
    }
    const std::string path = keyFilePath();
    std::ifstream in(path);
    if (in && std::getline(in, key) && databaseKeyClean(key))
        return true;
    key.clear();
    ZOR_LOG_ERROR("DatabaseKeySetting: no database key in ZOR_MSDK_DB_KEY or in %s (scripts/setup.sh makes one)",
                  path.c_str());
    return false;
}
} // namespace DatabaseKeySetting
} // namespace ZOR
