// The player's transition step in a unit world of collision polylines: two
// rules firing in one frame, the U-turn and move tests, steps and drops
// ahead, walls, crushing objects overhead and the punch combo.

#include "TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

// The controller with a scripted animation and throw request in place of
// the animation component and the throw state.
class ScriptedThrowTavish : public LKF_Tavish
{
public:
    CurrentAnim getCurrentAnim() const override { return anim; }
    bool inputLaunch() override { return throwRequest; }
    bool checkThrowFreeSpace() override { return true; }

    CurrentAnim anim;
    bool throwRequest = false;
};

class TavishTransitionsTest : public TavishWorld
{
protected:
    // The character stands this high above the floor it is on (the radius
    // of its physics circle).
    static constexpr f32 k_feet = 0.1f;

    TavishTransitionsTest()
    {
        // A physics world holding this test's polylines only.
        resetWorld();
        m_tavishTemplates.push_back(std::make_unique<LKF_Tavish_Template>());
        EXPECT_TRUE(TavishTest::readFields(*m_tavishTemplates.back(), TavishTest::cookFields(tavishTemplate())));
        m_anim = new (MemoryId::mId_Component) AnimatedComponent();
        m_physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        m_physics->setTemplate(&m_physTemplate);
        m_player = new (MemoryId::mId_Component) ScriptedThrowTavish();
        m_player->setTemplate(m_tavishTemplates.back().get());
        m_character = placeActor(Vec3d(0.0f, k_feet, 0.0f), {m_anim, m_physics, m_player});
        m_player->onFinalizeLoad();
        m_player->m_stateMachine.changeState(STATE_IDLE);
    }

    // A collision polyline of the environment (at depth 0).
    PolyLine* polyline(std::vector<Vec2d> points, Actor* owner = nullptr, u32 filter = 2)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        if (owner != nullptr)
            line->setOwnerActor(owner);
        m_phys->insertEnvironmentPolyLine(line, filter, 0.0f);
        return line;
    }

    void resetWorld()
    {
        m_polylines.clear();
        m_phys = std::make_unique<PhysWorld>();
    }

    void place(f32 x, bool facingRight)
    {
        m_character->setPos(Vec3d(x, k_feet, 0.0f));
        m_character->setIsFlipped(!facingRight);
    }

    void enter(u32 state)
    {
        m_player->m_stateMachine.changeState(state);
        m_player->m_stateMachine.m_timeInState = 1.0f;
    }

    void transition() { m_player->StateMachine_UpdateTransition(1.0f / 60.0f); }

    u32 state() const { return m_player->getCurrentStateId(); }

    StickToPolylinePhysComponent& physics() { return *m_physics; }

    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    ScriptedThrowTavish* m_player = nullptr;
};

TEST_F(TavishTransitionsTest, LaterRulesOfOneFrameExitTheStateEarlierOnesEntered)
{
    // A ceiling owned by an actor that moves at every probe: the third
    // probe finds it moved twice in a row.
    polyline({Vec2d(-5, 0), Vec2d(5, 0)});
    Actor* crusher = placeActor(Vec3d(0.0f, 1.8f, 0.0f));
    polyline({Vec2d(1, 1.8f), Vec2d(-1, 1.8f)}, crusher);
    enter(STATE_MOVE);
    EXPECT_FALSE(m_player->checkCrush());
    crusher->setPos(Vec3d(0.1f, 1.8f, 0.0f));
    EXPECT_FALSE(m_player->checkCrush());
    crusher->setPos(Vec3d(0.2f, 1.8f, 0.0f));

    // The same frame asks for a throw (AIM) and finds the crush (DEAD):
    // the crush exits AIM, whose exit hook resets the aiming input.
    m_player->throwRequest = true;
    m_player->m_launchPressCount = 2;
    m_player->m_touchOnCharacter = true;
    transition();
    EXPECT_EQ(state(), STATE_DEAD);
    EXPECT_EQ(m_player->m_stateMachine.m_previousStateId, STATE_AIM);
    EXPECT_EQ(m_player->m_deathKind, 9u);
    EXPECT_EQ(m_player->m_launchPressCount, 0u);
    EXPECT_FALSE(m_player->m_touchOnCharacter);
}

