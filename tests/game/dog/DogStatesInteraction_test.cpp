// The dog's interaction states: what each one walks to, which action it
// starts, how it ends, and the completion answers that the controller's
// activity steps read (a finished pull gives Waiting, a finished "I cannot"
// and a finished confrontation give Roaming).
//
// The states run through the controller's state machine alone (no
// perception, no activity step unless a test calls it); the dog is moved
// onto its walk target by hand, and an interaction action is made to report
// finished by putting it in its final phase.

#include "DogFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Receptacle.h"
#include "core/object/ObjectPath.h"
#include "core/random/Seeder.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 k_frame = 1.0f / 60.0f;

// Notes the ids of the generic events an actor hears.
struct GenericRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            ids.push_back(static_cast<EventGeneric*>(event)->getId().getId());
    }
    bool heard(u32 id) const
    {
        for (u32 seen : ids)
            if (seen == id)
                return true;
        return false;
    }
    std::vector<u32> ids;
};

// Notes the roaming orders a character hears.
struct RoamingRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (!event->IsClassCRC(LKF_EventNPCRoaming::GetClassCRCStatic()))
            return;
        const auto* roaming = static_cast<LKF_EventNPCRoaming*>(event);
        heard.push_back({roaming->getRoam(), roaming->getForce(), roaming->getSender()});
    }
    struct Heard
    {
        bool roam;
        bool force;
        ObjectRef sender;
    };
    std::vector<Heard> heard;
};

class DogInteractionStates : public DogTest::DogWorld
{
protected:
    // The master stands at 0; the dog at -3, facing right (towards it), so
    // that looking at the master or at targets ahead never turns the dog.
    void SetUp() override
    {
        // Actors take listeners only for event classes the factory knows.
        m_game->eventClasses.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        m_game->eventClasses.RegisterObject<LKF_EventNPCRoaming>(LKF_EventNPCRoaming::GetClassCRCStatic());
        makeMaster(Vec3d(0.0f, 0.0f, 0.0f));
        makeDog();
        // The dog meets its master where it stands and binds it (as its
        // first update does); the tests start it away from the master.
        m_dogActor->set2DPos(Vec2d(-3.0f, 0.0f));
        m_dog->m_master = refOf(m_master);
        Seeder::getSharedSeeder().setSeed(7);
    }

    // One frame of the dog's state machine: the state switch, the state,
    // then the action.
    void run(f32 dt = k_frame) { m_dog->StateActionController::update(dt); }
    void runFor(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds; t += k_frame)
            run();
    }
    // Frames until the state reaches the phase, for at most that long. A
    // state that reports done is answered by the controller's activity step
    // before its next frame, so the frames stop there.
    void runUntilPhase(const DOG_State& s, u32 phase, f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds && s.m_phase != phase; t += k_frame)
            run();
    }
    // Sets the activity (as the controller does) and runs one frame.
    void enter(u32 activity)
    {
        m_dog->SetActivity(activity, true);
        run();
    }
    // Puts the dog on its walk target and runs one frame.
    void arrive()
    {
        m_dogActor->set2DPos(m_dog->m_targetPos);
        run();
    }
    // Makes the current interaction action report finished.
    void finishAction()
    {
        ASSERT_NE(m_dog->m_currentAction, nullptr);
        static_cast<StateWithPhases*>(m_dog->m_currentAction)->m_phase = 2;
    }

    const State* state() const { return m_dog->m_currentState; }
    const State* action() const { return m_dog->m_currentAction; }
    u32 phaseOf(const DOG_State& s) const { return s.m_phase; }
    Vec2d dogPos() const { return m_dogActor->get2DPos(); }

    template <typename T>
    T* placeWith(const Vec3d& pos)
    {
        auto* component = new (MemoryId::mId_Component) T();
        placeActor(pos, {component});
        return component;
    }
};

