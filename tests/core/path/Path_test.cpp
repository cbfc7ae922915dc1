#include "ArchiveBytes.h"
#include "LogLineCapture.h"
#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace ZOR;

namespace
{
std::string fullText(const Path& path)
{
    char buffer[Path::TextBufferSize];
    path.toBuffer(buffer);
    return buffer;
}

void appendPathU32(std::vector<u8>& out, u32 value)
{
    out.push_back(static_cast<u8>(value >> 24));
    out.push_back(static_cast<u8>(value >> 16));
    out.push_back(static_cast<u8>(value >> 8));
    out.push_back(static_cast<u8>(value));
}

void appendPathText(std::vector<u8>& out, const char* text)
{
    const u32 length = static_cast<u32>(std::strlen(text));
    appendPathU32(out, length);
    out.insert(out.end(), text, text + length);
}

struct NormaliseCase
{
    const char* text;
    const char* directory;
    const char* name;
};
} // namespace

TEST(Path, NormalisesSeparatorsCaseAndDotDot)
{
    const NormaliseCase cases[] = {
        {"Data\\Maps\\\\Level1\\Scene.ISC", "data/maps/level1/", "scene.isc"},
        {"a/b/../c.tpl", "a/", "c.tpl"},
        {"../x/y", "../x/", "y"},
        {"../a/../b", "../a/../", "b"}, // a text starting with ".." keeps every ".."
        {"a//b///c.png", "a/b/", "c.png"},
        {"a/b/c/../../d.act", "a/", "d.act"},
        {"a/b/..", "a/", ""},
        {"b/../c", "", "c"},                // ".." after the first component removes it
        {"a/x..y/z..w", "a/x..y/", "z..w"}, // ".." inside names is kept
        {"a/./b", "a/./", "b"},
        {"/Root/File", "/root/", "file"}, // a leading separator is kept
        {"a/B/", "a/b/", ""},             // a trailing separator leaves no name
        {"File.TXT", "", "file.txt"},
        {"a/   ", "a/", ""}, // a name of blanks only is empty
        {"", "", ""},
    };
    for (const NormaliseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Path path(c.text);
        EXPECT_STREQ(path.getDirectoryText(), c.directory);
        EXPECT_STREQ(path.getBasename(), c.name);
        EXPECT_EQ(path.getDirectoryEntry() == nullptr, c.directory[0] == 0);
        EXPECT_EQ(fullText(path), std::string(c.directory) + c.name);
    }
}

TEST(Path, FlagsForLongTextsLongNamesSpacesAndNonAscii)
{
    struct FlagCase
    {
        std::string text;
        u32 expectedFlags;
        u32 nameLength;
    };
    const std::string dir = "dir/";
    const FlagCase cases[] = {
        {dir + std::string(63, 'n'), 0, 63},
        {dir + std::string(64, 'n'), Path::Flag_NameAtLimit, 64},
        {dir + std::string(70, 'n'), Path::Flag_NameAtLimit, 64},
        {std::string(300, 'a') + "/b", Path::Flag_TextCut | Path::Flag_NameAtLimit, 64},
        {"a/my file.png", Path::Flag_HasSpace, 11},
        {"caf\xC3\xA9/x", Path::Flag_NotAscii, 1},
    };
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Path path(String8(c.text.c_str()), 0x1);
        EXPECT_EQ(path.getFlags(), c.expectedFlags | 0x1); // caller bits are kept
        EXPECT_EQ(std::strlen(path.getBasename()), c.nameLength);
    }

    // A text of 300 characters keeps its first 255.
    Path cut(String8((std::string(200, 'a') + "/" + std::string(99, 'b')).c_str()));
    EXPECT_EQ(fullText(cut).size(), 255u);
    EXPECT_EQ(cut.getDirectoryLength(), 201u);
    EXPECT_EQ(std::string(cut.getBasename()), std::string(54, 'b'));
}

