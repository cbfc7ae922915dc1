// A level description's 3D files: what the cooker writes reads back through
// the runtime's own readers with the described values; malformed descriptions
// are refused with a message naming the problem; the default level carries
// its skinned mesh, skeleton and clip.

#include "cook/LevelCooker.h"

#include "TestData.h"
#include "core/math/Matrix44.h"
#include "core/string/String8.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/animation3D/Skeleton3D.h"
#include "engine/display/Mesh3D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ZOR;

namespace
{
struct Mesh3DFilesTest : ::testing::Test
{
    void TearDown() override { String8::deleteThreadsData(); }

    static const Cook::CookedFile* file(const Cook::LevelDescription& level, const std::string& path)
    {
        for (const Cook::CookedFile& f : level.files)
            if (f.path == path)
                return &f;
        return nullptr;
    }
};

std::string meshFilesLevel(const std::string& entries)
{
    return R"({ "mesh3DFiles": [ )" + entries + " ] }";
}

const char* const kFiles = R"(
  { "path": "m/arm.skl3d",
    "skeleton": [ { "name": "root", "parent": -1 },
                  { "name": "tip", "parent": 0, "translation": [3, -2, 0.5] } ] },
  { "path": "m/arm.a3d", "clip": { "name": "wave", "frequency": 24, "endFrame": 47 } },
  { "path": "m/arm.m3d",
    "mesh": { "vertices": [ [0, 0, 0, 0, 1], [4, 0, 0, 1, 1], [4, 4, 1, 1, 0], [9, 9, 0, 0.5, 0.5] ],
              "triangles": [ [0, 1, 2], [2, 3, 0] ],
              "skin": [ { "bone": 0, "vertices": [0, 1] }, { "bone": 1, "vertices": [2, 3] } ] } })";

TEST_F(Mesh3DFilesTest, WrittenFilesReadBackThroughTheRuntimeReaders)
{
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(meshFilesLevel(kFiles), "desc", level, error)) << error;
    ASSERT_EQ(level.files.size(), 3u);

    const Cook::CookedFile* skeletonFile = file(level, "m/arm.skl3d");
    ASSERT_NE(skeletonFile, nullptr);
    Skeleton3D skeleton;
    ASSERT_TRUE(skeleton.readFromBytes(skeletonFile->bytes.data(), static_cast<u32>(skeletonFile->bytes.size())));
    ASSERT_EQ(skeleton.getBoneCount(), 2u);
    EXPECT_EQ(skeleton.getBone(0).m_name, StringID("root"));
    EXPECT_EQ(skeleton.getBone(1).m_parent, 0);
    EXPECT_EQ(skeleton.getBone(1).m_local.getTranslation(), Vec3d(3.0f, -2.0f, 0.5f));
    EXPECT_EQ(skeleton.getBone(0).m_local.getTranslation(), Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(skeleton.getBlockSize(), 32u);

    const Cook::CookedFile* clipFile = file(level, "m/arm.a3d");
    ASSERT_NE(clipFile, nullptr);
    Animation3D clip;
    ASSERT_TRUE(clip.readFromBytes(clipFile->bytes.data(), static_cast<u32>(clipFile->bytes.size())));
    EXPECT_EQ(clip.m_name, StringID("wave"));
    EXPECT_EQ(clip.m_frequency, 24);
    EXPECT_EQ(clip.m_endFrame, 47);
    EXPECT_EQ(clip.m_bones.size(), 0u);

    const Cook::CookedFile* meshFile = file(level, "m/arm.m3d");
    ASSERT_NE(meshFile, nullptr);
    Mesh3D mesh;
    ASSERT_TRUE(mesh.readFromBytes(meshFile->bytes.data(), static_cast<u32>(meshFile->bytes.size())));
    ASSERT_EQ(mesh.m_vertices.size(), 4u);
    EXPECT_EQ(mesh.m_vertices[2].m_position, Vec3d(4.0f, 4.0f, 1.0f));
    EXPECT_EQ(mesh.m_vertices[3].m_u, 0.5f);
    ASSERT_EQ(mesh.m_elements.size(), 1u);
    ASSERT_EQ(mesh.m_elements[0].m_triangles.size(), 2u);
    EXPECT_EQ(mesh.m_elements[0].m_triangles[1].m_index[1], 3u);
    ASSERT_EQ(mesh.m_skinElements.size(), 2u);
    EXPECT_EQ(mesh.m_skinElements[1].m_boneIndex, 1u);
    ASSERT_EQ(mesh.m_skinElements[1].m_weights.size(), 2u);
    EXPECT_EQ(mesh.m_skinElements[1].m_weights[1].m_index, 3u);
    EXPECT_EQ(mesh.m_skinElements[1].m_weights[1].m_weight, 1.0f);
}