TEST_F(TavishTransitionsTest, CrushNeedsTheSameObjectMovedAtTwoConsecutiveProbes)
{
    Actor* crusher = placeActor(Vec3d(0.0f, 1.8f, 0.0f));
    polyline({Vec2d(1, 1.8f), Vec2d(-1, 1.8f)}, crusher);
    EXPECT_FALSE(m_player->checkCrush()); // first seen
    crusher->setPos(Vec3d(0.1f, 1.8f, 0.0f));
    EXPECT_FALSE(m_player->checkCrush()); // moved once
    EXPECT_FALSE(m_player->checkCrush()); // still: the count starts again
    crusher->setPos(Vec3d(0.2f, 1.8f, 0.0f));
    EXPECT_FALSE(m_player->checkCrush());
    crusher->setPos(Vec3d(0.3f, 1.8f, 0.0f));
    EXPECT_TRUE(m_player->checkCrush());

    // Overhead scenery without an owner never crushes.
    resetWorld();
    polyline({Vec2d(1, 1.8f), Vec2d(-1, 1.8f)});
    EXPECT_FALSE(m_player->checkCrush());
}

TEST_F(TavishTransitionsTest, UTurnOnATouchBehindOnlyAfterTheTapDelay)
{
    struct Case
    {
        f32 targetX;
        f32 holdTime;
        bool uTurn;
    };
    // Facing right; the template's tap delay is 1 s.
    const Case cases[] = {
        {-0.5f, 0.5f, false},                        // still a possible tap
        {-0.5f, 1.2f, true},   {-0.5f, -1.0f, true}, // no touch down
        {-0.05f, 1.2f, false},                       // within 0.1
        {0.5f, 1.2f, false},                         // ahead
    };
    for (const Case& c : cases)
    {
        m_player->m_walkTarget = Vec2d(c.targetX, 0.0f);
        m_player->m_touchHoldTime = c.holdTime;
        m_player->isUTurnNeeded();
        EXPECT_EQ(m_player->m_uTurnNeeded, c.uTurn) << c.targetX << " held " << c.holdTime;
    }

    // In IDLE the needed U-turn is the last rule: the state becomes UTURN.
    m_player->m_walkTarget = Vec2d(-0.5f, k_feet);
    m_player->m_touchHoldTime = 1.2f;
    transition();
    EXPECT_EQ(state(), STATE_UTURN);
}

TEST_F(TavishTransitionsTest, OnlyAHorizontalOffsetNeedsAMove)
{
    m_player->m_autoReach = true;
    m_player->m_walkTarget = Vec2d(0.0f, 3.0f); // straight above
    EXPECT_FALSE(m_player->isMoveNeeded());
    EXPECT_FALSE(m_player->m_autoReach);
    m_player->m_walkTarget = Vec2d(0.2f, k_feet);
    EXPECT_TRUE(m_player->isMoveNeeded());
}

TEST_F(TavishTransitionsTest, StepsAndDropsAhead)
{
    struct Case
    {
        const char* name;
        f32 rise; // of the upright edge at x = 1 (negative: a drop)
        f32 distance;
        bool facingRight;
        u32 kind;
    };
    const Case cases[] = {
        {"step up near", 1.3f, 0.7f, true, 3},       {"step up too far", 1.3f, 0.9f, true, 0},
        {"step down near", -1.3f, 0.3f, true, 4},    {"step down beyond 0.5", -1.3f, 0.7f, true, 0},
        {"deep drop", -1.7f, 0.3f, true, 5},         {"walkable drop", -1.5f, 0.3f, true, 0},
        {"deep drop too far", -1.7f, 0.7f, true, 0}, {"step up behind", 1.3f, 0.7f, false, 0},
    };
    for (const Case& c : cases)
    {
        resetWorld();
        polyline({Vec2d(-5, 0), Vec2d(1, 0), Vec2d(1, c.rise), Vec2d(6, c.rise)});
        place(1.0f - c.distance, c.facingRight);
        f32 height = 0.0f;
        EXPECT_EQ(m_player->checkTranchee(height), c.kind) << c.name;
        if (c.kind == 3 || c.kind == 4)
        {
            EXPECT_NEAR(height, 1.3f, 1e-5f) << c.name;
        }
    }
}