// ---------------------------------------------------------------------------
// DOG_State_DoAction
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, TargetedKindsWalkToTheTargetThenActAndOnlyBarkUpAndAnimationEnd)
{
    Actor* target = placeActor(Vec3d(-1.5f, 0.0f, 0.0f));
    const struct
    {
        i32 orderKind;
        i32 kind;
        bool endsInRoaming;
    } cases[] = {
        {2, DOG_DoAction_GoSit, false},
        {5, DOG_DoAction_BarkUp, true},
        {7, DOG_DoAction_Stay, false},
        {9, DOG_DoAction_LDAnim, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.orderKind);
        enter(DOG_Activity_Roaming);
        m_dogActor->set2DPos(Vec2d(-3.0f, 0.0f));
        m_dog->m_ldOrderKind = c.orderKind;
        m_dog->m_ldTarget = refOf(target);
        enter(DOG_Activity_Obey_LD);
        ASSERT_EQ(state(), &m_dog->m_stateDoAction);
        EXPECT_EQ(m_dog->m_doActionKind, c.kind);
        EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 0u);
        EXPECT_EQ(action(), &m_dog->m_actionGoto);
        EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, -1.5f);

        arrive();
        EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
        EXPECT_EQ(action(), &m_dog->m_actionDoAction);

        finishAction();
        run();
        EXPECT_EQ(m_dog->m_activity, c.endsInRoaming ? u32(DOG_Activity_Roaming) : u32(DOG_Activity_Obey_LD));
    }
}

TEST_F(DogInteractionStates, ABlockedTargetedWalkWaitsAndATargetOnTheDogItselfActsAtOnce)
{
    Actor* target = placeActor(Vec3d(-1.5f, 0.0f, 0.0f));
    m_dog->m_ldOrderKind = 2;
    m_dog->m_ldTarget = refOf(target);
    enter(DOG_Activity_Obey_LD);
    // A wall right ahead stops the dog short of the target.
    m_dog->m_roamMaxX = -2.9f;
    run();
    EXPECT_TRUE(m_dog->m_targetBlocked);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 2u);
    EXPECT_EQ(action(), &m_dog->m_actionWait);

    enter(DOG_Activity_Roaming);
    m_dog->m_ldTarget = refOf(m_dogActor);
    enter(DOG_Activity_Obey_LD);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);
}

TEST_F(DogInteractionStates, ANewOrderKindOrTargetRestartsTheDoActionAtItsWalk)
{
    Actor* first = placeActor(Vec3d(-1.5f, 0.0f, 0.0f));
    Actor* second = placeActor(Vec3d(-0.5f, 0.0f, 0.0f));
    m_dog->m_ldOrderKind = 5;
    m_dog->m_ldTarget = refOf(first);
    enter(DOG_Activity_Obey_LD);
    arrive();
    ASSERT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
    ASSERT_EQ(m_dog->m_doActionKind, DOG_DoAction_BarkUp);

    // The bark becomes the level-design animation, walked to again (the
    // dog is already there).
    m_dog->m_ldOrderKind = 9;
    run();
    EXPECT_EQ(state(), &m_dog->m_stateDoAction);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_LDAnim);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 0u);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);

    // Another target: back to the walk, towards it.
    m_dog->m_ldTarget = refOf(second);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 0u);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, -0.5f);
}

TEST_F(DogInteractionStates, DisturbingGoesToTheFarSideOfTheCharacterAndSendsItBackToRoaming)
{
    Actor* character = placeActor(Vec3d(3.0f, 0.0f, 0.0f));
    RoamingRecorder roaming;
    character->registerEvent(LKF_EventNPCRoaming::GetClassCRCStatic(), &roaming);
    m_dog->m_ldTarget = refOf(character);
    enter(DOG_Activity_Disturb);
    ASSERT_EQ(state(), &m_dog->m_stateDoAction);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_Disturb);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 4.5f) << "1.5 beyond the character, away from the master";

    // The character moves: the stand point follows until the dog is there.
    character->set2DPos(Vec2d(2.0f, 0.0f));
    run();
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 3.5f);
    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
    EXPECT_FLOAT_EQ(m_dog->m_visionTarget.x, 2.0f);
    EXPECT_TRUE(roaming.heard.empty());

    enter(DOG_Activity_Roaming);
    ASSERT_EQ(roaming.heard.size(), 1u);
    EXPECT_TRUE(roaming.heard[0].roam);
    EXPECT_FALSE(roaming.heard[0].force);
    EXPECT_EQ(roaming.heard[0].sender, m_dogActor->getRef());
    character->unregisterEvent(LKF_EventNPCRoaming::GetClassCRCStatic(), &roaming);
}

