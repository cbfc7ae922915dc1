// Motion without physics: constant speeds, and a bone chain that follows
// the path its actor travelled.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Misc/ConstantMovementComponent.h"
#include "gameplay/Components/Misc/DeformOnTrajectoryComponent.h"

#include "GameplayHooksScope.h"
#include "SkeletalRig.h"
#include "gameplay/EngineHooksInstall.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

using namespace ZOR;

namespace motiontest
{
constexpr f32 MotionFrame = 1.0f / 60.0f;
constexpr f32 QuarterTurnRadians = 1.5707964f;

class MotionTest : public ::testing::Test
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    void SetUp() override
    {
        gameplay::removeEngineHooks();
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_events.RegisterObject<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
    }
    void TearDown() override
    {
        m_actor.reset();
        m_rig.reset();
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    template <typename T>
    T* add(const ActorComponent_Template* tpl = nullptr)
    {
        T* component = new T();
        component->setActor(m_actor.get());
        component->setTemplate(tpl);
        m_actor->addComponent(component);
        return component;
    }

    // A character at (10, 5): "root" -> "upper" -> "lower", each bone one
    // unit long, straight along +x; the animation, the chain and the renderer
    // in update order, loaded and activated as an actor is (or activated
    // before its animation is ready).
    void makeChain(bool activatedFirst = false)
    {
        m_actor.reset();
        m_rig = std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root", "upper", "lower"});
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(10.0f, 5.0f, 0.0f));
        m_anim = add<AnimLightComponent>();
        m_deform = add<DeformOnTrajectoryComponent>(&m_deformTemplate);
        m_renderer = add<RenderSimpleAnimComponent>();
        m_renderer->onActorLoaded(Pickable::HotReloadType_None);
        m_deform->onActorLoaded(Pickable::HotReloadType_None);
        test::RigTrackDesc pose;
        pose.name = "pose";
        pose.bones = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
        pose.lastFrame = 30;
        m_rig->addTrack(pose);
        m_rig->attach(*m_anim);
        if (activatedFirst)
            m_deform->onBecomeActive();
        m_renderer->onResourceLoaded();
        m_deform->onResourceReady();
        if (!activatedFirst)
            m_deform->onBecomeActive();
    }

    void setBones(std::initializer_list<const char*> names)
    {
        m_deformTemplate.m_bones.clear();
        for (const char* name : names)
            m_deformTemplate.m_bones.push_back(StringID(name));
    }

    void update()
    {
        m_anim->Update(MotionFrame);
        m_deform->Update(MotionFrame);
        m_renderer->Update(MotionFrame);
    }

    // World position of a bone's start, or of its tip.
    Vec2d bone(u32 index, bool tip) const
    {
        Vec2d pos(-999.0f, -999.0f);
        EXPECT_TRUE(m_anim->getBonePos(index, pos, tip));
        return pos;
    }

    std::unique_ptr<IdServer> m_idServer;
    ObjectFactory m_events{"motionTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<test::SkeletalRig> m_rig;
    DeformOnTrajectoryComponent_Template m_deformTemplate;
    std::unique_ptr<Actor> m_actor;
    AnimLightComponent* m_anim = nullptr;
    DeformOnTrajectoryComponent* m_deform = nullptr;
    RenderSimpleAnimComponent* m_renderer = nullptr;
};
} // namespace motiontest

using namespace motiontest;

