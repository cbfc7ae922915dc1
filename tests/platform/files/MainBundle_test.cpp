#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/string/String8.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/system/PlatformServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace ZOR;
namespace fs = std::filesystem;

namespace
{
// A data folder and an application home under the system temp dir, removed
// at the end.
class MainBundleTest : public ::testing::Test
{
protected:
    MainBundleTest()
    {
        m_root = fs::temp_directory_path() / ("zor_mainbundle_" + std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(m_root);
        fs::create_directories(data());
        MainBundle::setResourceFolder((data() + "/").c_str());
    }
    ~MainBundleTest() override
    {
        MainBundle::install(nullptr);
        MainBundle::setFallbackFolder(nullptr);
        DeviceFolders::clearFolders();
        fs::remove_all(m_root);
    }

    std::string data() const { return (m_root / "data").string(); }
    std::string home() const { return (m_root / "home").string(); }

    static void write(const std::string& path, const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path m_root;
};

TEST_F(MainBundleTest, FindsResourcesInsideTheDataFolderOnly)
{
    write(data() + "/boot.cfg", "x");
    write(data() + "/readme", "x");
    write(data() + "/world/maps/scene.isc.ckd", "x");
    write(data() + "/a/b.c/d.png", "x");
    write(m_root.string() + "/secret.txt", "x");
    fs::create_directories(data() + "/folder.dir");

    struct Case
    {
        const char* name;
        const char* extension;
        const char* subdirectory;
        const char* found; // relative to the data folder, null when refused or absent
    };
    const Case cases[] = {
        {"boot", "cfg", "", "boot.cfg"},
        {"readme", "", "", "readme"},
        {"scene", "isc.ckd", "world/maps", "world/maps/scene.isc.ckd"},
        {"scene", "isc.ckd", "world/maps/", "world/maps/scene.isc.ckd"},
        {"missing", "cfg", "", nullptr},
        {"", "cfg", "", nullptr},
        // An extension holding a directory names no resource.
        {"b", "c/d.png", "a", nullptr},
        // Directories are not resources.
        {"folder", "dir", "", nullptr},
        // Nothing climbs out of the data folder.
        {"secret", "txt", "..", nullptr},
        {"secret", "txt", "world/../..", nullptr},
        {"..", "", "", nullptr},
        {"secret", "txt", "/", nullptr},
        {"passwd", "", "/etc", nullptr},
        {"../secret", "txt", "", nullptr},
    };
    for (const Case& c : cases)
    {
        String8 fullPath("stale");
        const bool found = MainBundle::findResource(c.name, c.extension, c.subdirectory, fullPath);
        const std::string label = std::string(c.subdirectory) + "|" + c.name + "|" + c.extension;
        if (c.found)
        {
            EXPECT_TRUE(found) << label;
            EXPECT_EQ(std::string(fullPath.cStr()), data() + "/" + c.found) << label;
        }
        else
        {
            EXPECT_FALSE(found) << label;
            EXPECT_TRUE(fullPath.isEmpty()) << label;
        }
    }

    String8 folder;
    MainBundle::getResourceFolder(folder);
    EXPECT_EQ(std::string(folder.cStr()), data());
    MainBundle::setResourceFolder("");
    String8 fullPath;
    EXPECT_FALSE(MainBundle::findResource("boot", "cfg", "", fullPath));
}

// The fallback folder answers only for what the data folder lacks, under
// the same rules, and never without a data folder.
TEST_F(MainBundleTest, FallbackFolderAnswersWhatTheDataFolderLacks)
{
    const std::string fallback = m_root.string() + "/builtin";
    write(data() + "/shaders/both.fxb", "x");
    write(fallback + "/shaders/both.fxb", "x");
    write(fallback + "/shaders/only.fxb", "x");
    write(m_root.string() + "/secret.txt", "x");
    MainBundle::setFallbackFolder((fallback + "/").c_str());
    struct Case
    {
        const char* name;
        const char* subdirectory;
        std::string found; // empty when absent or refused
    };
    const Case cases[] = {
        {"both", "shaders", data() + "/shaders/both.fxb"},
        {"only", "shaders", fallback + "/shaders/only.fxb"},
        {"none", "shaders", ""},
        {"secret", "..", ""},
    };
    for (const Case& c : cases)
    {
        String8 fullPath;
        const bool found =
            MainBundle::findResource(c.name, std::string(c.name) == "secret" ? "txt" : "fxb", c.subdirectory, fullPath);
        EXPECT_EQ(found, !c.found.empty()) << c.name;
        EXPECT_EQ(std::string(fullPath.cStr()), c.found) << c.name;
    }
    MainBundle::setResourceFolder("");
    String8 fullPath;
    EXPECT_FALSE(MainBundle::findResource("only", "fxb", "shaders", fullPath));
}

TEST_F(MainBundleTest, HomeFoldersAreMade)
{
    EXPECT_TRUE(HomeFolders::create((home() + "/").c_str()));
    for (const char* folder : {"Documents", "Library", "Library/Application Support", "tmp"})
        EXPECT_TRUE(fs::is_directory(home() + "/" + folder)) << folder;
    EXPECT_TRUE(HomeFolders::create(home().c_str())); // existing folders are fine
    EXPECT_FALSE(HomeFolders::create(""));
    write(m_root.string() + "/plainfile", "x");
    EXPECT_FALSE(HomeFolders::create((m_root.string() + "/plainfile").c_str()));
}

// The whole chain on this host: cooked names, the data folder as the
// package, the home's Documents for saves.
TEST_F(MainBundleTest, CookedFilesAreReadFromTheDataFolder)
{
    ASSERT_TRUE(HomeFolders::create(home().c_str()));
    DeviceFolders::setFolders((home() + "/Documents/").c_str(), (home() + "/Library/Application Support/").c_str());
    MainBundle::install(data().c_str());
    ASSERT_EQ(DeviceFolders::getResourceLookup(), &MainBundle::findResource);

    FileServer server;
    server.rebuildCookDepot(Platform(Platform::IOS));
    const Path cooked = server.getCookedName(Path("World/Maps/Scene.isc"));
    write(data() + "/cache/zor_cooked/ios/world/maps/scene.isc.ckd", "cooked scene");

    EXPECT_TRUE(hwFile::exists(cooked));
    EXPECT_EQ(hwFile::getFileSize(cooked), 12u);
    hwFile file;
    ASSERT_TRUE(file.open(cooked, hwFile::Mode_Read, 0));
    char text[12] = {};
    EXPECT_TRUE(file.read(text, 12));
    EXPECT_EQ(std::string(text, 12), "cooked scene");
    file.close();

    // The package is read-only; deleting leaves it alone.
    EXPECT_FALSE(file.open(cooked, hwFile::Mode_Write, 0));
    EXPECT_FALSE(hwFile::deleteFile(cooked));
    EXPECT_TRUE(fs::exists(data() + "/cache/zor_cooked/ios/world/maps/scene.isc.ckd"));

    ASSERT_TRUE(file.open("profile.sav", hwFile::Mode_Write, 0));
    EXPECT_TRUE(file.write("p", 1));
    file.close();
    EXPECT_TRUE(fs::exists(home() + "/Documents/profile.sav"));
}
} // namespace

// Localised texts come from the first preferred language's table, then from
// that language without its region, then from English; the key stands in
// where no table has a text. Tables that are no JSON object, too large, or
// named by a language that is no plain tag are not read.
TEST_F(MainBundleTest, LocalisedTextsFallBackByLanguageAndThenToTheKey)
{
    write(data() + "/fr.lproj/Localizable.json", R"({"Title": "Titre", "Count": 3})");
    write(data() + "/fr-CA.lproj/Localizable.json", R"({"Title": "Titre canadien"})");
    write(data() + "/en.lproj/Localizable.json", R"({"Title": "Title", "Only": "English"})");
    write(data() + "/de.lproj/Localizable.json", "[\"not a table\"]");
    write(data() + "/it.lproj/Localizable.json",
          "{\"Title\": \"" + std::string(MainBundle::MaxStringTableBytes, 'x') + "\"}");
    struct Case
    {
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"fr-CA", "Title", "Titre canadien"},
        {"fr-CA", "Only", "English"},
        {"fr-FR", "Title", "Titre"},
        {"fr", "Count", "Count"},
        {"fr", "Missing", "Missing"},
        {"de", "Title", "Title"},
        {"it", "Title", "Title"},
        {"../en", "Title", "Title"},
        {"ja", "Title", "Title"},
    };
    for (const Case& c : cases)
    {
        DeviceLocale::set("US", c.language, "8.4");
        String8 text;
        MainBundle::localizedStringForKey(c.key, text);
        EXPECT_STREQ(text.cStr(), c.text) << c.language << " " << c.key;
    }
    fs::remove(data() + "/en.lproj/Localizable.json");
    DeviceLocale::set("US", "ja", "8.4");
    String8 text;
    MainBundle::localizedStringForKey("Only", text);
    EXPECT_STREQ(text.cStr(), "Only");
    EXPECT_FALSE(MainBundle::readStringTable("{\"a\":", 5, "a", text));
    EXPECT_FALSE(MainBundle::readStringTable(nullptr, 0, "a", text));
    DeviceLocale::set("US", "en-US", "8.4");
}
