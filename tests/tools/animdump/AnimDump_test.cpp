// The animation archive dump on the committed fixtures, which are written by
// the fixture scripts independently of the engine's writers.

#include "TestData.h"
#include "animdump/AnimDump.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace ZOR;

namespace
{
struct Dump
{
    int result = 0;
    std::string out;
    std::string err;
};

Dump dump(std::vector<std::string> args)
{
    std::vector<const char*> argv = {"zor_animdump"};
    for (std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    Dump d;
    d.result = AnimDump::run(static_cast<int>(argv.size()), argv.data(), out, err);
    d.out = out.str();
    d.err = err.str();
    return d;
}

std::string fixture(const std::string& name)
{
    return Test::testDataFolder() + "/" + name;
}

// A folder of this process under the system's temporary folder.
std::filesystem::path scratchFolder(const char* name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

std::string hexId(const char* name)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", StringID(name).getId());
    return text;
}

class AnimDumpTest : public ::testing::Test
{
protected:
    void SetUp() override { String8::createThreadsData(); }
    void TearDown() override { String8::deleteThreadsData(); }
};
} // namespace

// Every kind, told by its extension, prints its records.
TEST_F(AnimDumpTest, DumpsEveryKindOfFixture)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"animation/skeleton.skl",
         {"skeleton: 4 bones, 2 byte lists, source time 0x0102030405060708", "root: 3",
          "bone 1: name " + hexId("hand") + " flags 0x0A parent 2 patch points 0",
          "  pose pos (0, 0) angle 0 local (4, 0) angle 0.5 z 1.5 scale (2, 1) alpha 0.25", "polylines: 2"}},
        {"animation/track_v40_plain.anm",
         {"track (plain keys): 21 frames (0.35 s), 2 bones, flags 0x3, id 0x7A7A0001",
          "bone 0: position keys 0+3 depth keys 0+2", "  key frame 10 angle 8192 pos (-16384, 0) scale (24576, 8192)",
          "  frame 9: polyline name 0x00000400 bone 1 pos (3, 4)"}},
        {"animation/track_v40_lzo.anm",
         {"track (lzo keys): 21 frames (0.35 s), 2 bones, flags 0x3, id 0x7A7A0001",
          "  key frame 20 angle -8192 pos (0, 8192) scale (16384, -16384)"}},
        {"animation/patchbank.pbk",
         {"patch bank: 2 templates, 3 names", "template 0: 2 bones, 3 points, 2 patches", "  patch 0: 4 points"}},
        {"animation/meshvertex.asc",
         {"anim mesh vertex: 2 animations, 3 patches, 8 uvs, 2 quad values",
          "animation 0: 2 frames, box (-1, -2) (3, 4)", "  frame 1: patches 1+2"}},
        {"amv/crowd_one_box.asc",
         {"anim mesh vertex: 2 animations, 7 patches, 16 uvs, 4 quad values",
          "animation 0: 3 frames, box (-1.25, -1) (1.25, 2.5)", "animation 1: 1 frames, no box"}},
        {"animation3D/skeleton.s3d",
         {"3D skeleton: 3 bones, 2 plines, block 24 bytes (40 bones at most)",
          "bone 1: name 0x0B0E0001 parent -1 translation (1, 2, 3)", "pline 0: name 0x0F1E0001 3 bones"}},
        {"animation3D/walk.a3d",
         {"3D animation: name 0x0A000001, 30 fps, frames 10..40, 2 bones, 4 properties, block 20 bytes",
          "property 1: name 0x50000002 type 2 event kind 2, 2 keys", "  key frame 10 interpolate 0 value 0x3F800000"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Dump d = dump({fixture(c.file)});
        EXPECT_EQ(d.result, 0) << d.err;
        EXPECT_EQ(d.out.rfind(fixture(c.file) + ":\n", 0), 0u) << d.out;
        for (const std::string& expected : c.lines)
            EXPECT_NE(d.out.find("\n" + expected + "\n"), std::string::npos) << expected << "\nin:\n" << d.out;
    }
}