TEST_F(TavishTransitionsTest, OnlyTheNearestFloorUnderTheFeetDecides)
{
    // Two floors under the probe: the one nearer to the feet decides, in
    // whichever order the physics lists them.
    const std::vector<Vec2d> flat = {Vec2d(-5, 0), Vec2d(6, 0)};
    const std::vector<Vec2d> stepBelow = {Vec2d(-5, -0.5f), Vec2d(1, -0.5f), Vec2d(1, 0.8f), Vec2d(6, 0.8f)};
    const std::vector<Vec2d> stepAtFeet = {Vec2d(-5, 0), Vec2d(1, 0), Vec2d(1, 1.3f), Vec2d(6, 1.3f)};
    const std::vector<Vec2d> flatBelow = {Vec2d(-5, -0.5f), Vec2d(6, -0.5f)};
    struct Case
    {
        const char* name;
        const std::vector<Vec2d>* first;
        const std::vector<Vec2d>* second;
        u32 kind;
    } cases[] = {{"a step on the lower floor is not seen", &flat, &stepBelow, 0},
                 {"the same, listed the other way", &stepBelow, &flat, 0},
                 {"a step on the floor at the feet counts", &stepAtFeet, &flatBelow, 3},
                 {"the same, listed the other way", &flatBelow, &stepAtFeet, 3}};
    for (const Case& c : cases)
    {
        resetWorld();
        polyline(*c.first);
        polyline(*c.second);
        place(0.3f, true);
        f32 height = 0.0f;
        EXPECT_EQ(m_player->checkTranchee(height), c.kind) << c.name;
    }
}

TEST_F(TavishTransitionsTest, SwipeUpAtAStepClimbsOutOnlyWhenNear)
{
    for (const auto& [distance, expected] : {std::pair{0.7f, STATE_TRANCHEE}, std::pair{0.9f, STATE_IDLE}})
    {
        resetWorld();
        polyline({Vec2d(-5, 0), Vec2d(1, 0), Vec2d(1, 1.3f), Vec2d(6, 1.3f)});
        place(1.0f - distance, true);
        enter(STATE_IDLE);
        m_player->m_wantedDirection = TavishDirection::Up;
        transition();
        EXPECT_EQ(state(), expected) << distance;
    }
}

TEST_F(TavishTransitionsTest, WallKindAndClearance)
{
    struct Case
    {
        const char* name;
        f32 wallX;
        f32 height;
        bool facingRight;
        bool owned;        // the wall's polyline belongs to an actor
        bool blockedAbove; // something solid above a step
        u32 kind;
        bool clear;
    };
    // The clear limit of a 0.6 margin is 0.72.
    const Case cases[] = {
        {"near, right", 0.5f, 3.0f, true, false, false, 2, false},
        {"far, right", 1.5f, 3.0f, true, false, false, 2, true},
        {"near, left", -0.5f, 3.0f, false, false, false, 1, false},
        {"behind", -0.5f, 3.0f, true, false, false, 0, true},
        {"step", 0.5f, 1.3f, true, false, false, 4, false},
        {"step, facing left", -0.5f, 1.3f, false, false, false, 3, false},
        {"owned step with room above", 0.5f, 1.3f, true, true, false, 4, false},
        {"owned step under a ledge", 0.5f, 1.3f, true, true, true, 2, false},
        {"owned wall too high for a step", 0.5f, 1.4f + 0.2f, true, true, false, 2, false},
    };
    for (const Case& c : cases)
    {
        resetWorld();
        Actor* owner = c.owned ? placeActor(Vec3d(c.wallX, 0.0f, 0.0f)) : nullptr;
        // The side facing the character.
        if (c.wallX > 0.0f)
            polyline({Vec2d(c.wallX, 0), Vec2d(c.wallX, c.height)}, owner);
        else
            polyline({Vec2d(c.wallX, c.height), Vec2d(c.wallX, 0)}, owner);
        if (c.blockedAbove)
            polyline({Vec2d(0.6f, 1.5f), Vec2d(0.6f, 2.5f)}, nullptr, 0x400);
        place(0.0f, c.facingRight);
        ActorRef wall;
        f32 distance = -1.0f;
        const u64 result = m_player->checkWalls(wall, distance, 0.6f);
        EXPECT_EQ(static_cast<u32>(result & 0xFFFFFFFFu), c.kind) << c.name;
        EXPECT_EQ((result >> 32) != 0, c.clear) << c.name;
        if (c.owned)
        {
            EXPECT_EQ(wall, ActorRef(owner->getRef())) << c.name;
        }
        if (c.height < 1.5f)
        {
            EXPECT_NEAR(distance, c.height, 1e-5f) << c.name;
        }
    }
}

