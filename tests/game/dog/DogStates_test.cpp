// The dog's states: the activity-to-state switch and the eight states that
// move the dog around its master. The states run alone (the controller's own
// update and the actions do not run): each test places the dog and its
// master, sets the controller's fields the other areas would have set, and
// steps the state machine.

#include "AllocationCount.h"
#include "DogFixture.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/string/String8.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace ZOR
{
namespace
{
using StateOf = State* (*)(DOGController&);

// An action that reports it has finished (stands in for a finished grab).
class FinishedAction : public StateWithPhases
{
public:
    bool checkStateChange(f32) override { return true; }
};

// Records the ids of the generic events its actor receives.
class GenericRecorder : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericRecorder, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            ids.push_back(static_cast<EventGeneric*>(event)->getId());
    }
    std::vector<StringID> ids;
};

// The master stands at (10, 0); the dog at (5, 0) facing right.
class DogStates : public DogTest::DogWorld
{
protected:
    static constexpr f32 k_dt = 0.1f;

    void SetUp() override
    {
        // Event classes are registered before any actor registers for one
        // (a registration keeps the class's record).
        getEventFactory()->RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        makeMaster(Vec3d(10.0f, 0.0f, 0.0f));
        makeDog(Vec3d(5.0f, 0.0f, DOGController::DefaultDogDepth));
        // The dog starts at its master's side: it is moved away.
        placeDog(5.0f);
    }
    void TearDown() override { View::deleteAll(); }

    DOGController& dog() { return *m_dog; }
    void placeDog(f32 x, f32 y = 0.0f) { m_dogActor->set2DPos(Vec2d(x, y)); }
    void placeMaster(f32 x, f32 y = 0.0f) { m_character->set2DPos(Vec2d(x, y)); }
    void setMasterMoving(bool moving)
    {
        dog().m_masterMotion = StringID(moving ? DOGController::MasterMotionFast : DOGController::MasterMotionNormal);
    }
    void enter(State& state) { dog().changeState(&state); }
    // Steps the state level only, for the given time.
    void run(f32 seconds)
    {
        for (i32 i = 0, n = static_cast<i32>(seconds / k_dt + 0.5f); i < n; ++i)
            dog().StateController::update(k_dt);
    }
    void frame() { dog().StateController::update(k_dt); }
    // A view whose camera sees everything (or nothing).
    void makeView(bool seesAll)
    {
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        ASSERT_NE(view, nullptr);
        view->createCamera();
        FrustumDesc frustum;
        if (!seesAll)
            frustum.m_planes[0] = Plane(Vec3d(1.0f, 0.0f, 0.0f), -1.0e6f);
        view->getCamera()->setViewFrustum(frustum);
        View::m_currentView = view;
    }
    void setSeesAll(bool seesAll)
    {
        FrustumDesc frustum;
        if (!seesAll)
            frustum.m_planes[0] = Plane(Vec3d(1.0f, 0.0f, 0.0f), -1.0e6f);
        View::m_currentView->getCamera()->setViewFrustum(frustum);
    }
    // An actor with an interactive of the item type at the position.
    Actor* placeInteractive(const Vec2d& pos, u32 itemType, LKF_InteractiveGenComponent** out = nullptr)
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setItemType(itemType);
        Actor* actor = placeActor(Vec3d(pos.x, pos.y, 0.0f), {interactive});
        actor->onBecomeActive();
        if (out != nullptr)
            *out = interactive;
        return actor;
    }
    u32 phaseOf(const State& state) const { return static_cast<const StateWithPhases&>(state).m_phase; }
};

void expectPos(const Vec2d& actual, const Vec2d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}
} // namespace

// ---- the activity-to-state switch

