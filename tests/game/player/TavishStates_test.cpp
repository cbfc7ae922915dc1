// The player's state updates in a unit world: walking and running by the
// distance to the target, braking to a stop, the automatic walk giving up
// against a wall, punches that never repeat, death and its restore, U-turn
// animations and the climb's scaled root motion.

#include "TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/random/Seeder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

// The controller with a scripted animation state and root motion.
class RootMotionTavish : public LKF_Tavish
{
public:
    CurrentAnim getCurrentAnim() const override
    {
        CurrentAnim current = anim;
        current.id = m_animComponent->getLastAnimSet();
        return current;
    }
    bool getAccumulatedRootMotion(Vec2d& motion) const override
    {
        motion = rootMotion;
        return true;
    }

    CurrentAnim anim;
    Vec2d rootMotion = Vec2d(0.0f, 0.0f);
};

class TavishStatesTest : public TavishWorld
{
protected:
    static constexpr f32 k_feet = 0.1f;
    static constexpr f32 k_dt = 1.0f / 60.0f;

    TavishStatesTest()
    {
        m_polylines.clear();
        m_phys = std::make_unique<PhysWorld>();
        m_tavishTemplates.push_back(std::make_unique<LKF_Tavish_Template>());
        EXPECT_TRUE(TavishTest::readFields(*m_tavishTemplates.back(), TavishTest::cookFields(tavishTemplate())));
        m_anim = new (MemoryId::mId_Component) AnimatedComponent();
        m_physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        m_physics->setTemplate(&m_physTemplate);
        m_player = new (MemoryId::mId_Component) RootMotionTavish();
        m_player->setTemplate(m_tavishTemplates.back().get());
        m_character = placeActor(Vec3d(0.0f, k_feet, 0.0f), {m_anim, m_physics, m_player});
        m_player->onFinalizeLoad();
        m_player->onBecomeActive();
        enter(STATE_IDLE);
        m_player->StateMachine_UpdateStates(k_dt);
    }

    void enter(u32 state)
    {
        m_player->m_stateMachine.changeState(state);
        m_player->m_stateMachine.m_timeInState = 1.0f;
    }

    void update() { m_player->StateMachine_UpdateStates(k_dt); }
    u32 state() const { return m_player->getCurrentStateId(); }
    StringID anim() const { return m_anim->getLastAnimSet(); }

    void walkTo(f32 x)
    {
        m_player->m_walkTarget = Vec2d(x, k_feet);
        m_player->m_smoothedTarget = m_player->m_walkTarget;
    }

    // A vertical wall polyline from the floor up, owned by owner.
    void wall(f32 x, Actor* owner)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        line->addPoint(Vec2d(x, -1.0f));
        line->addPoint(Vec2d(x, 3.0f));
        line->executeRecomputeData();
        line->setOwnerActor(owner);
        m_phys->insertEnvironmentPolyLine(line, 2, 0.0f);
    }

    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    RootMotionTavish* m_player = nullptr;
};

TEST_F(TavishStatesTest, WalkOrRunByTheDistanceToTheTarget)
{
    struct Case
    {
        const char* name;
        f32 distance;
        u32 moveMode;
        u32 mode;
        StringID anim;
        f32 speed;
    };
    // Slow speed 2 while walking, walk speed 3 while running.
    const Case cases[] = {
        {"1.2 away walks", 1.2f, 3, 1, StringID("WALK"), 2.0f},
        {"2.5 away runs", 2.5f, 3, 2, StringID("RUN"), 3.0f},
        {"1.8 away from a standing start walks", 1.8f, 0, 1, StringID("WALK"), 2.0f},
        {"1.8 away keeps running", 1.8f, 2, 2, StringID(STATE_MOVE), 3.0f},
    };
    for (const Case& c : cases)
    {
        m_character->setPos(Vec3d(0.0f, k_feet, 0.0f));
        m_player->chooseAnimIdle();
        walkTo(c.distance);
        enter(STATE_MOVE);
        m_player->m_moveMode = c.moveMode;
        update();
        EXPECT_EQ(state(), STATE_MOVE) << c.name;
        EXPECT_EQ(m_player->m_moveMode, c.mode) << c.name;
        EXPECT_EQ(anim(), c.anim) << c.name;
        EXPECT_NEAR(m_physics->getSpeed().x, c.speed, 1e-5f) << c.name;
        EXPECT_TRUE(m_player->isMoving()) << c.name;
    }
}

