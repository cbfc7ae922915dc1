#include "cook/BundleWriter.h"
#include "cook/CookFolder.h"

#include "ProgramRun.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/GlobalFat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

using namespace ZOR;

namespace
{
namespace fs = std::filesystem;

struct CookFixture : ::testing::Test
{
    fs::path root;
    void SetUp() override
    {
        char pattern[] = "/tmp/zor_cook_XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(root, error);
        String8::deleteThreadsData();
    }
    void put(const fs::path& relative, const std::string& content)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }
    // The zor_cook program run in the fixture's folder, with a throwaway
    // database key for --msdk.
    ZOR::Test::ProgramRun cook(const std::string& arguments) const
    {
        return ZOR::Test::runProgram("cd '" + root.string() +
                                         "' && ASAN_OPTIONS=detect_leaks=0 ZOR_MSDK_DB_KEY=0123abcd",
                                     ZOR::Test::siblingProgram("zor_cook"), arguments);
    }
    // Every file below the folder by its relative path, with its bytes.
    std::map<std::string, std::string> snapshot(const fs::path& folder) const
    {
        std::map<std::string, std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        {
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(it->path(), folder).generic_string()] = bytes.str();
        }
        return files;
    }
};

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
} // namespace

// A folder cooked into a bundle and a table: every file is found under its
// cooked path, with its content, in the bundle the table names.
TEST_F(CookFixture, CookedFolderLoadsThroughTheRuntimeReaders)
{
    put("src/world/level.isc", std::string(10000, 'q'));
    put("src/readme.txt", "short");
    put("ep/world/level.isc", "episode level");
    std::string error;
    fs::create_directories(root / "out");
    ASSERT_TRUE(Cook::cookBundles((root / "out").string(),
                                  {{"bundle", (root / "src").string()}, {"maps_ep2", (root / "ep").string()}}, true,
                                  true, error))
        << error;

    std::vector<u8> bytes;
    ASSERT_TRUE(Cook::readBytes((root / "out" / "bundle_ios.ipk").string(), bytes));
    SharableBundleHeader header;
    BundleFile bundle;
    u32 build = 0;
    // A memory file the bundle takes over.
    struct Memory : File
    {
        std::vector<u8> data;
        u64 at = 0;
        bool read(void* dst, u32 n, u32* got) override
        {
            const u32 count = static_cast<u32>(std::min<u64>(n, data.size() - std::min<u64>(at, data.size())));
            std::memcpy(dst, data.data() + at, count);
            at += count;
            if (got)
                *got = count;
            return count > 0;
        }
        bool read(void* dst, u32 n) override
        {
            u32 got = 0;
            return read(dst, n, &got) && got == n;
        }
        bool close() override { return true; }
        u64 getLength() override { return data.size(); }
        u64 seek(i64 offset, u16 origin) override { return origin == 0 ? (at = offset) : at; }
    };
    Memory* file = new Memory();
    file->data = bytes;
    ASSERT_TRUE(bundle.openBundle(Path("bundle_ios.ipk"), 0, &header, true, build, file));
    const Path level = Cook::cookedPath("world/level.isc");
    EXPECT_TRUE(level == Path("cache/zor_cooked/ios/world/level.isc.ckd"));
    EXPECT_EQ(bundle.fileGetSize(level), 10000u);
    EXPECT_NE(bundle.fileGetCompressedSize(level), 0u);                          // smaller compressed
    EXPECT_EQ(bundle.fileGetCompressedSize(Cook::cookedPath("readme.txt")), 0u); // not smaller: raw
    Filepack* packed = bundle.fileOpen(level, 0);
    ASSERT_NE(packed, nullptr);
    std::string content(10000, '\0');
    EXPECT_TRUE(packed->read(content.data(), 10000));
    EXPECT_EQ(content, std::string(10000, 'q'));
    delete packed;

    GlobalFat fat;
    ASSERT_TRUE(Cook::readBytes((root / "out" / "secure_fat.gf").string(), bytes));
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    ASSERT_TRUE(fat.serialize(archive));
    EXPECT_TRUE(fat.findBundleContaining(level) == Path("bundle")); // given first, preferred
    EXPECT_TRUE(fat.findBundleContaining(Cook::cookedPath("readme.txt")) == Path("bundle"));
    EXPECT_EQ(fat.getFileBundles().find(level.getStringID())->second.size(), 2u);
}