TEST_F(DogInteractionStates, ICannotReportsDoneOnceItHasActedAndTheActivityStepLeavesIt)
{
    m_dog->m_targetPos = Vec2d(-1.0f, 0.0f);
    enter(DOG_Activity_ICannot);
    ASSERT_EQ(state(), &m_dog->m_stateDoAction);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_ICannot);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);
    EXPECT_FALSE(m_dog->m_stateDoAction.checkStateChange(0.0f)) << "still acting";
    m_dog->Update_ICannot();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_ICannot));

    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
    EXPECT_EQ(action(), &m_dog->m_actionWait);
    EXPECT_TRUE(m_dog->m_stateDoAction.checkStateChange(0.0f));
    m_dog->Update_ICannot();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Roaming));
    run();
    EXPECT_EQ(state(), &m_dog->m_stateRoaming);
}

TEST_F(DogInteractionStates, AnInPlaceKindStoppedByARoamingLimitGoesOnActing)
{
    // The dog at -3 faces right; a limit at -3.2 stops it short of its
    // target at -1 (-3 + 0.5 lies beyond the limit): phase 2, where no wait
    // is started.
    m_dog->m_targetPos = Vec2d(-1.0f, 0.0f);
    m_dog->SetRoamingLimit(-FLT_MAX, -3.2f);
    enter(DOG_Activity_ICannot);
    ASSERT_EQ(action(), &m_dog->m_actionDoAction);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 2u);
    EXPECT_TRUE(m_dog->m_targetBlocked);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);
    EXPECT_TRUE(m_dog->m_stateDoAction.checkStateChange(0.0f)) << "done past phase 0";
}

TEST_F(DogInteractionStates, InPlaceKindsEndByTheirOwnRule)
{
    // Bark up or down (an unreachable order) acts for 2 s, then is done.
    enter(DOG_Activity_ICannotWait);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_BarkUpDown);
    runFor(1.9f);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 0u);
    runUntilPhase(m_dog->m_stateDoAction, 1u, 0.2f);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 1u);
    m_dog->Update_ICannot();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Roaming));

    // Backing off from a danger ends in Waiting once its action is over.
    enter(DOG_Activity_Danger);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_BackAndBark);
    run();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Danger));
    finishAction();
    run();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));

    // A bark for a caress repeats, even at its walk target.
    m_dog->m_targetPos = dogPos();
    enter(DOG_Activity_BeCaress);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_Bark);
    runFor(1.0f);
    EXPECT_EQ(phaseOf(m_dog->m_stateDoAction), 0u);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);
}

// ---------------------------------------------------------------------------
// DOG_State_Confront
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, ConfrontingBarksForASecondThenReportsDone)
{
    Actor* guard = placeItem(16, Vec3d(1.0f, 0.0f, 0.0f));
    m_dog->m_confrontTarget = refOf(guard);
    enter(DOG_Activity_ConfrontGuard);
    ASSERT_EQ(state(), &m_dog->m_stateConfront);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_Bark);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);
    runFor(0.9f);
    EXPECT_FALSE(m_dog->m_stateConfront.checkStateChange(0.0f));
    m_dog->Update_ConfrontGuard();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_ConfrontGuard));

    runUntilPhase(m_dog->m_stateConfront, 3u, 0.2f);
    EXPECT_EQ(phaseOf(m_dog->m_stateConfront), 3u);
    // Asked in its last phase, the state restarts its bark and answers done.
    EXPECT_TRUE(m_dog->m_stateConfront.checkStateChange(0.0f));
    EXPECT_EQ(state(), &m_dog->m_stateConfront);
    EXPECT_EQ(phaseOf(m_dog->m_stateConfront), 0u);

    runUntilPhase(m_dog->m_stateConfront, 3u, 1.1f);
    m_dog->Update_ConfrontGuard();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Roaming));
}

