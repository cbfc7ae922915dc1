#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/View.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"

#include "../physics/CookedBytes.h"
#include "BigEndianBytes.h"
#include "BlockWatch.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/AnimationHooks.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace ZOR;
using test::QuarterTurn;
using test::RigTrackDesc;
using test::SkeletalRig;

namespace
{
constexpr f32 Frame = 0.016666668f;

// Notes the animation events its actor receives.
class AnimEventListener : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimEventListener, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventAnimChanged::GetClassCRCStatic()))
            changed.push_back(static_cast<EventAnimChanged*>(event)->getAnim());
        if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
            updated.push_back(static_cast<EventAnimUpdated*>(event)->getDt());
    }
    std::vector<StringID> changed;
    std::vector<f32> updated;
};

// "walk": the arm goes from 1 to 3 along x over frames 0 to 10, the root
// moves one unit along x per frame (root keys 0..10). "idle": the arm at 5.
RigTrackDesc walkTrack()
{
    RigTrackDesc walk;
    walk.name = "walk";
    walk.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}, {10, 3, 0, 0}}};
    walk.lastFrame = 10;
    for (u32 i = 0; i <= 10; ++i)
        walk.rootPositions.push_back(Vec2d(static_cast<f32>(i), 2.0f * static_cast<f32>(i)));
    return walk;
}

RigTrackDesc idleTrack()
{
    RigTrackDesc idle;
    idle.name = "idle";
    idle.bones = {{{0, 0, 0, 0}}, {{0, 5, 0, 0}}};
    idle.lastFrame = 10;
    return idle;
}
} // namespace

class AnimLightComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_events.RegisterObject<EventAnimChanged>(EventAnimChanged::GetClassCRCStatic());
        m_events.RegisterObject<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        resetActor();
    }
    // A new actor at (10, 0, 2) with the listener; the old one and its
    // components are deleted (call it before the rig they use goes).
    void resetActor()
    {
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(10.0f, 0.0f, 2.0f));
        m_listener = new AnimEventListener();
        m_listener->setActor(m_actor.get());
        m_actor->addComponent(m_listener);
        m_actor->registerEvent(EventAnimChanged::GetClassCRCStatic(), m_listener);
        m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), m_listener);
    }
    void TearDown() override
    {
        m_actor.reset();
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    // A component on the actor, bound to the rig (the first track plays).
    AnimLightComponent* makeComponent(SkeletalRig& rig, const AnimLightComponent_Template* tpl = nullptr)
    {
        AnimLightComponent* anim = new AnimLightComponent();
        anim->setActor(m_actor.get());
        anim->setTemplate(tpl);
        m_actor->addComponent(anim);
        rig.attach(*anim);
        return anim;
    }

    static Vec2d bonePos(const AnimLightComponent& anim, const char* bone)
    {
        Vec2d pos(-999.0f, -999.0f);
        const i32 index = anim.getBoneIndex(StringID(bone));
        EXPECT_GE(index, 0) << bone;
        EXPECT_TRUE(anim.getBonePos(static_cast<u32>(index), pos, false)) << bone;
        return pos;
    }

    std::unique_ptr<IdServer> m_idServer;
    ObjectFactory m_events{"animLightTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<Actor> m_actor;
    AnimEventListener* m_listener = nullptr;
};

// The pose follows the track's keys as time goes on, placed by the actor;
// the mesh is mirrored when the actor's flip and the track's facing differ.
TEST_F(AnimLightComponentTest, PoseFollowsTheTrackAndTheActor)
{
    struct Case
    {
        bool flipped;
        bool facesRight;
        f32 armX;
        const char* what;
    };
    const Case cases[] = {
        {false, true, 12.0f, "facing right, not flipped"},
        {true, true, 8.0f, "facing right, flipped"},
        {false, false, 8.0f, "facing left, not flipped"},
        {true, false, 12.0f, "facing left, flipped"},
    };
    for (const Case& c : cases)
    {
        SkeletalRig rig({"root", "arm"});
        RigTrackDesc walk = walkTrack();
        walk.flags = c.facesRight ? AnimTrack::Flag_DefaultFacingRight : 0u;
        rig.addTrack(walk);
        m_actor->setIsFlipped(c.flipped);
        AnimLightComponent* anim = makeComponent(rig);
        ASSERT_TRUE(anim->isLoaded()) << c.what;
        EXPECT_EQ(anim->getAnimsPlayingName(0), StringID("walk")) << c.what;
        // Half way through the keys: the arm at 2 from the root.
        anim->Update(5.0f * Frame);
        EXPECT_NEAR(anim->getFrameInfos()[0].m_time, 5.0f, 1e-4f) << c.what;
        const Vec2d arm = bonePos(*anim, "arm");
        EXPECT_NEAR(arm.x, c.armX, 1e-3f) << c.what;
        EXPECT_NEAR(arm.y, 0.0f, 1e-3f) << c.what;
        resetActor();
    }
}

// Frame by frame through a blend of 30 frames at 0.125 s a frame (binary
// exact): the previous pose's weight starts at 1 - 60 x 0.125 / 30 = 0.75 in
// the update that applies the change and loses 0.25 in each later update;
// at 0 the blend ends. Each bone's local position is (1 - f) x new + f x old,
// the old pose being the one shown when the change was applied.
TEST_F(AnimLightComponentTest, ABlendLowersTheOldPosesWeightEveryFrame)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    rig.addTrack(idleTrack());
    AnimLightComponent* anim = makeComponent(rig);
    const f32 dt = 0.125f;
    anim->Update(dt);
    const f32 old = bonePos(*anim, "arm").x;
    const f32 idle = 15.0f; // the actor at x 10, the idle arm at 5
    ASSERT_GT(std::fabs(idle - old), 1.0f);

    ASSERT_TRUE(anim->setAnim(StringID("idle"), 30, false, 3));
    const f32 weights[] = {0.75f, 0.5f, 0.25f, -1.0f, -1.0f};
    for (u32 frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        anim->Update(dt);
        const f32 f = weights[frame];
        EXPECT_EQ(anim->getMeshScene()->m_info.m_prevFactor, f);
        EXPECT_EQ(anim->isBlending(), f > 0.0f);
        const f32 expected = f > 0.0f ? (1.0f - f) * idle + f * old : idle;
        EXPECT_NEAR(bonePos(*anim, "arm").x, expected, 1e-4f);
    }
}

