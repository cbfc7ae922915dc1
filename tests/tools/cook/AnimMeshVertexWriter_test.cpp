#include "cook/AnimMeshVertexWriter.h"

#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimMeshVertex.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Bytes = std::vector<u8>;

Bytes readAmv(const std::string& name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/amv/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The description text through the reader and the writer.
bool cook(const char* text, Bytes& bytes, std::string& error)
{
    std::unique_ptr<cJSON, void (*)(cJSON*)> root(cJSON_Parse(text), &cJSON_Delete);
    if (!root)
    {
        error = "not JSON";
        return false;
    }
    Cook::MeshVertexDescription description;
    return Cook::readMeshVertexDescription(root.get(), "amv", description, error) &&
           Cook::writeAnimMeshVertex(description, bytes, error);
}

// The crowd of tests/data/amv/crowd.asc as a description: the legs quads
// given as rectangles, the rest quad by its corners; "bob"'s box computed,
// "rest"'s given.
const char* const kCrowd = R"({
  "path": "w/crowd.asc",
  "uvSets": [
    { "rect": [0, 0, 0.5, 0.5], "alternatives": [2] },
    { "rect": [0.5, 0, 1, 0.5], "alternatives": [3] },
    { "corners": [[0, 0.5], [0.5, 0.5], [0, 1], [0.5, 1]] },
    { "rect": [0.5, 0.5, 1, 1] }
  ],
  "animations": [
    { "name": "bob", "frames": [
      [ { "rect": [-1, 0, 1, 2], "opacity": 255 }, { "rect": [-1, -1, 1, 0], "uvSet": 1 } ],
      [ { "rect": [-1, 0.25, 1, 2.25] }, { "rect": [-0.75, -1, 1.25, 0.25], "uvSet": 1 } ],
      [ { "rect": [-1, 0.5, 1, 2.5] }, { "rect": [-1.25, -1, 0.75, 0.5], "uvSet": 1 } ] ] },
    { "name": "rest", "bounds": [-3, -2, 3, 2], "frames": [
      [ { "corners": [[-2, 1], [2, 1], [-2, -1], [2, -1]], "uvSet": 2, "opacity": [255, 0] } ] ] }
  ]
})";
} // namespace

// The writer lays a description out exactly as the independently written
// fixture: same patches, texture coordinates, alternatives, boxes and name
// table, byte for byte.
TEST(AnimMeshVertexWriter, DescribedCrowdIsTheFixtureByteForByte)
{
    const Bytes fixture = readAmv("crowd.asc");
    ASSERT_FALSE(fixture.empty());
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(cook(kCrowd, bytes, error)) << error;
    EXPECT_EQ(bytes, fixture);
}

// An animation without quads gets an empty box; frames without quads and
// animations without frames are kept (they draw nothing).
TEST(AnimMeshVertexWriter, EmptyFramesAndAnimationsAreKept)
{
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(cook(R"({"uvSets": [], "animations": [{"name": "none", "frames": []},
                                                      {"name": "blank", "frames": [[], []]}]})",
                     bytes, error))
        << error;
    AnimMeshVertex data;
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    ASSERT_TRUE(data.readFromArchive(archive, false));
    ASSERT_EQ(data.getAnimCount(), 2u);
    EXPECT_TRUE(data.m_animFrames[0].empty());
    EXPECT_EQ(data.m_animFrames[1].size(), 2u);
    EXPECT_EQ(data.getVertexCount(1, 1), 0u);
    EXPECT_EQ(data.getAnimIndexByFriendly(StringID("blank")), 1u);
    EXPECT_EQ(data.m_animBounds[0].m_min, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(data.m_animBounds[0].m_max, Vec2d(0.0f, 0.0f));
}