// ---------------------------------------------------------------------------
// DOG_State_Scent
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, AnOrderedDigDigsAtOnceThenFetchesTheReward)
{
    Actor* spot = placeItem(10, Vec3d(2.0f, 0.0f, 0.0f));
    spot->setAABB(AABB(Vec2d(1.0f, -0.5f), Vec2d(3.0f, 0.5f)));
    Actor* reward = placeItem(2, Vec3d(2.0f, 0.0f, 0.0f));
    auto* spotInteractive = spot->GetComponent<LKF_InteractiveGenComponent>();
    spotInteractive->setRewardActor(refOf(reward));
    m_dog->m_digTarget = refOf(spot);
    m_dog->m_obeyTarget = refOf(spot);

    // The dig point is drawn across the spot from the shared generator.
    Seeder expected(7);
    const f32 digX = expected.getFloat(1.0f, 3.0f);
    m_dog->m_activity = DOG_Activity_Digging; // ordered digs keep the order target
    run();
    ASSERT_EQ(state(), &m_dog->m_stateScent);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, digX);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.y, 0.0f);

    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_stateScent), 2u) << "the first arrival digs at once";
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_Scent);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);

    runFor(1.8f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Digging));
    runFor(0.2f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Grabbing));
    EXPECT_EQ(m_dog->m_grabTarget, refOf(reward));
    EXPECT_TRUE(spotInteractive->isRewardGiven());
    EXPECT_FALSE(spot->isRunning());

    run();
    EXPECT_EQ(state(), &m_dog->m_stateGrab);
    EXPECT_FALSE(m_dog->m_obeyTarget.isValid()) << "leaving the dig forgets the dug order target";
}

TEST_F(DogInteractionStates, LaterArrivalsAtADigSpotSniffFirstAndAnEmptySpotEndsInRoaming)
{
    Actor* spot = placeItem(10, Vec3d(2.0f, 0.0f, 0.0f));
    spot->setAABB(AABB(Vec2d(1.0f, -0.5f), Vec2d(3.0f, 0.5f)));
    m_dog->m_digTarget = refOf(spot);
    m_dog->m_activity = DOG_Activity_Digging;
    run();
    arrive();
    ASSERT_EQ(phaseOf(m_dog->m_stateScent), 2u);

    // Not an ordered dig: the dog digs on while its action repeats.
    runFor(2.5f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Digging));
    finishAction();
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateScent), 0u);
    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_stateScent), 1u) << "a later arrival sniffs first";
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_Bark);
    runFor(1.45f);
    EXPECT_EQ(phaseOf(m_dog->m_stateScent), 1u);
    runFor(0.1f);
    EXPECT_EQ(phaseOf(m_dog->m_stateScent), 2u);

    // Ordered now, but the spot holds no reward.
    m_dog->m_obeyTarget = refOf(spot);
    runFor(2.0f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Roaming));
}

TEST_F(DogInteractionStates, TheDigPointIsTheSpotsLastTaggedLinkedChild)
{
    const struct
    {
        const char* name;
        f32 x;
    } children[] = {{"first", 4.0f}, {"untagged", 5.0f}, {"last", 6.0f}};
    for (const auto& child : children)
        placeActor(Vec3d(child.x, 0.5f, 0.0f))->setUserFriendly(String8(child.name));
    auto* spotInteractive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    spotInteractive->setItemType(10);
    auto* links = new (MemoryId::mId_Component) LinkComponent();
    LinkComponent::TagValue tag;
    tag.m_tag = StringID("tag");
    links->addChild(ObjectPath(String8("first"))).addTag(tag);
    links->addChild(ObjectPath(String8("last"))).addTag(tag);
    links->addChild(ObjectPath(String8("untagged")));
    Actor* spot = placeActor(Vec3d(2.0f, 0.0f, 0.0f), {spotInteractive, links});
    m_dog->m_digTarget = refOf(spot);
    m_dog->m_activity = DOG_Activity_Digging;
    run();
    ASSERT_EQ(state(), &m_dog->m_stateScent);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 6.0f);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.y, 0.5f);
}

// ---------------------------------------------------------------------------
// DOG_State_Grab
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, GrabbingWaitsForALoadingItemThenWalksToItAndTakesIt)
{
    Actor* item = placeItem(2, Vec3d(-1.0f, 0.0f, 0.0f));
    item->setStatusBits(Pickable::Status_Loading, true);
    m_dog->m_grabTarget = refOf(item);
    enter(DOG_Activity_Grabbing);
    ASSERT_EQ(state(), &m_dog->m_stateGrab);
    EXPECT_EQ(phaseOf(m_dog->m_stateGrab), 3u);
    EXPECT_EQ(action(), &m_dog->m_actionWait);

    item->setStatusBits(Pickable::Status_Loading, false);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateGrab), 0u);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, -1.0f);

    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_stateGrab), 1u);
    EXPECT_EQ(action(), &m_dog->m_actionGrab);
}