TEST_F(DogStates, TheActivityPicksTheStateAndTheDoActionKind)
{
    struct Row
    {
        u32 activity;
        i32 ldOrderKind;
        const char* masterAnim;
        StateOf state;
        i32 kind; // -1: not set by the switch
    };
    const StateOf wait = [](DOGController& d) -> State* { return &d.m_stateWait; };
    const StateOf doAction = [](DOGController& d) -> State* { return &d.m_stateDoAction; };
    const Row rows[] = {
        {DOG_Activity_Waiting, 0, nullptr, wait, -1},
        {DOG_Activity_WaitingInitMap, 0, nullptr, wait, -1},
        {DOG_Activity_Locked, 0, nullptr, wait, -1},
        {DOG_Activity_Roaming, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateRoaming; }, -1},
        {DOG_Activity_Playing, 0, nullptr, [](DOGController& d) -> State* { return &d.m_statePlaying; }, -1},
        {DOG_Activity_Digging, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateScent; }, 0},
        {DOG_Activity_BeCaress, 0, nullptr, doAction, 1},
        {DOG_Activity_Slave, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateSlave; }, -1},
        {DOG_Activity_Obey, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateWaitOrder; }, -1},
        {DOG_Activity_Grabbing, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateGrab; }, -1},
        {DOG_Activity_Follow, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateFollow; }, -1},
        {DOG_Activity_Disturb, 0, nullptr, doAction, 2},
        {DOG_Activity_Obey_LD, 2, nullptr, doAction, 3},
        {DOG_Activity_Obey_LD, 5, nullptr, doAction, 11},
        {DOG_Activity_Obey_LD, 6, nullptr, doAction, 14},
        {DOG_Activity_Obey_LD, 7, nullptr, doAction, 15},
        {DOG_Activity_Obey_LD, 8, nullptr, doAction, 1},
        {DOG_Activity_Obey_LD, 9, nullptr, doAction, 16},
        {DOG_Activity_Flee, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateFlee; }, -1},
        {DOG_Activity_Refuse, 0, nullptr, doAction, 5},
        // The confront state's own entry starts the bark.
        {DOG_Activity_ConfrontGuard, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateConfront; }, 1},
        {DOG_Activity_Danger, 0, nullptr, doAction, 7},
        {DOG_Activity_PlayWithMaster, 0, "CARESS_SIT", doAction, 9},
        {DOG_Activity_PlayWithMaster, 0, "CARESS_SIT_LOOP", doAction, 9},
        {DOG_Activity_PlayWithMaster, 0, "IDLE", doAction, 8},
        {DOG_Activity_GoThere, 0, nullptr, doAction, 3},
        {DOG_Activity_ICannot, 0, nullptr, doAction, 12},
        {DOG_Activity_ICannotWait, 0, nullptr, doAction, 13},
        {DOG_Activity_GoDepth, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateGoDepth; }, -1},
        {DOG_Activity_Pulling, 0, nullptr, [](DOGController& d) -> State* { return &d.m_statePull; }, -1},
        {DOG_Activity_Activate, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateActivate; }, -1},
        {DOG_Activity_Exchange, 0, nullptr, [](DOGController& d) -> State* { return &d.m_stateExchange; }, -1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "activity " << row.activity << " order kind " << row.ldOrderKind << " "
                                        << (row.masterAnim != nullptr ? row.masterAnim : ""));
        // The swim state keeps only its own activity: every row leaves it.
        dog().m_activity = DOG_State_Swim::k_swimActivity;
        enter(dog().m_stateSwim);
        dog().m_activity = row.activity;
        dog().m_ldOrderKind = row.ldOrderKind;
        dog().m_doActionKind = 99;
        m_tavish->m_stateAnim = row.masterAnim != nullptr ? StringID(row.masterAnim) : StringID();
        EXPECT_TRUE(dog().m_currentState->checkStateChange(0.0f));
        EXPECT_EQ(dog().m_currentState, row.state(dog()));
        if (row.kind >= 0)
        {
            EXPECT_EQ(dog().m_doActionKind, row.kind);
        }
    }
}

// Activities without a row (9, 22 from another state, level-design order
// kinds that select no do-action) keep the current state and answer false,
// so the controller's transition loop does not spin.
TEST_F(DogStates, AnActivityWithoutAStateKeepsTheCurrentOne)
{
    dog().m_activity = DOG_Activity_Roaming;
    enter(dog().m_stateRoaming);
    for (const auto& [activity, orderKind] : {std::pair<u32, i32>{9, 0}, {22, 0}, {DOG_Activity_Obey_LD, 3}})
    {
        dog().m_activity = activity;
        dog().m_ldOrderKind = orderKind;
        EXPECT_FALSE(dog().m_currentState->checkStateChange(0.0f)) << activity;
        EXPECT_EQ(dog().m_currentState, &dog().m_stateRoaming);
    }
}

TEST_F(DogStates, EachStateKeepsItsOwnActivities)
{
    const std::pair<StateOf, u32> own[] = {
        {[](DOGController& d) -> State* { return &d.m_stateWait; }, DOG_Activity_Waiting},
        {[](DOGController& d) -> State* { return &d.m_stateWait; }, DOG_Activity_WaitingInitMap},
        {[](DOGController& d) -> State* { return &d.m_stateWait; }, DOG_Activity_Locked},
        {[](DOGController& d) -> State* { return &d.m_stateWaitOrder; }, DOG_Activity_Obey},
        {[](DOGController& d) -> State* { return &d.m_stateRoaming; }, DOG_Activity_Roaming},
        {[](DOGController& d) -> State* { return &d.m_stateFollow; }, DOG_Activity_Follow},
        {[](DOGController& d) -> State* { return &d.m_stateFlee; }, DOG_Activity_Flee},
        {[](DOGController& d) -> State* { return &d.m_stateSwim; }, DOG_State_Swim::k_swimActivity},
        {[](DOGController& d) -> State* { return &d.m_stateGoDepth; }, DOG_Activity_GoDepth},
        {[](DOGController& d) -> State* { return &d.m_stateSlave; }, DOG_Activity_Slave},
    };
    for (const auto& [state, activity] : own)
    {
        dog().m_activity = activity;
        enter(*state(dog()));
        EXPECT_FALSE(dog().m_currentState->checkStateChange(0.0f)) << activity;
        EXPECT_EQ(dog().m_currentState, state(dog())) << activity;
    }
}