TEST_F(TavishTransitionsTest, PunchComboInsideTheLastPartOfAPunch)
{
    enter(STATE_HIT);
    m_player->m_padAction = 5;
    m_player->anim.id = StringID("PUNCH");
    m_player->anim.duration = 1.0f;
    m_player->anim.time = 0.8f; // inside the last 0.3 s
    m_player->m_actionLock = true;
    m_player->m_sideSwipe = true;
    transition();
    EXPECT_EQ(state(), STATE_HIT);
    EXPECT_EQ(m_player->m_stateMachine.m_timeInState, 1.0f); // not restarted
    EXPECT_FALSE(m_player->m_sideSwipe);

    // Once the lock is clear the queued punch starts (the exit hook of the
    // punch drops the pad strike).
    m_player->m_actionLock = false;
    transition();
    EXPECT_EQ(state(), STATE_HIT);
    EXPECT_EQ(m_player->m_stateMachine.m_timeInState, 0.0f);
    EXPECT_EQ(m_player->m_padAction, 0u);
    EXPECT_FALSE(m_player->m_punchQueued);

    // A swipe earlier in the punch interrupts it instead.
    enter(STATE_HIT);
    m_player->anim.time = 0.5f;
    m_player->m_sideSwipe = true;
    transition();
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_EQ(m_player->m_moveMode, 3u);
}

TEST_F(TavishTransitionsTest, GroundProbe)
{
    m_player->m_physComponent = nullptr;
    EXPECT_EQ(m_player->checkGround(true, 0.0f), 0);
    m_player->m_physComponent = m_physics;

    struct Case
    {
        const char* name;
        f32 height; // above the floor, not standing on it
        bool playFall;
        i32 result;
        bool lock;
    };
    const Case cases[] = {
        {"about to land", 0.3f, true, 5, false},
        {"falling", 0.7f, true, 5, true},
        {"falling, no fall animation", 0.7f, false, 5, false},
        {"nothing within 0.8", 1.0f, true, 0, false},
    };
    polyline({Vec2d(-5, 0), Vec2d(5, 0)});
    for (const Case& c : cases)
    {
        m_character->setPos(Vec3d(0.0f, c.height, 0.0f));
        m_player->m_actionLock = false;
        EXPECT_EQ(m_player->checkGround(c.playFall, 0.0f), c.result) << c.name;
        EXPECT_EQ(m_player->m_actionLock, c.lock) << c.name;
    }

    // Standing on a 45 degree slope: too steep for the default 0.8, not
    // for 0.3.
    PolyLine* slope = polyline({Vec2d(-5, -5), Vec2d(5, 5)});
    physics().setStickedEdge(slope, 0);
    EXPECT_EQ(m_player->checkGround(false, 0.0f), 0);
    EXPECT_EQ(m_player->checkGround(false, 0.3f), 5);

    // Standing on a climbable object.
    LKF_InteractiveGenComponent* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    interactive->setClimbable(true);
    Actor* crate = placeActor(Vec3d(0.0f, 0.5f, 0.0f), {interactive});
    PolyLine* top = polyline({Vec2d(-1, 1), Vec2d(1, 1)}, crate);
    physics().setStickedEdge(top, 0);
    EXPECT_EQ(m_player->checkGround(false, 0.0f), 5);
    EXPECT_TRUE(m_player->m_onClimbable);
    EXPECT_EQ(m_player->m_climbableActor, ActorRef(crate->getRef()));
    EXPECT_EQ(m_player->m_slideValue, 4.0f);
    physics().setStickedEdge(nullptr, 0);
    m_player->checkGround(false, 0.0f);
    EXPECT_FALSE(m_player->m_onClimbable);
}

TEST_F(TavishTransitionsTest, UTurnEndsByMoveMode)
{
    struct Case
    {
        const char* name;
        u32 moveMode;
        f32 stickX;
        u32 state;
        u32 moveModeAfter;
        f32 speedX;
    };
    // Facing right, walk speed 3: the turn ends on a side swipe. The slow
    // approach walks on (the walk choice starts a walk, mode 1); the walk
    // slows down into the idle choice (mode 0).
    const Case cases[] = {
        {"standing", 0, 0.0f, STATE_IDLE, 0, 0.0f},
        {"slow approach", 1, 0.0f, STATE_MOVE, 1, 0.0f},
        {"stick held", 3, -0.8f, STATE_MOVE, 2, 0.0f},
        {"walking", 3, 0.0f, STATE_MOVE, 0, -0.9f},
    };
    for (const Case& c : cases)
    {
        place(0.0f, true);
        enter(STATE_UTURN);
        physics().setSpeed(Vec2d(0.0f, 0.0f));
        m_player->m_moveMode = c.moveMode;
        m_player->m_padStick = Vec2d(c.stickX, 0.0f);
        m_player->m_uTurnNeeded = true;
        m_player->m_sideSwipe = true;
        transition();
        EXPECT_EQ(state(), c.state) << c.name;
        EXPECT_TRUE(m_character->isFlipped()) << c.name;
        EXPECT_EQ(m_player->m_moveMode, c.moveModeAfter) << c.name;
        EXPECT_NEAR(physics().getSpeed().x, c.speedX, 1e-5f) << c.name;
        if (c.state == STATE_MOVE)
        {
            EXPECT_FALSE(m_player->m_uTurnNeeded) << c.name;
        }
    }
}

