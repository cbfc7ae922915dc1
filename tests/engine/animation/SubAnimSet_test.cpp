#include "AnimArchiveTestSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/animation/AnimResourcePackage.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using AnimTest::Bytes;
using AnimTest::readFixture;

template <class T>
bool readCooked(const Bytes& bytes, T& object)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    object.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

template <class T>
Bytes writeCooked(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    object.Serialize(&writer, ESerialize_Data_Load);
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

SubAnim_Template subAnim(const char* name, const char* track = "anims/a.anm")
{
    SubAnim_Template t;
    t.m_name = StringID(name);
    t.m_trackPath = Path(track);
    return t;
}

// Track lookups of the tests: by track path, with a call count.
struct FakeTracks
{
    std::map<std::string, SubAnimTrackInfo> tracks;
    std::vector<std::string> asked;
};
FakeTracks* g_tracks = nullptr;

bool fakeLookup(const SubAnim_Template& t, SubAnimTrackInfo& out)
{
    String8 text;
    t.m_trackPath.toString8(text);
    g_tracks->asked.push_back(text.cStr());
    const auto found = g_tracks->tracks.find(text.cStr());
    if (found == g_tracks->tracks.end())
        return false;
    out = found->second;
    return true;
}

struct TrackLookupTest : ::testing::Test
{
    FakeTracks tracks;
    void SetUp() override { g_tracks = &tracks; }
    void TearDown() override { g_tracks = nullptr; }
};

TEST(SubAnimSetTemplate, TheCookedFixtureLoadsAndWritesBackTheSameBytes)
{
    const Bytes bytes = readFixture("subanimset.bin");
    ASSERT_FALSE(bytes.empty());
    SubAnimSet_Template t;
    ASSERT_TRUE(readCooked(bytes, t));

    ASSERT_EQ(t.m_subAnims.size(), 2u);
    const SubAnim_Template& walk = t.m_subAnims[0];
    EXPECT_EQ(walk.m_name, StringID("walk"));
    EXPECT_TRUE(walk.m_trackPath == Path("anims/walk.anm"));
    EXPECT_FLOAT_EQ(walk.m_playRate, 1.5f);
    EXPECT_TRUE(walk.m_loop);
    EXPECT_EQ(walk.m_auxValue, 7u);
    EXPECT_FALSE(walk.m_keepRootAngle);
    EXPECT_FALSE(walk.m_reverse);
    EXPECT_TRUE(walk.m_flipFlag);
    EXPECT_EQ(walk.m_startMarker, StringID("WalkStart"));
    EXPECT_EQ(walk.m_stopMarker, StringID("WalkStop"));
    EXPECT_FALSE(walk.m_metronomeSync);
    EXPECT_TRUE(walk.m_useGlobalSyncOffset);
    EXPECT_FLOAT_EQ(walk.m_shadowScale, 0.75f);
    EXPECT_TRUE(walk.m_facingFromRoot);
    EXPECT_FALSE(walk.m_frameFlag);
    const SubAnim_Template& dance = t.m_subAnims[1];
    EXPECT_EQ(dance.m_name, StringID("dance"));
    EXPECT_TRUE(dance.m_reverse);
    EXPECT_TRUE(dance.m_keepRootAngle);
    EXPECT_FALSE(dance.m_startMarker.isValid());
    EXPECT_TRUE(dance.m_metronomeSync);
    EXPECT_EQ(dance.m_beatOffset, 3u);
    EXPECT_FLOAT_EQ(dance.m_barRate, 0.5f);
    EXPECT_FALSE(dance.m_useGlobalSyncOffset);
    EXPECT_EQ(dance.m_metronomeType, 4u);
    EXPECT_TRUE(dance.m_frameFlag);

    ASSERT_EQ(t.m_bankIdChanges.size(), 1u);
    EXPECT_EQ(t.m_bankIdChanges[0].m_name, StringID("winter"));
    ASSERT_EQ(t.m_bankIdChanges[0].m_redirects.size(), 2u);
    EXPECT_EQ(t.m_bankIdChanges[0].m_redirects[1].m_fromId, StringID("hat"));
    EXPECT_EQ(t.m_bankIdChanges[0].m_redirects[1].m_toId, StringID("hat_snow"));

    const AnimResourcePackage& package = t.m_package;
    EXPECT_TRUE(package.m_skeletonPath == Path("anims/hero.skl"));
    ASSERT_EQ(package.m_textureBanks.size(), 1u);
    EXPECT_EQ(package.m_textureBanks[0].m_name, StringID("body"));
    EXPECT_TRUE(package.m_textureBanks[0].m_bankPath == Path("anims/body.pbk"));
    EXPECT_TRUE(package.m_textureBanks[0].m_texturePaths.m_paths[0] == Path("textures/body.tga"));
    EXPECT_TRUE(package.m_textureBanks[0].m_texturePaths.m_paths[1].isEmpty());
    EXPECT_TRUE(package.m_textureBanks[0].m_shaderPath.isEmpty());
    ASSERT_EQ(package.m_tracks.size(), 1u);
    EXPECT_EQ(package.m_tracks[0].m_name, StringID("idle"));
    EXPECT_TRUE(package.m_tracks[0].m_trackPath == Path("anims/idle.anm"));
    EXPECT_FLOAT_EQ(package.m_tracks[0].m_bounds.m_min.y, 2.0f);
    EXPECT_FLOAT_EQ(package.m_tracks[0].m_bounds.m_max.x, 3.0f);
    EXPECT_TRUE(package.m_packageFlagA);
    EXPECT_FALSE(package.m_packageFlagB);
    EXPECT_TRUE(package.m_packageFlagC);
    EXPECT_TRUE(t.m_separateBankContainer);

    EXPECT_EQ(writeCooked(t), bytes);
}

TEST(SubAnimSetTemplate, LoadsInPlaceIntoOneBlock)
{
    SubAnimSet_Template cooked;
    ASSERT_TRUE(readCooked(readFixture("subanimset.bin"), cooked));
    ArchiveMemory image;
    {
        CSerializerLoadInPlace counter;
        counter.Init(&image, false, nullptr);
        cooked.Serialize(&counter, ESerialize_Data_Save);
        counter.close();
    }
    ArchiveMemory input(image.getData(), image.getLength());
    CSerializerLoadInPlace loader;
    loader.Init(&input, false, nullptr);
    u8* block = loader.getBlock();
    SubAnimSet_Template* loaded = loader.allocRoot<SubAnimSet_Template>();
    ASSERT_NE(loaded, nullptr);
    loaded->Serialize(&loader, ESerialize_Data_Save);
    EXPECT_EQ(loader.getCursor(), loader.getBlockSize());
    loader.close();
    ASSERT_FALSE(loader.hasFailed());
    ASSERT_EQ(loaded->m_subAnims.size(), 2u);
    EXPECT_EQ(loaded->m_subAnims[1].m_metronomeType, 4u);
    EXPECT_TRUE(loaded->m_subAnims[0].m_trackPath == Path("anims/walk.anm"));
    EXPECT_TRUE(loaded->m_package.m_tracks[0].m_trackPath == Path("anims/idle.anm"));

    // The lookups built afterwards live outside the block until the
    // template is deleted.
    loaded->postSerialize(nullptr);
    SubAnimSet set;
    set.setTemplate(loaded);
    EXPECT_EQ(set.getSubAnimIndex(StringID("dance")), 1);
    set.clear();
    loaded->onTemplateDelete();
    loaded->~SubAnimSet_Template();
    Memory::free(block);
}

TEST(SubAnimSetTemplate, DamagedDataFailsTheRead)
{
    const Bytes bytes = readFixture("subanimset.bin");
    ASSERT_GT(bytes.size(), 16u);
    // Cut anywhere, or a first count far past the bytes that follow.
    for (size_t cut : {size_t(0), size_t(6), bytes.size() / 3, bytes.size() - 1})
    {
        SubAnimSet_Template t;
        EXPECT_FALSE(readCooked(Bytes(bytes.begin(), bytes.begin() + cut), t)) << "cut at " << cut;
    }
    Bytes huge = bytes;
    huge[4] = 0x7F;
    SubAnimSet_Template t;
    EXPECT_FALSE(readCooked(huge, t));
    EXPECT_EQ(t.m_subAnims.size(), 0u);
}

TEST(SubAnimSet, TemplateSubAnimsComeFirstAndWinNameLookups)
{
    SubAnimSet_Template t;
    t.m_subAnims.push_back(subAnim("idle"));
    t.m_subAnims.push_back(subAnim("run"));
    t.postSerialize(nullptr);

    SubAnimSet set;
    set.m_localSubAnims.push_back(subAnim("run", "anims/local_run.anm"));
    set.m_localSubAnims.push_back(subAnim("jump"));
    set.m_localPackage.m_tracks.resize(1);
    set.m_localPackage.m_tracks[0].m_name = StringID("swim");
    set.m_localPackage.m_tracks[0].m_trackPath = Path("anims/swim.anm");
    set.setTemplate(&t);
    set.processLocalAnim();

    // Template, then package tracks, then local sub-animations.
    ASSERT_EQ(set.getSubAnimCount(), 5u);
    EXPECT_EQ(set.getSubAnimIndex(StringID("idle")), 0);
    EXPECT_EQ(set.getSubAnimIndex(StringID("run")), 1);
    EXPECT_EQ(set.getSubAnimIndex(StringID("swim")), 2);
    EXPECT_EQ(set.getSubAnimIndex(StringID("jump")), 4);
    EXPECT_EQ(set.getSubAnimIndex(StringID("fly")), -1);
    EXPECT_EQ(set.getSubAnim(StringID("fly")), nullptr);
    EXPECT_EQ(set.getSubAnim(StringID("jump"))->getTemplate(), &set.m_localSubAnims[1]);
    EXPECT_EQ(set.getSubAnimAt(5), nullptr);
    EXPECT_EQ(set.getSubAnimAt(-1), nullptr);

    // A package track loops over the whole track, found by resolution.
    const SubAnim_Template& swim = *set.getSubAnimAt(2)->getTemplate();
    EXPECT_TRUE(swim.m_loop);
    EXPECT_TRUE(swim.m_trackPath == Path("anims/swim.anm"));
    EXPECT_LT(swim.m_startTime, 0.0f);
    EXPECT_LT(swim.m_stopTime, 0.0f);
    // Everything else keeps the defaults of the data.
    EXPECT_EQ(swim.m_playRate, 1.0f);
    EXPECT_EQ(swim.m_auxValue, 0u);
    EXPECT_TRUE(swim.m_keepRootAngle);
    EXPECT_FALSE(swim.m_reverse || swim.m_flipFlag || swim.m_procedural || swim.m_metronomeSync);
    EXPECT_FALSE(swim.m_startMarker.isValid() || swim.m_stopMarker.isValid());
    EXPECT_EQ(swim.m_beatOffset, 0u);
    EXPECT_EQ(swim.m_barRate, 1.0f);
    EXPECT_TRUE(swim.m_useGlobalSyncOffset);
    EXPECT_EQ(swim.m_shadowScale, 1.0f);
    EXPECT_EQ(swim.m_metronomeType, 0u);
    EXPECT_FALSE(swim.m_frameFlag || swim.m_facingFromRoot);

    // Set again: the earlier local sub-animations are gone.
    set.setTemplate(&t);
    EXPECT_EQ(set.getSubAnimCount(), 2u);
    EXPECT_EQ(set.getSubAnimIndex(StringID("jump")), -1);
    EXPECT_TRUE(set.m_bankChangesDirty);
}

TEST(SubAnimSet, StaleNameTablesNeverGiveAnIndexOutsideTheSet)
{
    SubAnimSet_Template t;
    t.m_subAnims.push_back(subAnim("a"));
    t.m_subAnims.push_back(subAnim("b"));
    t.postSerialize(nullptr);
    SubAnimSet set;
    set.setTemplate(&t);
    // The template grows after the set was built from it.
    t.m_subAnimIndexByName.set(StringID("c").getId(), 2);
    t.m_subAnimIndexByName.set(StringID("d").getId(), -3);
    EXPECT_EQ(set.getSubAnimIndex(StringID("b")), 1);
    EXPECT_EQ(set.getSubAnimIndex(StringID("c")), -1);
    EXPECT_EQ(set.getSubAnimIndex(StringID("d")), -1);
    EXPECT_EQ(set.getSubAnim(StringID("c")), nullptr);
}

TEST(SubAnimTemplate, MarkerResolutionTurnsMarkerFramesIntoTimes)
{
    const f32 k = SubAnimFrameInfo::FrameDuration;
    const struct
    {
        const char* what;
        bool startMarker, stopMarker;
        f32 startFrame, stopFrame;
        f32 presetStart, presetStop;
        f32 start, stop;
    } cases[] = {
        {"no markers: the whole track", false, false, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 2.0f},
        {"markers at frame 9", true, true, 9.0f, 9.0f, 0.0f, 0.0f, 9.0f * k, 10.0f * k},
        {"missing markers", true, true, -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 2.0f},
        {"a missing start keeps its value", true, false, -1.0f, -1.0f, -0.5f, 0.0f, -0.5f, 2.0f},
        {"set times are kept", true, true, 9.0f, 9.0f, 0.25f, 1.5f, 0.25f, 1.5f},
        {"whole-track local sub-animation", false, false, -1.0f, -1.0f, -k, -k, 0.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        SubAnim_Template t = subAnim("s");
        if (c.startMarker)
            t.m_startMarker = StringID("Start");
        if (c.stopMarker)
            t.m_stopMarker = StringID("Stop");
        t.m_startTime = c.presetStart;
        t.m_stopTime = c.presetStop;
        SubAnimTrackInfo track;
        track.m_duration = 2.0f;
        track.m_startMarkerFrame = c.startFrame;
        track.m_stopMarkerFrame = c.stopFrame;
        t.applyTrackInfo(track);
        EXPECT_FLOAT_EQ(t.m_startTime, c.start) << c.what;
        EXPECT_FLOAT_EQ(t.m_stopTime, c.stop) << c.what;
    }
}

TEST_F(TrackLookupTest, SetsResolveTheTemplateOnceThenTheirLocalSubAnims)
{
    SubAnimTrackInfo two;
    two.m_duration = 2.0f;
    two.m_resource = ResourceID(reinterpret_cast<Resource*>(&tracks));
    tracks.tracks["anims/a.anm"] = two;

    SubAnimSet_Template t;
    t.m_subAnims.push_back(subAnim("a"));
    t.m_subAnims.push_back(subAnim("b", "anims/missing.anm"));
    t.m_subAnims.push_back(subAnim("c"));
    t.postSerialize(nullptr);

    // The first failure stops the template's resolution.
    EXPECT_FALSE(t.resolveMarkers(&fakeLookup));
    EXPECT_FALSE(t.m_markersResolved);
    EXPECT_EQ(tracks.asked, (std::vector<std::string>{"anims/a.anm", "anims/missing.anm"}));
    EXPECT_FLOAT_EQ(t.m_subAnims[0].m_stopTime, 2.0f);
    EXPECT_EQ(t.m_subAnims[0].m_trackResource, two.m_resource);
    EXPECT_FLOAT_EQ(t.m_subAnims[2].m_stopTime, 0.0f);

    tracks.tracks["anims/missing.anm"] = two;
    tracks.asked.clear();
    SubAnimSet set;
    set.setTemplate(&t);
    set.addSubAnimByPath(Path("anims/local.anm"), StringID("local"), 3, 12);
    EXPECT_FALSE(set.isResolveMarkersOk());
    // The local track is not loaded yet.
    EXPECT_FALSE(set.resolveMarkers(&fakeLookup));
    EXPECT_TRUE(t.m_markersResolved);
    EXPECT_FALSE(set.isResolveMarkersOk());

    tracks.tracks["anims/local.anm"] = two;
    tracks.asked.clear();
    EXPECT_TRUE(set.resolveMarkers(&fakeLookup));
    EXPECT_TRUE(set.isResolveMarkersOk());
    // The template was resolved already: only the local track is asked for.
    EXPECT_EQ(tracks.asked, (std::vector<std::string>{"anims/local.anm"}));
    const SubAnim_Template& local = *set.getSubAnim(StringID("local"))->getTemplate();
    EXPECT_FLOAT_EQ(local.m_startTime, 3.0f * SubAnimFrameInfo::FrameDuration);
    EXPECT_FLOAT_EQ(local.m_stopTime, 12.0f * SubAnimFrameInfo::FrameDuration);

    // Adding a local sub-animation asks for resolution again.
    set.addSubAnimByPath(Path("anims/other.anm"), StringID("other"), -1, -1);
    EXPECT_FALSE(set.isResolveMarkersOk());
}

TEST(SubAnimSet, GlobalSyncOffsetReachesOnlyTheSubAnimsThatTakeIt)
{
    SubAnimSet_Template t;
    t.m_subAnims.push_back(subAnim("takes"));
    t.m_subAnims.push_back(subAnim("keeps"));
    t.m_subAnims[1].m_useGlobalSyncOffset = false;
    t.postSerialize(nullptr);
    SubAnimSet set;
    set.setTemplate(&t);

    set.setGlobalSyncOffset(0.5f);
    EXPECT_FLOAT_EQ(set.getSubAnimAt(0)->m_syncOffset, 0.5f);
    EXPECT_FLOAT_EQ(set.getSubAnimAt(1)->m_syncOffset, 0.0f);
    set.setGlobalSyncOffset(0.500005f); // below the threshold: ignored
    EXPECT_FLOAT_EQ(set.m_globalSyncOffset, 0.5f);
    EXPECT_FLOAT_EQ(set.getSubAnimAt(0)->m_syncOffset, 0.5f);
    set.setGlobalSyncOffset(0.25f);
    EXPECT_FLOAT_EQ(set.getSubAnimAt(0)->m_syncOffset, 0.25f);
}

// Bone counts of the skeleton-check tests, by resource handle.
std::map<const Resource*, i32>* g_boneCounts = nullptr;
i32 fakeBoneCount(const ResourceID& id)
{
    const auto found = g_boneCounts->find(id.getResource());
    return found == g_boneCounts->end() ? -1 : found->second;
}

TEST(SubAnimSet, TrackSkeletonCheckNamesTheFirstTrackThatDoesNotFit)
{
    int handles[5] = {};
    const ResourceID templateSkeleton(reinterpret_cast<Resource*>(&handles[0]));
    const ResourceID localSkeleton(reinterpret_cast<Resource*>(&handles[1]));
    const ResourceID walk(reinterpret_cast<Resource*>(&handles[2]));
    const ResourceID swim(reinterpret_cast<Resource*>(&handles[3]));
    std::map<const Resource*, i32> counts = {{templateSkeleton.getResource(), 12},
                                             {localSkeleton.getResource(), 8},
                                             {walk.getResource(), 12},
                                             {swim.getResource(), 8}};
    g_boneCounts = &counts;

    SubAnimSet_Template t;
    t.m_package.m_tracks.resize(1);
    t.m_package.m_tracks[0].m_name = StringID("walk");
    t.m_package.m_tracks[0].m_trackPath = Path("anims/walk.anm");
    t.m_package.m_skeletonResource = templateSkeleton;
    t.m_package.m_trackResources.set(StringID("walk").getId(), walk);
    SubAnimSet set;
    set.setTemplate(&t);

    String8 error;
    EXPECT_TRUE(set.checkTrackSkeleton(error, &fakeBoneCount, &fakeBoneCount));

    // The local skeleton, when there is one, is the one checked against.
    set.m_localPackage.m_tracks.resize(1);
    set.m_localPackage.m_tracks[0].m_name = StringID("swim");
    set.m_localPackage.m_tracks[0].m_trackPath = Path("anims/swim.anm");
    set.m_localPackage.m_trackResources.set(StringID("swim").getId(), swim);
    set.m_localPackage.m_skeletonResource = localSkeleton;
    EXPECT_FALSE(set.checkTrackSkeleton(error, &fakeBoneCount, &fakeBoneCount));
    EXPECT_STREQ(error.cStr(), "anims/walk.anm");

    // A track that has not loaded fails too, local tracks first.
    counts.erase(swim.getResource());
    EXPECT_FALSE(set.checkTrackSkeleton(error, &fakeBoneCount, &fakeBoneCount));
    EXPECT_STREQ(error.cStr(), "anims/swim.anm");

    // Without a loaded skeleton nothing passes.
    counts.erase(localSkeleton.getResource());
    error.clear();
    EXPECT_FALSE(set.checkTrackSkeleton(error, &fakeBoneCount, &fakeBoneCount));
    g_boneCounts = nullptr;
}

TEST(SubAnimSetTemplate, BankChangesApplyInTheOrderAdded)
{
    SubAnimSet_Template t;
    t.m_bankIdChanges.resize(2);
    t.m_bankIdChanges[0].m_name = StringID("winter");
    t.m_bankIdChanges[0].m_redirects.push_back({StringID("body"), StringID("body_winter")});
    t.m_bankIdChanges[0].m_redirects.push_back({StringID("body"), StringID("body_snow")}); // replaces
    t.m_bankIdChanges[1].m_name = StringID("night");
    t.m_bankIdChanges[1].m_redirects.push_back({StringID("body"), StringID("body_night")});
    t.m_bankIdChanges[1].m_redirects.push_back({StringID("hat"), StringID("hat_night")});
    t.postSerialize(nullptr);

    EXPECT_EQ(t.getBankIdChangeIndex(StringID("night")), 1);
    EXPECT_EQ(t.getBankIdChangeIndex(StringID("spring")), -1);

    SafeArray<u32> applied;
    applied.push_back(1);
    applied.push_back(0);
    applied.push_back(7); // past the list: skipped
    StringID body("body");
    EXPECT_TRUE(t.processBankIdChange(applied, body));
    EXPECT_EQ(body, StringID("body_night"));
    applied[0] = 0;
    body = StringID("body");
    EXPECT_TRUE(t.processBankIdChange(applied, body));
    EXPECT_EQ(body, StringID("body_snow"));
    StringID shoes("shoes");
    EXPECT_FALSE(t.processBankIdChange(applied, shoes));
    EXPECT_EQ(shoes, StringID("shoes"));
}

TEST(AnimResourcePackage, BoundsAreTheTrackBoxesMirroredInY)
{
    AnimResourcePackage package;
    package.fillSkeletonAndAnimResources(nullptr);
    EXPECT_EQ(package.m_bounds.m_min.x, FLT_MAX);
    EXPECT_EQ(package.m_bounds.m_max.y, -FLT_MAX);

    package.m_tracks.resize(2);
    package.m_tracks[0].m_name = StringID("a");
    package.m_tracks[0].m_bounds = AABB(Vec2d(-1.0f, 2.0f), Vec2d(3.0f, 5.0f));
    package.m_tracks[1].m_name = StringID("b");
    package.m_tracks[1].m_bounds = AABB(Vec2d(0.0f, -1.0f), Vec2d(4.0f, 1.0f));
    package.fillSkeletonAndAnimResources(nullptr);
    EXPECT_FLOAT_EQ(package.m_bounds.m_min.x, -1.0f);
    EXPECT_FLOAT_EQ(package.m_bounds.m_min.y, -5.0f);
    EXPECT_FLOAT_EQ(package.m_bounds.m_max.x, 4.0f);
    EXPECT_FLOAT_EQ(package.m_bounds.m_max.y, 1.0f);
    // Without a container nothing was requested.
    ResourceID id;
    EXPECT_FALSE(package.getTrackResource(StringID("a"), id));
    EXPECT_FALSE(package.getTrackResource(StringID("z"), id));
}

// Loaded tracks and skeletons held by resources that no manager knows of.
struct LoadedTrack
{
    explicit LoadedTrack(const char* path, u32 flags = 0, bool scissor = false) : m_resource(Path(path))
    {
        AnimTrack* track = new AnimTrack();
        track->m_flags = flags;
        // A track without a scissor keeps its minimum past its maximum.
        track->m_scissorMin = scissor ? Vec2d(0.0f, 0.0f) : Vec2d(1.0f, 1.0f);
        track->m_scissorMax = scissor ? Vec2d(2.0f, 2.0f) : Vec2d(0.0f, 0.0f);
        m_resource.setTrack(track);
    }
    ResourceID id() { return ResourceID(&m_resource); }
    AnimTrackResource m_resource;
};

void addTrack(AnimResourcePackage& package, const char* name, const ResourceID& id)
{
    AnimPathAABB entry;
    entry.m_name = StringID(name);
    package.m_tracks.push_back(entry);
    package.m_trackResources.set(StringID(name).getId(), id);
}

TEST(SubAnimSet, TracksAndSkeletonsComeFromTheLocalPackageFirst)
{
    LoadedTrack templateWalk("anims/walk.anm");
    LoadedTrack localWalk("anims/walk_local.anm");
    LoadedTrack templateRun("anims/run.anm");
    AnimSkeletonResource templateSkeleton(Path("anims/hero.skl"));
    templateSkeleton.setSkeleton(new AnimSkeleton());
    AnimSkeletonResource localSkeleton(Path("anims/hero_local.skl"));
    localSkeleton.setSkeleton(new AnimSkeleton());

    SubAnimSet_Template t;
    addTrack(t.m_package, "walk", templateWalk.id());
    addTrack(t.m_package, "run", templateRun.id());
    addTrack(t.m_package, "swim", ResourceID()); // never requested
    t.m_package.m_skeletonResource = ResourceID(&templateSkeleton);
    SubAnimSet set;
    set.setTemplate(&t);

    EXPECT_EQ(set.getTrack(StringID("walk")), templateWalk.m_resource.getTrack());
    EXPECT_EQ(set.getSkeleton(), templateSkeleton.getSkeleton());
    addTrack(set.m_localPackage, "walk", localWalk.id());
    set.m_localPackage.m_skeletonResource = ResourceID(&localSkeleton);
    EXPECT_EQ(set.getTrack(StringID("walk")), localWalk.m_resource.getTrack());
    EXPECT_EQ(set.getTrack(StringID("run")), templateRun.m_resource.getTrack());
    EXPECT_EQ(set.getSkeleton(), localSkeleton.getSkeleton());
    EXPECT_EQ(set.getTrack(StringID("swim")), nullptr);
    EXPECT_EQ(set.getTrack(StringID("fly")), nullptr);

    // A track that is not loaded (yet) is not answered.
    localWalk.m_resource.flushPhysicalData();
    EXPECT_EQ(set.m_localPackage.getTrack(StringID("walk")), nullptr);
    EXPECT_EQ(set.getTrack(StringID("walk")), templateWalk.m_resource.getTrack());
    localSkeleton.flushPhysicalData();
    EXPECT_EQ(set.getSkeleton(), templateSkeleton.getSkeleton());
    set.m_localPackage.m_skeletonResource = ResourceID();
    EXPECT_EQ(set.m_localPackage.getSkeleton(), nullptr);
}

TEST(SubAnimSet, AlphaAndScissorAreAskedOfBothPackages)
{
    struct Case
    {
        const char* what;
        bool localAlpha, localScissor, templateAlpha, templateScissor;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},         {"local alpha", true, false, false, false},
        {"template alpha", false, false, true, false},   {"local scissor", false, true, false, false},
        {"template scissor", false, false, false, true}, {"both everything", true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadedTrack plain("anims/plain.anm");
        LoadedTrack local("anims/local.anm",
                          c.localAlpha ? AnimTrack::Flag_UsesAlpha : AnimTrack::Flag_DefaultFacingRight,
                          c.localScissor);
        LoadedTrack shared("anims/shared.anm", c.templateAlpha ? AnimTrack::Flag_UsesAlpha : 0, c.templateScissor);
        SubAnimSet_Template t;
        addTrack(t.m_package, "plain", plain.id());
        addTrack(t.m_package, "shared", shared.id());
        SubAnimSet set;
        set.setTemplate(&t);
        addTrack(set.m_localPackage, "local", local.id());
        EXPECT_EQ(set.tracksUsesAlpha(), c.localAlpha || c.templateAlpha);
        EXPECT_EQ(set.tracksUsesScissor(), c.localScissor || c.templateScissor);
    }

    // Tracks that are not loaded say nothing.
    LoadedTrack unloaded("anims/gone.anm", AnimTrack::Flag_UsesAlpha, true);
    unloaded.m_resource.flushPhysicalData();
    AnimResourcePackage package;
    addTrack(package, "gone", unloaded.id());
    EXPECT_FALSE(package.tracksUsesAlpha());
    EXPECT_FALSE(package.tracksUsesScissor());
}

TEST(SubAnimSet, GlobalBoundingBoxCoversTheLoadedTracksOfEverySubAnimation)
{
    // Two sub-animations with boxes (-1, 0)-(2, 1) and (0, -3)-(1, 0.5), a
    // third whose track is not loaded.
    LoadedTrack first("anims/first.anm");
    first.m_resource.getTrack()->m_boxMin = Vec2d(-1.0f, 0.0f);
    first.m_resource.getTrack()->m_boxMax = Vec2d(2.0f, 1.0f);
    LoadedTrack second("anims/second.anm");
    second.m_resource.getTrack()->m_boxMin = Vec2d(0.0f, -3.0f);
    second.m_resource.getTrack()->m_boxMax = Vec2d(1.0f, 0.5f);
    LoadedTrack gone("anims/gone.anm");
    gone.m_resource.getTrack()->m_boxMin = Vec2d(-50.0f, -50.0f);
    gone.m_resource.getTrack()->m_boxMax = Vec2d(50.0f, 50.0f);
    gone.m_resource.flushPhysicalData();
    SubAnimSet set;
    AABB empty(Vec2d(1.0f, 1.0f), Vec2d(-1.0f, -1.0f));
    EXPECT_FALSE(set.fillGlobalBoundingBox(empty)) << "no sub-animation";
    const std::pair<LoadedTrack*, const char*> tracks[] = {{&first, "first"}, {&second, "second"}, {&gone, "gone"}};
    for (const auto& [track, name] : tracks)
    {
        set.addSubAnimByPath(track->m_resource.getPath(), StringID(name), -1, -1);
        set.getSubAnimAt(static_cast<i32>(set.getSubAnimCount()) - 1)->getTemplate()->m_trackResource = track->id();
    }
    AABB box(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(set.fillGlobalBoundingBox(box));
    EXPECT_EQ(box.m_min, Vec2d(-1.0f, -3.0f));
    EXPECT_EQ(box.m_max, Vec2d(2.0f, 1.0f));
}

TEST(SubAnimSet, BankChangesAreAppliedByNameInTheOrderAdded)
{
    SubAnimSet_Template t;
    t.m_bankIdChanges.resize(2);
    t.m_bankIdChanges[0].m_name = StringID("winter");
    t.m_bankIdChanges[0].m_redirects.push_back({StringID("body"), StringID("body_winter")});
    t.m_bankIdChanges[1].m_name = StringID("night");
    t.m_bankIdChanges[1].m_redirects.push_back({StringID("body"), StringID("body_night")});
    t.postSerialize(nullptr);

    SubAnimSet set;
    set.setTemplate(&t);
    set.m_bankChangesDirty = false;
    set.addBankIdChange(StringID("spring")); // unknown: nothing
    EXPECT_TRUE(set.m_appliedBankChanges.empty());
    EXPECT_FALSE(set.m_bankChangesDirty);

    set.addBankIdChange(StringID("night"));
    set.addBankIdChange(StringID("winter"));
    set.addBankIdChange(StringID("night")); // again
    ASSERT_EQ(set.m_appliedBankChanges.size(), 3u);
    EXPECT_EQ(set.m_appliedBankChanges[0], 1u);
    EXPECT_EQ(set.m_appliedBankChanges[1], 0u);
    EXPECT_EQ(set.m_appliedBankChanges[2], 1u);
    EXPECT_TRUE(set.m_bankChangesDirty);
    StringID body("body");
    EXPECT_TRUE(t.processBankIdChange(set.m_appliedBankChanges, body));
    EXPECT_EQ(body, StringID("body_night"));

    // Without a template there is nothing to apply.
    SubAnimSet bare;
    bare.m_bankChangesDirty = false;
    bare.addBankIdChange(StringID("night"));
    EXPECT_TRUE(bare.m_appliedBankChanges.empty());
    EXPECT_FALSE(bare.m_bankChangesDirty);
}

TEST(AnimResourcePackage, SwappedInBanksReplaceThoseOfTheSameName)
{
    auto bank = [](const char* name, const char* path)
    {
        TextureBankPath b;
        b.m_name = StringID(name);
        b.m_bankPath = Path(path);
        return b;
    };
    AnimResourcePackage package;
    package.m_textureBanks.push_back(bank("body", "anims/body.pbk"));
    package.m_textureBanks.push_back(bank("head", "anims/head.pbk"));
    package.m_textureBanks.push_back(bank("tail", "anims/tail.pbk"));

    vector<TextureBankPath, MemoryId::mId_Animation> swap;
    swap.push_back(bank("tail", "anims/tail_gold.pbk"));
    swap.push_back(bank("wings", "anims/wings.pbk"));
    swap.push_back(bank("body", "anims/body_gold.pbk"));
    package.addTextureBankPath(swap);

    const char* expected[][2] = {{"tail", "anims/tail_gold.pbk"},
                                 {"wings", "anims/wings.pbk"},
                                 {"body", "anims/body_gold.pbk"},
                                 {"head", "anims/head.pbk"}};
    ASSERT_EQ(package.m_textureBanks.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(package.m_textureBanks[i].m_name, StringID(expected[i][0])) << i;
        EXPECT_EQ(package.m_textureBanks[i].m_bankPath, Path(expected[i][1])) << i;
    }
}
} // namespace
} // namespace ZOR
