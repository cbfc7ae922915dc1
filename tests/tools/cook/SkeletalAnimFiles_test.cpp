// A level description's 2D animation files: the skeleton, patch bank and
// track the cooker writes read back through the runtime's own readers with
// the described values; malformed descriptions are refused with a message
// naming the entry and the problem; the default level carries its puppet.

#include "cook/LevelCooker.h"
#include "cook/SkeletalAnimWriter.h"

#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ZOR;

namespace
{
struct SkeletalAnimFilesTest : ::testing::Test
{
    void TearDown() override { String8::deleteThreadsData(); }
};

const Cook::CookedFile* findFile(const Cook::LevelDescription& level, const std::string& path)
{
    for (const Cook::CookedFile& f : level.files)
        if (f.path == path)
            return &f;
    return nullptr;
}

// The runtime's load of an archive: read, link, postProcess.
bool load(AnimationSerialize& object, const Cook::CookedFile* file)
{
    if (file == nullptr)
        return false;
    ArchiveMemory archive(file->bytes.data(), static_cast<i32>(file->bytes.size()));
    if (!object.readFromArchive(archive, false))
        return false;
    object.postProcess(Path(file->path.c_str()), Platform(), true);
    return true;
}

std::string animFilesLevel(const std::string& entries)
{
    return R"({ "animFiles": [ )" + entries + " ] }";
}

const char* const kSkeleton = R"(
  { "path": "a/hero.skl",
    "skeleton": [ { "name": "root", "parent": -1 },
                  { "name": "spine", "parent": 0, "angle": 90, "scale": [12, 1], "z": 0.5 },
                  { "name": "arm", "parent": 1, "pos": [0.75, -1], "angle": -45, "scale": [6, 2] } ] })";

const char* const kBank = R"(
  { "path": "a/hero.pbk",
    "patchBank": [
      { "name": "body", "bones": ["spine", "arm"],
        "points": [ { "bone": "spine", "pos": [0, -2], "uv": [0.1, 0.2] },
                    { "bone": "spine", "pos": [0, 2], "uv": [0.1, 0.8], "normal": [1, 0], "uvNormal": [0.5, 0.5] },
                    { "bone": "arm", "pos": [1, -1], "uv": [0.9, 0.2] },
                    { "bone": "arm", "pos": [1, 1], "uv": [0.9, 0.8] } ],
        "patches": [ [0, 1, 2, 3], [1, 3] ] },
      { "name": "ghost", "bones": ["tail"], "points": [], "patches": [] } ] })";

const char* const kTrack = R"(
  { "path": "a/hero_wave.anm",
    "track": { "lastFrame": 40, "facingRight": false, "box": [-3, 0, 4, 20], "scissor": [-5, -6, 7, 8],
               "templates": [ { "bank": "hero", "template": "body" } ],
               "bones": [ [], [ { "frame": 0, "pos": [1.5, -2.25] } ],
                          [ { "frame": 0, "angle": 10 }, { "frame": 40, "angle": -30, "scale": [0.5, -1] } ] ],
               "rootPositions": [ [0, 0], [0.5, 0.25] ] } })";