// A finished flight (phase 3) asks the switch with its own activity: the
// state restarts at phase 0 and answers true.
TEST_F(DogStates, AFinishedFlightRestartsTheFleeState)
{
    dog().m_activity = DOG_Activity_Flee;
    dog().m_dangerPos = Vec2d(100.0f, 0.0f);
    enter(dog().m_stateFlee);
    dog().m_stateFlee.setPhase(DOG_State_Flee::k_phaseOver);
    EXPECT_TRUE(dog().m_stateFlee.checkStateChange(0.0f));
    EXPECT_EQ(dog().m_currentState, &dog().m_stateFlee);
    EXPECT_EQ(dog().m_stateFlee.m_phase, 0u);
}

// A state entered before its controller bound it (a dog made active without
// having been loaded) does nothing and asks for no change.
TEST_F(DogStates, AnUnboundStateDoesNothing)
{
    DOG_State_Wait wait;
    DOG_State_WaitOrder waitOrder;
    DOG_State_Roaming roaming;
    DOG_State_Follow follow;
    DOG_State_Flee flee;
    DOG_State_Swim swim;
    DOG_State_GoDepth goDepth;
    DOG_State_Slave slave;
    for (DOG_State* state :
         std::initializer_list<DOG_State*>{&wait, &waitOrder, &roaming, &follow, &flee, &swim, &goDepth, &slave})
    {
        state->onEnter();
        state->update(k_dt);
        state->updateEnd(k_dt);
        EXPECT_FALSE(state->checkStateChange(0.0f)) << state->GetObjectClassName();
        state->onExit();
    }
}

// ---- wait

TEST_F(DogStates, WaitingMovesThroughThePosesEveryFiveSeconds)
{
    dog().m_activity = DOG_Activity_Waiting;
    enter(dog().m_stateWait);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    EXPECT_EQ(dog().m_moveStyle, 0);
    run(4.5f);
    EXPECT_EQ(dog().m_stateWait.m_phase, 0u);
    run(1.0f);
    EXPECT_EQ(dog().m_stateWait.m_phase, 1u);
    EXPECT_EQ(dog().m_moveStyle, 1);
    run(10.0f);
    EXPECT_EQ(dog().m_stateWait.m_phase, 3u);
    EXPECT_EQ(dog().m_moveStyle, 3);
    // Later phases change the pose no further.
    run(5.5f);
    EXPECT_EQ(dog().m_stateWait.m_phase, 4u);
    EXPECT_EQ(dog().m_moveStyle, 3);
}

TEST_F(DogStates, WaitingForTheMapStartsTheIdleAction)
{
    dog().m_activity = DOG_Activity_WaitingInitMap;
    enter(dog().m_stateWait);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionIdle);
}

TEST_F(DogStates, ALockedDogRestsInPhaseTenWithTheNormalPose)
{
    dog().m_activity = DOG_Activity_Locked;
    dog().m_moveStyle = 2;
    enter(dog().m_stateWait);
    EXPECT_EQ(dog().m_stateWait.m_phase, DOG_State_Wait::k_lockedPhase);
    EXPECT_EQ(dog().m_moveStyle, 0);
    run(20.0f);
    EXPECT_EQ(dog().m_stateWait.m_phase, DOG_State_Wait::k_lockedPhase);
    EXPECT_EQ(dog().m_moveStyle, 0);
}

// Without a master nothing runs: no phase advances and no phase entry work.
TEST_F(DogStates, AMissingMasterFreezesTheState)
{
    manager().setMainActivePlayer(ActorRef());
    dog().m_activity = DOG_Activity_Locked;
    dog().m_moveStyle = 2;
    enter(dog().m_stateWait);
    EXPECT_EQ(dog().m_stateWait.m_phase, 0u);
    EXPECT_EQ(dog().m_moveStyle, 2);
    dog().m_activity = DOG_Activity_Waiting;
    run(6.0f);
    EXPECT_EQ(dog().m_stateWait.m_phase, 0u);
    EXPECT_EQ(dog().m_stateWait.m_masterActor, nullptr);
}

// ---- wait for an order

TEST_F(DogStates, AnOrderWalksToItsPositionThenWaitsForTheNext)
{
    dog().m_activity = DOG_Activity_Obey;
    dog().m_obeyTargetPos = Vec2d(9.0f, 0.0f);
    enter(dog().m_stateWaitOrder);
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 4u);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
    expectPos(dog().m_targetPos, Vec2d(9.0f, 0.0f), "walk target");
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 4u);
    // 0.3 short: not there yet; 0.2 short: arrived.
    placeDog(8.7f);
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 4u);
    placeDog(8.8f);
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 5u);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    expectPos(dog().m_obeyTargetPos, Vec2d(0.0f, 0.0f), "order position");
    expectPos(dog().m_visionTarget, Vec2d(0.0f, 0.0f), "vision");
    run(1.0f);
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 5u);
    // A new order: a short pause, then the walk.
    dog().m_obeyTargetPos = Vec2d(12.0f, 0.0f);
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 3u);
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 4u);
    expectPos(dog().m_targetPos, Vec2d(12.0f, 0.0f), "second walk target");
}