// The turn comes first and the local velocity follows the new angle; the
// world velocity moves in depth too; the flip leaves directions alone.
TEST_F(MotionTest, ConstantMovementTurnsThenMoves)
{
    struct Case
    {
        const char* name;
        Vec2d local;
        Vec3d world;
        f32 turn;
        bool flipped;
        Vec3d moved;
        f32 angle;
    };
    const Case cases[] = {
        {"turning a quarter, then along the new angle",
         {1.0f, 0.0f},
         {0.0f, 0.0f, 0.0f},
         QuarterTurnRadians,
         false,
         {0.0f, 1.0f, 0.0f},
         QuarterTurnRadians},
        {"world velocity in depth", {0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, false, {0.0f, 0.0f, 1.0f}, 0.0f},
        {"both velocities add", {0.0f, 2.0f}, {3.0f, 0.0f, 0.0f}, 0.0f, false, {3.0f, 2.0f, 0.0f}, 0.0f},
        {"a flipped actor moves the same way", {1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, true, {1.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        ConstantMovementComponent_Template tpl;
        tpl.m_localSpeed = c.local;
        tpl.m_worldSpeed = c.world;
        tpl.m_angularSpeed = Angle(c.turn);
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(1.0f, 1.0f, 2.0f));
        m_actor->setIsFlipped(c.flipped);
        ConstantMovementComponent* mover = add<ConstantMovementComponent>(&tpl);
        mover->Update(1.0f);
        const Vec3d pos = m_actor->getPos();
        EXPECT_NEAR(pos.x, 1.0f + c.moved.x, 1e-5f) << c.name;
        EXPECT_NEAR(pos.y, 1.0f + c.moved.y, 1e-5f) << c.name;
        EXPECT_NEAR(pos.z, 2.0f + c.moved.z, 1e-5f) << c.name;
        EXPECT_NEAR(m_actor->getAngle(), c.angle, 1e-6f) << c.name;
        m_actor.reset();
    }
}

// A still actor's chain hangs straight below it; moved to the right, the
// chain trails to the left behind it along the path it took. A bone that is
// not in the skeleton is skipped.
TEST_F(MotionTest, TheChainHangsBelowAStillActorAndTrailsBehindAMovingOne)
{
    setBones({"upper", "missing", "lower"});
    m_deformTemplate.m_trailStep = 0.25f;
    makeChain();
    EXPECT_TRUE(m_renderer->getRecomputeBones());
    ASSERT_EQ(m_deform->getBoneData().size(), 3u);
    EXPECT_FLOAT_EQ(m_deform->getBoneData()[0].boneLength, 1.0f);
    EXPECT_EQ(m_deform->getBoneData()[1].boneIndex, 0xFFFFFFFFu);
    EXPECT_EQ(m_deform->getBoneData()[1].boneLength, 0.0f);
    // floor(2 / 0.25) + 10 points.
    EXPECT_EQ(m_deform->getTrail().getPointCount(), 18u);

    for (u32 i = 0; i < 3; ++i)
        update();
    const Vec2d knee = bone(2, false);
    const Vec2d tip = bone(2, true);
    EXPECT_NEAR(knee.x, 10.0f, 1e-3f);
    EXPECT_NEAR(knee.y, 4.0f, 1e-3f);
    EXPECT_NEAR(tip.x, 10.0f, 1e-3f);
    EXPECT_NEAR(tip.y, 3.0f, 1e-3f);

    // Three units to the right in small steps.
    for (u32 i = 1; i <= 30; ++i)
    {
        m_actor->setPos(Vec3d(10.0f + 0.1f * static_cast<f32>(i), 5.0f, 0.0f));
        update();
    }
    const Vec2d movedKnee = bone(2, false);
    const Vec2d movedTip = bone(2, true);
    EXPECT_NEAR(movedKnee.x, 12.0f, 1e-2f);
    EXPECT_NEAR(movedKnee.y, 5.0f, 1e-2f);
    EXPECT_NEAR(movedTip.x, 11.0f, 1e-2f);
    EXPECT_NEAR(movedTip.y, 5.0f, 1e-2f);
    // A later resource notification finds the bones again and keeps the
    // path the chain follows.
    m_deform->onResourceReady();
    update();
    EXPECT_NEAR(bone(2, true).x, 11.0f, 1e-2f);
    EXPECT_NEAR(bone(2, true).y, 5.0f, 1e-2f);

    // Activated before the bone lengths were known, the trail has ten
    // points: at 0.25 apart they hold the chain and stay as they are; at 0.2
    // apart they do not (the tip would read back round the ring), and the
    // trail is laid out again for the whole chain once the lengths are
    // known (2 over 0.2, a float a little above a fifth: 9 steps + 10).
    makeChain(true);
    EXPECT_EQ(m_deform->getTrail().getPointCount(), 10u);
    update();
    EXPECT_NEAR(bone(2, true).x, 10.0f, 1e-3f);
    EXPECT_NEAR(bone(2, true).y, 3.0f, 1e-3f);
    m_deformTemplate.m_trailStep = 0.2f;
    makeChain(true);
    EXPECT_EQ(m_deform->getTrail().getPointCount(), 19u);
    update();
    EXPECT_NEAR(bone(2, true).x, 10.0f, 1e-3f);
    EXPECT_NEAR(bone(2, true).y, 3.0f, 1e-3f);
    m_actor->setPos(Vec3d(13.0f, 5.0f, 0.0f));

    // A new activation hangs the chain straight down again.
    m_deform->onBecomeActive();
    update();
    EXPECT_NEAR(bone(2, true).x, 13.0f, 1e-3f);
    EXPECT_NEAR(bone(2, true).y, 3.0f, 1e-3f);
}

// A step that is not positive takes the default spacing (it would divide by
// zero and record for ever); a step longer than the chain still gives ten
// points and a straight chain.
TEST_F(MotionTest, TrailStepsOutOfRange)
{
    struct Case
    {
        const char* name;
        f32 step;
        f32 used;
        u32 points;
    };
    // Two units over 0.1 (a float a little above a tenth): 19 steps.
    const Case cases[] = {
        {"zero", 0.0f, 0.1f, 29u},
        {"negative", -1.0f, 0.1f, 29u},
        {"longer than the chain", 5.0f, 5.0f, 10u},
    };
    for (const Case& c : cases)
    {
        setBones({"upper", "lower"});
        m_deformTemplate.m_trailStep = c.step;
        makeChain();
        EXPECT_FLOAT_EQ(m_deform->getTrailStep(), c.used) << c.name;
        EXPECT_EQ(m_deform->getTrail().getPointCount(), c.points) << c.name;
        update();
        EXPECT_NEAR(bone(2, true).x, 10.0f, 1e-3f) << c.name;
        EXPECT_NEAR(bone(2, true).y, 3.0f, 1e-3f) << c.name;
        m_actor.reset();
    }
}

// The cooked data names the classes by these ids; the templates read back
// what they wrote, in every pass.
TEST_F(MotionTest, TemplatesReadBackTheirSettings)
{
    EXPECT_EQ(ConstantMovementComponent::GetClassCRCStatic(), 0xBCD916DEu);
    EXPECT_EQ(ConstantMovementComponent_Template::GetClassCRCStatic(), 0x49A81091u);
    EXPECT_EQ(DeformOnTrajectoryComponent::GetClassCRCStatic(), 0x12CCFB0Du);
    EXPECT_EQ(DeformOnTrajectoryComponent_Template::GetClassCRCStatic(), 0xCDC7E469u);

    ConstantMovementComponent_Template mover;
    mover.m_localSpeed = Vec2d(1.5f, -2.0f);
    mover.m_worldSpeed = Vec3d(0.25f, 0.5f, 3.0f);
    mover.m_angularSpeed = Angle(0.75f);
    setBones({"upper", "lower"});
    m_deformTemplate.m_trailStep = 0.3f;
    for (const u32 flags : {u32(ESerialize_Data_Load), u32(ESerialize_Checkpoint_Load)})
    {
        ConstantMovementComponent_Template readMover;
        ASSERT_TRUE(componentstest::readFields(readMover, componentstest::writeFields(mover, flags), flags));
        EXPECT_EQ(readMover.m_localSpeed, mover.m_localSpeed);
        EXPECT_EQ(readMover.m_worldSpeed, mover.m_worldSpeed);
        EXPECT_EQ(readMover.m_angularSpeed, mover.m_angularSpeed);
        DeformOnTrajectoryComponent_Template readDeform;
        ASSERT_TRUE(
            componentstest::readFields(readDeform, componentstest::writeFields(m_deformTemplate, flags), flags));
        ASSERT_EQ(readDeform.m_bones.size(), 2u);
        EXPECT_EQ(readDeform.m_bones[1], StringID("lower"));
        EXPECT_EQ(readDeform.m_trailStep, 0.3f);
    }
}