TEST_F(SkeletalAnimFilesTest, WrittenFilesReadBackThroughTheRuntimeReaders)
{
    Cook::LevelDescription level;
    std::string error;
    const std::string text = animFilesLevel(std::string(kSkeleton) + "," + kBank + "," + kTrack);
    ASSERT_TRUE(Cook::cookLevelDescription(text, "desc", level, error)) << error;
    ASSERT_EQ(level.files.size(), 3u);
    const f32 degree = 3.14159265f / 180.0f;

    AnimSkeleton skeleton;
    ASSERT_TRUE(load(skeleton, findFile(level, "a/hero.skl")));
    ASSERT_EQ(skeleton.getBoneCount(), 3u);
    EXPECT_EQ(skeleton.getBoneIndex(StringID("arm")), 2);
    EXPECT_EQ(skeleton.m_bones[0].m_parent, nullptr);
    EXPECT_EQ(skeleton.m_bones[2].m_parent, &skeleton.m_bones[1]);
    const AnimBoneDyn& arm = skeleton.m_defaultPose[2];
    EXPECT_EQ(arm.m_posLocal, Vec2d(0.75f, -1.0f));
    EXPECT_NEAR(arm.m_angleLocal, -45.0f * degree, 1e-6f);
    EXPECT_EQ(arm.m_scale, Vec2d(6.0f, 2.0f));
    EXPECT_EQ(skeleton.m_defaultPose[1].m_zLayer, 0.5f);
    // The model-space half: the arm's parent turned by 90 degrees.
    EXPECT_NEAR(arm.m_angle, 45.0f * degree, 1e-6f);
    EXPECT_NEAR(skeleton.m_defaultPose[1].m_angle, 90.0f * degree, 1e-6f);

    AnimPatchBank bank;
    ASSERT_TRUE(load(bank, findFile(level, "a/hero.pbk")));
    ASSERT_EQ(bank.m_templates.size(), 2u);
    AnimTemplate* body = bank.getTemplate(StringID("body"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->m_points.size(), 4u);
    EXPECT_EQ(body->m_points[2].m_local.m_bone, &body->m_bones[1]);
    EXPECT_EQ(body->m_points[2].m_local.m_pos, Vec2d(1.0f, -1.0f));
    EXPECT_EQ(body->m_points[0].m_local.m_normal, Vec2d(0.0f, -1.0f)) << "straight edges by default";
    EXPECT_EQ(body->m_points[1].m_local.m_normal, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(body->m_points[0].m_uvNormal, Vec2d(0.0f, 1.0f));
    EXPECT_EQ(body->m_points[1].m_uvNormal, Vec2d(0.5f, 0.5f));
    EXPECT_EQ(body->m_points[3].m_uv, Vec2d(0.9f, 0.8f));
    ASSERT_EQ(body->m_bones[0].m_patchPoints.size(), 2u);
    EXPECT_EQ(body->m_bones[0].m_patchPoints[1], &body->m_points[1]);
    ASSERT_EQ(body->m_patches.size(), 2u);
    EXPECT_EQ(body->m_patches[0].m_pointCount, 4u);
    EXPECT_EQ(body->m_patches[0].m_points[3], &body->m_points[3]);
    EXPECT_EQ(body->m_patches[1].m_pointCount, 2u);
    EXPECT_EQ(body->m_patches[1].m_points[1], &body->m_points[3]);
    EXPECT_EQ(body->m_patches[1].m_bank, &bank);
    // Matched by name to the cooked skeleton, at its own bone lengths.
    body->ComputeBoneInMainSkeleton(skeleton);
    EXPECT_TRUE(body->m_bonesResolved);
    EXPECT_EQ(body->m_bones[1].m_mainSkeletonIndex, 2);
    EXPECT_EQ(body->m_bones[1].m_lengthRatio, 1.0f);
    AnimTemplate* ghost = bank.getTemplate(StringID("ghost"));
    ASSERT_NE(ghost, nullptr);
    ghost->ComputeBoneInMainSkeleton(skeleton);
    EXPECT_FALSE(ghost->m_bonesResolved);

    AnimTrack track;
    ASSERT_TRUE(load(track, findFile(level, "a/hero_wave.anm")));
    EXPECT_EQ(track.m_lastFrame, 40.0f);
    EXPECT_EQ(track.m_flags, 0u);
    EXPECT_EQ(track.m_boxMin, Vec2d(-3.0f, 0.0f));
    EXPECT_EQ(track.m_boxMax, Vec2d(4.0f, 20.0f));
    EXPECT_EQ(track.m_scissorMin, Vec2d(-5.0f, -6.0f));
    EXPECT_EQ(track.m_scissorMax, Vec2d(7.0f, 8.0f));
    ASSERT_EQ(track.m_templateKeys.size(), 1u);
    ASSERT_EQ(track.m_templateKeys[0].m_templates.size(), 1u);
    EXPECT_EQ(track.m_templateKeys[0].m_templates[0].m_bankId, StringID("hero"));
    EXPECT_EQ(track.m_templateKeys[0].m_templates[0].m_templateId, StringID("body"));
    ASSERT_EQ(track.m_rootPositions.size(), 2u);
    EXPECT_EQ(track.m_rootPositions[1], Vec2d(0.5f, 0.25f));
    ASSERT_EQ(track.m_bonesLists.size(), 3u);
    EXPECT_EQ(track.m_bonesLists[0].m_pasCount, 0u);
    EXPECT_EQ(track.m_bonesLists[2].m_firstPAS, 1u);
    EXPECT_EQ(track.m_bonesLists[2].m_pasCount, 2u);

    // The keys as the runtime samples them: at the keys and half-way.
    struct Sample
    {
        u32 bone;
        f32 t;
        f32 posX, posY, angleDegrees, scaleX, scaleY;
    };
    const Sample samples[] = {
        {1, 0.0f, 1.5f, -2.25f, 0.0f, 1.0f, 1.0f},   {1, 30.0f, 1.5f, -2.25f, 0.0f, 1.0f, 1.0f},
        {2, 0.0f, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f},    {2, 40.0f, 0.0f, 0.0f, -30.0f, 0.5f, -1.0f},
        {2, 20.0f, 0.0f, 0.0f, -10.0f, 0.75f, 0.0f},
    };
    for (const Sample& s : samples)
    {
        AnimTrackBone values;
        AnimTrackBonePASCut slots[3];
        ASSERT_TRUE(track.fillTrackAtIndex(values, slots, track.m_bonesLists[s.bone], s.t)) << s.bone << " " << s.t;
        const std::string at = "bone " + std::to_string(s.bone) + " at " + std::to_string(s.t);
        // One quantum of each range.
        EXPECT_NEAR(values.m_posX, s.posX, 512.0f / 32768.0f) << at;
        EXPECT_NEAR(values.m_posY, s.posY, 512.0f / 32768.0f) << at;
        EXPECT_NEAR(values.m_angle, s.angleDegrees * degree, 12.6f / 32768.0f) << at;
        EXPECT_NEAR(values.m_scaleX, s.scaleX, 8.0f / 32768.0f) << at;
        EXPECT_NEAR(values.m_scaleY, s.scaleY, 8.0f / 32768.0f) << at;
    }
}

TEST_F(SkeletalAnimFilesTest, DefaultsGiveAFacingRightTrackWithoutScissor)
{
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(
        animFilesLevel(R"({ "path": "a.anm", "track": { "lastFrame": 0, "bones": [] } })"), "desc", level, error))
        << error;
    AnimTrack track;
    ASSERT_TRUE(load(track, findFile(level, "a.anm")));
    EXPECT_EQ(track.m_flags, AnimTrack::Flag_DefaultFacingRight);
    EXPECT_GT(track.m_scissorMin.x, track.m_scissorMax.x) << "a rectangle that clips nothing";
    EXPECT_GT(track.m_scissorMin.y, track.m_scissorMax.y);
    EXPECT_TRUE(track.m_templateKeys.empty());
}

// Gameplay markers read back on their frames, named by text or by id, and
// the runtime's marker lookup sends them when the animation crosses them.
TEST_F(SkeletalAnimFilesTest, TrackMarkersReadBackAsGameplayMarkersOnTheirFrames)
{
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(animFilesLevel(R"({ "path": "a.anm", "track": { "lastFrame": 20, "bones": [],
             "markers": [ { "frame": 8, "name": "MRK_AI_THROW" }, { "frame": 8, "id": 1836527912 },
                          { "frame": 15, "name": "MRK_Other" } ] } })"),
                                           "desc", level, error))
        << error;
    AnimTrack track;
    ASSERT_TRUE(load(track, findFile(level, "a.anm")));
    ASSERT_EQ(track.m_frameEvents.size(), 2u);
    EXPECT_EQ(track.m_frameEvents[0].m_frame, 8.0f);
    ASSERT_EQ(track.m_frameEvents[0].m_events.size(), 2u);
    EXPECT_EQ(track.m_frameEvents[1].m_frame, 15.0f);
    const AnimMarkerEvent* thrown = track.m_frameEvents[0].m_events[0];
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getAnimEvtType(), AnimMarkerEvent::Type_Gameplay);
    EXPECT_EQ(thrown->m_name.getId(), 0x503BBAFFu) << "the throw marker's id";
    EXPECT_EQ(track.m_frameEvents[0].m_events[1]->m_name.getId(), 0x6D773128u);
    EXPECT_EQ(track.GetEvents(0.0f, 8.0f, nullptr, false), 0u) << "not yet crossed";
    EXPECT_EQ(track.GetEvents(7.5f, 9.0f, nullptr, false), 2u);
    EXPECT_EQ(track.GetEvents(9.0f, 20.0f, nullptr, false), 1u);
}