// A change of animation blends from the old pose over the blend frames,
// tells the actor which sub-animation it left, and a request of lower
// priority is refused until the current one finished.
TEST_F(AnimLightComponentTest, ChangeOfAnimationBlendsAndAnnouncesTheOldOne)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    rig.addTrack(idleTrack());
    AnimLightComponent* anim = makeComponent(rig);
    anim->Update(Frame);
    const f32 before = bonePos(*anim, "arm").x;
    ASSERT_NEAR(before, 11.2f, 1e-3f);

    ASSERT_TRUE(anim->setAnim(StringID("idle"), 10, false, 3));
    EXPECT_FALSE(anim->setAnim(StringID("walk"), 0, false, 1)) << "lower priority while pending";
    EXPECT_TRUE(anim->setAnim(StringID("idle"), 10, false, 3));
    anim->Update(Frame);
    EXPECT_TRUE(anim->isBlending());
    ASSERT_EQ(m_listener->changed.size(), 1u);
    EXPECT_EQ(m_listener->changed[0], StringID("walk"));
    EXPECT_EQ(anim->getAnimsPlayingName(0), StringID("idle"));
    const f32 blended = bonePos(*anim, "arm").x;
    EXPECT_GT(blended, before);
    EXPECT_LT(blended, 15.0f - 1e-3f);
    // Ten frames later the old pose is gone.
    for (u32 i = 0; i < 10; ++i)
        anim->Update(Frame);
    EXPECT_NEAR(bonePos(*anim, "arm").x, 15.0f, 1e-3f);
    EXPECT_FALSE(anim->isBlending());

    // Blend 0 cuts at once; an unknown name plays nothing.
    ASSERT_TRUE(anim->setAnim(StringID("walk"), 0, true, 3));
    anim->Update(0.0f);
    EXPECT_NEAR(bonePos(*anim, "arm").x, 11.0f, 1e-3f);
    EXPECT_FALSE(anim->isBlending());
    ASSERT_TRUE(anim->setAnim(StringID("missing"), 0, false, 3));
    anim->Update(Frame);
    EXPECT_EQ(anim->getNumAnimsPlaying(), 0u);
    resetActor();
}

// Without smooth time the committed frame is the nearest whole frame.
TEST_F(AnimLightComponentTest, TrackTimeIsRoundedUnlessSmooth)
{
    AnimLightComponent_Template tpl;
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig, &tpl);
    struct Case
    {
        bool smooth;
        f32 frames;
        f32 committed;
    };
    for (const Case& c : {Case{false, 1.49f, 1.0f}, Case{false, 1.5f, 2.0f}, Case{true, 1.49f, 1.49f}})
    {
        tpl.m_smoothTime = c.smooth;
        anim->setCurTime(c.frames * Frame, 0);
        anim->commitSubAnimsToPlay();
        EXPECT_NEAR(anim->getFrameInfos()[0].m_time, c.committed, 1e-4f) << c.frames << " smooth " << c.smooth;
    }
    resetActor();
}

// The patches split into two layers when both the instance and the template
// allow it, or when a played sub-animation asks for it.
// The mesh scene is drawn only in the passes its bank materials ask for,
// with the component's occlusion setting: a regular material gives its
// standard passes (0x526), an occluder also the depth pre-pass (0x1), a
// material drawn only in the front light that pass (0x8); with no bank the
// scene takes part in no pass.
TEST_F(AnimLightComponentTest, TheSceneTakesThePassesOfItsBankMaterials)
{
    GFXMaterialShader_Template regular;
    GFXMaterialShader_Template frontLightOnly;
    frontLightOnly.m_standardPasses = false;
    frontLightOnly.m_reflection = GFXMaterialShader_Template::Reflection_Never;
    frontLightOnly.m_frontLight = true;
    struct Case
    {
        std::vector<const GFXMaterialShader_Template*> banks;
        GFXOccludeInfo occlusion;
        u32 passes;
    };
    const Case cases[] = {
        {{}, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x0u},
        {{&regular}, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x526u},
        {{&regular}, GFX_OCCLUDE_INFO_OCCLUDER, 0x527u},
        {{&frontLightOnly}, GFX_OCCLUDE_INFO_OCCLUDER, 0x8u},
        {{&regular, &frontLightOnly}, GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0x52Eu},
    };
    for (const Case& c : cases)
    {
        SkeletalRig rig({"root", "arm"});
        rig.addTrack(walkTrack());
        AnimLightComponent* anim = new AnimLightComponent();
        anim->setActor(m_actor.get());
        m_actor->addComponent(anim);
        GFXPrimitiveParam param = anim->getGFXPrimitiveParam();
        param.m_occludeInfo = c.occlusion;
        anim->setGFXPrimitiveParam(param);
        std::vector<GFX_MATERIAL*> materials;
        for (const GFXMaterialShader_Template* shader : c.banks)
        {
            GFX_MATERIAL* material = new GFX_MATERIAL();
            material->setShaderTemplate(shader);
            materials.push_back(material);
            TextureBankResourceID bank;
            bank.m_material = material;
            anim->getSubAnimSet().m_textureBanks.set(StringID(materials.size() == 1 ? "body" : "head").getId(), bank);
        }
        rig.attach(*anim);
        ASSERT_NE(anim->getMeshScene(), nullptr) << c.passes;
        EXPECT_EQ(anim->getMeshScene()->getPassFilterFlag(), c.passes);
        // The set frees its bank materials: they let go of the local shaders.
        for (GFX_MATERIAL* material : materials)
            material->setShaderTemplate(nullptr);
        resetActor();
    }
}

TEST_F(AnimLightComponentTest, TwoLayersFromTheComponentOrTheSubAnimation)
{
    AnimLightComponent_Template tpl;
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig, &tpl);
    SubAnim_Template& sub = *anim->getSubAnimSet().getSubAnimAt(0)->m_ownedTemplate;
    struct Case
    {
        bool templateAllows;
        bool subAnimAsks;
        bool twoLayers;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}})
    {
        tpl.m_useTwoLayers = c.templateAllows;
        sub.m_frameFlag = c.subAnimAsks;
        anim->commitSubAnimsToPlay();
        EXPECT_EQ((anim->getFlags() & AnimLightComponent::Flag_TwoLayers) != 0, c.twoLayers)
            << c.templateAllows << " " << c.subAnimAsks;
    }
    resetActor();
}

// The scene of an extra pass is an animation block (category 7), made once
// per pass; when it cannot be had the pass is left out and asked for again
// the next time.
TEST_F(AnimLightComponentTest, PassScenesAreAnimationBlocksMadeOncePerPass)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig);
    ASSERT_NE(anim->getMeshScene(), nullptr);
    const vector<View*> views;
    {
        ZOR::Test::BlockWatch refuse(MemoryId::mId_Animation, sizeof(AnimMeshScenePass));
        anim->addMeshSceneForRenderPass(views, 1, 0.0f);
        EXPECT_TRUE(ZOR::Test::BlockWatch::asked(sizeof(AnimMeshScenePass)));
    }
    ASSERT_EQ(anim->getPassScenes().size(), 2u);
    EXPECT_EQ(anim->getPassScenes()[1], nullptr);
    {
        ZOR::Test::BlockWatch watch;
        anim->addMeshSceneForRenderPass(views, 1, 0.0f);
        EXPECT_EQ(ZOR::Test::BlockWatch::categoryOf(sizeof(AnimMeshScenePass)), 7u);
    }
    AnimMeshScenePass* pass = anim->getPassScenes()[1];
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->m_scene, anim->getMeshScene());
    EXPECT_EQ(pass->m_passIndex, 1u);
    anim->addMeshSceneForRenderPass2d(views, 1, 0.0f);
    EXPECT_EQ(anim->getPassScenes()[1], pass);
    resetActor();
}

