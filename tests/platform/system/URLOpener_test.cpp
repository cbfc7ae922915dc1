#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace ZOR
{
namespace
{
namespace fs = std::filesystem;

std::string waitForFile(const std::string& path)
{
    for (int i = 0; i < 400; ++i)
    {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() == '\n')
            return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string();
}

TEST(URLOpener, LauncherGetsTheURLAsItsOnlyArgumentWithoutAShell)
{
    char pattern[] = "/tmp/zor_opener_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string script = folder + "/opener";
    const std::string out = folder + "/argv";
    {
        std::ofstream file(script);
        file << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > '" << out << "'\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    URLOpener::reset();
    URLOpener::setLauncher(script.c_str());

    // Shell syntax in the URL reaches the program as plain text.
    const std::string url = "https://example.org/a b;touch '" + folder + "/pwned'$(id)`id`";
    ASSERT_TRUE(URLOpener::openURL(url.c_str()));
    EXPECT_EQ(waitForFile(out), "1|" + url + "\n");
    EXPECT_FALSE(fs::exists(folder + "/pwned"));

    // Other schemes never reach the program.
    fs::remove(out);
    EXPECT_FALSE(URLOpener::openURL(("file://" + folder).c_str()));
    URLOpener::setAppInstalled("fb", true);
    EXPECT_TRUE(URLOpener::openURL("fb://profile/1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(URLOpener::getOpenedCount(), 2u);

    // A launcher that cannot start is reported.
    URLOpener::setLauncher((folder + "/missing").c_str());
    EXPECT_FALSE(URLOpener::openURL("https://example.org/"));
    URLOpener::reset();
    fs::remove_all(folder);
}
} // namespace
} // namespace ZOR