TEST_F(SkeletalAnimFilesTest, MalformedDescriptionsAreRefusedByName)
{
    struct Case
    {
        const char* entries;
        const char* place;
        const char* message;
    };
    const Case cases[] = {
        {R"({ "path": "a.skl" })", "animFile \"a.skl\"", "exactly one of"},
        {R"({ "path": "a.skl", "skeleton": [], "track": {} })", "animFile \"a.skl\"", "exactly one of"},
        {R"({ "skeleton": [ { "name": "r", "parent": -1 } ] })", "animFile 0", "\"path\""},
        {R"({ "path": "a.skl", "skeleton": [] })", "animFile \"a.skl\"", "non-empty array"},
        {R"({ "path": "a.skl", "skeleton": [ { "name": "r", "parent": -1 }, { "name": "s", "parent": 1 } ] })",
         "animFile \"a.skl\" bone 1", "earlier bone"},
        {R"({ "path": "a.skl", "skeleton": [ { "name": "r", "parent": -1 }, { "name": "r", "parent": 0 } ] })",
         "animFile \"a.skl\" bone 1", "named twice"},
        {R"({ "path": "a.skl", "skeleton": [ { "parent": -1 } ] })", "animFile \"a.skl\" bone 0", "\"name\""},
        {R"({ "path": "a.skl", "skeleton": [ { "name": "r", "parent": -1, "pos": [1] } ] })",
         "animFile \"a.skl\" bone 0", "\"pos\""},
        {R"({ "path": "a.skl", "skeleton": [ { "name": "r", "parent": -1, "length": 2 } ] })",
         "animFile \"a.skl\" bone 0", "unknown key"},
        {R"({ "path": "a.skl", "skeleton": [ { "name": "r", "parent": -1 } ],
             "polylines": [ { "name": "deck", "points": [ { "bone": "s", "u": 0 } ] } ] })",
         "animFile \"a.skl\" polyline 0 point 0", "no bone \"s\""},
        {R"({ "path": "a.anm", "polylines": [], "track": { "lastFrame": 1, "bones": [] } })", "animFile \"a.anm\"",
         "belong to a skeleton"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": ["b"], "points": [ { "bone": "c" } ],
             "patches": [] } ] })",
         "animFile \"a.pbk\" template 0 point 0", "not a bone of the template"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": ["b"], "points": [ { "bone": "b" } ],
             "patches": [ [0, 0, 0] ] } ] })",
         "animFile \"a.pbk\" template 0 patch 0", "2 or 4"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": ["b"], "points": [ { "bone": "b" } ],
             "patches": [ [0, 1] ] } ] })",
         "animFile \"a.pbk\" template 0 patch 0", "point index"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": ["b", "b"], "points": [], "patches": [] } ] })",
         "animFile \"a.pbk\" template 0 bone 1", "named twice"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": [], "points": [], "patches": [] },
                                          { "name": "t", "bones": [], "points": [], "patches": [] } ] })",
         "animFile \"a.pbk\" template 1", "named twice"},
        {R"({ "path": "a.pbk", "patchBank": [ { "name": "t", "bones": [], "points": [] } ] })",
         "animFile \"a.pbk\" template 0", "\"patches\""},
        {R"({ "path": "a.anm", "track": { "bones": [] } })", "animFile \"a.anm\"", "\"lastFrame\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [ [ { "frame": 11 } ] ] } })",
         "animFile \"a.anm\" bone 0 key 0", "\"frame\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [ [ { "frame": 4 }, { "frame": 4 } ] ] } })",
         "animFile \"a.anm\" bone 0 key 1", "after the previous key"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [ [], [ { "frame": 0, "pos": [600, 0] } ] ] } })",
         "animFile \"a.anm\" bone 1 key 0", "\"pos\" lies outside"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [ [ { "frame": 0, "angle": 900 } ] ] } })",
         "animFile \"a.anm\" bone 0 key 0", "\"angle\" lies outside"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [ [ { "frame": 0, "scale": [9, 1] } ] ] } })",
         "animFile \"a.anm\" bone 0 key 0", "\"scale\" lies outside"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 1, "bones": [], "facingRight": 1 } })", "animFile \"a.anm\"",
         "\"facingRight\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 1, "bones": [], "templates": [ { "bank": "b" } ] } })",
         "animFile \"a.anm\" template 0", "\"template\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 1, "bones": [], "rootPositions": [ [1] ] } })",
         "animFile \"a.anm\" root position 0", "2 numbers"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 1, "bones": [], "rootPositions": [ [1e300, 0] ] } })",
         "animFile \"a.anm\" root position 0", "2 numbers"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [], "markers": [ { "frame": 11, "name": "m" } ] } })",
         "animFile \"a.anm\" marker 0", "\"frame\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [],
             "markers": [ { "frame": 5, "name": "m" }, { "frame": 4, "name": "n" } ] } })",
         "animFile \"a.anm\" marker 1", "not before the previous marker"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [], "markers": [ { "frame": 1 } ] } })",
         "animFile \"a.anm\" marker 0", "exactly one of \"name\" and \"id\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [],
             "markers": [ { "frame": 1, "name": "m", "id": 5 } ] } })",
         "animFile \"a.anm\" marker 0", "exactly one of \"name\" and \"id\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [], "markers": [ { "frame": 1, "id": -1 } ] } })",
         "animFile \"a.anm\" marker 0", "\"id\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [], "markers": [ { "frame": 1, "name": "" } ] } })",
         "animFile \"a.anm\" marker 0", "\"name\""},
        {R"({ "path": "a.anm", "track": { "lastFrame": 10, "bones": [], "markers": {} } })", "animFile \"a.anm\"",
         "\"markers\" must be an array"},
        {R"({ "path": "a.anm", "track": { "lastFrame": 1, "bones": [] } },
            { "path": "a.anm", "track": { "lastFrame": 2, "bones": [] } })",
         "animFile \"a.anm\"", "described twice"},
    };
    for (const Case& c : cases)
    {
        Cook::LevelDescription level;
        std::string error;
        EXPECT_FALSE(Cook::cookLevelDescription(animFilesLevel(c.entries), "desc", level, error)) << c.entries;
        EXPECT_EQ(error.rfind(std::string("desc ") + c.place, 0), 0u) << c.entries << "\n" << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.entries << "\n" << error;
    }
    Cook::LevelDescription level;
    std::string error;
    EXPECT_FALSE(Cook::cookLevelDescription(R"({ "animFiles": {} })", "desc", level, error));
    EXPECT_NE(error.find("\"animFiles\" must be an array"), std::string::npos) << error;
}

