#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/UVAtlasManager.h"
#include "engine/file/FileManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Bytes = std::vector<u8>;

Bytes readFixture(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/atlas/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Big-endian byte builder for hand-made records.
struct Writer
{
    Bytes bytes;
    Writer& u(u32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            bytes.push_back(static_cast<u8>(v >> s));
        return *this;
    }
    Writer& f(f32 v)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        return u(bits);
    }
    Writer& entry(i32 index, std::initializer_list<f32> coords)
    {
        u(static_cast<u32>(index)).u(static_cast<u32>(coords.size() / 2));
        for (f32 c : coords)
            f(c);
        return *this;
    }
};

ArchiveMemory archiveOf(const Bytes& bytes)
{
    return ArchiveMemory(bytes.data(), static_cast<i32>(bytes.size()));
}

using MemoryFiles = InMemoryFileManager;

class AtlasTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    void SetUp() override { m_log.emplace(); }
    void TearDown() override { m_log.reset(); }

    std::optional<ZOR::Test::LogLineCapture> m_log;
};

void expectCorners(const UVAtlas& atlas, i32 index, std::initializer_list<Vec2d> expected)
{
    Vec2d uv[4];
    atlas.get4UVAt(index, uv);
    u32 i = 0;
    for (const Vec2d& e : expected)
    {
        EXPECT_FLOAT_EQ(uv[i].x, e.x) << "entry " << index << " corner " << i;
        EXPECT_FLOAT_EQ(uv[i].y, e.y) << "entry " << index << " corner " << i;
        ++i;
    }
}

void expectMainFixture(const UVAtlas& atlas)
{
    ASSERT_EQ(atlas.getEntryCount(), 3u);
    EXPECT_TRUE(atlas.isIndexValid(0));
    EXPECT_TRUE(atlas.isIndexValid(3));
    EXPECT_FALSE(atlas.isIndexValid(1));
    // Two points: minimum, (min u, max v), maximum, (max u, min v).
    expectCorners(atlas, 0, {{0.125f, 0.25f}, {0.125f, 0.75f}, {0.5f, 0.75f}, {0.5f, 0.25f}});
    // Four points in the order 0, 3, 2, 1.
    expectCorners(atlas, 3, {{0.5f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.0f}});
    // An index past the last entry answers the lowest one.
    EXPECT_FLOAT_EQ(atlas.getUVDatabyIndex(99).m_uvs[0].x, 0.125f);

    const UVparameters* shape = atlas.getUvParameterByIndex(3);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(atlas.getUvParameterByIndex(0), nullptr);
    EXPECT_EQ(shape->m_shapeValue, 42u);
    EXPECT_STREQ(shape->m_shapeName.cStr(), "hull");
    ASSERT_EQ(shape->m_triangles.size(), 2u);
    EXPECT_EQ(shape->m_triangles[1].index[2], 3u);
    // Parameters count only when their count is the entry's point count.
    const UVparameters::Parameters* params = shape->getParametersFor(4);
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params[2].animWeight, 0.5f);
    EXPECT_FLOAT_EQ(params[3].depth, -3.0f);
    EXPECT_EQ(shape->getParametersFor(2), nullptr);
}

TEST_F(AtlasTest, HandWrittenRecordReadsAndWritesBackTheSameBytes)
{
    const Bytes bytes = readFixture("fixture.atl");
    ArchiveMemory in = archiveOf(bytes);
    UVAtlas atlas;
    EXPECT_STREQ(atlas.getName().cStr(), "noname");
    ASSERT_TRUE(atlas.serialize(in));
    EXPECT_EQ(in.getBytesLeft(), 0);
    expectMainFixture(atlas);

    ArchiveMemory out;
    ASSERT_TRUE(atlas.serialize(out));
    ASSERT_EQ(static_cast<size_t>(out.getLength()), bytes.size());
    EXPECT_EQ(0, std::memcmp(out.getData(), bytes.data(), bytes.size()));
    EXPECT_EQ(m_log->errors, 0);
}