// A synchronous frame tells the actor when the template asks for it.
TEST_F(AnimLightComponentTest, SynchronousFrameSendsAnimUpdated)
{
    AnimLightComponent_Template tpl;
    tpl.m_sendAnimUpdated = true;
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig, &tpl);
    anim->setFlag(AnimLightComponent::Flag_ForceSync, true);
    anim->setTimeScale(0.5f);
    anim->Update(2.0f * Frame);
    ASSERT_EQ(m_listener->updated.size(), 1u);
    EXPECT_FLOAT_EQ(m_listener->updated[0], Frame);
    EXPECT_NEAR(anim->getFrameInfos()[0].m_time, 1.0f, 1e-4f);
    resetActor();
}

// Played entries read from saved data whose index is outside the set (the
// data changed since) mean nothing is played for them; valid ones are kept.
TEST_F(AnimLightComponentTest, SavedSubAnimationOutsideTheSetIsDropped)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    rig.addTrack(idleTrack());

    struct Case
    {
        std::vector<i32> saved;
        std::vector<const char*> played;
    };
    const Case cases[] = {
        {{7}, {"walk"}},     // nothing valid: the first sub-animation plays
        {{-3, 1}, {"idle"}}, // the valid entry stays
        {{1, 2, 0}, {"idle", "walk"}},
    };
    for (const Case& c : cases)
    {
        // Write the saved list.
        AnimLightComponent source;
        for (i32 index : c.saved)
        {
            AnimLightFrameInfo* entry = source.getSubAnimsToPlay().emplace_back();
            entry->m_subAnimFrameInfo.m_subAnimIndex = index;
        }
        ArchiveMemory archive;
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        source.SerializePersistent(&writer, ESerializeGroup_Checkpoint);
        archive.rewindForReading();

        AnimLightComponent* anim = new AnimLightComponent();
        anim->setActor(m_actor.get());
        m_actor->addComponent(anim);
        CSerializerObjectBinary reader;
        reader.Init(&archive, false);
        anim->SerializePersistent(&reader, ESerializeGroup_Checkpoint);
        ASSERT_FALSE(reader.hasFailed());
        rig.attach(*anim);
        ASSERT_EQ(anim->getNumAnimsPlaying(), c.played.size());
        for (u32 i = 0; i < c.played.size(); ++i)
        {
            EXPECT_EQ(anim->getAnimsPlayingName(i), StringID(c.played[i])) << i;
            EXPECT_NE(anim->getCurSubAnim(i), nullptr) << i;
        }
        anim->Update(Frame);
        EXPECT_EQ(anim->getFrameInfos().size(), c.played.size());
        resetActor();
    }
}

// Root motion reads the track's root keys, clamped to them; without keys
// there is no delta. Deltas are scaled, mirrored in x and sped up like the
// drawn animation.
TEST_F(AnimLightComponentTest, RootMotionReadsClampedRootKeys)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    RigTrackDesc shortKeys = walkTrack();
    shortKeys.name = "short";
    shortKeys.rootPositions.resize(3); // keys for frames 0..2 of an 11-frame track
    rig.addTrack(shortKeys);
    RigTrackDesc none = idleTrack();
    none.name = "none";
    rig.addTrack(none);
    AnimLightComponent* anim = makeComponent(rig);

    struct Case
    {
        const char* anim;
        f32 frame;
        Vec2d delta;
        bool valid;
        Vec2d cumulated;
    };
    const Case cases[] = {
        {"walk", 0.0f, {1.0f, 2.0f}, true, {0.0f, 0.0f}}, // frame 0 reads the step to frame 1
        {"walk", 4.0f, {1.0f, 2.0f}, true, {4.0f, 8.0f}},
        {"walk", 11.0f, {0.0f, 0.0f}, false, {10.0f, 20.0f}}, // the end frame has no step
        {"short", 6.0f, {0.0f, 0.0f}, true, {2.0f, 4.0f}},    // past the keys: the last key
        {"none", 4.0f, {0.0f, 0.0f}, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(anim->setAnim(StringID(c.anim), 0, false, 0));
        anim->Update(0.0f);
        anim->setAnimLoop(false);
        anim->setCurTime(c.frame * Frame, 0);
        anim->commitSubAnimsToPlay();
        bool valid = !c.valid;
        const Vec2d delta = anim->getRootDelta(0, &valid);
        EXPECT_EQ(valid, c.valid) << c.anim << " " << c.frame;
        EXPECT_NEAR(delta.x, c.delta.x, 1e-4f) << c.anim << " " << c.frame;
        EXPECT_NEAR(delta.y, c.delta.y, 1e-4f) << c.anim << " " << c.frame;
        u32 subAnim = 0;
        const Vec2d sum = anim->getRootDeltaCumulated(false, false, 0, &subAnim, nullptr, nullptr);
        EXPECT_NEAR(sum.x, c.cumulated.x, 1e-4f) << c.anim << " " << c.frame;
        EXPECT_NEAR(sum.y, c.cumulated.y, 1e-4f) << c.anim << " " << c.frame;
        EXPECT_EQ(anim->canGetRootDelta(0), std::string(c.anim) != "none") << c.anim;
        EXPECT_EQ(subAnim == 0xFFFFFFFFu, std::string(c.anim) == "none") << c.anim;
    }

    // A time far past the frame range reads the last key, one that is not a
    // number the first.
    ASSERT_TRUE(anim->setAnim(StringID("walk"), 0, false, 0));
    anim->Update(0.0f);
    anim->commitSubAnimsToPlay();
    for (const auto& [time, x] :
         {std::pair<f32, f32>{1.0e30f, 10.0f}, {-1.0e30f, 0.0f}, {std::numeric_limits<f32>::quiet_NaN(), 0.0f}})
    {
        const Vec2d sum = anim->getRootDeltaCumulated(false, false, 0, nullptr, nullptr, &time);
        EXPECT_NEAR(sum.x, x, 1e-4f) << time;
        EXPECT_NEAR(sum.y, 2.0f * x, 1e-4f) << time;
    }

    // Scaled by the actor per axis (twice: once as drawn, once for the
    // actor), by the speed factor hook, and mirrored in x only.
    ASSERT_TRUE(anim->setAnim(StringID("walk"), 0, false, 0));
    anim->Update(0.0f);
    anim->setCurTime(4.0f * Frame, 0);
    anim->commitSubAnimsToPlay();
    m_actor->setScale(Vec2d(2.0f, 3.0f));
    m_actor->setIsFlipped(true);
    bool valid = false;
    Vec2d delta;
    {
        const ZOR::Test::EngineHooksScope scope;
        ZOR::Test::setEngineHookEntry(&AnimationHooks::speedFactor, []() { return 0.5f; });
        delta = anim->getRootDelta(0, &valid);
    }
    EXPECT_TRUE(valid);
    EXPECT_NEAR(delta.x, -1.0f * 4.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(delta.y, 2.0f * 9.0f * 0.5f, 1e-4f);
    resetActor();
}

// A previous frame before the start frame moves both frames one on, in
// reverse play as in forward play. Root keys at k * k tell the frames apart.
TEST_F(AnimLightComponentTest, RootDeltaBeforeTheStartMovesBothFramesOn)
{
    SkeletalRig rig({"root", "arm"});
    RigTrackDesc curve = walkTrack();
    for (u32 k = 0; k < curve.rootPositions.size(); ++k)
        curve.rootPositions[k] = Vec2d(static_cast<f32>(k * k), 0.0f);
    rig.addTrack(curve);
    AnimLightComponent* anim = makeComponent(rig);
    SubAnim_Template& sub = *anim->getSubAnimSet().getSubAnimAt(0)->m_ownedTemplate;

    struct Case
    {
        bool reverse;
        f32 frame; // the committed frame
        f32 deltaX;
    };
    const Case cases[] = {
        {false, 2.0f, 9.0f - 4.0f},   // previous 1 before the start 4: frames 2 and 3
        {false, 4.0f, 25.0f - 16.0f}, // previous 3: frames 4 and 5
        {false, 6.0f, 36.0f - 25.0f}, // frames 5 and 6
        {true, 2.0f, 9.0f - 16.0f},   // previous 3 before the start 4: frames 4 and 3
        {true, 5.0f, 25.0f - 36.0f},  // frames 6 and 5
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.reverse ? "reverse " : "forward ") << c.frame);
        sub.m_reverse = c.reverse;
        sub.m_startTime = 0.0f;
        ASSERT_TRUE(anim->setAnim(StringID("walk"), 0, false, 0));
        anim->Update(0.0f);
        anim->setAnimLoop(false);
        anim->setCurTime(c.reverse ? sub.m_stopTime - c.frame * Frame : c.frame * Frame, 0);
        anim->commitSubAnimsToPlay();
        ASSERT_NEAR(anim->getFrameInfos()[0].m_time, c.frame, 1e-4f);
        // The range now starts at frame 4, wherever the cursor stands.
        sub.m_startTime = 4.0f * Frame;
        bool valid = false;
        const Vec2d delta = anim->getRootDelta(0, &valid);
        EXPECT_TRUE(valid);
        EXPECT_NEAR(delta.x, c.deltaX, 1e-4f);
        EXPECT_NEAR(delta.y, 0.0f, 1e-4f);
    }
    sub.m_reverse = false;
    sub.m_startTime = 0.0f;
    resetActor();
}

