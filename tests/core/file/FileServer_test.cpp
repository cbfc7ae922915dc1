#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/string/String8.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;

namespace
{
std::string text(const Path& path)
{
    char buffer[Path::TextBufferSize];
    path.toBuffer(buffer);
    return buffer;
}

TEST(FileServer, CookedNamesOfDataPaths)
{
    FileServer server;
    ASSERT_EQ(FileServer::getptr(), &server);
    server.rebuildCookDepot(Platform(Platform::IOS));
    EXPECT_EQ(text(server.getCookedFolder()), "cache/zor_cooked/ios/");
    EXPECT_EQ(server.getPlatform(), Platform::IOS);

    struct Case
    {
        const char* source;
        const char* cooked;
    };
    const Case cases[] = {
        {"world/maps/scene.isc", "cache/zor_cooked/ios/world/maps/scene.isc.ckd"},
        {"texture.tga", "cache/zor_cooked/ios/texture.tga.ckd"},
        {"World\\Actors\\Hero.TPL", "cache/zor_cooked/ios/world/actors/hero.tpl.ckd"},
        {"anim/run.anm", "cache/zor_cooked/ios/anim/run.anm.ckd"},
        {"noextension", "cache/zor_cooked/ios/noextension.ckd"},
        // Already cooked: unchanged.
        {"cache/zor_cooked/ios/world/scene.isc.ckd", "cache/zor_cooked/ios/world/scene.isc.ckd"},
        {"CACHE/ZOR_COOKED/IOS/texture.tga", "cache/zor_cooked/ios/texture.tga"},
        // Another platform's folder is an ordinary directory.
        {"cache/zor_cooked/pc/a.png", "cache/zor_cooked/ios/cache/zor_cooked/pc/a.png.ckd"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(text(server.getCookedName(Path(c.source))), c.cooked) << c.source;
        EXPECT_EQ(text(FileServer::getPathNameByContext(Path(c.source))), c.cooked) << c.source;
    }

    EXPECT_EQ(text(server.getCookedNamePlatform(Path("world/maps/scene.isc"), Platform(Platform::PC))),
              "cache/zor_cooked/pc/world/maps/scene.isc.ckd");
    EXPECT_EQ(text(server.getCookedNamePlatform(Path("cache/zor_cooked/pc/a.png"), Platform(Platform::PC))),
              "cache/zor_cooked/pc/a.png");

    Path directory;
    EXPECT_TRUE(server.getDirectoryFromCookedFolder(directory, Path("world/maps/scene.isc")));
    EXPECT_EQ(text(directory), "cache/zor_cooked/ios/world/maps/");
    EXPECT_FALSE(server.getDirectoryFromCookedFolder(directory, Path("cache/zor_cooked/ios/x.png")));
    EXPECT_TRUE(
        server.getDirectoryFromCookedFolderPlatform(directory, Path("sound/music.wav"), Platform(Platform::ANDROID)));
    EXPECT_EQ(text(directory), "cache/zor_cooked/android/sound/");

    EXPECT_STREQ(server.getBaseName(Path("a/b/file.png"), false, Platform(), String8("ckd")).cStr(), "file.png.ckd");
}

TEST(FileServer, BeforeThePlatformIsSetPathsStayUnchanged)
{
    FileServer server;
    EXPECT_TRUE(server.getCookedFolder().isEmpty());
    EXPECT_FALSE(server.getPlatform().isValid());
    EXPECT_FALSE(server.m_useCookedData);
    EXPECT_TRUE(server.m_binaryTemplates);
    EXPECT_EQ(text(server.getCookedName(Path("world/maps/scene.isc"))), "world/maps/scene.isc");
    Path directory;
    EXPECT_FALSE(server.getDirectoryFromCookedFolder(directory, Path("world/maps/scene.isc")));
}

TEST(FileServer, PlatformTextsWithAndWithoutRoot)
{
    FileServer server;
    struct Case
    {
        const char* root;
        const char* platformText;
        const char* path;
        u32 flagBit;
        const char* backToText;
    };
    const Case cases[] = {
        {"", "a\\b.txt", "a/b.txt", 1, "a/b.txt"},
        {"", "Data/Scene.ISC", "data/scene.isc", 1, "data/scene.isc"},
        {"Game/", "game\\world\\a.png", "world/a.png", 0, "Game/world/a.png"},
        {"Game\\", "GAME/world/a.png", "world/a.png", 0, "Game/world/a.png"},
        {"Game/", "other/a.png", "other/a.png", 1, "other/a.png"},
    };
    for (const Case& c : cases)
    {
        server.setRootPath(String8(c.root));
        const Path path = server.pathFromPlatformString8(String8(c.platformText));
        EXPECT_EQ(text(path), c.path) << c.platformText;
        EXPECT_EQ(path.getFlags() & FileServer::Flag_NoRoot, c.flagBit) << c.platformText;
        EXPECT_STREQ(server.platformString8FromPath(path).cStr(), c.backToText) << c.platformText;
    }
}

TEST(FileServer, SingletonIsForgottenOnlyByItsOwnServer)
{
    EXPECT_EQ(FileServer::getptr(), nullptr);
    EXPECT_EQ(text(FileServer::getPathNameByContext(Path("a/b.png"))), "a/b.png");
    FileServer* first = new FileServer();
    {
        FileServer second;
        EXPECT_EQ(FileServer::getptr(), &second);
        FileServer::_instance = first;
    }
    EXPECT_EQ(FileServer::getptr(), first);
    delete first;
    EXPECT_EQ(FileServer::getptr(), nullptr);
}

TEST(FileServer, OverlongCookedNameIsReported)
{
    FileServer server;
    server.rebuildCookDepot(Platform(Platform::IOS));
    testing::internal::CaptureStderr();
    const std::string name(62, 'n');
    const Path cooked = server.getCookedName(Path((name + ".png").c_str()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is cut"), std::string::npos);
    EXPECT_EQ(std::string(cooked.getBasename()).size(), Path::MaxBasenameLength);
}
} // namespace