TEST_F(AtlasTest, RefusedRecordsLeaveNoEntry)
{
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty file", {}},
        {"no UV entry", Writer().u(16).u(0).u(0).bytes},
        {"the only entry has no point", Writer().u(16).u(1).entry(0, {}).u(0).bytes},
        {"the only entry has one point", Writer().u(16).u(1).entry(0, {0, 0}).u(0).bytes},
        {"entry count past the end", Writer().u(16).u(0x10000000).entry(0, {0, 0, 1, 1}).bytes},
        {"point count past the end", Writer().u(16).u(1).u(0).u(0xFFFFFFFF).f(0).f(0).bytes},
        {"truncated points", Writer().u(16).u(1).u(0).u(2).f(0).f(0).f(1).bytes},
        {"missing shape count", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).bytes},
        {"shape count past the end", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1000).bytes},
        {"name past the end", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(500).u(0).u(0).bytes},
        {"parameters past the end",
         Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(0).u(0x20000000).u(0).bytes},
        {"the only entry's triangle names a missing point",
         Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(0).u(0).u(1).u(0).u(1).u(2).bytes},
    };
    for (const auto& c : cases)
    {
        m_log->clear();
        ArchiveMemory in = archiveOf(c.bytes);
        UVAtlas atlas;
        atlas.m_uvData[1].m_uvs.push_back(Vec2d(1, 1)); // emptied by reading
        EXPECT_FALSE(atlas.serialize(in)) << c.what;
        EXPECT_EQ(atlas.getEntryCount(), 0u) << c.what;
        EXPECT_EQ(atlas.getUvParameterByIndex(0), nullptr) << c.what;
        EXPECT_GE(m_log->errors, 1) << c.what;
        EXPECT_LE(in.getPosition(), in.getLength()) << c.what;
        // Asking an empty atlas never reads past its points.
        Vec2d uv[4];
        atlas.get4UVAt(0, uv);
        EXPECT_EQ(atlas.getUVDatabyIndex(0).m_uvs.size(), 0u) << c.what;
    }
}

// A bad entry is left out alone, with a log line: the rest of the atlas,
// polygon outlines and their shapes included, loads and stays in step.
// Every count of a record, and the container's atlas count, is held against
// the bytes after it: one element more than they can hold is refused by the
// count, before anything of it is read.
TEST_F(AtlasTest, CountOnePastTheBytesLeftIsRefused)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        bool container; // a container of atlases, else one atlas record
        const char* refused;
    } cases[] = {
        // An entry takes 8 bytes at least; 4 follow the count.
        {"entries", Writer().u(16).u(1).u(0).bytes, false, "UV atlas: 1 UV entries do not fit in the 4 bytes left"},
        {"points", Writer().u(16).u(1).u(0).u(3).f(0).f(0).f(1).f(1).u(0).bytes, false,
         "UV atlas: 3 UV points do not fit in the 20 bytes left"},
        // A shape takes 20 bytes at least.
        {"shapes", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(2).u(0).u(0).u(0).u(0).u(0).bytes, false,
         "UV atlas: 2 shape entries do not fit in the 20 bytes left"},
        {"shape parameters", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(0).u(2).f(0).f(0).u(0).bytes,
         false, "UV atlas: 2 shape parameters do not fit in the 12 bytes left"},
        {"shape triangles", Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(0).u(0).u(1).u(0).u(1).bytes,
         false, "UV atlas: 1 shape triangles do not fit in the 8 bytes left"},
        // An atlas takes 16 bytes at least.
        {"atlases", Writer().u(0).u(3).u(1).u(16).u(1).entry(0, {0, 0, 1, 1}).u(0).bytes, true,
         "UV atlas container: 3 atlases do not fit in the 40 bytes left"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZOR::Test::LogLineCapture log;
        ArchiveMemory in = archiveOf(c.bytes);
        if (c.container)
        {
            UVAtlasManager::AtlasMap atlases;
            EXPECT_FALSE(UVAtlasManager::serialize(in, atlases));
            EXPECT_EQ(atlases.size(), 0u);
        }
        else
        {
            UVAtlas atlas;
            EXPECT_FALSE(atlas.serialize(in));
            EXPECT_EQ(atlas.getEntryCount(), 0u);
        }
        EXPECT_NE(log.lines.find(c.refused), std::string::npos) << log.lines;
    }
    // Counts the bytes can hold are taken: a triangle filling the bytes left,
    // two atlases of 40 bytes each.
    const Bytes triangle =
        Writer().u(16).u(1).entry(0, {0, 0, 1, 1}).u(1).u(0).u(0).u(0).u(0).u(1).u(0).u(1).u(1).bytes;
    ArchiveMemory fits = archiveOf(triangle);
    UVAtlas atlas;
    EXPECT_TRUE(atlas.serialize(fits));
    const Bytes twoAtlases = Writer()
                                 .u(0)
                                 .u(2)
                                 .u(1)
                                 .u(16)
                                 .u(1)
                                 .entry(0, {0, 0, 1, 1})
                                 .u(0)
                                 .u(2)
                                 .u(16)
                                 .u(1)
                                 .entry(0, {0, 0, 1, 1})
                                 .u(0)
                                 .bytes;
    ArchiveMemory both = archiveOf(twoAtlases);
    UVAtlasManager::AtlasMap atlases;
    EXPECT_TRUE(UVAtlasManager::serialize(both, atlases));
    EXPECT_EQ(atlases.size(), 2u);
}