TEST_F(DogStates, TheOrderPositionFollowsTheOrderedActorButNotTheMaster)
{
    dog().m_activity = DOG_Activity_Obey;
    Actor* item = placeInteractive(Vec2d(9.0f, 0.0f), 2);
    dog().m_obeyTarget = item->getRef();
    dog().m_obeyTargetPos = Vec2d(9.0f, 0.0f);
    enter(dog().m_stateWaitOrder);
    item->set2DPos(Vec2d(11.0f, 0.5f));
    frame();
    expectPos(dog().m_obeyTargetPos, Vec2d(11.0f, 0.5f), "moved item");
    expectPos(dog().m_targetPos, Vec2d(11.0f, 0.5f), "walk target");

    // An order to come back targets a point near the master: the master's
    // moves do not drag it.
    dog().m_obeyTarget = m_character->getRef();
    dog().m_obeyTargetPos = Vec2d(9.9f, 0.0f);
    placeMaster(14.0f);
    frame();
    expectPos(dog().m_obeyTargetPos, Vec2d(9.9f, 0.0f), "call-back point");
}

TEST_F(DogStates, AnOrderPositionTooHighOrLowIsReportedUnreachable)
{
    dog().m_activity = DOG_Activity_Obey;
    dog().m_obeyTargetPos = Vec2d(5.1f, 2.0f);
    dog().m_lastOrderTarget = m_character->getRef();
    enter(dog().m_stateWaitOrder);
    frame();
    EXPECT_EQ(dog().m_activity, DOG_Activity_ICannotWait);
    expectPos(dog().m_unreachableOrderPos, Vec2d(5.1f, 2.0f), "unreachable");
    EXPECT_FALSE(dog().m_lastOrderTarget.isValid());
}

TEST_F(DogStates, AnOrderStoppedByARoamingLimitEndsWithABark)
{
    dog().m_activity = DOG_Activity_Obey;
    dog().m_obeyTargetPos = Vec2d(9.0f, 0.0f);
    enter(dog().m_stateWaitOrder);
    // The obstacle probe has limited the dog just ahead of it.
    dog().m_roamMaxX = 5.3f;
    dog().m_targetReached = true;
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 5u);
    EXPECT_TRUE(dog().m_targetBlocked);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionDoAction);
    EXPECT_EQ(dog().m_doActionKind, DOG_DoAction_Bark);
}

TEST_F(DogStates, ACrawlingDogGoesOnOneUnitAhead)
{
    dog().m_activity = DOG_Activity_Obey;
    dog().m_crawl = true;
    dog().m_obeyTargetPos = Vec2d(5.1f, 0.0f);
    enter(dog().m_stateWaitOrder);
    frame();
    EXPECT_EQ(dog().m_stateWaitOrder.m_phase, 4u);
    expectPos(dog().m_obeyTargetPos, Vec2d(6.0f, 0.0f), "crawl target");
    expectPos(dog().m_visionTarget, Vec2d(6.0f, 0.0f), "crawl vision");
}

// ---- roaming

TEST_F(DogStates, RoamingRunsAheadOfAMovingMaster)
{
    struct Row
    {
        bool masterFacesLeft;
        f32 offsetRight;
        f32 offsetLeft;
        f32 expectedX;
    };
    const Row rows[] = {
        {false, 5.0f, -3.5f, 15.0f},
        {true, 5.0f, -3.5f, 6.5f},
        {false, 2.0f, -3.5f, 12.0f},
        {true, 5.0f, -7.0f, 3.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "faces left " << row.masterFacesLeft << " offsets " << row.offsetRight
                                        << ", " << row.offsetLeft);
        placeDog(5.0f);
        m_character->setIsFlipped(row.masterFacesLeft);
        setMasterMoving(true);
        dog().m_roamRunOffsetRight = row.offsetRight;
        dog().m_roamRunOffsetLeft = row.offsetLeft;
        dog().m_activity = DOG_Activity_Roaming;
        enter(dog().m_stateRoaming);
        EXPECT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseChoose);
        expectPos(dog().m_targetPos, Vec2d(row.expectedX, 0.0f), "run target");
        expectPos(dog().m_stateRoaming.m_runTarget, Vec2d(row.expectedX, 0.0f), "kept run target");
        EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
        EXPECT_TRUE(dog().m_stateRoaming.m_walking);
        // Ahead of a master going the dog's way, the dog keeps its pace.
        frame();
        EXPECT_EQ(dog().m_keepMasterPace, !row.masterFacesLeft);
    }
}

// A drop on the run's side (or a wall there while the dog faces it) makes
// the dog pause instead.
TEST_F(DogStates, RoamingPausesBeforeADropOrAWall)
{
    struct Row
    {
        i32 dropSide;
        i32 wallProbe;
        bool dogFacesLeft;
        bool pauses;
    };
    const Row rows[] = {
        {1, 0, false, true}, {-1, 0, false, false}, {0, 6, false, true}, {0, 6, true, false}, {0, 3, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "drop " << row.dropSide << " wall " << row.wallProbe);
        m_dogActor->setIsFlipped(row.dogFacesLeft);
        setMasterMoving(true);
        dog().m_dropSide = row.dropSide;
        dog().m_lastWallProbe = row.wallProbe;
        dog().m_activity = DOG_Activity_Roaming;
        enter(dog().m_stateRoaming);
        EXPECT_EQ(dog().m_stateRoaming.m_phase,
                  row.pauses ? DOG_State_Roaming::k_phasePause : DOG_State_Roaming::k_phaseChoose);
        EXPECT_EQ(dog().m_currentAction, row.pauses ? static_cast<State*>(&dog().m_actionWait) : &dog().m_actionGoto);
    }
}

