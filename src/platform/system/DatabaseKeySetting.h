#pragma once

#include <string>

// The key that scrambles the mobile SDK's database: a local setting of this
// machine, never part of the sources. It is the environment variable
// ZOR_MSDK_DB_KEY when set, else the first line of the key file: the file
// named by ZOR_MSDK_DB_KEY_FILE, else $XDG_CONFIG_HOME/zor/msdk_db_key
// (~/.config/zor/msdk_db_key). scripts/setup.sh makes a key file with a new
// random key when neither is set. The key is never logged.

namespace ZOR
{
namespace DatabaseKeySetting
{
// The configured key; false (with a log line naming where it was looked for)
// when there is none or it is empty.
[[nodiscard]] bool read(std::string& key);
// The key file looked for when the environment variable is unset.
std::string keyFilePath();
} // namespace DatabaseKeySetting
} // namespace ZOR