TEST_F(TavishStatesTest, ReleasedInputBrakesToAStop)
{
    enter(STATE_MOVE);
    m_player->m_moveMode = 1;
    // The speed the walk had when the input stopped.
    m_player->m_physSpeedMemory = Vec2d(3.0f, 0.0f);
    update();
    f32 speed = 3.0f * (1.0f - 1.8f * k_dt);
    EXPECT_NEAR(m_physics->getSpeed().x, speed, 1e-5f);
    u32 frames = 1;
    while (state() == STATE_MOVE && frames < 200)
    {
        speed -= speed * 1.8f * k_dt;
        update();
        ++frames;
    }
    EXPECT_EQ(state(), STATE_IDLE);
    // The last braking frame is the first one below 1.5.
    EXPECT_NEAR(speed, m_physics->getSpeed().x, 1e-4f);
    EXPECT_LT(speed, 1.5f);
    EXPECT_GT(speed / (1.0f - 1.8f * k_dt), 1.5f);
    update();
    EXPECT_EQ(m_player->m_moveMode, 0u) << "the idle state chose its animation";
    EXPECT_EQ(anim(), StringID("IDLE"));
}

TEST_F(TavishStatesTest, AutomaticWalkGivesUpAgainstAWallWhenItsTimeRunsOut)
{
    Actor* interactiveActor = placeActor(Vec3d(0.5f, k_feet, 0.0f), {new LKF_InteractiveGenComponent()});
    wall(0.4f, interactiveActor);
    walkTo(3.0f);
    m_player->m_autoReach = true;
    m_player->m_autoReachTimer = 3.0f;
    m_player->m_interactionActor = interactiveActor->getRef();
    enter(STATE_MOVE);
    update();
    ASSERT_EQ(m_player->m_wallActor, ActorRef(interactiveActor->getRef()));
    EXPECT_EQ(state(), STATE_MOVE) << "the interactive itself: the walk goes on";
    EXPECT_NEAR(m_player->m_autoReachTimer, 3.0f - k_dt, 1e-5f);
    m_player->m_autoReachTimer = k_dt * 0.5f;
    update();
    EXPECT_EQ(state(), STATE_REFUSED);
    EXPECT_FALSE(m_player->m_autoReach);
    EXPECT_EQ(m_player->m_walkTarget, Vec2d(0.0f, 0.0f));

    // Another actor in the way is refused at once.
    Actor* other = placeActor(Vec3d(5.0f, k_feet, 0.0f), {new LKF_InteractiveGenComponent()});
    walkTo(3.0f);
    m_player->m_autoReach = true;
    m_player->m_autoReachTimer = 3.0f;
    m_player->m_interactionActor = other->getRef();
    enter(STATE_MOVE);
    update();
    EXPECT_EQ(state(), STATE_REFUSED);
}

TEST_F(TavishStatesTest, PunchesNeverRepeatTheSameAnimation)
{
    const StringID punches[3] = {StringID("PUNCH"), StringID(0x4576B36Fu), StringID(0xD7319F89u)};
    Seeder::getSharedSeeder().setSeed(7);
    StringID last;
    u32 seen[3] = {0, 0, 0};
    for (int i = 0; i < 40; ++i)
    {
        enter(STATE_HIT);
        update();
        const StringID played = anim();
        EXPECT_NE(played, last) << "punch " << i;
        bool known = false;
        for (u32 k = 0; k < 3; ++k)
            if (played == punches[k])
            {
                ++seen[k];
                known = true;
            }
        EXPECT_TRUE(known) << "punch " << i;
        last = played;
    }
    for (u32 count : seen)
        EXPECT_GT(count, 0u);

    // Stealth mode has its own punch.
    m_player->m_stealth = true;
    enter(STATE_HIT);
    update();
    EXPECT_EQ(anim(), StringID("PUNCH_STEALTH"));
}