// The default level's puppet: its skeleton, patch bank and track are in the
// cooked level, the bank's template matches the skeleton and the track draws
// it from the bank its template names.
TEST_F(SkeletalAnimFilesTest, DefaultLevelHoldsThePuppetFiles)
{
    std::ifstream in(std::filesystem::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json");
    std::stringstream text;
    text << in.rdbuf();
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(text.str(), "level.json", level, error)) << error;
    AnimSkeleton skeleton;
    ASSERT_TRUE(load(skeleton, findFile(level, "world/default/anim/puppet.skl")));
    AnimPatchBank bank;
    ASSERT_TRUE(load(bank, findFile(level, "world/default/anim/puppet.pbk")));
    AnimTrack track;
    ASSERT_TRUE(load(track, findFile(level, "world/default/anim/puppet_wave.anm")));
    ASSERT_EQ(track.m_templateKeys.size(), 1u);
    const TemplateRef& ref = track.m_templateKeys[0].m_templates[0];
    EXPECT_EQ(ref.m_bankId, StringID("puppet"));
    AnimTemplate* figure = bank.getTemplate(ref.m_templateId);
    ASSERT_NE(figure, nullptr);
    figure->ComputeBoneInMainSkeleton(skeleton);
    EXPECT_TRUE(figure->m_bonesResolved);
    EXPECT_EQ(track.m_bonesLists.size(), skeleton.getBoneCount());
    ASSERT_NE(findFile(level, "world/default/actors/puppet.tpl"), nullptr);
    ASSERT_NE(findFile(level, "world/default/textures/puppet.tga"), nullptr);
}