TEST_F(DogStates, TheBoredomClockCountsTheMastersStillness)
{
    struct Row
    {
        f32 start;
        bool moving;
        f32 expected;
    };
    // One frame of 0.1 s each.
    const Row rows[] = {
        {2.0f, true, 0.0f}, {-0.5f, true, -0.6f}, {-0.5f, false, 0.0f}, {-0.05f, false, 0.05f}, {1.0f, false, 1.1f},
    };
    for (const Row& row : rows)
    {
        dog().m_activity = DOG_Activity_Roaming;
        setMasterMoving(row.moving);
        enter(dog().m_stateRoaming);
        dog().m_stateRoaming.m_boredTime = row.start;
        frame();
        EXPECT_NEAR(dog().m_stateRoaming.m_boredTime, row.expected, 1e-4f) << row.start << " " << row.moving;
    }
}

TEST_F(DogStates, ABoredPauseLastsWhileTheMasterStandsAndTheDogIsInView)
{
    makeView(true);
    dog().m_activity = DOG_Activity_Roaming;
    dog().m_moveStyle = 1;
    setMasterMoving(false);
    enter(dog().m_stateRoaming);
    // In view with a standing master, the dog stays where it is.
    EXPECT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phasePause);
    dog().m_stateRoaming.m_boredTime = dog().m_roamPauseLimit + 0.5f;
    dog().m_stateRoaming.setPhase(DOG_State_Roaming::k_phaseChoose);
    ASSERT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseBored);
    EXPECT_EQ(dog().m_moveStyle, 2);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    expectPos(dog().m_visionTarget, Vec2d(10.0f, 0.0f), "looks at the master");
    run(10.0f);
    EXPECT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseBored);
    // The master moves: the clock drops to 0 at once and the pause ends once
    // it has fallen below -1.
    setMasterMoving(true);
    u32 frames = 0;
    while (dog().m_stateRoaming.m_phase == DOG_State_Roaming::k_phaseBored && frames < 100)
    {
        frame();
        ++frames;
    }
    EXPECT_GE(frames, 11u);
    EXPECT_LE(frames, 12u);
    EXPECT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseChoose);
    EXPECT_EQ(dog().m_stateRoaming.m_boredTime, -1.0f);
    EXPECT_EQ(dog().m_moveStyle, 1);
}

TEST_F(DogStates, ABoredPauseEndsWhenTheDogLeavesTheView)
{
    makeView(true);
    dog().m_activity = DOG_Activity_Roaming;
    setMasterMoving(false);
    enter(dog().m_stateRoaming);
    dog().m_stateRoaming.m_boredTime = 6.0f;
    dog().m_stateRoaming.setPhase(DOG_State_Roaming::k_phaseChoose);
    ASSERT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseBored);
    setSeesAll(false);
    frame();
    // Out of view, phase 0 heads for 1.5 short of the standing master.
    EXPECT_EQ(dog().m_stateRoaming.m_phase, DOG_State_Roaming::k_phaseChoose);
    expectPos(dog().m_targetPos, Vec2d(8.5f, 0.0f), "near the master");
}

// The run target follows the master's facing only once the master has faced
// the other way for more than half a second.
TEST_F(DogStates, RoamingWaitsBeforeFollowingAMasterWhoTurns)
{
    dog().m_activity = DOG_Activity_Roaming;
    setMasterMoving(true);
    enter(dog().m_stateRoaming);
    frame();
    expectPos(dog().m_targetPos, Vec2d(15.0f, 0.0f), "ahead, facing right");
    m_character->setIsFlipped(true);
    run(0.4f);
    EXPECT_FALSE(dog().m_stateRoaming.m_savedMasterFlipped);
    expectPos(dog().m_targetPos, Vec2d(15.0f, 0.0f), "kept while turning");
    run(0.2f);
    EXPECT_TRUE(dog().m_stateRoaming.m_savedMasterFlipped);
    frame();
    expectPos(dog().m_targetPos, Vec2d(6.5f, 0.0f), "ahead, facing left");

    // A short turn back: the dog heads for the master's own x from then on.
    m_character->setIsFlipped(false);
    run(0.2f);
    m_character->setIsFlipped(true);
    frame();
    EXPECT_GT(dog().m_stateRoaming.m_turnTime, 0.0f);
    expectPos(dog().m_targetPos, Vec2d(10.0f, 0.0f), "the master's own x");
}