TEST_F(Mesh3DFilesTest, MalformedDescriptionsAreRefusedByName)
{
    struct Case
    {
        const char* entries;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "path": "a.m3d" })", "exactly one of"},
        {R"({ "path": "a.skl3d", "skeleton": [], "clip": {} })", "exactly one of"},
        {R"({ "skeleton": [ { "name": "r", "parent": -1 } ] })", "\"path\""},
        {R"({ "path": "a.skl3d", "skeleton": [ { "name": "r", "parent": 1 } ] })", "\"parent\""},
        {R"({ "path": "a.skl3d", "skeleton": [ { "name": "r", "parent": 0 } ] })", "loop"},
        {R"({ "path": "a.skl3d", "skeleton": [ { "parent": -1 } ] })", "\"name\""},
        {R"({ "path": "a.skl3d", "skeleton": [ { "name": "r", "parent": -1, "translation": [1, 2] } ] })",
         "\"translation\""},
        {R"({ "path": "a.skl3d", "skeleton": [ { "name": "r", "parent": -1, "scale": 2 } ] })", "unknown key"},
        {R"({ "path": "a.a3d", "clip": { "name": "c", "frequency": 0, "endFrame": 3 } })", "\"frequency\""},
        {R"({ "path": "a.a3d", "clip": { "name": "c", "frequency": 30 } })", "\"endFrame\""},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [[0, 0, 0, 0, 0]], "triangles": [[0, 0, 1]] } })", "not there"},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [[0, 0, 0, 0]], "triangles": [] } })", "vertex"},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [[0, 1e300, 0, 0, 0]], "triangles": [] } })", "float range"},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [[0, 0, 0, 0, 0]], "triangles": [],
             "skin": [ { "bone": 0, "vertices": [0] }, { "bone": 1, "vertices": [0] } ] } })",
         "two skin elements"},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [[0, 0, 0, 0, 0]], "triangles": [],
             "skin": [ { "bone": 0, "vertices": [1] } ] } })",
         "vertex index"},
        {R"({ "path": "a.m3d", "mesh": { "vertices": [], "triangles": [], "skin": [ { "bone": 70, "vertices": [] } ] } })",
         "\"bone\""},
        {R"({ "path": "a.a3d", "clip": { "name": "c", "frequency": 30, "endFrame": 3 } },
            { "path": "a.a3d", "clip": { "name": "d", "frequency": 30, "endFrame": 3 } })",
         "described twice"},
    };
    for (const Case& c : cases)
    {
        Cook::LevelDescription level;
        std::string error;
        EXPECT_FALSE(Cook::cookLevelDescription(meshFilesLevel(c.entries), "desc", level, error)) << c.entries;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.entries << "\n" << error;
        EXPECT_EQ(error.rfind("desc mesh3DFile ", 0), 0u) << error;
    }
    Cook::LevelDescription level;
    std::string error;
    EXPECT_FALSE(Cook::cookLevelDescription(R"({ "mesh3DFiles": {} })", "desc", level, error));
    EXPECT_NE(error.find("must be an array"), std::string::npos) << error;
}

// The default level's limb: a two-bone skeleton, a clip and a mesh of two
// squares, one on each bone.
TEST_F(Mesh3DFilesTest, DefaultLevelHoldsTheLimbFiles)
{
    std::ifstream in(std::filesystem::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json");
    std::stringstream text;
    text << in.rdbuf();
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(text.str(), "level.json", level, error)) << error;
    const Cook::CookedFile* skeletonFile = file(level, "world/default/mesh3d/limb.skl3d");
    const Cook::CookedFile* clipFile = file(level, "world/default/mesh3d/limb.a3d");
    const Cook::CookedFile* meshFile = file(level, "world/default/mesh3d/limb.m3d");
    ASSERT_TRUE(skeletonFile != nullptr && clipFile != nullptr && meshFile != nullptr);
    Skeleton3D skeleton;
    ASSERT_TRUE(skeleton.readFromBytes(skeletonFile->bytes.data(), static_cast<u32>(skeletonFile->bytes.size())));
    EXPECT_EQ(skeleton.getBoneCount(), 2u);
    Animation3D clip;
    EXPECT_TRUE(clip.readFromBytes(clipFile->bytes.data(), static_cast<u32>(clipFile->bytes.size())));
    Mesh3D mesh;
    ASSERT_TRUE(mesh.readFromBytes(meshFile->bytes.data(), static_cast<u32>(meshFile->bytes.size())));
    EXPECT_EQ(mesh.m_skinElements.size(), 2u);
}
} // namespace