TEST_F(AtlasTest, BadEntriesAreLeftOutAndTheRestLoads)
{
    Writer w;
    w.u(16).u(5);
    w.entry(0, {0, 0, 0.5f, 0.5f});                   // rectangle
    w.entry(1, {0, 0, 1, 0, 1, 1, 0.5f, 1, 0, 0.5f}); // five-point outline
    w.entry(2, {0, 0, 1, 0, 1, 1});                   // three-point outline, a bad shape below
    w.entry(3, {0.25f, 0.25f});                       // one point: left out
    w.entry(4, {0.5f, 0, 0.5f, 0.5f, 1, 0.5f, 1, 0}); // quad
    w.u(3);
    // Entry 1: a fan of three triangles over its outline.
    w.u(1).u(7).u(0).u(0).u(3).u(0).u(1).u(2).u(0).u(2).u(3).u(0).u(3).u(4);
    // Entry 2: names point 3 of 3, so the entry goes.
    w.u(2).u(0).u(0).u(0).u(1).u(0).u(1).u(3);
    // A shape without an entry: it has no point to name.
    w.u(9).u(0).u(0).u(0).u(1).u(0).u(0).u(0);

    ArchiveMemory in = archiveOf(w.bytes);
    UVAtlas atlas;
    ASSERT_TRUE(atlas.serialize(in));
    EXPECT_EQ(in.getBytesLeft(), 0);
    EXPECT_EQ(m_log->errors, 3);
    EXPECT_EQ(atlas.getEntryCount(), 3u);
    for (i32 index : {0, 1, 4})
        EXPECT_TRUE(atlas.isIndexValid(index)) << index;
    for (i32 index : {2, 3})
        EXPECT_FALSE(atlas.isIndexValid(index)) << index;
    EXPECT_EQ(atlas.getUVDataAt(1).m_uvs.size(), 5u);
    EXPECT_FLOAT_EQ(atlas.getUVDataAt(1).m_uvs[4].y, 0.5f);
    expectCorners(atlas, 4, {{0.5f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}});
    const UVparameters* fan = atlas.getUvParameterByIndex(1);
    ASSERT_NE(fan, nullptr);
    EXPECT_EQ(fan->m_shapeValue, 7u);
    ASSERT_EQ(fan->m_triangles.size(), 3u);
    EXPECT_EQ(fan->m_triangles[2].index[2], 4u);
    EXPECT_EQ(atlas.getUvParameterByIndex(2), nullptr);
    EXPECT_EQ(atlas.getUvParameterByIndex(9), nullptr);

    // What was kept is written and read back whole.
    ArchiveMemory out;
    ASSERT_TRUE(atlas.serialize(out));
    out.rewindForReading();
    UVAtlas again;
    ASSERT_TRUE(again.serialize(out));
    EXPECT_EQ(again.getEntryCount(), 3u);
    EXPECT_EQ(again.m_uvParams.size(), 1u);
    EXPECT_EQ(m_log->errors, 3);
}