TEST(Path, SameTextSharesOneEntryAndCountsFollowThePaths)
{
    PathDictionary& dictionary = PathDictionary::get();
    const Path::MapEntry* entry = nullptr;
    {
        Path first("share/me/one.png");
        Path second("Share\\Me\\\\two.png");
        entry = first.getDirectoryEntry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(second.getDirectoryEntry(), entry);
        EXPECT_EQ(dictionary.getRefCount(entry), 2u);
        {
            Path copy(first);
            Path assigned;
            assigned = second;
            EXPECT_EQ(dictionary.getRefCount(entry), 4u);
            assigned = assigned; // self-assignment changes nothing
            EXPECT_EQ(dictionary.getRefCount(entry), 4u);
        }
        EXPECT_EQ(dictionary.getRefCount(entry), 2u);
        second.releaseEntry();
        EXPECT_EQ(second.getDirectoryEntry(), nullptr);
        EXPECT_STREQ(second.getBasename(), "two.png"); // name stays
        EXPECT_EQ(dictionary.getRefCount(entry), 1u);
    }
    // The entry stays in the dictionary with count 0 and is found again.
    EXPECT_EQ(dictionary.getRefCount(entry), 0u);
    const u32 entries = dictionary.getEntryCount();
    Path again("share/me/three.png");
    EXPECT_EQ(again.getDirectoryEntry(), entry);
    EXPECT_EQ(dictionary.getEntryCount(), entries);
}

TEST(Path, IdIsTheHashOfTheFullTextAndIsCached)
{
    Path path("Data\\Maps\\Scene.ISC");
    EXPECT_EQ(path.getStringID().getId(), StringID::StrToCRC("data/maps/scene.isc"));
    Path copy(path);
    EXPECT_EQ(copy.getStringID(), path.getStringID());
    EXPECT_EQ(Path("DATA/MAPS/SCENE.isc").getStringID(), path.getStringID());

    EXPECT_EQ(Path().getStringID().getId(), StringID::InvalidId);
    EXPECT_EQ(Path::EmptyPath.getStringID().getId(), StringID::InvalidId);
    EXPECT_EQ(Path(static_cast<const char*>(nullptr)).getStringID().getId(), StringID::InvalidId);
    EXPECT_TRUE(Path("").isEmpty());
}

// Setting a path that already names a file: the id and the directory it held
// belonged to the old text.
TEST(Path, SettingAUsedPathNamesTheNewTextAndLetsGoOfTheOldDirectory)
{
    PathDictionary& dictionary = PathDictionary::get();
    Path path("reset/old/first.png");
    const Path::MapEntry* old = path.getDirectoryEntry();
    ASSERT_NE(path.getStringID().getId(), StringID::InvalidId);
    ASSERT_EQ(dictionary.getRefCount(old), 1u);

    path.set("Reset/New/Second.tga", 20);
    EXPECT_EQ(fullText(path), "reset/new/second.tga");
    EXPECT_EQ(path.getStringID().getId(), StringID::StrToCRC("reset/new/second.tga"));
    EXPECT_EQ(dictionary.getRefCount(old), 0u);
    EXPECT_EQ(dictionary.getRefCount(path.getDirectoryEntry()), 1u);
}

TEST(Path, NameAndDirectoryOperations)
{
    Path path("a/b/file.tar.gz");
    EXPECT_STREQ(path.getExtension().cStr(), "gz");
    EXPECT_STREQ(path.getBasenameWithoutExtension().cStr(), "file.tar");
    EXPECT_STREQ(Path("a/noext").getExtension().cStr(), "");
    EXPECT_STREQ(Path("a/noext").getBasenameWithoutExtension().cStr(), "noext");

    EXPECT_EQ(Path("a/b/c.txt").getDepth(), 2u);
    EXPECT_EQ(Path("c.txt").getDepth(), 0u);

    Path tga("a/b.tga");
    const StringID before = tga.getStringID();
    tga.changeExtension(String8(".PNG"));
    EXPECT_EQ(fullText(tga), "a/b.png");
    EXPECT_NE(tga.getStringID(), before);
    EXPECT_EQ(tga.getStringID().getId(), StringID::StrToCRC("a/b.png"));

    // An extension that does not fit leaves the name without extension.
    Path longName((std::string("x/") + std::string(60, 'n') + ".tga").c_str());
    longName.changeExtension(String8("abcd"));
    EXPECT_EQ(std::string(longName.getBasename()), std::string(60, 'n'));
    EXPECT_EQ(fullText(tga.copyAndChangeExtension(String8(""))), "a/b");

    Path renamed = tga.copyAndChangeBasename(String8("Other.DDS"));
    EXPECT_EQ(fullText(renamed), "a/other.dds");
    EXPECT_EQ(renamed.getStringID().getId(), StringID::StrToCRC("a/other.dds"));
    EXPECT_EQ(std::strlen(tga.copyAndChangeBasename(String8(std::string(80, 'q').c_str())).getBasename()), 64u);

    Path directory = Path("a/b/c.txt").getDirectory();
    EXPECT_EQ(fullText(directory), "a/b/");
    EXPECT_EQ(directory.getStringID().getId(), StringID::StrToCRC("a/b/"));

    Path folder("cache/zor_cooked/ios");
    folder.setDirectory();
    EXPECT_EQ(fullText(folder), "cache/zor_cooked/ios/");
    EXPECT_STREQ(folder.getBasename(), "");

    Path appended = folder.copyAndAppend(String8("World\\Maps\\scene.isc"));
    EXPECT_EQ(fullText(appended), "cache/zor_cooked/ios/world/maps/scene.isc");
    Path joined = folder.copyAndAppendPath(Path("world/a.png"));
    EXPECT_EQ(joined, Path("cache/zor_cooked/ios/world/a.png"));

    String8 text;
    joined.toString8(text);
    EXPECT_STREQ(text.cStr(), "cache/zor_cooked/ios/world/a.png");
}

