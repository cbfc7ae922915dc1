#include "FileTestSupport.h"
#include "LogLineCapture.h"
#include "PackageResources.h"

#include "core/file/DeviceFolders.h"
#include "core/file/File.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/string/String8.h"

#include <cstring>

using namespace ZOR;

namespace
{
// The package's resources for these tests: <package>/<subdirectory>/<name>.<extension>.
// Every question asked is recorded.
struct LookupRecord
{
    std::string name;
    std::string extension;
    std::string subdirectory;
};

std::string g_packageFolder;
std::vector<LookupRecord> g_lookups;

bool testLookup(const char* name, const char* extension, const char* subdirectory, String8& fullPath)
{
    g_lookups.push_back({name, extension, subdirectory});
    return ZOR::Test::findPackageResource(g_packageFolder + "/", name, extension, subdirectory, fullPath);
}

class HwFileTest : public ::testing::Test
{
protected:
    HwFileTest() : m_root("hwfile")
    {
        g_packageFolder = m_root / "package";
        g_lookups.clear();
        std::filesystem::create_directories(g_packageFolder);
        std::filesystem::create_directories(documents());
        std::filesystem::create_directories(applicationSupport());
        DeviceFolders::setFolders((documents() + "/").c_str(), (applicationSupport() + "/").c_str());
        m_previousLookup = DeviceFolders::setResourceLookup(&testLookup);
    }
    ~HwFileTest() override
    {
        DeviceFolders::setResourceLookup(m_previousLookup);
        DeviceFolders::clearFolders();
        hwFile::setStdio(nullptr);
    }

    std::string documents() const { return m_root / "home/Documents"; }
    std::string applicationSupport() const { return m_root / "home/Library/Application Support"; }
    std::string package() const { return g_packageFolder; }

    static std::string readAll(hwFile& file)
    {
        const u64 length = file.getLength();
        std::string text(static_cast<size_t>(length), '\0');
        if (length != 0)
        {
            EXPECT_TRUE(file.read(text.data(), static_cast<u32>(length)));
        }
        return text;
    }