TEST_F(AtlasTest, ContainerKeepsGoodAtlasesAndLeavesOutRefusedOnes)
{
    // The hand-written container: the first record has version 15 and is
    // read with the same layout.
    {
        const Bytes bytes = readFixture("fixture.atlascontainer");
        ArchiveMemory in = archiveOf(bytes);
        UVAtlasManager::AtlasMap atlases;
        ASSERT_TRUE(UVAtlasManager::serialize(in, atlases));
        ASSERT_EQ(atlases.size(), 2u);
        expectMainFixture(atlases.find(StringID(0x11111111))->second);
        EXPECT_TRUE(atlases.find(StringID(0x22222222))->second.isIndexValid(5));
    }
    // A refused record in the middle (its only entry has one point) is
    // stepped over: the atlas after it is still read.
    Writer w;
    w.u(0).u(3);
    w.u(1).u(16).u(1).entry(0, {0, 0, 1, 1}).u(0);
    w.u(2).u(16).u(1).entry(0, {0.5f, 0.5f}).u(0);
    w.u(3).u(16).u(1).entry(4, {0, 0, 0.5f, 0.5f}).u(0);
    ArchiveMemory in = archiveOf(w.bytes);
    UVAtlasManager::AtlasMap atlases;
    ASSERT_TRUE(UVAtlasManager::serialize(in, atlases));
    EXPECT_EQ(atlases.size(), 2u);
    EXPECT_TRUE(atlases.find(StringID(2)) == atlases.end());
    EXPECT_TRUE(atlases.find(StringID(3))->second.isIndexValid(4));
    EXPECT_GE(m_log->errors, 1);

    // Truncated or with an impossible count, the container keeps nothing.
    for (const Bytes& bad :
         {Writer().u(0).u(0x40000000).bytes, Bytes(w.bytes.begin(), w.bytes.end() - 3), Writer().u(0).bytes})
    {
        ArchiveMemory broken = archiveOf(bad);
        EXPECT_FALSE(UVAtlasManager::serialize(broken, atlases));
        EXPECT_EQ(atlases.size(), 0u);
    }
}

class AtlasManagerTest : public AtlasTest
{
protected:
    void SetUp() override
    {
        AtlasTest::SetUp();
        // Container key is the id of each texture path.
        put("atlascontainer", {{"world/tex_a.tga", 0.5f}, {"world/tex_b.tga", 0.25f}});
    }

    // A container with one atlas per texture: entry 0 from (0, 0) to (max, max).
    void put(const char* file, std::initializer_list<std::pair<const char*, f32>> textures)
    {
        UVAtlasManager::AtlasMap atlases;
        for (const auto& t : textures)
        {
            UVAtlas& atlas = atlases[Path(t.first).getStringID()];
            atlas.m_uvData[0].m_uvs.push_back(Vec2d(0, 0));
            atlas.m_uvData[0].m_uvs.push_back(Vec2d(t.second, t.second));
        }
        ArchiveMemory out;
        ASSERT_TRUE(UVAtlasManager::serialize(out, atlases));
        files.put(Path(file), Bytes(out.getData(), out.getData() + out.getLength()));
    }