TEST_F(TavishTransitionsTest, UTurnAgainstAWallStopsAndWaitsForTheAnimation)
{
    polyline({Vec2d(0.4f, 0), Vec2d(0.4f, 3)});
    physics().setSpeed(Vec2d(2.0f, 0.0f));
    enter(STATE_UTURN);
    m_player->m_moveMode = 3;
    m_player->m_actionLock = true;
    m_player->m_sideSwipe = true; // ignored while the lock is set
    transition();
    EXPECT_EQ(state(), STATE_UTURN);
    EXPECT_FALSE(m_player->m_sideSwipe);
    EXPECT_EQ(physics().getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_EQ(physics().m_extraValueA, 5.0f);

    m_player->anim.finished = true;
    transition();
    EXPECT_EQ(state(), STATE_MOVE);
    EXPECT_FALSE(m_player->m_actionLock);
    EXPECT_EQ(physics().m_extraValueA, 1.0f);
}

// The go marker of a turn ends with it: the next turn, started at rest,
// stays at rest until its own animation raises the marker.
TEST_F(TavishTransitionsTest, ATurnsGoMarkerEndsWithTheTurn)
{
    place(0.0f, true);
    enter(STATE_UTURN);
    m_player->m_moveMode = 2;
    m_player->m_goMarker = true;
    m_player->anim.finished = true;
    transition();
    ASSERT_EQ(state(), STATE_MOVE);

    m_player->anim.finished = false;
    enter(STATE_UTURN);
    m_player->m_moveMode = 2;
    physics().setSpeed(Vec2d(0.0f, 0.0f));
    m_player->StateMachine_UpdateStates(1.0f / 60.0f);
    EXPECT_EQ(physics().getSpeed().x, 0.0f);
}

TEST_F(TavishTransitionsTest, StatesThatEndOnTheirAnimationOrTouch)
{
    const StringID cannotUse("CANNOT_USE");
    struct Case
    {
        const char* name;
        u32 from;
        StringID anim;
        bool finished;
        Vec3d touch; // the character stands at (0, 0.1); aim origin 0.6 above
        bool touchHeld;
        u32 to;
    };
    const Case cases[] = {
        {"throw playing", STATE_THROW, StringID(), false, Vec3d(), false, STATE_THROW},
        {"throw done", STATE_THROW, StringID(), true, Vec3d(), false, STATE_IDLE},
        {"refusal done", STATE_REFUSED, cannotUse, true, Vec3d(), false, STATE_IDLE},
        {"refusal playing", STATE_REFUSED, cannotUse, false, Vec3d(), false, STATE_REFUSED},
        {"other animation finished", STATE_REFUSED, StringID("IDLE"), true, Vec3d(), false, STATE_REFUSED},
        {"aim drag away", STATE_AIM_PREPARE, StringID(), false, Vec3d(0.6f, 0.7f, 0.0f), true, STATE_AIM},
        {"aim touch near, held", STATE_AIM_PREPARE, StringID(), false, Vec3d(0.4f, 0.7f, 0.0f), true,
         STATE_AIM_PREPARE},
        {"aim touch released", STATE_AIM_PREPARE, StringID(), false, Vec3d(0.4f, 0.7f, 0.0f), false, STATE_IDLE},
        {"dig outside a dig region", STATE_DIG, StringID(), false, Vec3d(), false, STATE_DIG},
        {"dig done", STATE_DIG, StringID(), true, Vec3d(), false, STATE_IDLE},
    };
    for (const Case& c : cases)
    {
        enter(c.from);
        m_player->anim.id = c.anim;
        m_player->anim.finished = c.finished;
        m_player->m_touchWorldPos = c.touch;
        m_player->m_touchHeld = c.touchHeld;
        transition();
        EXPECT_EQ(state(), c.to) << c.name;
    }
}

TEST_F(TavishTransitionsTest, DeathWithALoopingAnimationRestoresAfterTheDelay)
{
    enter(STATE_DEAD);
    m_player->m_deathDelay = 3.0f;
    // A looping animation counts as never done, even once it ran round.
    m_player->anim.looped = true;
    m_player->anim.finished = true;
    m_player->m_walkTarget = Vec2d(2.0f, 0.0f);
    m_player->m_touchHoldTime = 0.4f;
    m_player->m_stateMachine.m_timeInState = 2.9f;
    transition();
    EXPECT_FALSE(m_player->m_restoreTriggered);
    EXPECT_FALSE(manager().isSequencePlaying(&manager().getRestoreDeathSequence()));

    m_player->m_stateMachine.m_timeInState = 3.1f;
    transition();
    EXPECT_TRUE(m_player->m_restoreTriggered);
    EXPECT_TRUE(manager().isSequencePlaying(&manager().getRestoreDeathSequence()));
    EXPECT_EQ(manager().getRestoreDeathSequence().getPlayer(), m_character->getRef());
    EXPECT_EQ(m_player->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(m_player->m_touchHoldTime, -1.0f);
    EXPECT_EQ(state(), STATE_DEAD);

    // The death marker cuts the wait short.
    m_player->m_restoreTriggered = false;
    m_player->m_stateMachine.m_timeInState = 0.5f;
    m_player->m_deathMarker = true;
    transition();
    EXPECT_TRUE(m_player->m_restoreTriggered);
}

TEST_F(TavishTransitionsTest, IdleAndMoveRequests)
{
    polyline({Vec2d(-5, 0), Vec2d(5, 0)});
    Actor* crate = placeActor(Vec3d(3.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* name;
        u32 from;
        std::function<void(ScriptedThrowTavish&)> setup;
        u32 to;
    };
    // Facing right at x = 0, one second in the state.
    const Case cases[] = {
        {"side swipe right", STATE_IDLE,
         [](ScriptedThrowTavish& t)
         {
             t.m_sideSwipe = true;
             t.m_wantedDirection = TavishDirection::Right;
         },
         STATE_HIT},
        {"side swipe without punching", STATE_IDLE,
         [](ScriptedThrowTavish& t)
         {
             t.m_sideSwipe = true;
             t.m_wantedDirection = TavishDirection::Left;
             t.m_optNoPunch = true;
         },
         STATE_IDLE},
        {"pad strike", STATE_IDLE, [](ScriptedThrowTavish& t) { t.m_padAction = 5; }, STATE_HIT},
        {"dog order", STATE_IDLE, [](ScriptedThrowTavish& t) { t.m_pendingKind = DRCInteract_Dog; }, STATE_DOG},
        {"dog order with a heavy item", STATE_IDLE,
         [crate](ScriptedThrowTavish& t)
         {
             t.m_pendingKind = DRCInteract_Dog;
             t.m_heavyItem = crate->getRef();
         },
         STATE_IDLE},
        {"walk target ahead", STATE_IDLE, [](ScriptedThrowTavish& t) { t.m_walkTarget = Vec2d(1.0f, k_feet); },
         STATE_MOVE},
        {"walk target, no-move option", STATE_IDLE,
         [](ScriptedThrowTavish& t)
         {
             t.m_walkTarget = Vec2d(1.0f, k_feet);
             t.m_optNoMove = true;
         },
         STATE_IDLE},
        {"swipe the way it walks", STATE_MOVE,
         [](ScriptedThrowTavish& t) { t.m_wantedDirection = TavishDirection::Right; }, STATE_HIT},
        {"swipe right after starting to walk", STATE_MOVE,
         [](ScriptedThrowTavish& t)
         {
             t.m_wantedDirection = TavishDirection::Right;
             t.m_stateMachine.m_timeInState = 0.05f;
         },
         STATE_MOVE},
        {"swipe backwards while walking", STATE_MOVE,
         [](ScriptedThrowTavish& t) { t.m_wantedDirection = TavishDirection::Left; }, STATE_MOVE},
        {"dog order while walking", STATE_MOVE, [](ScriptedThrowTavish& t) { t.m_pendingKind = DRCInteract_Dog; },
         STATE_DOG},
    };
    for (const Case& c : cases)
    {
        place(0.0f, true);
        enter(c.from);
        m_player->m_sideSwipe = false;
        m_player->m_wantedDirection = TavishDirection::None;
        m_player->m_padAction = 0;
        m_player->m_pendingKind = 0;
        m_player->m_heavyItem = ActorRef();
        m_player->m_walkTarget = Vec2d(0.0f, 0.0f);
        m_player->m_optNoPunch = false;
        m_player->m_optNoMove = false;
        m_player->m_dogOrderTargetKind = 2;
        c.setup(*m_player);
        transition();
        EXPECT_EQ(state(), c.to) << c.name;
    }
    // Only the idle rule resets the dog order's target kind.
    EXPECT_EQ(m_player->m_dogOrderTargetKind, 2u);
    enter(STATE_IDLE);
    m_player->m_pendingKind = DRCInteract_Dog;
    transition();
    EXPECT_EQ(m_player->m_dogOrderTargetKind, 0u);
}

TEST_F(TavishTransitionsTest, BlockedOnTheWayToALadderKeepsTheAutomaticWalk)
{
    LKF_InteractiveGenComponent* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    interactive->setItemType(9);
    Actor* ladder = placeActor(Vec3d(2.0f, 0.0f, 0.0f), {interactive});
    enter(STATE_MOVE);
    m_player->m_wantedTarget = ladder->getRef();
    m_player->m_blockingContact = true;
    m_player->m_autoReach = false;
    transition();
    EXPECT_EQ(state(), STATE_MOVE);
    EXPECT_TRUE(m_player->m_targetReachedFlag);
    EXPECT_TRUE(m_player->m_autoReach);
    EXPECT_EQ(m_player->m_wantedTarget, ActorRef(ladder->getRef()));

    // A wanted target that is no interactive is forgotten.
    m_player->m_wantedTarget = placeActor(Vec3d(2.0f, 0.0f, 0.0f))->getRef();
    transition();
    EXPECT_FALSE(m_player->m_wantedTarget.isValid());
    EXPECT_FALSE(m_player->m_autoReach);
}

// The lock waits for the animation it was given, not for one an earlier
// state left as its own (here a refusal's).
TEST_F(TavishTransitionsTest, ALockedAnimationEndsOnlyOnceItsBlendIsOver)
{
    m_player->m_stateAnim = StringID("CANNOT_USE");
    m_player->enterLockAndPlayAnim(StringID("LOOK_UP"));
    ASSERT_EQ(state(), STATE_LOCK_AND_PLAY_ANIM);
    m_player->anim.id = StringID("LOOK_UP");
    m_player->anim.finished = true;
    m_player->anim.blending = true;
    m_player->updateLockAndPlayAnim(0.1f);
    EXPECT_EQ(state(), STATE_LOCK_AND_PLAY_ANIM);
    m_player->anim.blending = false;
    m_player->updateLockAndPlayAnim(0.1f);
    EXPECT_EQ(state(), STATE_IDLE);
}

TEST_F(TavishTransitionsTest, ExitHookUndoesTheStateBeingLeft)
{
    // Leaving the locked animation puts the character back at its saved
    // depth, once.
    enter(STATE_LOCK_AND_PLAY_ANIM);
    m_player->m_savedDepth = 2.5f;
    m_player->changeStateWithExit(STATE_IDLE);
    EXPECT_EQ(m_character->getDepth(), 2.5f);
    EXPECT_EQ(m_player->m_savedDepth, LKF_Tavish::k_noSavedDepth);

    // A punch forgets its pad strike and the actors it hit.
    enter(STATE_HIT);
    m_player->m_padAction = 6;
    m_player->m_punchHitActors.push_back(m_character->getRef());
    m_player->changeStateWithExit(STATE_IDLE);
    EXPECT_EQ(m_player->m_padAction, 0u);
    EXPECT_TRUE(m_player->m_punchHitActors.empty());

    // Leaving a dog order frees the action lock; other states keep it.
    enter(STATE_DOG);
    m_player->m_actionLock = true;
    m_player->changeStateWithExit(STATE_IDLE);
    EXPECT_FALSE(m_player->m_actionLock);
    m_player->m_actionLock = true;
    m_player->changeStateWithExit(STATE_MOVE);
    EXPECT_TRUE(m_player->m_actionLock);
}

TEST_F(TavishTransitionsTest, FinishedGrabPlaysWithTheDogOnlyWhenItIsClose)
{
    Actor* dog = placeActor(Vec3d(0.2f, 0.0f, 0.0f));
    manager().setDog(dog);
    for (const auto& [dogX, expected] : {std::pair{0.2f, STATE_PLAY_WITH_DOG}, std::pair{0.4f, STATE_IDLE}})
    {
        dog->setPos(Vec3d(dogX, 0.0f, 0.0f));
        enter(STATE_GRAB);
        transition();
        EXPECT_EQ(state(), STATE_GRAB) << dogX; // the grab is not done yet
        m_player->m_grabDone = true;
        transition();
        EXPECT_EQ(state(), expected) << dogX;
        EXPECT_FALSE(m_player->m_grabDone);
    }
    manager().setDog(nullptr);
}

TEST_F(TavishTransitionsTest, DropMarkerLetsTheHeavyItemGo)
{
    LKF_InteractiveGenComponent* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    StickToPolylinePhysComponent* itemPhysics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
    itemPhysics->setTemplate(&m_physTemplate);
    Actor* crate = placeActor(Vec3d(0.5f, 0.5f, 3.0f), {interactive, itemPhysics});
    interactive->setStatus(1);
    interactive->setDepthOffset(0.25f); // behind the character when it was taken
    itemPhysics->setDisabled(true);
    Actor* sword = placeActor(Vec3d(0.0f, 0.5f, 0.0f));
    enter(STATE_DROP);
    m_player->m_heavyItem = crate->getRef();
    m_player->m_carriedItem = sword->getRef();
    m_player->m_carriedInHand = true;
    m_player->m_useSwipe = true;

    transition(); // no marker yet
    EXPECT_EQ(m_player->m_heavyItem, ActorRef(crate->getRef()));

    m_player->m_dropMarker = true;
    transition();
    EXPECT_FALSE(m_player->m_heavyItem.isValid());
    EXPECT_EQ(m_player->m_carriedItem, ActorRef(sword->getRef())); // the heavy item goes first
    EXPECT_EQ(interactive->getStatus(), 0u);
    EXPECT_FALSE(itemPhysics->getDisabled());
    EXPECT_EQ(crate->getDepth(), 0.25f); // the character's depth plus the item's offset
    EXPECT_FALSE(m_player->m_dropMarker);
    EXPECT_FALSE(m_player->m_carriedInHand);
    EXPECT_FALSE(m_player->m_useSwipe);
    EXPECT_EQ(state(), STATE_DROP); // until the animation ends

    m_player->anim.finished = true;
    transition();
    EXPECT_EQ(state(), STATE_IDLE);
}

// An actor that keeps the hits it receives.
struct HitRecorder : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
        {
            const LKF_EventHit* hit = static_cast<LKF_EventHit*>(event);
            hits.push_back({hit->getHitType(), hit->getDirection(), hit->getSender()});
        }
        Actor::onEvent(event);
    }
    struct Hit
    {
        HitType type;
        Vec2d direction;
        ObjectRef sender;
    };
    std::vector<Hit> hits;
};

TEST_F(TavishTransitionsTest, DigHitMarkerHitsWhatTheDetectorHoldsButTheCarriedItem)
{
    HitRecorder rock;
    HitRecorder carried;
    TavishTest::FilledHitDetector detector;
    detector.addActorUnique(rock.getRef());
    detector.addActorUnique(carried.getRef());
    m_player->m_hitDetector = &detector;
    m_player->m_carriedItem = carried.getRef();
    enter(STATE_DIG);
    m_player->m_digHitMarker = true;
    transition();
    EXPECT_FALSE(m_player->m_digHitMarker);
    ASSERT_EQ(rock.hits.size(), 1u);
    EXPECT_EQ(rock.hits[0].type, HitType::playerStrike);
    EXPECT_EQ(rock.hits[0].direction, Vec2d(0.0f, -1.0f));
    EXPECT_EQ(rock.hits[0].sender, m_character->getRef());
    EXPECT_TRUE(carried.hits.empty());
    transition(); // no marker: no further hit
    EXPECT_EQ(rock.hits.size(), 1u);
    m_player->m_hitDetector = nullptr;
    m_player->m_carriedItem = ActorRef();
}

TEST_F(TavishTransitionsTest, BackWallWithinSixTenthsBehind)
{
    for (const auto& [wallX, facingRight, expected] : {std::tuple{-0.4f, true, true}, std::tuple{-0.8f, true, false},
                                                       std::tuple{0.4f, true, false}, std::tuple{0.4f, false, true}})
    {
        resetWorld();
        // The wall's side that faces the character.
        if (wallX < 0.0f)
            polyline({Vec2d(wallX, 3), Vec2d(wallX, 0)});
        else
            polyline({Vec2d(wallX, 0), Vec2d(wallX, 3)});
        place(0.0f, facingRight);
        EXPECT_EQ(m_player->checkBackWalls(), expected) << wallX << (facingRight ? " facing right" : " facing left");
    }
}
} // namespace
} // namespace ZOR