// ---------------------------------------------------------------------------
// DOG_State_Playing
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, PlayingStaysNearTheMasterAndAsksToPlayWhenItShowsAnItem)
{
    enter(DOG_Activity_Playing);
    ASSERT_EQ(state(), &m_dog->m_statePlaying);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);
    // 1 to 3 short of the master, on the dog's side.
    EXPECT_GE(m_dog->m_targetPos.x, -3.0f);
    EXPECT_LE(m_dog->m_targetPos.x, -1.0f);

    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_statePlaying), 2u);
    EXPECT_EQ(m_dog->m_moveStyle, 1);
    EXPECT_EQ(action(), &m_dog->m_actionWait);
    EXPECT_FLOAT_EQ(m_dog->m_visionTarget.x, 0.0f);

    m_dog->m_playKind = 1;
    run();
    EXPECT_EQ(phaseOf(m_dog->m_statePlaying), 11u);
    EXPECT_EQ(m_dog->m_doActionKind, DOG_DoAction_WantToPlay);
    EXPECT_EQ(action(), &m_dog->m_actionDoAction);

    enter(DOG_Activity_Roaming);
    EXPECT_EQ(m_dog->m_moveStyle, 0) << "leaving the play resets the move style";
}

TEST_F(DogInteractionStates, PlayingWithAnItemBringsItBackOrWaitsWhenTheMasterIsAtAnotherDepth)
{
    Actor* bone = placeItem(3, Vec3d(-3.0f, 0.0f, 0.0f));
    m_dog->m_hasItemInMouth = true;
    m_dog->m_itemInMouth = refOf(bone);

    // Same depth: the dog brings the item to 1.2 from the master.
    enter(DOG_Activity_Playing);
    EXPECT_EQ(phaseOf(m_dog->m_statePlaying), 5u);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, -1.2f);
    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_statePlaying), 7u) << "still holding the item: it waits";

    // Another depth: straight to the 10 s wait, then roaming.
    enter(DOG_Activity_Roaming);
    m_master->setDepth(1.5f);
    enter(DOG_Activity_Playing);
    EXPECT_EQ(phaseOf(m_dog->m_statePlaying), 7u);
    EXPECT_EQ(action(), &m_dog->m_actionWait);
    runFor(9.9f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Playing));
    runFor(0.2f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Roaming));
}

// ---------------------------------------------------------------------------
// DOG_State_Pull
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, PullingStandsBehindTheObjectPullsUntilItIsStuckThenTheStepWaits)
{
    auto* draggable = placeWith<LKF_DraggableObject>(Vec3d(1.0f, 0.0f, 0.0f));
    draggable->setDogPlaceSize(2.0f);
    draggable->getActor()->setIsFlipped(true); // faces the dog
    draggable->setRail(Vec2d(-5.0f, 0.0f), Vec2d(5.0f, 0.0f));
    GenericRecorder dogHeard;
    GenericRecorder draggableHeard;
    m_dogActor->registerEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
    draggable->getActor()->registerEvent(EventGeneric::GetClassCRCStatic(), &draggableHeard);

    m_dog->m_grabTarget = refOf(draggable->getActor());
    enter(DOG_Activity_Pulling);
    ASSERT_EQ(state(), &m_dog->m_statePull);
    EXPECT_TRUE(dogHeard.heard(0xED0629CAu)) << "DOG_PULL_START";
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 1.0f + 2.0f * 0.55f);
    EXPECT_EQ(action(), &m_dog->m_actionGoto);

    arrive();
    EXPECT_EQ(phaseOf(m_dog->m_statePull), 1u);
    EXPECT_EQ(draggable->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    EXPECT_EQ(action(), &m_dog->m_actionPull);
    runFor(0.5f);
    EXPECT_EQ(phaseOf(m_dog->m_statePull), 1u) << "pulls while the object can move";
    EXPECT_FALSE(m_dog->m_statePull.checkStateChange(0.0f));

    draggable->setLocked(true);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_statePull), 2u);
    EXPECT_TRUE(draggableHeard.heard(0xC36C2B39u)) << "DRAG_BLOCK";
    EXPECT_EQ(draggable->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
    EXPECT_TRUE(m_dog->m_statePull.checkStateChange(0.0f));
    m_dog->Update_Pulling();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));
    run();
    EXPECT_EQ(state(), &m_dog->m_stateWait);

    m_dogActor->unregisterEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
    draggable->getActor()->unregisterEvent(EventGeneric::GetClassCRCStatic(), &draggableHeard);
}