    static f32 maxCorner(const UVAtlas* atlas) { return atlas ? atlas->getUVDataAt(0).m_uvs[1].x : -1.0f; }

    MemoryFiles files;
    UVAtlasManager manager;
};

TEST_F(AtlasManagerTest, DefaultLoadAndMergeReplaceWholeAtlasesByTexture)
{
    manager.loadDefault();
    ASSERT_TRUE(manager.isContainerMode());
    EXPECT_EQ(manager.getAtlasCount(), 2u);
    EXPECT_FLOAT_EQ(maxCorner(manager.getAtlas(Path("world/tex_a.tga"))), 0.5f);
    EXPECT_EQ(manager.getAtlas(Path("world/other.tga")), nullptr);

    // Downloaded content: a new atlas for tex_a (a different entry) and one
    // for tex_c; tex_b stays as it was.
    UVAtlasManager::AtlasMap dlc;
    UVAtlas& replaced = dlc[Path("world/tex_a.tga").getStringID()];
    replaced.m_uvData[9].m_uvs.push_back(Vec2d(0, 0));
    replaced.m_uvData[9].m_uvs.push_back(Vec2d(0.75f, 0.75f));
    dlc[Path("world/tex_c.tga").getStringID()].m_uvData[0] = replaced.m_uvData[9];
    ArchiveMemory out;
    ASSERT_TRUE(UVAtlasManager::serialize(out, dlc));
    files.put(Path("dlc/atlascontainer"), Bytes(out.getData(), out.getData() + out.getLength()));
    manager.load(Path("dlc/atlascontainer"), true);

    EXPECT_EQ(manager.getAtlasCount(), 3u);
    const UVAtlas* a = manager.getAtlas(Path("world/tex_a.tga"));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isIndexValid(0)); // replaced whole, not merged entry by entry
    EXPECT_TRUE(a->isIndexValid(9));
    EXPECT_FLOAT_EQ(maxCorner(manager.getAtlas(Path("world/tex_b.tga"))), 0.25f);

    // Without merge the map is replaced.
    manager.load(Path("dlc/atlascontainer"), false);
    EXPECT_EQ(manager.getAtlasCount(), 2u);
    EXPECT_EQ(manager.getAtlas(Path("world/tex_b.tga")), nullptr);
}

TEST_F(AtlasManagerTest, MissingOrBrokenContainerLeavesAtlasesAsTheyWere)
{
    manager.loadDefault();
    manager.load(Path("missing/atlascontainer"), false);
    EXPECT_EQ(manager.getAtlasCount(), 2u);
    files.put(Path("broken/atlascontainer"), Writer().u(0).u(5).u(1).bytes);
    manager.load(Path("broken/atlascontainer"), false);
    EXPECT_EQ(manager.getAtlasCount(), 2u);
    EXPECT_GE(m_log->errors, 1);
}

TEST_F(AtlasManagerTest, RemoteModeReadsTheTexturesOwnAtlasFile)
{
    files.m_remote = true;
    manager.loadDefault();
    EXPECT_FALSE(manager.isContainerMode());
    EXPECT_EQ(manager.getAtlasCount(), 0u);

    Path source, cooked;
    UVAtlasManager::getCookedNamePlatform(Path("world/tex_a.tga"), Platform::current(), source, cooked);
    EXPECT_EQ(memoryFilePathText(source), "world/tex_a.atl");
    EXPECT_EQ(manager.getAtlas(Path("world/tex_a.tga")), nullptr); // no atlas file

    files.put(source, readFixture("fixture.atl"));
    files.put(cooked, readFixture("fixture.atl"));
    const UVAtlas* atlas = manager.getAtlas(Path("world/tex_a.tga"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_STREQ(atlas->getName().cStr(), cooked.getBasenameWithoutExtension().cStr());
    expectMainFixture(*atlas);
}
} // namespace
} // namespace ZOR