// The facing of a sub-animation that takes it from its root: the root's
// angle key, or the track's facing bit when the root has no key.
TEST_F(AnimLightComponentTest, FacingFromRootFallsBackToTheTrackBit)
{
    struct Case
    {
        std::vector<test::RigKey> rootKeys;
        u32 flags;
        bool right;
        const char* what;
    };
    const Case cases[] = {
        {{}, AnimTrack::Flag_DefaultFacingRight, true, "no root key, facing right"},
        {{}, 0u, false, "no root key, facing left"},
        {{{0, 0, 0, 0}}, 0u, true, "root at angle 0"},
        {{{0, 0, 0, 2 * QuarterTurn - 1}}, AnimTrack::Flag_DefaultFacingRight, false, "root turned back"},
    };
    for (const Case& c : cases)
    {
        SkeletalRig rig({"root", "arm"});
        RigTrackDesc desc;
        desc.name = "turn";
        desc.bones = {c.rootKeys, {{0, 1, 0, 0}}};
        desc.lastFrame = 4;
        desc.flags = c.flags;
        // A second bone's keys follow: a root without keys must not read them.
        rig.addTrack(desc);
        AnimLightComponent* anim = new AnimLightComponent();
        anim->setActor(m_actor.get());
        m_actor->addComponent(anim);
        SubAnimSet& set = anim->getSubAnimSet();
        rig.attach(*anim);
        ASSERT_EQ(set.getSubAnimCount(), 1u);
        set.getSubAnimAt(0)->m_ownedTemplate->m_facingFromRoot = true;
        EXPECT_EQ(anim->getCurrentSubAnimDefaultRight(false), c.right) << c.what;
        EXPECT_EQ(anim->getCurrentSubAnimDefaultRight(true), c.flags != 0) << c.what;
        resetActor();
    }
}

// Bone indices outside the bones, or not computed while hidden, read the
// bone named "root"; a skeleton without one has no answer for them.
TEST_F(AnimLightComponentTest, BadBoneIndexFallsBackToTheRootBone)
{
    {
        SkeletalRig rig({"root", "arm"});
        RigTrackDesc walk = walkTrack();
        rig.addTrack(walk);
        AnimLightComponent* anim = makeComponent(rig);
        anim->Update(Frame);
        const Vec2d root = bonePos(*anim, "root");
        for (u32 index : {2u, 100u, 0xFFFFFFFFu})
        {
            Vec2d pos(-1.0f, -1.0f);
            f32 alpha = -1.0f;
            EXPECT_TRUE(anim->getBonePos(index, pos, false)) << index;
            EXPECT_EQ(pos, root) << index;
            EXPECT_TRUE(anim->getBoneAlpha(index, alpha)) << index;
        }
        // Hidden, only the minimal bones are computed: the arm reads the root.
        anim->setFlag(AnimLightComponent::Flag_Drawable, false);
        anim->Update(Frame);
        EXPECT_FALSE(anim->isBoneDataOk(1));
        EXPECT_EQ(bonePos(*anim, "arm"), root);
        anim->setFlag(AnimLightComponent::Flag_AllBones, true);
        EXPECT_TRUE(anim->isBoneDataOk(1));
        resetActor();
    }
    {
        SkeletalRig rig({"hip", "arm"});
        rig.addTrack(walkTrack());
        AnimLightComponent* anim = makeComponent(rig);
        anim->Update(Frame);
        EXPECT_EQ(anim->getRootBoneIndex(), -1);
        Vec2d pos;
        f32 angle = 0.0f;
        EXPECT_TRUE(anim->getBonePos(1, pos, false));
        EXPECT_FALSE(anim->getBonePos(2, pos, false));
        EXPECT_FALSE(anim->getBoneAngle(0xFFFFFFFFu, angle, true));
        resetActor();
    }
}