    TempFolder m_root;
    DeviceFolders::ResourceLookup m_previousLookup = nullptr;
};

TEST_F(HwFileTest, ResourceNameSplitsAtFirstDotAndLastSlash)
{
    struct Case
    {
        const char* name;
        const char* resource;
        const char* extension;
        const char* subdirectory;
    };
    const Case cases[] = {
        {"world/maps/scene.isc.ckd", "scene", "isc.ckd", "world/maps"},
        {"a/b.c/d.png", "b", "c/d.png", "a"},
        {"readme", "readme", "", ""},
        {"dir/file", "file", "", "dir"},
        {"texture.tga", "texture", "tga", ""},
    };
    for (const Case& c : cases)
    {
        g_lookups.clear();
        String8 fullPath("stale");
        EXPECT_FALSE(hwFile::getFileResourcePath(String8(c.name), fullPath)) << c.name;
        EXPECT_TRUE(fullPath.isEmpty()) << c.name;
        ASSERT_EQ(g_lookups.size(), 1u) << c.name;
        EXPECT_EQ(g_lookups[0].name, c.resource) << c.name;
        EXPECT_EQ(g_lookups[0].extension, c.extension) << c.name;
        EXPECT_EQ(g_lookups[0].subdirectory, c.subdirectory) << c.name;
    }

    writeFileText(package() + "/world/maps/scene.isc.ckd", "cooked");
    String8 fullPath;
    EXPECT_TRUE(hwFile::getFileResourcePath(String8("world/maps/scene.isc.ckd"), fullPath));
    EXPECT_EQ(std::string(fullPath.cStr()), package() + "/world/maps/scene.isc.ckd");
}

TEST_F(HwFileTest, PackageCopyWinsForReadingAndCannotBeWritten)
{
    writeFileText(package() + "/data/config.ini", "package");
    writeFileText(documents() + "/data/config.ini", "documents");

    hwFile file;
    ASSERT_TRUE(file.open(Path("data/config.ini"), File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "package");
    EXPECT_TRUE(file.close());

    ZOR::Test::LogLineCapture log;
    EXPECT_FALSE(file.open(Path("data/config.ini"), File::Mode_Write, 0));
    EXPECT_EQ(file.getHandle(), nullptr);
    EXPECT_TRUE(log.contains("package resource"));
    EXPECT_EQ(readFileText(documents() + "/data/config.ini"), "documents");
}

TEST_F(HwFileTest, ReadsDocumentsBeforeApplicationSupport)
{
    writeFileText(documents() + "/both.txt", "documents");
    writeFileText(applicationSupport() + "/both.txt", "support");
    writeFileText(applicationSupport() + "/support.txt", "support only");

    hwFile file;
    ASSERT_TRUE(file.open("both.txt", File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "documents");
    ASSERT_TRUE(file.open("support.txt", File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "support only");
    EXPECT_EQ(hwFile::getFileSize(Path("support.txt")), 12u);

    EXPECT_FALSE(file.open("missing.txt", File::Mode_Read, 0));
    EXPECT_FALSE(hwFile::exists(Path("missing.txt")));
    EXPECT_EQ(hwFile::getFileSize(Path("missing.txt")), 0u);
}

// Where a read opens a file: the package first, then Documents, then
// Application Support; whether it is a package resource is told apart.
TEST_F(HwFileTest, LocateNamesTheFileAReadOpens)
{
    writeFileText(package() + "/shipped.txt", "package");
    writeFileText(documents() + "/shipped.txt", "documents");
    writeFileText(documents() + "/both.txt", "documents");
    writeFileText(applicationSupport() + "/both.txt", "support");
    writeFileText(applicationSupport() + "/support.txt", "support");
    struct Case
    {
        const char* name;
        std::string fullPath; // empty: not found
        bool inPackage;
    };
    const Case cases[] = {
        {"shipped.txt", package() + "/shipped.txt", true},
        {"both.txt", documents() + "/both.txt", false},
        {"support.txt", applicationSupport() + "/support.txt", false},
        {"missing.txt", "", false},
    };
    for (const Case& c : cases)
    {
        String8 fullPath("stale");
        bool inPackage = !c.inPackage;
        EXPECT_EQ(hwFile::locate(Path(c.name), fullPath, inPackage), !c.fullPath.empty()) << c.name;
        EXPECT_EQ(std::string(fullPath.cStr()), c.fullPath) << c.name;
        EXPECT_EQ(inPackage, c.inPackage) << c.name;
    }
}

TEST_F(HwFileTest, SaveLandsInDocumentsAndIsFoundAfterwards)
{
    const char payload[] = "slot one";
    {
        hwFile file;
        ASSERT_TRUE(file.open(Path("save1.sav"), File::Mode_Write, 0));
        u32 put = 0;
        EXPECT_TRUE(file.write(payload, 8, &put));
        EXPECT_EQ(put, 8u);
        EXPECT_EQ(file.getLength(), 8u);
        EXPECT_EQ(file.seek(2, 0), 2u);
    } // the destructor closes the stream

    EXPECT_EQ(readFileText(documents() + "/save1.sav"), "slot one");
    EXPECT_TRUE(hwFile::exists(Path("save1.sav")));
    EXPECT_EQ(hwFile::getFileSize(Path("save1.sav")), 8u);

    hwFile file;
    ASSERT_TRUE(file.open(Path("save1.sav"), File::Mode_Read, 0));
    EXPECT_EQ(file.seek(-3, 2), 5u);
    char tail[4] = {};
    u32 got = 0;
    EXPECT_TRUE(file.read(tail, 3, &got));
    EXPECT_EQ(got, 3u);
    EXPECT_STREQ(tail, "one");
    // At the end: nothing more, the position unchanged by getLength.
    EXPECT_FALSE(file.read(tail, 3, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(file.getLength(), 8u);
    EXPECT_EQ(file.seek(0, 1), 8u);
    file.close();

    EXPECT_TRUE(hwFile::deleteFile(Path("save1.sav")));
    EXPECT_FALSE(fileExists(documents() + "/save1.sav"));
    EXPECT_FALSE(hwFile::deleteFile(Path("save1.sav")));
}

// Names from data or options must never reach outside Documents when
// writing or deleting.
TEST_F(HwFileTest, WritesAndDeletesStayInsideDocuments)
{
    writeFileText(m_root / "home/outside.sav", "keep");
    writeFileText(m_root / "home/Library/victim.sav", "keep");
    const std::string absolute = m_root / "home/absolute.sav";

    const std::string names[] = {
        "../outside.sav",
        "../Library/victim.sav",
        "saves/../../outside.sav",
        "..\\outside.sav",
    };
    for (const std::string& name : names)
    {
        ZOR::Test::LogLineCapture log;
        hwFile file;
        EXPECT_FALSE(file.open(name.c_str(), File::Mode_Write, 0)) << name;
        EXPECT_EQ(file.getHandle(), nullptr) << name;
        EXPECT_FALSE(hwFile::deleteFile(Path(name.c_str()))) << name;
        EXPECT_TRUE(log.contains("leaves the Documents folder")) << name;
    }
    EXPECT_EQ(readFileText(m_root / "home/outside.sav"), "keep");
    EXPECT_EQ(readFileText(m_root / "home/Library/victim.sav"), "keep");
    EXPECT_FALSE(fileExists(m_root / "home/escape.sav"));

    // A leading '/' is appended to Documents like any other name: the file is
    // written and deleted there, and a full path names a file below Documents,
    // never the place it names on the device.
    {
        hwFile file;
        ASSERT_TRUE(file.open("/y.sav", File::Mode_Write, 0));
        ASSERT_TRUE(file.write("slot", 4));
        file.close();
    }
    EXPECT_EQ(readFileText(documents() + "/y.sav"), "slot");
    writeFileText(documents() + "/x.sav", "old slot");
    EXPECT_TRUE(hwFile::deleteFile(Path("/x.sav")));
    EXPECT_FALSE(fileExists(documents() + "/x.sav"));
    std::filesystem::create_directories(documents() + "/" + m_root / "home");
    {
        hwFile file;
        ASSERT_TRUE(file.open(absolute.c_str(), File::Mode_Write, 0));
        ASSERT_TRUE(file.write("inside", 6));
    }
    EXPECT_EQ(readFileText(documents() + "/" + absolute), "inside");
    EXPECT_FALSE(fileExists(absolute));
    EXPECT_TRUE(hwFile::deleteFile(Path(absolute.c_str())));
    EXPECT_FALSE(fileExists(documents() + "/" + absolute));

    // Reading does not climb out either.
    hwFile file;
    EXPECT_FALSE(file.open("../outside.sav", File::Mode_Read, 0));
    EXPECT_FALSE(hwFile::exists(Path("../outside.sav")));
}

TEST_F(HwFileTest, DeleteNeverTouchesPackageResources)
{
    writeFileText(package() + "/levels/one.lvl", "package");
    writeFileText(package() + "/levels/two.lvl", "package");
    writeFileText(documents() + "/levels/two.lvl", "documents");

    EXPECT_TRUE(hwFile::exists(Path("levels/one.lvl")));
    EXPECT_FALSE(hwFile::deleteFile(Path("levels/one.lvl")));
    EXPECT_TRUE(fileExists(package() + "/levels/one.lvl"));

    // A name the package holds is the package's file, which is read-only:
    // nothing is removed, not even a Documents copy of the same name.
    EXPECT_FALSE(hwFile::deleteFile(Path("levels/two.lvl")));
    EXPECT_TRUE(fileExists(package() + "/levels/two.lvl"));
    EXPECT_TRUE(fileExists(documents() + "/levels/two.lvl"));

    // Names the package does not hold are removed from Documents.
    writeFileText(documents() + "/levels/three.lvl", "documents");
    EXPECT_TRUE(hwFile::deleteFile(Path("levels/three.lvl")));
    EXPECT_FALSE(fileExists(documents() + "/levels/three.lvl"));
}

TEST_F(HwFileTest, WithoutDeviceFoldersOnlyPackageResourcesOpen)
{
    writeFileText(package() + "/boot.cfg", "boot");
    writeFileText(documents() + "/save.sav", "save");
    DeviceFolders::clearFolders();

    hwFile file;
    EXPECT_TRUE(file.open("boot.cfg", File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "boot");
    EXPECT_FALSE(file.open("save.sav", File::Mode_Read, 0));
    EXPECT_FALSE(file.open("new.sav", File::Mode_Write, 0));
    EXPECT_FALSE(hwFile::exists(Path("save.sav")));
    EXPECT_FALSE(hwFile::deleteFile(Path("save.sav")));
    EXPECT_TRUE(fileExists(documents() + "/save.sav"));
    EXPECT_FALSE(fileExists(documents() + "/new.sav"));
}

TEST_F(HwFileTest, ClosedFileAnswersFalseAndZero)
{
    hwFile file;
    char buffer[4] = {};
    u32 got = 7;
    u32 put = 7;
    EXPECT_FALSE(file.read(buffer, 4, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(file.read(buffer, 4));
    EXPECT_FALSE(file.write(buffer, 4, &put));
    EXPECT_EQ(put, 0u);
    EXPECT_FALSE(file.write(buffer, 4));
    EXPECT_EQ(file.getLength(), 0u);
    EXPECT_EQ(file.seek(3, 0), 0u);
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(file.readFrom(buffer, 0, 4, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(file.getCacheAlignment(), 8u);
    EXPECT_EQ(file.getValidCacheSize(100), 100u);
    EXPECT_FALSE(file.setOwnCacheSize(1, 1, true));

    // A name too long for a path would name another file.
    const std::string longName(300, 'a');
    EXPECT_FALSE(file.open(longName.c_str(), File::Mode_Write, 0));
    EXPECT_FALSE(file.open(static_cast<const char*>(nullptr), File::Mode_Read, 0));
}

TEST_F(HwFileTest, PlatformPathComesFromTheFileServerRoot)
{
    writeFileText(documents() + "/root/save.sav", "rooted");
    FileServer server;
    server.setRootPath(String8("root/"));
    hwFile file;
    ASSERT_TRUE(file.open(Path("save.sav"), File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "rooted");
    // A path made from a text outside the root is used without it.
    writeFileText(documents() + "/plain.sav", "plain");
    ASSERT_TRUE(file.open(server.pathFromPlatformString8(String8("plain.sav")), File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "plain");
}

TEST_F(HwFileTest, DownloadedCopyIsOpenedInsteadOfThePath)
{
    writeFileText(documents() + "/dlc/pack.bin", "downloaded");
    writeFileText(documents() + "/pack.bin", "original");
    struct Lookup
    {
        static bool find(const Path& path, String8& location)
        {
            if (std::strcmp(path.getBasename(), "pack.bin") != 0)
                return false;
            location.setText("dlc/pack.bin");
            return true;
        }
    };
    hwFile::setDownloadContentLookup(&Lookup::find);
    hwFile file;
    ASSERT_TRUE(file.open(Path("pack.bin"), File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "downloaded");
    hwFile::setDownloadContentLookup(nullptr);
    ASSERT_TRUE(file.open(Path("pack.bin"), File::Mode_Read, 0));
    EXPECT_EQ(readAll(file), "original");
}

// Failures that file permissions cannot produce for root are injected
// through the C functions the file calls.
namespace injected
{
int closes = 0;
size_t shortRead(void* dst, size_t size, size_t count, FILE* stream)
{
    return std::fread(dst, size, count > 2 ? 2 : count, stream);
}
size_t shortWrite(const void* src, size_t size, size_t count, FILE* stream)
{
    return std::fwrite(src, size, count > 3 ? 3 : count, stream);
}
FILE* failOpen(const char*, const char*)
{
    return nullptr;
}
int countingClose(FILE* stream)
{
    ++closes;
    return std::fclose(stream);
}
int failingClose(FILE* stream)
{
    std::fclose(stream);
    return EOF;
}
int failSeek(FILE*, i64, int)
{
    return -1;
}
int failUnlink(const char*)
{
    return -1;
}
} // namespace injected

TEST_F(HwFileTest, InjectedFailuresAreReportedAsFailures)
{
    writeFileText(documents() + "/data.bin", "0123456789");
    const hwFile::Stdio normal = hwFile::getStdio();
    hwFile file;
    char buffer[16] = {};

    {
        SCOPED_TRACE("short read");
        hwFile::Stdio stdio = normal;
        stdio.read = &injected::shortRead;
        hwFile::setStdio(&stdio);
        ASSERT_TRUE(file.open("data.bin", File::Mode_Read, 0));
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(file.read(buffer, 5));
        EXPECT_TRUE(log.contains("read 2 of 5 bytes"));
        u32 got = 0;
        EXPECT_TRUE(file.read(buffer, 5, &got));
        EXPECT_EQ(got, 2u);
        file.close();
    }
    {
        SCOPED_TRACE("short write");
        hwFile::Stdio stdio = normal;
        stdio.write = &injected::shortWrite;
        hwFile::setStdio(&stdio);
        ASSERT_TRUE(file.open("out.bin", File::Mode_Write, 0));
        ZOR::Test::LogLineCapture log;
        u32 put = 0;
        EXPECT_FALSE(file.write("abcdef", 6, &put));
        EXPECT_EQ(put, 3u);
        EXPECT_TRUE(log.contains("wrote 3 of 6 bytes"));
        file.close();
    }
    {
        SCOPED_TRACE("open");
        hwFile::Stdio stdio = normal;
        stdio.open = &injected::failOpen;
        hwFile::setStdio(&stdio);
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(file.open("data.bin", File::Mode_Read, 0));
        EXPECT_FALSE(file.open("out.bin", File::Mode_Write, 0));
        EXPECT_TRUE(log.contains("cannot open"));
        EXPECT_FALSE(hwFile::exists(Path("data.bin")));
        EXPECT_EQ(hwFile::getFileSize(Path("data.bin")), 0u);
    }
    {
        SCOPED_TRACE("measure");
        hwFile::setStdio(nullptr);
        ASSERT_TRUE(file.open("data.bin", File::Mode_Read, 0));
        hwFile::Stdio stdio = normal;
        stdio.seek = &injected::failSeek;
        hwFile::setStdio(&stdio);
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(file.getLength(), 0u);
        EXPECT_TRUE(log.contains("cannot measure"));
        EXPECT_EQ(file.seek(4, 0), 0u);
        EXPECT_TRUE(log.contains("seek to 4"));
        file.close();
    }
    {
        SCOPED_TRACE("close and delete");
        hwFile::Stdio stdio = normal;
        stdio.close = &injected::failingClose;
        stdio.unlink = &injected::failUnlink;
        hwFile::setStdio(&stdio);
        ASSERT_TRUE(file.open("data.bin", File::Mode_Read, 0));
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(file.close());
        EXPECT_EQ(file.getHandle(), nullptr);
        EXPECT_FALSE(hwFile::deleteFile(Path("data.bin")));
        EXPECT_TRUE(fileExists(documents() + "/data.bin"));
        EXPECT_TRUE(log.contains("cannot delete"));
    }
    {
        SCOPED_TRACE("reopen closes the previous stream");
        hwFile::Stdio stdio = normal;
        stdio.close = &injected::countingClose;
        hwFile::setStdio(&stdio);
        injected::closes = 0;
        ASSERT_TRUE(file.open("data.bin", File::Mode_Read, 0));
        ASSERT_TRUE(file.open("data.bin", File::Mode_Read, 0));
        EXPECT_EQ(injected::closes, 1);
        file.close();
        EXPECT_EQ(injected::closes, 2);
    }
}
} // namespace