TEST_F(DogStates, ADogCarryingAnItemComesBackToItsMaster)
{
    dog().m_activity = DOG_Activity_Roaming;
    dog().m_hasItemInMouth = true;
    setMasterMoving(false);
    enter(dog().m_stateRoaming);
    expectPos(dog().m_targetPos, Vec2d(9.0f, 0.0f), "one unit short of the master");
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
    // Near a moving master the dog keeps to its speed.
    setMasterMoving(true);
    placeDog(7.5f);
    frame();
    EXPECT_TRUE(dog().m_keepMasterPace);
    EXPECT_TRUE(dog().m_capToMasterSpeed);
    placeDog(4.0f);
    frame();
    EXPECT_FALSE(dog().m_capToMasterSpeed);
    // Within a unit of the point, the walk stops.
    placeDog(8.5f);
    frame();
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    EXPECT_FALSE(dog().m_stateRoaming.m_walking);
}

TEST_F(DogStates, LeavingRoamingRestoresThePoseAndTheSpeedCap)
{
    dog().m_activity = DOG_Activity_Roaming;
    dog().m_moveStyle = 1;
    enter(dog().m_stateRoaming);
    dog().m_moveStyle = 2;
    dog().m_capToMasterSpeed = true;
    enter(dog().m_stateWait);
    EXPECT_EQ(dog().m_moveStyle, 1);
    EXPECT_FALSE(dog().m_capToMasterSpeed);
}

// ---- follow

TEST_F(DogStates, FollowingATargetEndsWithAGrab)
{
    LKF_InteractiveGenComponent* interactive = nullptr;
    Actor* item = placeInteractive(Vec2d(8.0f, 0.0f), 2, &interactive);
    dog().m_followTarget = item->getRef();
    dog().m_activity = DOG_Activity_Follow;
    enter(dog().m_stateFollow);
    expectPos(dog().m_targetPos, Vec2d(8.0f, 0.0f), "the target");
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
    item->set2DPos(Vec2d(8.5f, 0.0f));
    frame();
    expectPos(dog().m_targetPos, Vec2d(8.5f, 0.0f), "the target's new place");
    placeDog(8.4f);
    frame();
    EXPECT_EQ(dog().m_stateFollow.m_phase, 1u);
    EXPECT_EQ(dog().m_grabTarget, item->getRef());
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionGrab);
    FinishedAction finished;
    dog().m_currentAction = &finished;
    frame();
    EXPECT_EQ(dog().m_stateFollow.m_phase, 2u);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    run(1.8f);
    EXPECT_EQ(dog().m_activity, DOG_Activity_Follow);
    run(0.3f);
    EXPECT_EQ(dog().m_activity, DOG_Activity_Roaming);
}