TEST_F(DogInteractionStates, PullingHoldsWhileTheObjectFacesAwayAndLetsGoOfABlockedOne)
{
    auto* draggable = placeWith<LKF_DraggableObject>(Vec3d(1.0f, 0.0f, 0.0f));
    draggable->setDogPlaceSize(2.0f);
    m_dog->m_grabTarget = refOf(draggable->getActor());
    enter(DOG_Activity_Pulling);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 1.0f - 2.0f * 0.75f);

    // Facing the same way as the dog, the object is only looked at.
    m_dogActor->set2DPos(m_dog->m_targetPos);
    for (int i = 0; i < 5; ++i)
        m_dog->m_statePull.update(k_frame);
    EXPECT_EQ(phaseOf(m_dog->m_statePull), 0u);
    EXPECT_FLOAT_EQ(m_dog->m_visionTarget.x, 1.0f);

    m_dogActor->setIsFlipped(true);
    m_dog->m_statePull.update(k_frame);
    ASSERT_EQ(phaseOf(m_dog->m_statePull), 1u);
    draggable->setBlocked(true);
    run();
    EXPECT_EQ(phaseOf(m_dog->m_statePull), 2u);
    EXPECT_EQ(draggable->getStatus(), u32(LKF_InteractiveGenComponent::Status_Free));
}

// ---------------------------------------------------------------------------
// DOG_State_Activate
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, TheLeverSideFlagsChooseWhereTheDogStands)
{
    const struct
    {
        bool first;
        bool second;
        f32 standX;
    } cases[] = {
        {false, false, 1.0f + 1.1f},
        {true, true, 1.0f + 1.1f},
        {true, false, 1.0f - 0.75f},
    };
    auto* lever = placeWith<LKF_Lever>(Vec3d(1.0f, 0.0f, 0.0f));
    m_dog->m_grabTarget = refOf(lever->getActor());
    for (const auto& c : cases)
    {
        lever->setDogSideFlags(c.first, c.second);
        enter(DOG_Activity_Activate);
        EXPECT_FLOAT_EQ(m_dog->m_stateActivate.m_standPoint.x, c.standX);
        // Aimed a little beyond the stand point, seen from the dog.
        EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, c.standX + 0.05f);
        enter(DOG_Activity_Roaming);
    }

    // Anything else: 0.5 short of it on the dog's side.
    Actor* box = placeItem(9, Vec3d(1.0f, 0.0f, 0.0f));
    m_dog->m_grabTarget = refOf(box);
    enter(DOG_Activity_Activate);
    EXPECT_FLOAT_EQ(m_dog->m_stateActivate.m_standPoint.x, 0.5f);
    EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 0.55f);
}

TEST_F(DogInteractionStates, ActivatingPushesFromTheStandPointThenWaitsTheLeverDelay)
{
    auto* lever = placeWith<LKF_Lever>(Vec3d(1.0f, 0.0f, 0.0f));
    lever->setDogSideFlags(true, false);
    lever->setDogDelay(0.5f);
    GenericRecorder dogHeard;
    m_dogActor->registerEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
    m_dog->m_grabTarget = refOf(lever->getActor());
    enter(DOG_Activity_Activate);
    ASSERT_EQ(state(), &m_dog->m_stateActivate);
    EXPECT_TRUE(dogHeard.heard(0x420A278Fu)) << "DOG_ACTIVATE_START";
    EXPECT_FLOAT_EQ(m_dog->m_stateActivate.m_standPoint.x, 0.25f);

    // Arrived a little off the stand point, facing the lever: it pushes.
    m_dogActor->set2DPos(Vec2d(0.2f, 0.1f));
    m_dog->m_targetPos = Vec2d(0.2f, 0.1f);
    run();
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateActivate), 2u);
    EXPECT_EQ(action(), &m_dog->m_actionActivate);
    runFor(1.0f);
    EXPECT_NEAR(dogPos().x, 0.25f, 0.01f) << "drawn onto the stand point";
    EXPECT_NEAR(dogPos().y, 0.0f, 0.01f);

    finishAction();
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateActivate), 3u);
    EXPECT_EQ(action(), &m_dog->m_actionWait);
    runFor(0.45f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Activate));
    runFor(0.1f);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));
    m_dogActor->unregisterEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
}