TEST_F(CookFixture, WriterKeepsTheLastContentOfAPathAndRefusesMissingFolders)
{
    Cook::BundleWriter writer;
    writer.setCompression(false);
    const std::string first = "first", second = "second!";
    writer.addFile(Path("a.txt"), reinterpret_cast<const u8*>(first.data()), 5);
    writer.addFile(Path("A.TXT"), reinterpret_cast<const u8*>(second.data()), 7);
    EXPECT_EQ(writer.getFileCount(), 1u);
    std::vector<u8> bytes;
    ASSERT_TRUE(writer.write(bytes));
    EXPECT_EQ(bytes.size(), BundleBootHeader::Size + 4 + FileHeaderRuntime::FixedSize + 8 + 16 + 5 + 7);

    std::string error;
    EXPECT_FALSE(Cook::cookBundles((root / "out").string(), {{"b", (root / "absent").string()}}, true, true, error));
    EXPECT_FALSE(error.empty());
}

// The runtime finds a bundle's files by their path's id: two different paths
// with one id would have one served for the other, so the writer refuses them.
TEST(BundleWriter, RefusesTwoPathsWithOneId)
{
    std::unordered_map<u32, std::string> seen;
    std::string first, second;
    char name[32];
    for (u32 i = 0; i < 2000000 && second.empty(); ++i)
    {
        std::snprintf(name, sizeof(name), "c/f%07u.bin", i);
        const u32 id = Path(name).getStringID().getId();
        auto found = seen.emplace(id, name);
        if (!found.second)
        {
            first = found.first->second;
            second = name;
        }
    }
    ASSERT_FALSE(second.empty());

    Cook::BundleWriter writer;
    const u8 byte = 1;
    writer.addFile(Path(first.c_str()), &byte, 1);
    writer.addFile(Path(second.c_str()), &byte, 1);
    EXPECT_TRUE(writer.hasIdCollision());
    std::vector<u8> bytes;
    EXPECT_FALSE(writer.write(bytes));
    String8::deleteThreadsData();
}