TEST_F(DogStates, FollowingGivesUpATakenGoneOrOutOfReachTarget)
{
    struct Row
    {
        const char* what;
        u32 status;
        f32 targetY;
        bool destroy;
        u32 phaseAtArrival;
    };
    const Row rows[] = {
        {"taken", LKF_InteractiveGenComponent::Status_Taken, 0.0f, false, 2},
        {"gone", 0, 0.0f, true, 2},
        // Too high to grab: the dog keeps aiming at it.
        {"out of reach", 0, 1.0f, false, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        placeDog(5.0f);
        LKF_InteractiveGenComponent* interactive = nullptr;
        Actor* item = placeInteractive(Vec2d(5.1f, row.targetY), 2, &interactive);
        interactive->setStatus(row.status);
        dog().m_followTarget = item->getRef();
        if (row.destroy)
            dog().m_followTarget = ActorRef();
        dog().m_activity = DOG_Activity_Follow;
        enter(dog().m_stateFollow);
        frame();
        EXPECT_EQ(dog().m_stateFollow.m_phase, row.phaseAtArrival);
    }
}

// ---- flee

TEST_F(DogStates, TheDogFleesFromADangerWithinTheFearRange)
{
    struct Row
    {
        f32 fearHalfWidth;
        f32 dangerX;
        u32 phase;
        f32 targetX;
    };
    // The dog stands at 5.
    const Row rows[] = {
        {3.0f, 7.0f, 1, 2.0f}, // on its right: runs left
        {3.0f, 5.0f, 1, 2.0f}, // at its x: runs left
        {3.0f, 3.0f, 1, 8.0f}, // on its left: runs right
        {1.5f, 7.0f, 0, 0.0f}, // beyond a narrower range: only the alert bark
        {3.0f, 8.5f, 0, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "half width " << row.fearHalfWidth << " danger " << row.dangerX);
        placeDog(5.0f);
        dog().m_fearHalfWidth = row.fearHalfWidth;
        dog().m_dangerPos = Vec2d(row.dangerX, 0.0f);
        dog().m_activity = DOG_Activity_Flee;
        enter(dog().m_stateFlee);
        EXPECT_EQ(dog().m_doActionKind, DOG_DoAction_Alert);
        EXPECT_EQ(dog().m_currentAction, &dog().m_actionDoAction);
        frame();
        EXPECT_EQ(dog().m_stateFlee.m_phase, row.phase);
        if (row.phase == 1)
        {
            expectPos(dog().m_targetPos, Vec2d(row.targetX, 0.0f), "flight target");
            EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
        }
    }
}

TEST_F(DogStates, AFlightEndsWithARestAndForgetsTheDanger)
{
    Actor* grenade = placeActor(Vec3d(7.0f, 0.0f, 0.0f));
    dog().m_dangerSource = grenade->getRef();
    dog().m_dangerPos = Vec2d(7.0f, 0.0f);
    dog().m_activity = DOG_Activity_Flee;
    enter(dog().m_stateFlee);
    frame();
    ASSERT_EQ(dog().m_stateFlee.m_phase, 1u);
    // The dog ran out of range: the target stays put until it is reached.
    placeDog(3.8f);
    frame();
    EXPECT_EQ(dog().m_stateFlee.m_phase, 1u);
    placeDog(2.1f);
    frame();
    EXPECT_EQ(dog().m_stateFlee.m_phase, 2u);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    expectPos(dog().m_visionTarget, Vec2d(7.0f, 0.0f), "looks at the danger");
    // The rest lasts until the state has run for a second (three frames so
    // far).
    u32 frames = 0;
    while (dog().m_stateFlee.m_phase == 2u && frames < 20)
    {
        frame();
        ++frames;
    }
    EXPECT_GE(frames, 7u);
    EXPECT_LE(frames, 9u);
    EXPECT_EQ(dog().m_stateFlee.m_phase, DOG_State_Flee::k_phaseOver);
    dog().m_activity = DOG_Activity_Roaming;
    EXPECT_TRUE(dog().m_currentState->checkStateChange(0.0f));
    EXPECT_EQ(dog().m_currentState, &dog().m_stateRoaming);
    EXPECT_FALSE(dog().m_dangerSource.isValid());
}

// ---- swim

TEST_F(DogStates, SwimmingHeadsThreeUnitsAlongTheMastersFacing)
{
    dog().m_activity = DOG_State_Swim::k_swimActivity;
    m_character->setIsFlipped(true);
    enter(dog().m_stateSwim);
    expectPos(dog().m_targetPos, Vec2d(2.0f, 0.0f), "left of the dog");
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
    placeDog(4.0f, 0.5f);
    frame();
    expectPos(dog().m_targetPos, Vec2d(1.0f, 0.5f), "renewed");
}

// ---- go into depth

TEST_F(DogStates, GoingIntoDepthFadesOutTeleportsAndFadesIn)
{
    LKF_InteractiveGenComponent* passage = nullptr;
    Actor* exit = placeInteractive(Vec2d(20.0f, 0.0f), 17, &passage);
    dog().m_goDepthTarget = exit->getRef();
    dog().m_goDepthPos = Vec3d(20.0f, 0.0f, 0.0f);
    dog().m_dogDepth = 0.3f;
    dog().m_activity = DOG_Activity_GoDepth;
    enter(dog().m_stateGoDepth);
    EXPECT_TRUE(m_dogPhysics->getDisabled());
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionWait);
    frame();
    EXPECT_NEAR(m_dogAnim->getAlpha(), 0.5f, 1e-4f);
    frame();
    EXPECT_EQ(dog().m_stateGoDepth.m_phase, 1u);
    EXPECT_EQ(dog().m_dogDepth, DOGController::DefaultDogDepth);
    EXPECT_TRUE(dog().m_stateGoDepth.m_fadeIn);
    run(0.6f);
    EXPECT_EQ(dog().m_stateGoDepth.m_phase, 2u);
    // The dog turns to face its master.
    EXPECT_TRUE(m_dogActor->isFlipped() == (10.0f < m_dogActor->get2DPos().x));
    run(0.2f);
    EXPECT_EQ(dog().m_stateGoDepth.m_phase, 3u);
    EXPECT_EQ(m_dogAnim->getAlpha(), 1.0f);
    EXPECT_EQ(dog().m_activity, DOG_Activity_Waiting);
    dog().m_stateGoDepth.checkStateChange(0.0f);
    EXPECT_EQ(dog().m_currentState, &dog().m_stateWait);
    EXPECT_FALSE(m_dogPhysics->getDisabled());
}

// The passage tells its linked children as the dog enters and leaves it,
// unless its option keeps it silent.
TEST_F(DogStates, APassageSendsItsGenericEventsUnlessItsOptionForbidsIt)
{
    for (const bool silent : {false, true})
    {
        SCOPED_TRACE(silent ? "silent" : "tells");
        auto* recorder = new (MemoryId::mId_Component) GenericRecorder();
        Actor* door = placeActor(Vec3d(20.0f, 2.0f, 0.0f), {recorder});
        door->setUserFriendly(String8(silent ? "silentDoor" : "door"));
        door->registerEvent(EventGeneric::GetClassCRCStatic(), recorder);
        auto* passage = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        passage->setItemType(17);
        passage->setGenericEventId(1, StringID("OPEN"));
        passage->setGenericEventId(2, StringID("CLOSE"));
        if (silent)
            passage->setFlags(LKF_InteractiveGenComponent::Flag_NoGenericOnGoDepth);
        auto* links = new (MemoryId::mId_Component) LinkComponent();
        links->addChild(ObjectPath(String8(silent ? "silentDoor" : "door")));
        Actor* exit = placeActor(Vec3d(20.0f, 0.0f, 0.0f), {passage, links});
        dog().m_goDepthTarget = exit->getRef();
        dog().m_goDepthPos = Vec3d(20.0f, 0.0f, 0.0f);
        dog().m_activity = DOG_Activity_GoDepth;
        m_dogAnim->setAlpha(1.0f);
        enter(dog().m_stateGoDepth);
        run(0.8f);
        ASSERT_EQ(dog().m_stateGoDepth.m_phase, 2u);
        if (silent)
            EXPECT_TRUE(recorder->ids.empty());
        else
            EXPECT_EQ(recorder->ids, (std::vector<StringID>{StringID("OPEN"), StringID("CLOSE")}));
    }
}