// A sequence's animation event drives the component by the sequence clock:
// it holds the component's own clock (once, however often asked), adds the
// sub-animation with the weight of its curve and sets its time from the
// sequence frame (scaled by the speed, wrapped or held at the length); the
// commit plays it. Leaving gives the clock back.
// A component that asks for a bone before the animation has loaded learns
// that there is none yet, even with the skeleton bound; once loaded the
// skeleton answers.
TEST_F(AnimLightComponentTest, BoneIndicesAnswerOnceLoaded)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = new AnimLightComponent();
    anim->setActor(m_actor.get());
    m_actor->addComponent(anim);
    rig.bindSkeleton(*anim);
    EXPECT_FALSE(anim->isLoaded());
    EXPECT_EQ(anim->getBoneIndex(StringID("arm")), -1);
    EXPECT_EQ(anim->getBoneIndex(StringID("root")), -1);
    EXPECT_EQ(anim->getBoneCount(), -1);
    rig.attach(*anim);
    ASSERT_TRUE(anim->isLoaded());
    EXPECT_EQ(anim->getBoneIndex(StringID("arm")), 1);
    EXPECT_EQ(anim->getBoneIndex(StringID("leg")), -1);
    EXPECT_EQ(anim->getBoneCount(), 2);
}

TEST_F(AnimLightComponentTest, SequenceAnimationEventDrivesTheClock)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(idleTrack());
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig);
    m_actor->setStatusBits(Pickable::Status_Loaded, true);
    anim->setFlag(AnimLightComponent::Flag_TimeInDirectPlay, true);
    SequencePlayerComponent player;
    player.forceLinkActorByObjectID(StringID("puppet"), m_actor->getRef());

    struct Case
    {
        f32 speed;
        bool wrap;
        i32 frame;
        i32 animFrame;
    };
    // The walk's frames 0 to 10 make 11 sequence frames.
    const Case cases[] = {{1.0f, true, 105, 5},   {1.0f, true, 113, 2}, {1.0f, false, 108, 8},
                          {1.0f, false, 113, 11}, {0.5f, true, 103, 2}, {1.0f, false, 99, 0}};
    for (const Case& c : cases)
    {
        PlayAnim_evtTemplate walk;
        walk.m_animPath = Path("anim/walk.ANM");
        walk.computeAnimName();
        walk.m_actorId = StringID("puppet");
        walk.m_startFrame = 100;
        walk.m_duration = 50;
        walk.m_speed = c.speed;
        walk.m_wrapFrames = c.wrap;
        walk.m_weightCurve.AddSplinePoint(Spline::SplinePoint(Vec3d(0.3f, 0.0f, 0.0f), 10.0f), true);
        PlayAnim_evt event(&player, &walk);
        anim->resetSubAnimsToPlay();
        event.forceCurrentFrame(c.frame);
        event.setForceAnim(true);
        EXPECT_EQ(event.getDurationFrames(), 11);
        EXPECT_TRUE(event.getForceAnim());
        EXPECT_EQ(anim->m_directPlay, 1u);
        EXPECT_EQ(anim->getFlags() & AnimLightComponent::Flag_TimeInDirectPlay, 0u);
        EXPECT_EQ(anim->getTimeScale(), 0.0f) << "not looping: the clock stands";
        ASSERT_EQ(player.getAnimControlledActors().size(), 1u);
        EXPECT_EQ(event.getLastFrame(), c.animFrame) << c.speed << " " << c.wrap << " " << c.frame;
        ASSERT_GE(anim->getSubAnimsToPlay().size(), 1u);
        EXPECT_NEAR(anim->getSubAnimsToPlay()[0].m_weight, 0.3f, 1e-6f) << "the single key's value everywhere";
        if (c.animFrame < 11)
        {
            EXPECT_NEAR(anim->getCurTime(0), static_cast<f32>(c.animFrame) * Frame, 1e-5f);
        }
        event.resetSubAnimsToPlay();
        EXPECT_EQ(anim->getSubAnimsToPlay().size(), 0u);

        event.onBecomeInactive();
        EXPECT_FALSE(event.getForceAnim());
        EXPECT_EQ(anim->m_directPlay, 0u);
        EXPECT_EQ(anim->getTimeScale(), 1.0f);
        EXPECT_TRUE(player.getControlledActors().empty());
    }

    // The derived name: ids print as unsigned numbers, an invalid one as
    // 4294967295; another extension plays under the path's id only.
    PlayAnim_evtTemplate named;
    named.m_animPath = Path("anim/walk.anm");
    named.m_nameIdA = StringID(7u);
    named.computeAnimName();
    EXPECT_EQ(named.m_animId, StringID("walk_7_4294967295"));
    PlayAnim_evtTemplate other;
    other.m_animPath = Path("anim/walk.xyz");
    other.computeAnimName();
    other.m_actorId = StringID("puppet");
    PlayAnim_evt otherEvent(&player, &other);
    otherEvent.onBecomeActive();
    EXPECT_EQ(otherEvent.getAnimationIndex(), -1);
    EXPECT_FALSE(otherEvent.getForceAnim()) << "taken without its clock when not found";

    // Binding again carries the forcing over: lifted from the actor and laid
    // again (its clock back at 1, its direct-play count unchanged); when the
    // actor is no longer found, lifted and laid nowhere.
    PlayAnim_evtTemplate held;
    held.m_animPath = Path("anim/walk.ANM");
    held.computeAnimName();
    held.m_actorId = StringID("puppet");
    PlayAnim_evt heldEvent(&player, &held);
    ASSERT_TRUE(heldEvent.linkBindedActor(true));
    heldEvent.setForceAnim(true);
    anim->setTimeScale(0.0f);
    EXPECT_TRUE(heldEvent.linkBindedActor(true));
    EXPECT_TRUE(heldEvent.getForceAnim());
    EXPECT_EQ(anim->m_directPlay, 1u);
    EXPECT_EQ(anim->getTimeScale(), 1.0f);
    ASSERT_TRUE(player.removeForcedActor(StringID("puppet")));
    EXPECT_FALSE(heldEvent.linkBindedActor(true));
    EXPECT_FALSE(heldEvent.getForceAnim());
    EXPECT_EQ(anim->m_directPlay, 0u);
    resetActor();
}