TEST(Path, IsInsideDirectory)
{
    const Path file("cache/zor_cooked/ios/world/scene.isc");
    EXPECT_TRUE(file.isInsideDirectory(Path("cache/zor_cooked/ios/")));
    EXPECT_TRUE(file.isInsideDirectory(Path()));
    EXPECT_FALSE(file.isInsideDirectory(Path("cache/zor_cooked/pc/")));
    EXPECT_FALSE(Path("cache/").isInsideDirectory(Path("cache/zor_cooked/")));
}

TEST(Path, MapKeysOrderByEntryThenName)
{
    const Path x("a/x.png");
    const Path y("a/y.png");
    EXPECT_TRUE(x.isLessThan(y));
    EXPECT_FALSE(y.isLessThan(x));
    EXPECT_FALSE(x.isLessThan(Path("A\\X.PNG")));
    EXPECT_TRUE(Path("noDir").isLessThan(x)); // no entry counts as the lowest

    map<Path, u32> values;
    values[x] = 1;
    values[y] = 2;
    values[Path("b/z.png")] = 3;
    EXPECT_EQ(values.size(), 3u);
    auto found = values.find(Path("a/x.png"));
    ASSERT_NE(found, values.end());
    EXPECT_EQ(found->second, 1u);
    EXPECT_EQ(values.find(Path("a/w.png")), values.end());
}