// Every description the runtime could not draw, or that is mistyped, is
// refused with its cause; nothing is written.
TEST(AnimMeshVertexWriter, BadDescriptionsAreRefusedWithTheirCause)
{
    std::string wide = R"({"uvSets": [{"rect": [0, 0, 1, 1]}], "animations": [{"name": "wide", "frames": [[)";
    for (int i = 0; i < 342; ++i)
        wide += std::string(i ? "," : "") + R"({"rect": [0, 0, 1, 1]})";
    wide += "]]}]}";

    struct Case
    {
        std::string description;
        const char* cause;
    };
    const Case cases[] = {
        {R"({"uvSets": [], "animations": [{"name": "a", "frames": [[{"rect": [0, 0, 1, 1]}]]}]})",
         "animation \"a\" frame 0: UV set 0 is not one of the 0 UV sets"},
        {R"({"uvSets": [{"rect": [0, 0, 1, 1], "alternatives": [1]}], "animations": []})",
         "UV set 0: alternative 1 is not one of the 1 UV sets"},
        {R"({"uvSets": [], "animations": [{"name": "Walk", "frames": []}, {"name": "walk", "frames": []}]})",
         "animation \"walk\" is given twice"},
        {R"({"uvSets": [], "animations": [{"name": "", "frames": []}]})", "animation 0 has no name"},
        {wide, "frame 0: 342 quads, more than the 341 a frame may draw"},
        {R"({"uvSets": [], "animations": [{"name": "a", "frames": [[{"rect": [0, 0, 1, 1], "opacity": 256}]]}]})",
         "amv animation 0 frame 0 quad 0: \"opacity\" must be a step in 0..255 or two of them"},
        {R"({"uvSets": [], "animations": [{"name": "a", "frames": [[{"rect": [0, 0, 1, 1], "opacity": [1]}]]}]})",
         "\"opacity\" must be"},
        {R"({"uvSets": [{"rect": [0, 0, 1, 1], "corners": []}], "animations": []})",
         "amv UV set 0: give either \"rect\" or \"corners\""},
        {R"({"uvSets": [{}], "animations": []})", "give either \"rect\" or \"corners\""},
        {R"({"uvSets": [{"rect": [0, 0, 1e39, 1]}], "animations": []})",
         "\"rect\" must be an array of 4 finite numbers"},
        {R"({"uvSets": [{"corners": [[0, 0], [1, 0], [0, 1]]}], "animations": []})",
         "\"corners\" must be an array of 4 points"},
        {R"({"uvSets": [{"rect": [0, 0, 1, 1], "alternatives": [0.5]}], "animations": []})",
         "an alternative must be a whole number"},
        {R"({"uvSets": [], "animations": [{"name": "a", "frames": [[{"rect": [0, 0, 1, 1], "uvSet": -1}]]}]})",
         "\"uvSet\" must be a whole number"},
        {R"({"uvSets": [], "animations": [{"name": "a", "frames": [{}]}]})", "frame 0: must be an array of quads"},
        {R"({"uvSets": [], "animations": [{"name": "a", "bounds": [0, 0, 1], "frames": []}]})",
         "\"bounds\" must be an array of 4 finite numbers"},
        {R"({"uvSets": [], "animations": [{"name": "a", "frame": []}]})", "unknown key \"frame\""},
        {R"({"uvSets": [], "animations": [], "texture": "t.tga"})", "unknown key \"texture\""},
        {R"({"animations": []})", "\"uvSets\" must be an array"},
    };
    for (const Case& c : cases)
    {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(cook(c.description.c_str(), bytes, error)) << c.description;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.description << "\n  gave: " << error;
        EXPECT_TRUE(bytes.empty()) << c.description;
    }

    // More UV sets than a 16-bit texture index reaches.
    Cook::MeshVertexDescription many;
    many.uvSets.resize(0x4001);
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(Cook::writeAnimMeshVertex(many, bytes, error));
    EXPECT_NE(error.find("16385 UV sets, more than the 16384"), std::string::npos) << error;
    many.uvSets.resize(0x4000);
    EXPECT_TRUE(Cook::writeAnimMeshVertex(many, bytes, error)) << error;
}