// Polylines are answered only while the frame on screen carries them, with
// their points placed like the bones; hidden, the bones that carry them are
// still computed.
TEST_F(AnimLightComponentTest, PolylinesOfTheFrameOnScreen)
{
    SkeletalRig rig({"root", "arm", "hand"}, true,
                    {{"line", {{"hand", 1.0f}, {"arm", 0.0f}}}, {"spare", {{"arm", 0.0f}}}});
    RigTrackDesc walk;
    walk.name = "walk";
    walk.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 2, 0, QuarterTurn}}};
    walk.lastFrame = 10;
    walk.polylines = {"line"};
    rig.addTrack(walk);
    RigTrackDesc idle = idleTrack();
    idle.bones.push_back({{0, 1, 0, 0}});
    rig.addTrack(idle);
    AnimLightComponent* anim = makeComponent(rig);
    anim->Update(Frame);

    ASSERT_NE(anim->getCurrentPolyline(StringID("line"), false), nullptr);
    EXPECT_EQ(anim->getCurrentPolyline(StringID("spare"), false), nullptr) << "in the skeleton, not in the frame";
    u32 count = 0;
    AnimPolyline::PolylineType type = AnimPolyline::PolylineType_Default;
    const Vec2d* points = anim->getCurrentPolylinePointBuffer(StringID("line"), &count, &type);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(count, 2u);
    const i32 hand = anim->getBoneIndex(StringID("hand"));
    const i32 arm = anim->getBoneIndex(StringID("arm"));
    Vec2d handTip;
    ASSERT_TRUE(anim->getBonePos(static_cast<u32>(hand), handTip, true));
    EXPECT_NEAR(points[0].x, handTip.x, 1e-4f);
    EXPECT_NEAR(points[0].y, handTip.y, 1e-4f);
    EXPECT_NEAR(handTip.x, 13.0f, 1e-4f);
    EXPECT_NEAR(handTip.y, 1.0f, 1e-4f);
    EXPECT_EQ(points[1], bonePos(*anim, "arm"));
    AnimPolyline* found = nullptr;
    u32 index = 9;
    const Vec2d* first = anim->getCurrentFirstPolylinePoint(StringID("arm"), &found, &index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(*first, points[1]);

    // Hidden: the polyline's bones stay exact.
    anim->setFlag(AnimLightComponent::Flag_Drawable, false);
    anim->Update(Frame);
    EXPECT_TRUE(anim->isBoneDataOk(hand));
    EXPECT_TRUE(anim->isBoneDataOk(arm));
    EXPECT_NE(anim->getPolylinePoint(StringID("line")), nullptr);

    // Another animation without the polyline: no answer, no points.
    ASSERT_TRUE(anim->setAnim(StringID("idle"), 0, false, 0));
    anim->Update(Frame);
    EXPECT_EQ(anim->getCurrentPolyline(StringID("line"), false), nullptr);
    EXPECT_EQ(anim->getCurrentPolylinePointBuffer(StringID("line"), &count, &type), nullptr);
    EXPECT_EQ(count, 0u);
    resetActor();
}

// The events the component handles on its actor.
TEST_F(AnimLightComponentTest, ColourPatchAndPositionEvents)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig);
    anim->Update(Frame);

    // A colour change without time is immediate; with time it is linear,
    // snapping to its ends within 2 % of them.
    EventShow now(1.0f, 0.0f);
    now.setApplyColor(true);
    now.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    anim->onEvent(&now);
    EXPECT_EQ(anim->getColor(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EventShow fade(1.0f, 1.0f);
    fade.setApplyColor(true);
    fade.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    anim->onEvent(&fade);
    struct Step
    {
        f32 dt;
        f32 red;
    };
    for (const Step& step : {Step{0.01f, 0.0f}, Step{0.49f, 0.5f}, Step{0.485f, 1.0f}, Step{0.1f, 1.0f}})
    {
        anim->processColor(step.dt);
        EXPECT_NEAR(anim->getColor().m_r, step.red, 1e-5f) << step.dt;
        EXPECT_NEAR(anim->getColor().m_g, 1.0f - step.red, 1e-5f) << step.dt;
    }

    // Patch changes reach the set at the next update; the clear flag with no
    // name only empties them.
    anim->setPatchChange(StringID("head"), StringID("helmet"));
    anim->Update(Frame);
    SubAnimSet& set = anim->getSubAnimSet();
    ASSERT_EQ(set.m_templateIdRedirects.size(), 1u);
    EXPECT_EQ(set.m_templateIdRedirects[StringID("head")], StringID("helmet"));
    EventChangePatch clear;
    clear.setClearAll(true);
    anim->onEvent(&clear);
    anim->Update(Frame);
    EXPECT_EQ(set.m_templateIdRedirects.size(), 0u);

    // A position query naming a bone gets the bone's place and direction.
    EventQueryPosition query;
    query.setBoneId(StringID("arm"));
    anim->onEvent(&query);
    EXPECT_TRUE(query.getAnswered());
    EXPECT_NEAR(query.getPosition().x, bonePos(*anim, "arm").x, 1e-5f);
    EXPECT_NEAR(query.getPosition().z, 2.0f, 1e-5f);
    EventQueryPosition unknown;
    unknown.setBoneId(StringID("tail"));
    anim->onEvent(&unknown);
    EXPECT_FALSE(unknown.getAnswered());
    resetActor();
}

// A frame built by the job reaches the screen at the animation manager's
// synchronisation; a scene deleted before it leaves nothing behind for the
// manager to publish.
TEST_F(AnimLightComponentTest, JobFramesArePublishedBySynchronize)
{
    AnimManager manager;
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig);
    anim->Update(Frame); // the first update builds its frame at once
    manager.synchronize();
    const f32 shown = bonePos(*anim, "arm").x;

    anim->Update(5.0f * Frame);
    ASSERT_EQ(manager.m_pendingFrames.size(), 1u);
    EXPECT_EQ(bonePos(*anim, "arm").x, shown) << "not yet published";
    manager.synchronize();
    EXPECT_NEAR(bonePos(*anim, "arm").x, 12.2f, 1e-3f);

    anim->Update(Frame);
    ASSERT_EQ(manager.m_pendingFrames.size(), 1u);
    anim->onUnloadResources();
    manager.synchronize(); // must not touch the deleted frame
    EXPECT_EQ(anim->getMeshScene(), nullptr);
    Vec2d pos;
    EXPECT_FALSE(anim->getBonePos(0, pos, false));
    resetActor();
}

// Outside every camera view the character is not shown: it computes only
// its minimal bones (the others read the root) until it comes back in.
namespace
{
struct VisualBoxProbe : AnimLightComponent
{
    using AnimLightComponent::m_visualBox;
};
} // namespace