namespace
{
// The paths of a bundle's file table, in the order it lists them (read here
// from the bytes, apart from the runtime's reader).
std::vector<std::string> tablePaths(const std::vector<u8>& bytes)
{
    size_t at = BundleBootHeader::Size;
    const auto word = [&bytes, &at]()
    {
        u32 value = 0;
        for (int i = 0; i < 4 && at < bytes.size(); ++i)
            value = (value << 8) | bytes[at++];
        return value;
    };
    const auto text = [&bytes, &at, &word]()
    {
        const u32 length = word();
        const size_t end = std::min(bytes.size(), at + length);
        std::string part(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
        return part;
    };
    std::vector<std::string> paths;
    const u32 count = word();
    for (u32 i = 0; i < count && at < bytes.size(); ++i)
    {
        const u32 offsets = word();
        at += 4 + 4 + 8 + 8 * static_cast<size_t>(offsets); // size, compressed size, time, offsets
        std::string path = text();
        path += text();
        at += 8; // id and flags
        paths.push_back(path);
    }
    return paths;
}
} // namespace

// A bundle lists its files by their paths' texts, whatever the order they
// were added in and the order their folders were first met in this run, so
// one set of files gives the same bytes every time.
TEST(BundleWriter, ListsItsFilesByTheirPathsTexts)
{
    // Folders first met in an order that is neither their texts' order nor
    // its reverse.
    const char* const added[] = {"order_m/one.bin",  "order_c/two.bin",  "order_x/three.bin",
                                 "order_a/four.bin", "order_q/five.bin", "order_c/a.bin"};
    std::vector<Path> paths;
    for (const char* text : added)
        paths.emplace_back(text);
    const auto bundle = [&paths](bool reversed)
    {
        Cook::BundleWriter writer;
        for (size_t i = 0; i < paths.size(); ++i)
        {
            const size_t index = reversed ? paths.size() - 1 - i : i;
            const std::string content(100 + 10 * index, static_cast<char>('a' + index));
            writer.addFile(paths[index], reinterpret_cast<const u8*>(content.data()), static_cast<u32>(content.size()));
        }
        std::vector<u8> bytes;
        EXPECT_TRUE(writer.write(bytes));
        return bytes;
    };
    const std::vector<u8> forward = bundle(false);
    EXPECT_EQ(tablePaths(forward),
              (std::vector<std::string>{"order_a/four.bin", "order_c/a.bin", "order_c/two.bin", "order_m/one.bin",
                                        "order_q/five.bin", "order_x/three.bin"}));
    EXPECT_TRUE(forward == bundle(true));
    String8::deleteThreadsData();
}

// Every mistake is reported once, on one line that says where to fix it
// (a JSON fault as file:line:column, a file that cannot be read or made
// with the system's reason), after the start line, with the exit status of
// its kind; --help answers with every mode.
TEST_F(CookFixture, CommandReportsEachMistakeOnceWhereItCanBeFixed)
{
    put("syntax.json", "{\n  \"templates\": [\n    { \"path\": \"a/b.tpl\", }\n  ]\n}\n");
    put("truncated.json", "{ \"templates\": [\n");
    const std::string templateStart = "{ \"templates\": [ { \"path\": \"actors/hero.tpl\", \"template\": ";
    put("misspelt.json", templateStart + "{ \"class\": \"Actor_Templat\" } } ] }");
    put("component.json",
        templateStart +
            "{ \"class\": \"Actor_Template\", \"COMPONENTS\": [ { \"class\": \"HeroBrian_Template\" } ] } } ] }");
    put("type.json", templateStart + "{ \"class\": \"Actor_Template\", \"COMPONENTS\": 3 } } ] }");
    const std::string sceneStart =
        "{ \"scenes\": [ { \"path\": \"maps/one.isc\", \"actors\": [ { \"class\": \"Actor\", \"USERFRIENDLY\": "
        "\"hero\", \"LUA\": \"actors/hero.tpl\", ";
    put("huge.json", sceneStart + "\"RELATIVEZ\": 1e300 } ] } ] }");
    put("huge_vector.json", sceneStart + "\"POS2D\": [0, -1e39] } ] } ] }");
    put("rewards.json", "{\n\n   [ }");
    put("preferences.json", "[ \"a\", \"b\" ]");
    put("good.json", "{ \"a\": \"b\" }");
    put("files/a.txt", "a");
    fs::create_directories(root / "empty" / "sub");

    struct Case
    {
        const char* arguments;
        int exitCode;
        const char* message; // on a line of its own, once
    };
    const Case cases[] = {
        {"--level syntax.json out", 1, "zor_cook: syntax.json:3:26: not valid JSON at \"}\"\n"},
        {"--level truncated.json out", 1, "zor_cook: truncated.json:2:1: not valid JSON (the text ends early)\n"},
        {"--level misspelt.json out", 1,
         "zor_cook: misspelt.json template \"actors/hero.tpl\": \"Actor_Templat\" is not a registered template "
         "class\n"},
        {"--level component.json out", 1,
         "zor_cook: component.json template \"actors/hero.tpl\": unknown class \"HeroBrian_Template\" (factory "
         "\"components\")\n"},
        {"--level type.json out", 1,
         "zor_cook: type.json template \"actors/hero.tpl\": field \"COMPONENTS\" must be an array\n"},
        {"--level huge.json out", 1,
         "zor_cook: huge.json scene \"maps/one.isc\" actor \"hero\": field \"RELATIVEZ\" must be a number within the "
         "float range (+-3.4e38)\n"},
        {"--level huge_vector.json out", 1,
         "zor_cook: huge_vector.json scene \"maps/one.isc\" actor \"hero\": field \"POS2D\" must be an array of "
         "numbers within the float range (+-3.4e38)\n"},
        {"--level absent.json out", 1, "zor_cook: cannot read absent.json: No such file or directory\n"},
        {"--level files out", 1, "zor_cook: cannot read files: Is a directory\n"},
        {"--rewards rewards.json out/rewards.tpl", 1, "zor_cook: rewards.json:3:4: not valid JSON at \"[ }\"\n"},
        {"--rewards absent.json out/rewards.tpl", 1,
         "zor_cook: absent.json: cannot be read: No such file or directory\n"},
        {"--msdk syntax.json out.db", 1, "zor_cook: syntax.json:3:26: not valid JSON at \"}\"\n"},
        {"--msdk truncated.json out.db", 1, "zor_cook: truncated.json:2:1: not valid JSON (the text ends early)\n"},
        {"--msdk preferences.json out.db", 1, "zor_cook: preferences.json: the preferences must be a JSON object\n"},
        {"--msdk absent.json out.db", 1, "zor_cook: absent.json: cannot be read: No such file or directory\n"},
        {"--msdk good.json absent/out.db", 1, "zor_cook: absent/out.db: cannot be made: No such file or directory\n"},
        {"out a=files b=empty", 1, "zor_cook: empty (bundle b): the folder holds no files\n"},
        {"out a=files b=absent", 1, "zor_cook: absent (bundle b): no such folder\n"},
        {"out a=files b=files/a.txt", 1, "zor_cook: files/a.txt (bundle b): not a folder\n"},
        {"out a=files A=empty", 1, "zor_cook: bundle A is given twice (files and empty)\n"},
        {"--bogus out a=files", 2, "zor_cook: unknown option --bogus\nusage: zor_cook"},
        {"out", 2, "zor_cook: no <name>=<folder> given\nusage: zor_cook"},
        {"--level a.json", 2, "usage: zor_cook"},
        {"--font a.json", 2, "zor_cook: --font takes <description.json> <out file>\nusage: zor_cook"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const ZOR::Test::ProgramRun run = cook(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(countOf(run.output, c.message), 1u) << run.output;
        if (c.exitCode == 1)
        {
            // The start line and the message: nothing logged besides.
            EXPECT_EQ(countOf(run.output, "\n"), 2u) << run.output;
            EXPECT_EQ(run.output.rfind("zor_cook: cooking ", 0), 0u) << run.output;
        }
        EXPECT_FALSE(fs::exists(root / "out")) << "a failed run made its output folder";
        EXPECT_FALSE(fs::exists(root / "out.db")) << "a failed run wrote its output file";
    }

    for (const char* help : {"--help", "-h", "--raw --help"})
    {
        SCOPED_TRACE(help);
        const ZOR::Test::ProgramRun run = cook(help);
        EXPECT_EQ(run.exitCode, 0);
        for (const char* mode : {"--raw", "--plain-names", "<name>=<folder>", "--level", "--embed", "--rewards",
                                 "--localisation", "--font", "--help"})
            EXPECT_TRUE(run.shows(mode)) << mode << "\n" << run.output;
    }
}

// A run that fails leaves the output folder as it was: nothing of it is
// replaced, nothing is added, no temporary file stays, and a folder it made
// goes again. A run that succeeds replaces the bundle and the table
// together and says what it wrote.
TEST_F(CookFixture, FailedCommandLeavesTheOutputAsItWas)
{
    put("first/a.txt", "first content");
    put("second/a.txt", "second content, longer");
    put("level.json", "{ \"bundle\": \"lvl\", \"localisation\": { \"path\": \"text/texts.loc\" } }");
    put("broken.json", "{ \"bundle\": \"lvl\", \"templates\": 3 }");
    fs::create_directories(root / "empty");

    ZOR::Test::ProgramRun run = cook("out a=first");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.shows("zor_cook: cooking 1 folder into out\nzor_cook: wrote 2 files, ")) << run.output;
    ASSERT_EQ(cook("--level level.json out").exitCode, 0);
    const std::map<std::string, std::string> before = snapshot(root / "out");
    ASSERT_EQ(before.size(), 3u); // a_ios.ipk, lvl_ios.ipk, secure_fat.gf

    for (const char* failing :
         {"out a=second b=absent", "out a=second b=empty", "--level broken.json out",
          "--level level.json out --embed gen/level.cpp level missing.fxb", "--rewards broken.json out/x.tpl"})
    {
        SCOPED_TRACE(failing);
        run = cook(failing);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(snapshot(root / "out"), before);
        EXPECT_FALSE(fs::exists(root / "gen"));
    }
    EXPECT_EQ(cook("fresh/deeper a=second b=empty").exitCode, 1);
    EXPECT_FALSE(fs::exists(root / "fresh"));

    // Both files replaced on success; a folder that did not exist is made.
    run = cook("out a=second");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::map<std::string, std::string> after = snapshot(root / "out");
    EXPECT_NE(after.at("a_ios.ipk"), before.at("a_ios.ipk"));
    EXPECT_NE(after.at("secure_fat.gf"), before.at("secure_fat.gf"));
    EXPECT_EQ(after.size(), 3u);
    run = cook("--level level.json made/here --embed gen/level.cpp level");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.shows("zor_cook: wrote 3 files, ")) << run.output;
    EXPECT_EQ(snapshot(root / "made" / "here").size(), 2u);
    EXPECT_TRUE(fs::exists(root / "gen" / "level.cpp"));
}

// The final commit is all or none: when one file cannot be put in place (a
// folder where the table goes), the files moved in before it are put back,
// and nothing of the run stays beside them.
TEST_F(CookFixture, CommitPutsEveryFileBackWhenOneCannotBeReplaced)
{
    put("first/a.txt", "first content");
    put("second/a.txt", "second content, longer");
    put("level.json", "{ \"bundle\": \"lvl\", \"localisation\": { \"path\": \"text/texts.loc\" } }");
    put("other.json", "{ \"bundle\": \"lvl\", \"localisation\": { \"path\": \"text/other.loc\" } }");
    struct Case
    {
        const char* first;
        const char* second;
        const char* bundle;
    };
    const Case cases[] = {
        {"out a=first", "out a=second", "a_ios.ipk"},
        {"--level level.json out", "--level other.json out", "lvl_ios.ipk"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.second);
        std::error_code error;
        fs::remove_all(root / "out", error);
        ASSERT_EQ(cook(c.first).exitCode, 0);
        const std::string before = snapshot(root / "out").at(c.bundle);
        fs::remove(root / "out" / "secure_fat.gf");
        fs::create_directories(root / "out" / "secure_fat.gf" / "inside");

        const ZOR::Test::ProgramRun run = cook(c.second);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_TRUE(run.shows("zor_cook: cannot replace out/secure_fat.gf: it is a folder\n")) << run.output;
        const std::map<std::string, std::string> after = snapshot(root / "out");
        EXPECT_EQ(after.at(c.bundle), before);
        std::vector<std::string> names;
        for (const auto& file : after)
            names.push_back(file.first);
        EXPECT_EQ(names, (std::vector<std::string>{c.bundle, "secure_fat.gf", "secure_fat.gf/inside"}));
    }
}

// A JSON error shows the text where it is, its bytes that are not
// printable escaped; a missing include is named with the description that
// includes it.
TEST_F(CookFixture, MessagesShowDamagedTextEscapedAndNameTheIncluder)
{
    put("binary.json", std::string("{ \"a\": \x01\x1b[2J\x7f\xff\xc3\xa9t\xc2\x85 }"));
    put("level.json", "{ \"bundle\": \"lvl\", \"include\": [ \"parts/art.json\" ] }");
    put("parts/art.json", "{ \"include\": [ \"missing.json\" ] }");
    struct Case
    {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--level binary.json out",
         "zor_cook: binary.json:1:8: not valid JSON at \"\\x01\\x1B[2J\\x7F\\xFF\xc3\xa9t\\xC2\\x85 }\"\n"},
        {"--level level.json out",
         "zor_cook: parts/art.json: \"include\" names parts/missing.json, which cannot be read: No such file or "
         "directory\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const ZOR::Test::ProgramRun run = cook(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(countOf(run.output, c.message), 1u) << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    }
}