TEST_F(SkeletalAnimFilesTest, TheDefaultLevelsPlankShowsItsDeckPolylineAlongItsBone)
{
    std::ifstream in(std::filesystem::path(ZOR::Test::testDataFolder()) / "../../data/default_level/level.json");
    std::stringstream text;
    text << in.rdbuf();
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(text.str(), "level.json", level, error)) << error;
    AnimSkeleton skeleton;
    ASSERT_TRUE(load(skeleton, findFile(level, "world/default/anim/plank.skl")));
    AnimPolyline* deck = nullptr;
    ASSERT_TRUE(skeleton.getPolyline(StringID("deck"), deck));
    ASSERT_EQ(deck->getPointCount(), 2u);
    EXPECT_FALSE(deck->m_isLoop);
    EXPECT_EQ(deck->m_points[0].m_boneId, StringID("plank"));
    EXPECT_EQ(deck->m_points[0].m_u, -1.0f);
    EXPECT_EQ(deck->m_points[1].m_u, 1.0f);
    EXPECT_EQ(deck->m_points[1].m_v, 0.0f);
    AnimTrack track;
    ASSERT_TRUE(load(track, findFile(level, "world/default/anim/plank_rest.anm")));
    ASSERT_EQ(track.m_polylineKeys.size(), 1u);
    EXPECT_EQ(track.m_polylineKeys[0].m_frame, 0.0f);
    ASSERT_EQ(track.m_polylineKeys[0].m_polylines.size(), 1u);
    EXPECT_EQ(track.m_polylineKeys[0].m_polylines[0], StringID("deck"));
}
} // namespace