// Placement far from the origin: the offset measured from the actor's base
// is its radius below the position, turned with the actor; the visual box is
// scaled by the template and the actor (2, 3), mirrored for the flip, turned
// and moved to the offsetted position.
TEST_F(AnimLightComponentTest, PlacementFromTheBaseAndTheVisualBox)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent_Template tpl;
    tpl.m_useBase = true;
    tpl.m_scale = Vec2d(2.0f, 1.0f);
    auto* anim = new VisualBoxProbe();
    anim->setActor(m_actor.get());
    anim->setTemplate(&tpl);
    m_actor->addComponent(anim);
    rig.attach(*anim);
    anim->m_visualBox = AABB(Vec2d(1.0f, -1.0f), Vec2d(3.0f, 2.0f));
    m_actor->setPos(Vec3d(1000.3f, -777.7f, 2.0f));
    m_actor->setAngle(0.1f);
    m_actor->setRadius(0.5f);
    m_actor->setScale(Vec2d(1.0f, 3.0f));
    m_actor->setIsFlipped(true);

    const Vec2d offset = anim->getOffset();
    EXPECT_NEAR(offset.x, 0.0499167f, 1e-7f);
    EXPECT_NEAR(offset.y, -0.4975021f, 1e-7f);
    const Vec3d placed = anim->getOffsettedPos();
    EXPECT_NEAR(placed.x, 1000.34992f, 1e-4f);
    EXPECT_NEAR(placed.y, -778.19750f, 1e-4f);
    EXPECT_EQ(placed.z, 2.0f);

    // (2, 3) x the box: x 2..6, y -3..6; flipped: x -6..-2; turned by 0.1.
    const AABB box = anim->getVisualAABB();
    EXPECT_NEAR(box.m_min.x, 1000.34992f - 6.56903f, 1e-3f);
    EXPECT_NEAR(box.m_max.x, 1000.34992f - 1.69051f, 1e-3f);
    EXPECT_NEAR(box.m_min.y, -778.19750f - 3.58401f, 1e-3f);
    EXPECT_NEAR(box.m_max.y, -778.19750f + 5.77036f, 1e-3f);
    resetActor();
}

TEST_F(AnimLightComponentTest, OutsideTheViewsOnlyMinimalBonesAreComputed)
{
    SkeletalRig rig({"root", "arm"});
    rig.addTrack(walkTrack());
    AnimLightComponent* anim = makeComponent(rig);
    rig.leaveTheScreen();
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->createCamera();
    view->setActive(true);
    // One plane: everything with x <= 100 is inside.
    FrustumDesc frustum;
    frustum.m_planes[0].m_normal = Vec3d(1.0f, 0.0f, 0.0f);
    frustum.m_planes[0].m_dist = 100.0f;
    view->getCamera()->setViewFrustum(frustum);

    struct Case
    {
        f32 x;
        bool visible;
    };
    for (const Case& c : {Case{10.0f, true}, Case{500.0f, false}, Case{20.0f, true}})
    {
        m_actor->setPos(Vec3d(c.x, 0.0f, 2.0f));
        anim->Update(Frame);
        anim->Update(Frame);
        EXPECT_EQ((anim->getFlags() & AnimLightComponent::Flag_Visible) != 0, c.visible) << c.x;
        EXPECT_EQ(anim->isBoneDataOk(1), c.visible) << c.x;
        const Vec2d arm = bonePos(*anim, "arm");
        const Vec2d root = bonePos(*anim, "root");
        EXPECT_EQ(arm == root, !c.visible) << c.x;
    }
    const auto visible = [&] { return (anim->getFlags() & AnimLightComponent::Flag_Visible) != 0; };

    // The actor's box is judged, not the animation's alone: a box that
    // reaches into the view shows an animation lying outside it.
    m_actor->setPos(Vec3d(500.0f, 0.0f, 2.0f));
    anim->Update(Frame);
    ASSERT_FALSE(visible());
    m_actor->growAABB(AABB(Vec2d(50.0f, -1.0f), Vec2d(60.0f, 1.0f)));
    anim->Update(Frame);
    EXPECT_TRUE(visible());

    // With no active view with a camera nothing is on screen.
    m_actor->setPos(Vec3d(10.0f, 0.0f, 2.0f));
    anim->Update(Frame);
    ASSERT_TRUE(visible());
    view->setActive(false);
    anim->Update(Frame);
    anim->Update(Frame);
    EXPECT_FALSE(visible());
    EXPECT_FALSE(anim->isBoneDataOk(1));
    view->setActive(true);
    view->deleteCamera();
    anim->Update(Frame);
    EXPECT_FALSE(visible());
    View::deleteView(view);
    View::deletePendingViews();
    resetActor();
}