// An actor that counts the hits it receives.
struct HitCounter : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
            ++hits;
        Actor::onEvent(event);
    }
    u32 hits = 0;
};

TEST_F(TavishStatesTest, PunchHitsWhatIsInFrontOnce)
{
    // Facing right from (0, 0.1).
    HitCounter ahead, behind, high, carried, thrown;
    ahead.setPos(Vec3d(0.5f, 0.5f, 0.0f));
    behind.setPos(Vec3d(-0.5f, 0.5f, 0.0f));
    high.setPos(Vec3d(0.5f, 2.5f, 0.0f));
    carried.setPos(Vec3d(0.3f, 0.5f, 0.0f));
    thrown.setPos(Vec3d(0.8f, 1.0f, 0.0f));
    TavishTest::FilledHitDetector detector;
    for (Actor* actor : {static_cast<Actor*>(&ahead), static_cast<Actor*>(&behind), static_cast<Actor*>(&high),
                         static_cast<Actor*>(&carried), static_cast<Actor*>(&thrown)})
        detector.addActorUnique(actor->getRef());
    m_player->m_hitDetector = &detector;
    m_player->m_carriedItem = carried.getRef();
    m_player->m_thrownItem = thrown.getRef();
    m_player->m_hitMarker = false;
    EXPECT_FALSE(m_player->checkHit()) << "no hit marker";
    m_player->m_hitMarker = true;
    EXPECT_TRUE(m_player->checkHit());
    EXPECT_TRUE(m_player->checkHit());
    EXPECT_EQ(ahead.hits, 1u) << "once per punch";
    EXPECT_EQ(behind.hits, 0u);
    EXPECT_EQ(high.hits, 0u);
    EXPECT_EQ(carried.hits, 0u);
    EXPECT_EQ(thrown.hits, 0u) << "the item the character threw";
    // A character hidden by the global hide request (which counts nothing)
    // hits nothing either.
    m_player->m_punchHitActors.clear();
    m_player->setHidden(true);
    EXPECT_TRUE(m_player->checkHit());
    EXPECT_EQ(ahead.hits, 1u);
    m_player->setHidden(false);
    m_player->m_hitDetector = nullptr;
    m_player->m_carriedItem = ActorRef();
    m_player->m_thrownItem = ActorRef();
}

TEST_F(TavishStatesTest, DeathPlaysItsKindThenAsksForTheRestore)
{
    struct Case
    {
        u32 kind;
        StringID anim;
        f32 delay;
    };
    const Case cases[] = {
        {1, StringID("DEATH"), 3.0f},
        {9, StringID("DEATH_CRUSH"), 3.0f},
        {8, StringID("IDLE"), 0.0f},
    };
    for (const Case& c : cases)
    {
        m_player->m_deathKind = c.kind;
        enter(STATE_DEAD);
        update();
        EXPECT_EQ(anim(), c.anim) << c.kind;
        EXPECT_EQ(m_player->m_deathDelay, c.delay) << c.kind;
        EXPECT_EQ(m_player->m_deathKind, 1u) << c.kind;
    }
    // Kind 8: with no delay the restore is asked for on the next frame,
    // even while a looping animation plays; once only.
    m_player->anim.looped = true;
    m_player->m_stateMachine.m_timeInState = k_dt;
    m_player->StateMachine_UpdateTransition(k_dt);
    EXPECT_TRUE(m_player->m_restoreTriggered);

    m_player->m_restoreTriggered = false;
    m_player->m_deathKind = 1;
    enter(STATE_DEAD);
    update();
    m_player->m_stateMachine.m_timeInState = 2.9f;
    m_player->StateMachine_UpdateTransition(k_dt);
    EXPECT_FALSE(m_player->m_restoreTriggered) << "within the death delay";
    m_player->m_stateMachine.m_timeInState = 3.1f;
    m_player->StateMachine_UpdateTransition(k_dt);
    EXPECT_TRUE(m_player->m_restoreTriggered);
}