TEST(Path, ArchiveFormIsByteExact)
{
    Path path("Data/Maps/Scene.isc");
    ArchiveMemory archive;
    EXPECT_TRUE(path.serialize(archive));

    std::vector<u8> expected;
    appendPathText(expected, "data/maps/");
    appendPathText(expected, "scene.isc");
    appendPathU32(expected, StringID::StrToCRC("data/maps/scene.isc"));
    appendPathU32(expected, 0);
    EXPECT_EQ(bytesOf(archive), expected);

    ArchiveMemory empty;
    Path none;
    EXPECT_TRUE(none.serialize(empty));
    EXPECT_EQ(bytesOf(empty), (std::vector<u8>{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(Path, ReadingInternsTheDirectoryAndKeepsTheStoredId)
{
    std::vector<u8> bytes;
    appendPathText(bytes, "data/maps/");
    appendPathText(bytes, "scene.isc");
    appendPathU32(bytes, 0x12345678); // stored id is taken as it is
    appendPathU32(bytes, 0x21);
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));

    Path path("old/dir/name.txt");
    ASSERT_TRUE(path.serialize(archive));
    EXPECT_EQ(fullText(path), "data/maps/scene.isc");
    EXPECT_EQ(path.getDirectoryEntry(), Path("data/maps/other").getDirectoryEntry());
    EXPECT_EQ(path.getStringID().getId(), 0x12345678u);
    EXPECT_EQ(path.getFlags(), 0x21u);
    EXPECT_EQ(PathDictionary::get().getRefCount(Path("old/dir/").getDirectoryEntry()), 1u);

    // Round trip of a written path; the limits themselves are accepted.
    Path longest((std::string(254, 'd') + "/" + std::string(64, 'n')).c_str());
    longest.changeBasename(String8(std::string(64, 'n').c_str()));
    ArchiveMemory written;
    ASSERT_TRUE(longest.serialize(written));
    written.rewindForReading();
    Path back;
    ASSERT_TRUE(back.serialize(written));
    EXPECT_EQ(back, longest);
    EXPECT_EQ(back.getDirectoryLength(), 255u);
    EXPECT_EQ(back.getStringID(), longest.getStringID());
}

// Outside data (bundles, saves) could announce lengths beyond the 256-byte
// directory buffer and the 65-byte name: the read fails cleanly instead.
TEST(Path, ReadingRejectsOverLongAndTruncatedData)
{
    struct BadCase
    {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<BadCase> cases;
    {
        std::vector<u8> b;
        appendPathU32(b, 256);
        b.insert(b.end(), 256, 'd');
        appendPathText(b, "n");
        appendPathU32(b, 0);
        appendPathU32(b, 0);
        cases.push_back({"directory of 256", b});
    }
    {
        std::vector<u8> b;
        appendPathText(b, "dir/");
        appendPathU32(b, 65);
        b.insert(b.end(), 65, 'n');
        appendPathU32(b, 0);
        appendPathU32(b, 0);
        cases.push_back({"name of 65", b});
    }
    {
        std::vector<u8> b;
        appendPathU32(b, 0xFFFFFFF0u);
        cases.push_back({"huge directory length", b});
    }
    {
        std::vector<u8> b;
        appendPathU32(b, 10);
        b.insert(b.end(), 4, 'd');
        cases.push_back({"directory cut short", b});
    }
    {
        std::vector<u8> b;
        appendPathText(b, "dir/");
        appendPathText(b, "name");
        appendPathU32(b, 0);
        cases.push_back({"flags missing", b});
    }
    for (const BadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZOR::Test::LogLineCapture log;
        ArchiveMemory archive(c.bytes.data(), static_cast<i32>(c.bytes.size()));
        Path path("was/here.txt");
        EXPECT_FALSE(path.serialize(archive));
        EXPECT_TRUE(archive.hasFailed());
        EXPECT_TRUE(path.isEmpty());
        EXPECT_EQ(path.getStringID().getId(), StringID::InvalidId);
        EXPECT_EQ(path.getFlags(), 0u);
        EXPECT_GT(log.errors, 0);
    }
}

// Directory texts whose hashes collide must keep their own texts.
TEST(Path, DirectoriesWithCollidingHashesKeepTheirOwnEntries)
{
    const char* first = "data/dir23821/";
    const char* second = "data/dir28460/";
    ASSERT_EQ(StringID::StrToCRC(first), StringID::StrToCRC(second));

    Path a((std::string(first) + "a.png").c_str());
    Path b((std::string(second) + "b.png").c_str());
    EXPECT_NE(a.getDirectoryEntry(), b.getDirectoryEntry());
    EXPECT_STREQ(a.getDirectoryText(), first);
    EXPECT_STREQ(b.getDirectoryText(), second);
    EXPECT_EQ(fullText(b), std::string(second) + "b.png");
    EXPECT_EQ(b.getStringID().getId(), StringID::StrToCRC((std::string(second) + "b.png").c_str()));
    EXPECT_EQ(Path((std::string(second) + "c.png").c_str()).getDirectoryEntry(), b.getDirectoryEntry());
    EXPECT_EQ(PathDictionary::get().getRefCount(b.getDirectoryEntry()), 1u);
}

TEST(Path, ChainOfManyCollidingTextsThroughTheHashSeam)
{
    PathDictionary::setHashFunction([](const char*) -> u32 { return 0xC0111DEu; });
    std::vector<Path> paths;
    for (int i = 0; i < 5; ++i)
        paths.emplace_back(("seam/colliding" + std::to_string(i) + "/file").c_str());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(std::string(paths[i].getDirectoryText()), "seam/colliding" + std::to_string(i) + "/");
        for (int j = 0; j < i; ++j)
            EXPECT_NE(paths[i].getDirectoryEntry(), paths[j].getDirectoryEntry());
    }
    EXPECT_EQ(Path("seam/colliding3/other").getDirectoryEntry(), paths[3].getDirectoryEntry());
    PathDictionary::setHashFunction(nullptr);
    // The chained entries stay reachable by their text.
    EXPECT_EQ(PathDictionary::get().getRefCount(paths[4].getDirectoryEntry()), 1u);
}

TEST(Path, ConcurrentInterningAndCopyingKeepsCountsExact)
{
    const char* texts[] = {"mt/a/x.png", "mt/b/y.png", "mt/c/z.png", "mt/a/w.png"};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&texts, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    Path path(texts[(t + i) % 4]);
                    Path copy(path);
                    Path other;
                    other = copy;
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const char* text : texts)
        EXPECT_EQ(PathDictionary::get().getRefCount(Path(text).getDirectoryEntry()), 1u);
}