namespace ZOR
{
namespace
{
// The fields of an instance block, to see what was read.
struct AnimLightProbe : AnimLightComponent
{
    using AnimLightComponent::m_allowTwoLayers;
    using AnimLightComponent::m_defaultAnim;
    using AnimLightComponent::m_drawEnabled;
    using AnimLightComponent::m_materialShaderOverride;
    using AnimLightComponent::m_pendingBlendFrames;
    using AnimLightComponent::m_reservedBool1;
    using AnimLightComponent::m_reservedBool2;
    using AnimLightComponent::m_startOffset;
    using AnimLightComponent::m_subSkeleton;
    using AnimLightComponent::m_syncOffset;
    using AnimLightComponent::m_vertexFormat;
};

// The bytes the binary writer lays out for an object of another block,
// without the data version word.
template <class T>
std::vector<u8> cookedBody(T& object)
{
    const std::vector<u8> bytes = CookedBytes::write(object);
    return std::vector<u8>(bytes.begin() + 4, bytes.end());
}

void append(BigEndianWriter& out, const std::vector<u8>& bytes)
{
    out.bytes.insert(out.bytes.end(), bytes.begin(), bytes.end());
}
} // namespace

// The cooked template: the graphic template's block, then the fields in
// their order and types, the sub-animation set among them; a new template
// has the defaults of the data.
TEST(AnimLightComponentData, CookedTemplateFieldsInOrderAndTheirDefaults)
{
    AnimLightComponent_Template fresh;
    EXPECT_FALSE(fresh.m_useBase);
    EXPECT_FALSE(fresh.m_smoothTime);
    EXPECT_TRUE(fresh.m_shortestAngleBlend);
    EXPECT_EQ(fresh.m_defaultBlendFrames, 0u);
    EXPECT_EQ(fresh.m_draw2D, 0u);
    EXPECT_FALSE(fresh.m_visualAABBTrack.isValid());
    EXPECT_FALSE(fresh.m_defaultAnim.isValid());
    EXPECT_FALSE(fresh.m_defaultSubSkeleton.isValid());
    EXPECT_EQ(fresh.m_defaultColor, Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(fresh.m_mirrorDefault);
    EXPECT_EQ(fresh.m_backLayerZ, 0.0f);
    EXPECT_EQ(fresh.m_frontLayerZ, 0.0f);
    EXPECT_EQ(fresh.m_zSpread, 0.0f);
    EXPECT_EQ(fresh.m_passZStep, 0.0f);
    EXPECT_FALSE(fresh.m_restoreOnCheckpoint);
    EXPECT_FALSE(fresh.m_allBonesWhenHidden);
    EXPECT_FALSE(fresh.m_sendAnimUpdated);
    EXPECT_EQ(fresh.m_scale, Vec2d(1.0f, 1.0f));
    EXPECT_TRUE(fresh.m_useTwoLayers);
    EXPECT_FALSE(fresh.m_reservedFlag);
    EXPECT_EQ(fresh.m_reservedValue1, 2048u);
    EXPECT_EQ(fresh.m_reservedValue2, 2048u);
    EXPECT_TRUE(fresh.m_boneMappings.empty());
    EXPECT_EQ(AnimLightComponent::GetClassCRCStatic(), 0xA6E4EFBAu);
    EXPECT_EQ(fresh.getComponentClassCRC(), 0xA6E4EFBAu);

    GraphicComponent_Template graphic;
    SubAnimSet_Template set;
    SubAnim_Template hop;
    hop.m_name = StringID("hop");
    set.m_subAnims.push_back(hop);
    BigEndianWriter cooked;
    cooked.u(1); // data version
    append(cooked, cookedBody(graphic));
    cooked.u(1).u(0).u(1).u(7).u(3).u(0x7001);
    append(cooked, cookedBody(set));
    cooked.u(0x7002).u(0x7003);
    cooked.f(0.25f).f(0.5f).f(0.75f).f(0.125f); // blue, green, red, alpha
    cooked.u(1).f(-0.25f).f(0.5f).f(0.125f).f(0.01f).u(1).u(0).u(1).v2(2.0f, 3.0f).u(0).u(1).u(5).u(6);
    cooked.u(1).u(0x7004).u(0x7005);

    AnimLightComponent_Template t;
    ASSERT_TRUE(CookedBytes::read(cooked.bytes, t));
    EXPECT_TRUE(t.m_useBase);
    EXPECT_FALSE(t.m_smoothTime);
    EXPECT_TRUE(t.m_shortestAngleBlend);
    EXPECT_EQ(t.m_defaultBlendFrames, 7u);
    EXPECT_EQ(t.m_draw2D, 3u);
    EXPECT_EQ(t.m_visualAABBTrack, StringID(0x7001u));
    ASSERT_EQ(t.m_subAnimSetTemplate.m_subAnims.size(), 1u);
    EXPECT_EQ(t.m_subAnimSetTemplate.m_subAnims[0].m_name, StringID("hop"));
    EXPECT_EQ(t.m_defaultAnim, StringID(0x7002u));
    EXPECT_EQ(t.m_defaultSubSkeleton, StringID(0x7003u));
    EXPECT_EQ(t.m_defaultColor, Color(0.75f, 0.5f, 0.25f, 0.125f));
    EXPECT_TRUE(t.m_mirrorDefault);
    EXPECT_EQ(t.m_backLayerZ, -0.25f);
    EXPECT_EQ(t.m_frontLayerZ, 0.5f);
    EXPECT_EQ(t.m_zSpread, 0.125f);
    EXPECT_EQ(t.m_passZStep, 0.01f);
    EXPECT_TRUE(t.m_restoreOnCheckpoint);
    EXPECT_FALSE(t.m_allBonesWhenHidden);
    EXPECT_TRUE(t.m_sendAnimUpdated);
    EXPECT_EQ(t.m_scale, Vec2d(2.0f, 3.0f));
    EXPECT_FALSE(t.m_useTwoLayers);
    EXPECT_TRUE(t.m_reservedFlag);
    EXPECT_EQ(t.m_reservedValue1, 5u);
    EXPECT_EQ(t.m_reservedValue2, 6u);
    ASSERT_EQ(t.m_boneMappings.size(), 1u);
    EXPECT_EQ(t.m_boneMappings[0].m_bone, StringID(0x7004u));
    EXPECT_EQ(t.m_boneMappings[0].m_mappedBone, StringID(0x7005u));
}

// The cooked instance: the graphic component's block, then the fields in
// their order; the saved play state is not part of scene data.
TEST(AnimLightComponentData, CookedInstanceFieldsInOrderAndTheirDefaults)
{
    AnimLightProbe fresh;
    EXPECT_EQ(fresh.m_syncOffset, 0.0f);
    EXPECT_EQ(fresh.m_startOffset, 0.0f);
    EXPECT_FALSE(fresh.m_subSkeleton.isValid());
    EXPECT_TRUE(fresh.m_drawEnabled);
    EXPECT_FALSE(fresh.m_defaultAnim.isValid());
    EXPECT_TRUE(fresh.m_allowTwoLayers);
    EXPECT_EQ(fresh.m_pendingBlendFrames, -1);
    EXPECT_EQ(fresh.m_vertexFormat, 0x4005u);
    EXPECT_EQ(fresh.getFlags() & 0x3FFFFu, 0x10414u);
    EXPECT_EQ(fresh.getAnimScale(), Vec2d(1.0f, 1.0f));
    EXPECT_EQ(fresh.getTimeScale(), 1.0f);
    EXPECT_EQ(fresh.getRootBoneIndex(), -1);
    EXPECT_TRUE(fresh.IsClassCRC(0xA6E4EFBAu));
    EXPECT_TRUE(fresh.IsClassCRC(0x804757FEu));
    EXPECT_TRUE(fresh.IsClassCRC(0x9F18A5D3u));

    GraphicComponent graphic;
    SubAnimSet set;
    SubAnim_Template local;
    local.m_name = StringID("local");
    set.m_localSubAnims.push_back(local);
    Path shader("shaders/tint.fx");
    BigEndianWriter cooked;
    cooked.u(1); // data version
    append(cooked, cookedBody(graphic));
    cooked.f(0.5f).f(0.25f);
    append(cooked, cookedBody(set));
    {
        ArchiveMemory archive;
        EXPECT_TRUE(shader.serialize(archive));
        cooked.bytes.insert(cooked.bytes.end(), archive.getData(), archive.getData() + archive.getLength());
    }
    cooked.u(0x8001).u(0).u(1).u(0).u(0x8002).u(0);

    AnimLightProbe anim;
    ASSERT_TRUE(CookedBytes::read(cooked.bytes, anim));
    EXPECT_EQ(anim.m_syncOffset, 0.5f);
    EXPECT_EQ(anim.m_startOffset, 0.25f);
    ASSERT_EQ(anim.getSubAnimSet().m_localSubAnims.size(), 1u);
    EXPECT_EQ(anim.getSubAnimSet().m_localSubAnims[0].m_name, StringID("local"));
    EXPECT_EQ(anim.m_materialShaderOverride, shader);
    EXPECT_EQ(anim.m_subSkeleton, StringID(0x8001u));
    EXPECT_FALSE(anim.m_reservedBool1);
    EXPECT_TRUE(anim.m_reservedBool2);
    EXPECT_FALSE(anim.m_drawEnabled);
    EXPECT_EQ(anim.m_defaultAnim, StringID(0x8002u));
    EXPECT_FALSE(anim.m_allowTwoLayers);
}
} // namespace ZOR