TEST_F(DogInteractionStates, AVanishedLeverOrABusyOneEndsTheActivation)
{
    auto* lever = placeWith<LKF_Lever>(Vec3d(1.0f, 0.0f, 0.0f));
    lever->setDogSideFlags(true, false);
    lever->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    m_dog->m_grabTarget = refOf(lever->getActor());
    enter(DOG_Activity_Activate);
    arrive();
    run();
    EXPECT_EQ(phaseOf(m_dog->m_stateActivate), 3u) << "a lever in use is not pushed";
    EXPECT_EQ(action(), &m_dog->m_actionWait);

    enter(DOG_Activity_Roaming);
    m_dog->m_grabTarget = ActorRef();
    enter(DOG_Activity_Activate);
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));
}

// ---------------------------------------------------------------------------
// DOG_State_Exchange
// ---------------------------------------------------------------------------
TEST_F(DogInteractionStates, TheReceptacleTakesTheItemAndHandsBackWhatItHeld)
{
    for (const bool holdsAnItem : {true, false})
    {
        SCOPED_TRACE(holdsAnItem);
        auto* receptacle = placeWith<LKF_Receptacle>(Vec3d(1.0f, 0.0f, 0.0f));
        receptacle->setGoodTypes({-1});
        Actor* held = placeItem(5, Vec3d(1.0f, 0.0f, 0.0f));
        Actor* carried = placeItem(3, Vec3d(-3.0f, 0.0f, 0.0f));
        ActorRef none;
        if (holdsAnItem)
            receptacle->setItemInPlace(refOf(held), none);
        m_dog->m_hasItemInMouth = true;
        m_dog->m_itemInMouth = refOf(carried);
        m_dog->m_grabTarget = refOf(receptacle->getActor());
        m_dogActor->set2DPos(Vec2d(-3.0f, 0.0f));
        GenericRecorder dogHeard;
        m_dogActor->registerEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
        enter(DOG_Activity_Exchange);
        m_dogActor->unregisterEvent(EventGeneric::GetClassCRCStatic(), &dogHeard);
        ASSERT_EQ(state(), &m_dog->m_stateExchange);
        EXPECT_TRUE(dogHeard.heard(0x420A278Fu)) << "DOG_ACTIVATE_START";
        EXPECT_FLOAT_EQ(m_dog->m_targetPos.x, 0.9f) << "0.1 short of the receptacle";

        arrive();
        EXPECT_EQ(phaseOf(m_dog->m_stateExchange), 1u);
        EXPECT_EQ(action(), &m_dog->m_actionExchange);
        finishAction();
        run();
        EXPECT_EQ(receptacle->getItemInPlace(), refOf(carried));
        EXPECT_EQ(m_dog->m_hasItemInMouth, holdsAnItem);
        EXPECT_EQ(m_dog->m_itemInMouth, holdsAnItem ? refOf(held) : ActorRef());
        EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));
        run();
        EXPECT_EQ(state(), &m_dog->m_stateWait);
    }

    // A receptacle that is not ready is left at once.
    auto* receptacle = placeWith<LKF_Receptacle>(Vec3d(1.0f, 0.0f, 0.0f));
    receptacle->setReady(false);
    m_dog->m_grabTarget = refOf(receptacle->getActor());
    enter(DOG_Activity_Exchange);
    arrive();
    EXPECT_EQ(m_dog->m_activity, u32(DOG_Activity_Waiting));
    EXPECT_NE(action(), &m_dog->m_actionExchange);
}
} // namespace