TEST_F(TavishStatesTest, UTurnAnimationByMoveMode)
{
    struct Case
    {
        u32 moveMode;
        bool heavyOrStealth;
        StringID anim;
        u32 modeAfter;
    };
    const Case cases[] = {
        {2, false, StringID("UTURN_RUN"), 2},
        {1, false, StringID("UTURN_WALK"), 1},
        {3, false, StringID("UTURN"), 3},
        {0, false, StringID("UTURN"), 0},
        {3, true, StringID("UTURN_WALK_STEALTH"), 1},
    };
    for (const Case& c : cases)
    {
        m_player->m_stealth = c.heavyOrStealth;
        m_player->m_moveMode = c.moveMode;
        m_player->m_actionLock = false;
        m_player->m_uTurnNeeded = true;
        m_physics->setSpeed(Vec2d(2.0f, 0.0f));
        enter(STATE_UTURN);
        update();
        EXPECT_EQ(anim(), c.anim) << c.moveMode;
        EXPECT_EQ(m_player->m_moveMode, c.modeAfter) << c.moveMode;
        EXPECT_TRUE(m_player->m_actionLock);
        EXPECT_FALSE(m_player->m_uTurnNeeded);
    }
    // The stop marker halts the turn.
    m_player->m_stopMarker = true;
    update();
    EXPECT_EQ(m_physics->getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_FALSE(m_player->m_stopMarker);
}

TEST_F(TavishStatesTest, ClimbScalesTheRootMotionByTheObstacleHeight)
{
    Actor* crate = placeActor(Vec3d(0.6f, 0.0f, 0.0f), {new LKF_InteractiveGenComponent()});
    m_player->m_wallActor = crate->getRef();
    m_player->m_wallDistance = 1.3f;
    enter(STATE_CLIMB);
    update();
    EXPECT_EQ(anim(), StringID("CLIMB_UP"));
    EXPECT_TRUE(m_physics->getDisabled());
    EXPECT_TRUE(m_player->m_actionLock);
    EXPECT_NEAR(m_player->m_rootScale, 1.3f / 1.12f, 1e-5f);

    m_player->rootMotion = Vec2d(0.5f, 1.12f);
    update();
    const Vec2d expected = Vec2d(0.0f, k_feet) + m_player->rootMotion * (1.3f / 1.12f);
    EXPECT_NEAR(m_character->get2DPos().x, expected.x, 1e-4f);
    EXPECT_NEAR(m_character->get2DPos().y, expected.y, 1e-4f);
    EXPECT_EQ(state(), STATE_CLIMB);

    m_player->anim.finished = true;
    update();
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_FALSE(m_physics->getDisabled());
    EXPECT_EQ(m_player->m_moveMode, 3u);
}

TEST_F(TavishStatesTest, TrancheeMovesFromItsOriginByTheStepHeight)
{
    m_player->m_trancheeKind = 3;
    m_player->m_stepHeight = 1.0f;
    enter(STATE_TRANCHEE);
    update();
    EXPECT_EQ(anim(), StringID("COVER_EXIT"));
    m_player->rootMotion = Vec2d(0.3f, 1.12f);
    update();
    EXPECT_NEAR(m_character->get2DPos().y, k_feet + 1.0f, 1e-4f);
    m_player->anim.finished = true;
    update();
    EXPECT_EQ(state(), STATE_TRANCHEE) << "the action lock holds it";
    m_player->m_actionLock = false;
    update();
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_FALSE(m_physics->getDisabled());
}
} // namespace
} // namespace ZOR