// The game's hero takes and throws items on his animations' markers: the
// take track carries the put marker, the throw track the release marker
// "MRK_AI_THROW", each once, inside the track.
TEST_F(SkeletalAnimFilesTest, TheGamesHeroTakesAndThrowsOnHisTracksMarkers)
{
    const std::string description = ZOR::Test::testDataFolder() + "/../../data/game/game.json";
    std::string text;
    std::string error;
    ASSERT_TRUE(Cook::resolveIncludes(description, text, error)) << error;
    Cook::LevelDescription level;
    ASSERT_TRUE(Cook::cookLevelDescription(text, "game", level, error)) << error;
    const struct
    {
        const char* path;
        u32 marker;
    } tracks[] = {{"world/game/anim/hero_take.anm", 0x6D773128u}, {"world/game/anim/hero_throw.anm", 0x503BBAFFu}};
    for (const auto& t : tracks)
    {
        AnimTrack track;
        ASSERT_TRUE(load(track, findFile(level, t.path))) << t.path;
        const f32 frame = track.GetEventFrame(AnimGameplayEvent::GetClassCRCStatic(), StringID(t.marker));
        EXPECT_GT(frame, 0.0f) << t.path;
        EXPECT_LT(frame, track.m_lastFrame) << t.path;
        EXPECT_EQ(track.GetEvents(0.0f, track.m_lastFrame + 1.0f, nullptr, false), 1u) << t.path;
    }
}