// The kind and the track form can be given; the form a track is not in
// fails to read.
TEST_F(AnimDumpTest, KindAndTrackFormFromTheCommandLine)
{
    const std::filesystem::path folder = scratchFolder("zor_animdump_kind");
    const std::string renamed = (folder / "walk.bin").string();
    std::filesystem::copy_file(fixture("animation3D/walk.a3d"), renamed,
                               std::filesystem::copy_options::overwrite_existing);

    Dump d = dump({renamed});
    EXPECT_EQ(d.result, 1);
    EXPECT_NE(d.err.find("unknown archive kind"), std::string::npos) << d.err;
    d = dump({"--kind", "a3d", renamed});
    EXPECT_EQ(d.result, 0) << d.err;
    EXPECT_NE(d.out.find("3D animation: name 0x0A000001"), std::string::npos);

    d = dump({"--lzo", fixture("animation/track_v40_lzo.anm")});
    EXPECT_EQ(d.result, 0) << d.err;
    d = dump({"--plain", fixture("animation/track_v40_lzo.anm")});
    EXPECT_EQ(d.result, 1);
    EXPECT_NE(d.err.find("not a valid track archive"), std::string::npos) << d.err;

    EXPECT_EQ(dump({}).result, 2);
    EXPECT_EQ(dump({"--kind", "mp3", renamed}).result, 2);
    d = dump({renamed, "--kind"});
    EXPECT_EQ(d.result, 2);
    EXPECT_EQ(
        d.err.rfind("zor_animdump: --kind needs a value (skl, anm, pbk, asc, s3d or a3d)\nusage: zor_animdump", 0), 0u)
        << d.err;
    d = dump({"--bogus", renamed});
    EXPECT_EQ(d.result, 2);
    EXPECT_EQ(d.err.rfind("zor_animdump: unknown option --bogus\nusage: zor_animdump", 0), 0u) << d.err;
    for (const char* help : {"--help", "-h"})
    {
        d = dump({help});
        EXPECT_EQ(d.result, 0) << help;
        EXPECT_EQ(d.out.rfind("usage: zor_animdump [--kind", 0), 0u) << d.out;
        EXPECT_TRUE(d.err.empty()) << d.err;
    }
    std::filesystem::remove_all(folder);
}

// A damaged, short, empty or missing file fails with the reason, each line
// once and under the tool's name; the other files of the command are still
// dumped.
TEST_F(AnimDumpTest, DamagedFilesFailWithAMessage)
{
    const std::filesystem::path folder = scratchFolder("zor_animdump_damaged");
    const std::string empty = (folder / "empty.skl").string();
    std::ofstream(empty).close();
    // The 3D animation cut inside its property list.
    std::ifstream in(fixture("animation3D/walk.a3d"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = (folder / "cut.a3d").string();
    std::ofstream(cut, std::ios::binary) << whole.substr(0, 60);
    // The track cut in its header: read plain, then packed, both fail on
    // the same bytes.
    std::ifstream track(fixture("animation/track_v40_plain.anm"), std::ios::binary);
    const std::string trackBytes((std::istreambuf_iterator<char>(track)), std::istreambuf_iterator<char>());
    const std::string cutTrack = (folder / "cut.anm").string();
    std::ofstream(cutTrack, std::ios::binary) << trackBytes.substr(0, 40);

    struct Case
    {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {fixture("animation/bad/patchbank_five_points.pbk"),
         "not a valid patch bank archive\nzor_animdump:   patch bank: a patch of 5 points"},
        {cutTrack, "not a valid track archive\nzor_animdump:   "},
        {fixture("animation/bad/skeleton_short.skl"), "not a valid skeleton archive"},
        {fixture("animation/bad/meshvertex_short.asc"), "not a valid anim mesh vertex archive"},
        {cut, "not a valid 3D animation archive"},
        {empty, "empty file"},
        {(folder / "missing.s3d").string(), "cannot be read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Dump d = dump({c.file, fixture("animation3D/skeleton.s3d")});
        EXPECT_EQ(d.result, 1);
        EXPECT_EQ(d.err.rfind("zor_animdump: " + c.file + ": " + c.message, 0), 0u) << d.err;
        EXPECT_NE(d.out.find("3D skeleton: 3 bones"), std::string::npos);
        std::istringstream lines(d.err);
        std::vector<std::string> seen;
        for (std::string line; std::getline(lines, line);)
        {
            EXPECT_EQ(line.rfind("zor_animdump: ", 0), 0u) << line;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 0) << "told twice: " << line;
            seen.push_back(line);
        }
    }
    std::filesystem::remove_all(folder);
}
