// The mobile SDK's database key comes from this machine's setting: the
// environment first, then the key file; it is never logged.

#include "TempFilePath.h"
#include "platform/system/DatabaseKeySetting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{
// Sets or unsets an environment variable for a scope.
class DatabaseKeyEnvironment
{
public:
    DatabaseKeyEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_saved = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~DatabaseKeyEnvironment()
    {
        if (m_saved)
            setenv(m_name, m_saved->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};
} // namespace

TEST(DatabaseKeySetting, EnvironmentFirstThenTheKeyFile)
{
    ZOR::Test::TempFolder folder("dbkey");
    const std::string file = folder.path() + "key";
    DatabaseKeyEnvironment fileVariable("ZOR_MSDK_DB_KEY_FILE", file.c_str());
    std::string key;
    {
        DatabaseKeyEnvironment variable("ZOR_MSDK_DB_KEY", "  0123abcd\n");
        ASSERT_TRUE(ZOR::DatabaseKeySetting::read(key));
        EXPECT_EQ(key, "0123abcd");
    }
    DatabaseKeyEnvironment unset("ZOR_MSDK_DB_KEY", nullptr);
    EXPECT_EQ(ZOR::DatabaseKeySetting::keyFilePath(), file);
    EXPECT_FALSE(ZOR::DatabaseKeySetting::read(key)); // no file
    EXPECT_EQ(key, "");

    const struct
    {
        const char* content;
        const char* key; // null: refused
    } files[] = {{"ffeeddccbbaa99887766554433221100\n", "ffeeddccbbaa99887766554433221100"},
                 {"k\nsecond line ignored\n", "k"},
                 {"\n", nullptr},
                 {"bad\x01key\n", nullptr}};
    for (const auto& f : files)
    {
        std::ofstream(file, std::ios::trunc) << f.content;
        EXPECT_EQ(ZOR::DatabaseKeySetting::read(key), f.key != nullptr) << f.content;
        EXPECT_EQ(key, f.key ? f.key : "");
    }
}