TEST_F(DogStates, APassageToAnotherDepthThanTheMastersLeavesTheDogHidden)
{
    LKF_InteractiveGenComponent* passage = nullptr;
    Actor* exit = placeInteractive(Vec2d(20.0f, 0.0f), 17, &passage);
    passage->setMasterDepthOption(true);
    dog().m_goDepthTarget = exit->getRef();
    dog().m_goDepthPos = Vec3d(20.0f, 0.0f, 2.0f);
    dog().m_activity = DOG_Activity_GoDepth;
    enter(dog().m_stateGoDepth);
    run(0.2f);
    ASSERT_EQ(dog().m_stateGoDepth.m_phase, 1u);
    EXPECT_FALSE(dog().m_stateGoDepth.m_fadeIn);
    run(0.6f);
    frame();
    EXPECT_EQ(dog().m_stateGoDepth.m_phase, 3u);
    EXPECT_EQ(m_dogAnim->getAlpha(), 0.0f);
    EXPECT_EQ(dog().m_activity, DOG_Activity_Waiting);
}

// ---- ride along

TEST_F(DogStates, TheDogWalksRoundABasketToItsAllowedSide)
{
    struct Row
    {
        u32 side;
        f32 basketX;
        f32 expectedX;
    };
    // The dog stands at 5.
    const Row rows[] = {
        {1, 4.5f, 3.0f},                   // 0.5 to its left: 1.5 beyond the basket
        {1, 1.0f, -3.0f},                  // 4 to its left: the dog's place mirrored
        {1, 6.0f, 5.0f},                   // on the allowed side: stays
        {2, 6.0f, 7.5f},                   // side 2, to its right: 1.5 beyond
        {2, 4.0f, 5.0f},  {0, 4.5f, 5.0f}, // no side constraint
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "side " << row.side << " basket " << row.basketX);
        placeDog(5.0f);
        LKF_InteractiveGenComponent* basket = nullptr;
        Actor* actor = placeInteractive(Vec2d(row.basketX, 0.0f), DOG_State_Slave::k_basketType, &basket);
        basket->setSide(row.side);
        dog().m_slaveTarget = actor->getRef();
        dog().m_activity = DOG_Activity_Slave;
        enter(dog().m_stateSlave);
        expectPos(dog().m_targetPos, Vec2d(row.expectedX, 0.0f), "walk point");
        EXPECT_EQ(dog().m_currentAction, &dog().m_actionGoto);
    }
}

TEST_F(DogStates, RidingAlongTakesTheTargetsAlpha)
{
    auto* anim = new (MemoryId::mId_Component) AnimatedComponent();
    auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    interactive->setItemType(14);
    Actor* vehicle = placeActor(Vec3d(5.1f, 0.0f, 0.0f), {anim, interactive});
    dog().m_slaveTarget = vehicle->getRef();
    dog().m_activity = DOG_Activity_Slave;
    enter(dog().m_stateSlave);
    frame();
    EXPECT_EQ(dog().m_stateSlave.m_phase, 1u);
    expectPos(dog().m_visionTarget, Vec2d(5.1f, 0.0f), "looks at the vehicle");
    frame();
    EXPECT_EQ(dog().m_stateSlave.m_phase, 2u);
    EXPECT_EQ(dog().m_currentAction, &dog().m_actionSlave);
    anim->setAlpha(0.25f);
    frame();
    EXPECT_EQ(m_dogAnim->getAlpha(), 0.25f);
    dog().m_activity = DOG_Activity_Roaming;
    dog().m_stateSlave.checkStateChange(0.0f);
    EXPECT_EQ(m_dogAnim->getAlpha(), 1.0f);
}

// ---- switches

// The states and actions are members of the controller: switching between
// them, and the activity switch itself, allocate nothing.
TEST_F(DogStates, StateSwitchesNeverAllocate)
{
    makeView(true);
    const u32 activities[] = {DOG_Activity_Roaming, DOG_Activity_Obey,    DOG_Activity_Follow,
                              DOG_Activity_Flee,    DOG_Activity_GoDepth, DOG_Activity_Slave,
                              DOG_Activity_Waiting, DOG_Activity_Locked,  DOG_Activity_Roaming};
    auto cycle = [&]
    {
        for (u32 activity : activities)
        {
            dog().m_activity = activity;
            dog().m_currentState->checkStateChange(0.0f);
            frame();
        }
    };
    dog().m_activity = DOG_Activity_Waiting;
    enter(dog().m_stateWait);
    cycle();
    ZOR::Test::AllocationCount count;
    cycle();
    EXPECT_EQ(ZOR::Test::AllocationCount::s_count, 0u);
}
} // namespace ZOR
