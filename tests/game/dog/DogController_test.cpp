// The dog controller's core: its cooked data, its states and actions, the
// activity switch and its rules, the order acceptance, the follow rule, the
// life cycle and the binding to its master.

#include "BigEndianBytes.h"
#include "DogFixture.h"

#include "LKF/GPE/Grenade.h"
#include "LKF/NPC/Wendle.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <cstring>
#include <string>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

class DogControllerTest : public DogWorld
{
};

TEST_F(DogControllerTest, InstanceDataIsPositionalAfterTheComponentGroup)
{
    // The cooked fields, written without the project's writer.
    BigEndianBytes bytes;
    const f32 values[] = {6.0f, -4.0f, 2.5f, -1.5f, -3.0f, -2.0f, 7.0f, 2.0f, 2.5f, 4.0f, 6.0f};
    for (f32 value : values)
        bytes.f32be(value);
    bytes.u32be(0); // can follow
    const std::string& tail = bytes.data;

    DOGController fresh;
    const std::string defaults = TavishTest::cookFields(fresh);
    ASSERT_GE(defaults.size(), tail.size());
    const std::string head = defaults.substr(0, defaults.size() - tail.size());

    DOGController read;
    ASSERT_TRUE(TavishTest::readFields(read, head + tail));
    EXPECT_FLOAT_EQ(read.m_roamRunOffsetRight, 6.0f);
    EXPECT_FLOAT_EQ(read.m_roamRunOffsetLeft, -4.0f);
    EXPECT_FLOAT_EQ(read.m_spareOffsetRight, 2.5f);
    EXPECT_FLOAT_EQ(read.m_spareOffsetLeft, -1.5f);
    EXPECT_EQ(read.m_phantomMin, Vec2d(-3.0f, -2.0f));
    EXPECT_EQ(read.m_phantomMax, Vec2d(7.0f, 2.0f));
    EXPECT_FLOAT_EQ(read.m_fearHalfWidth, 2.5f);
    EXPECT_FLOAT_EQ(read.m_roamPauseLimit, 4.0f);
    EXPECT_FLOAT_EQ(read.m_followDistance, 6.0f);
    EXPECT_FALSE(read.m_canFollow);
    EXPECT_EQ(TavishTest::cookFields(read), head + tail) << "written back the same";

    // A truncated record fails instead of reading past its end.
    DOGController cut;
    EXPECT_FALSE(TavishTest::readFields(cut, (head + tail).substr(0, head.size() + 10)));
}

TEST_F(DogControllerTest, TemplateKeepsItsFlagAndFourPaths)
{
    DOGController_Template source;
    source.m_spareFlag = true;
    source.m_boutonTouchPath = Path("actor/dog/bouton_touch.act");
    source.m_boutonPadPath = Path("actor/dog/bouton_pad.act");
    source.m_afxPath = Path("actor/dog/afx.act");
    source.m_sparePath = Path("actor/dog/spare.act");
    const std::string bytes = TavishTest::cookFields(source);

    DOGController_Template read;
    ASSERT_TRUE(TavishTest::readFields(read, bytes));
    EXPECT_TRUE(read.m_spareFlag);
    EXPECT_EQ(read.m_boutonTouchPath, source.m_boutonTouchPath);
    EXPECT_EQ(read.m_boutonPadPath, source.m_boutonPadPath);
    EXPECT_EQ(read.m_afxPath, source.m_afxPath);
    EXPECT_EQ(read.m_sparePath, source.m_sparePath);
    EXPECT_EQ(read.getComponentClassCRC(), StringID("DOGController").getId());

    ActorComponent* made = read.createComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(DOGController::GetClassCRCStatic()));
    delete made;
}

TEST_F(DogControllerTest, LoadingRegistersStatesAndActionsInTheirOrder)
{
    makeMaster(Vec3d(-3.0f, 0.0f, 0.0f));
    makeDog(Vec3d(2.0f, 0.0f, 0.0f), {}, false);
    m_dog->onFinalizeLoad();
    EXPECT_EQ(m_dog->m_master, refOf(m_master)) << "bound at finalize";
    EXPECT_EQ(m_dogActor->get2DPos(), m_master->get2DPos()) << "put at its master";
    m_dog->onBecomeActive();
    const State* states[] = {
        &m_dog->m_stateWait,  &m_dog->m_stateRoaming, &m_dog->m_stateFollow,   &m_dog->m_stateWaitOrder,
        &m_dog->m_stateGrab,  &m_dog->m_statePlaying, &m_dog->m_stateDoAction, &m_dog->m_stateSlave,
        &m_dog->m_stateScent, &m_dog->m_stateFlee,    &m_dog->m_stateConfront, &m_dog->m_stateGoDepth,
        &m_dog->m_stateSwim,  &m_dog->m_statePull,    &m_dog->m_stateActivate, &m_dog->m_stateExchange};
    const State* actions[] = {&m_dog->m_actionIdle, &m_dog->m_actionWait,      &m_dog->m_actionGoto,
                              &m_dog->m_actionJump, &m_dog->m_actionWaitOrder, &m_dog->m_actionUturn,
                              &m_dog->m_actionGrab, &m_dog->m_actionDoAction,  &m_dog->m_actionSlave,
                              &m_dog->m_actionPull, &m_dog->m_actionActivate,  &m_dog->m_actionExchange};
    ASSERT_EQ(m_dog->m_states.size(), 16u);
    ASSERT_EQ(m_dog->m_actions.size(), 12u);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(m_dog->m_states[i], states[i]) << "state " << i;
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(m_dog->m_actions[i], actions[i]) << "action " << i;
    EXPECT_EQ(m_dog->m_stateRoaming.m_actor, m_dogActor) << "the states know the dog";
    EXPECT_EQ(m_dog->m_actionGoto.m_physComponent, m_dogPhysics);

    EXPECT_FALSE(m_dogPhysics->hasFlag(0x200u));
    EXPECT_TRUE(m_dogPhysics->hasFlag(0x400u));
    EXPECT_TRUE(m_dogPhysics->hasFlag(0x800u));
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_WaitingInitMap));
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateWait);
}

TEST_F(DogControllerTest, OrdersAreRefusedOnlyWhileTheDogIsBusy)
{
    makeMaster();
    makeDog();
    const struct
    {
        u32 activity;
        bool accepts;
    } cases[] = {
        {DOG_Activity_Waiting, true},        {DOG_Activity_Roaming, true},   {DOG_Activity_Obey, true},
        {DOG_Activity_PlayWithMaster, true}, {DOG_Activity_Grabbing, false}, {DOG_Activity_GoDepth, false},
        {DOG_Activity_Pulling, false},       {DOG_Activity_Locked, false},   {DOG_Activity_Activate, false},
        {DOG_Activity_Exchange, false},
    };
    for (const auto& c : cases)
    {
        m_dog->SetActivity(c.activity);
        EXPECT_EQ(m_dog->CanAcceptOrder(), c.accepts) << "activity " << c.activity;
    }
    m_dog->SetActivity(DOG_Activity_Slave);
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_canBeSlaved = false;
    EXPECT_FALSE(m_dog->CanAcceptOrder());

    // Waiting at its target, the dog stays at a ladder but takes a new order
    // at an ordinary item.
    Actor* ladder = placeItem(9, Vec3d(4.0f, 0.0f, 0.0f));
    Actor* crate = placeItem(2, Vec3d(4.0f, 0.0f, 0.0f));
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->setObeyTarget(refOf(ladder));
    m_dog->m_currentState = &m_dog->m_stateWaitOrder;
    m_dog->m_stateWaitOrder.m_phase = 4;
    EXPECT_FALSE(m_dog->CanAcceptOrder());
    EXPECT_FALSE(m_dog->IsInWaitingOrder()) << "at the target, no longer waiting";
    m_dog->setObeyTarget(refOf(crate));
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_stateWaitOrder.m_phase = 2;
    EXPECT_TRUE(m_dog->IsInWaitingOrder());
    m_dog->m_currentState = &m_dog->m_stateWait;
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

// A loaded dog and its master, before the dog's first update.
class DogCoreTest : public DogWorld
{
protected:
    DogCoreTest()
    {
        makeMaster(Vec3d(0.0f, 0.0f, 0.0f));
        makeDog(Vec3d(2.0f, 0.0f, 0.0f));
        // Where it was placed (finalizing put it at its master), and bound
        // as the first update binds it.
        m_dogActor->set2DPos(Vec2d(2.0f, 0.0f));
        m_dog->m_master = refOf(m_master);
        m_dog->getMasterCharacter();
    }
    void setMasterFast() { m_dog->m_masterMotion = StringID(0xC4435BDBu); }
    // Sets the activity directly (no switch rules) with that much time in it.
    void enter(u32 activity, f32 time = 0.0f)
    {
        m_dog->m_activity = activity;
        m_dog->m_activityTime = time;
    }
};

TEST_F(DogCoreTest, SwitchingTheActivityAppliesTheLeavingAndEnteringRules)
{
    Actor* target = placeItem(2, Vec3d(4.0f, 0.0f, 0.0f));
    // The same activity changes nothing: its time keeps counting.
    enter(DOG_Activity_Obey, 3.0f);
    m_dog->SetActivity(DOG_Activity_Obey, true);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 3.0f);

    // Leaving Obey without clearing keeps the order target (an ordered dig)
    // but not its walk point nor the vision target.
    for (const bool clear : {false, true})
    {
        enter(DOG_Activity_Obey, 3.0f);
        m_dog->setObeyTarget(refOf(target));
        m_dog->m_obeyTargetPos = Vec2d(4.0f, 0.0f);
        m_dog->m_visionTarget = Vec2d(4.0f, 0.0f);
        m_dog->m_disturbTime = 2.0f;
        m_dog->SetActivity(DOG_Activity_Digging, clear);
        EXPECT_EQ(m_dog->getObeyTarget(), clear ? ActorRef() : refOf(target)) << "clear " << clear;
        EXPECT_EQ(m_dog->m_obeyTargetPos, Vec2d(0.0f, 0.0f));
        EXPECT_EQ(m_dog->m_visionTarget, Vec2d(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(m_dog->m_disturbTime, 0.0f);
        EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.0f);
        EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Digging));
    }

    // Confronting and fleeing set their move style; leaving either clears it.
    m_dog->SetActivity(DOG_Activity_ConfrontGuard);
    EXPECT_EQ(m_dog->m_moveStyle, 3);
    m_dog->SetActivity(DOG_Activity_Flee);
    m_dog->m_moveStyle = 5;
    m_dog->SetActivity(DOG_Activity_Danger);
    EXPECT_EQ(m_dog->m_moveStyle, 0);

    // Waiting and Roaming take orders again and forget the last one.
    m_dog->m_acceptsOrders = false;
    m_dog->m_lastOrderTarget = refOf(target);
    m_dog->SetActivity(DOG_Activity_Waiting);
    EXPECT_TRUE(m_dog->m_acceptsOrders);
    EXPECT_EQ(m_dog->m_lastOrderTarget, ActorRef());

    m_dog->m_crawl = m_dog->m_crawlDanger = true;
    m_dog->SetActivity(DOG_Activity_GoDepth);
    EXPECT_FALSE(m_dog->m_crawl || m_dog->m_crawlDanger);

    m_dog->m_goThereOffset = Vec2d(1.0f, 1.0f);
    m_dog->SetActivity(DOG_Activity_GoThere);
    EXPECT_EQ(m_dog->m_goThereOffset, Vec2d(0.0f, 0.0f));
}

TEST_F(DogCoreTest, PlayingWithTheMasterPutsTheDogJustInFrontOfItAndBack)
{
    m_master->setDepth(0.5f);
    m_dogActor->setDepth(0.2f);
    m_dog->m_activityTimeLimit = 4.0f;
    m_dog->SetActivity(DOG_Activity_PlayWithMaster);
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.505f);
    EXPECT_FLOAT_EQ(m_dog->m_savedDepth, 0.2f);
    EXPECT_FLOAT_EQ(m_dog->m_activityTimeLimit, 0.0f);
    m_dog->SetActivity(DOG_Activity_Roaming);
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.2f);
}

TEST_F(DogCoreTest, AnActionThatRefusesKeepsTheNewOnePending)
{
    ASSERT_TRUE(m_dog->changeAction(&m_dog->m_actionJump));
    ASSERT_EQ(m_dog->m_currentAction, &m_dog->m_actionJump);
    m_dog->m_actionJump.m_finished = false;
    EXPECT_FALSE(m_dog->changeAction(&m_dog->m_actionWait));
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionJump);
    EXPECT_EQ(m_dog->m_nextAction, &m_dog->m_actionWait);

    // The do-action is not restarted under a jump in the air.
    m_dog->m_actionDoAction.m_phase = 3;
    m_dog->rebootActionDoAction();
    EXPECT_EQ(m_dog->m_actionDoAction.m_phase, 3u);

    m_dog->m_actionJump.m_finished = true;
    m_dog->rebootActionDoAction();
    EXPECT_EQ(m_dog->m_actionDoAction.m_phase, 0u);
    EXPECT_TRUE(m_dog->changeAction(&m_dog->m_actionWait));
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionWait);
    EXPECT_EQ(m_dog->m_previousAction, &m_dog->m_actionJump);
}

TEST_F(DogCoreTest, FollowingTheMasterDependsOnHeightActivityAndTheDoAction)
{
    const ActorRef master = refOf(m_master);
    EXPECT_TRUE(m_dog->CanFollowMaster(master));
    m_dog->setCanFollow(false);
    EXPECT_FALSE(m_dog->CanFollowMaster(master));
    m_dog->setCanFollow(true);

    m_master->set2DPos(Vec2d(0.0f, 1.6f));
    EXPECT_FALSE(m_dog->CanFollowMaster(master)) << "more than 1.5 above";
    m_master->set2DPos(Vec2d(0.0f, 0.0f));

    enter(DOG_Activity_Disturb);
    EXPECT_FALSE(m_dog->CanFollowMaster(master));
    enter(DOG_Activity_Pulling);
    EXPECT_FALSE(m_dog->CanFollowMaster(master)) << "no orders while pulling";

    // Under the do-action only three kinds hold the dog back.
    m_dog->m_currentAction = &m_dog->m_actionDoAction;
    const struct
    {
        i32 kind;
        bool follows;
    } kinds[] = {{DOG_DoAction_Disturb, false},
                 {DOG_DoAction_GoSit, false},
                 {DOG_DoAction_LDAnim, false},
                 {DOG_DoAction_Bark, true},
                 {DOG_DoAction_Dig, true}};
    for (const auto& k : kinds)
    {
        m_dog->m_doActionKind = k.kind;
        EXPECT_EQ(m_dog->CanFollowMaster(master), k.follows) << "kind " << k.kind;
    }
}

TEST_F(DogCoreTest, ResetForgetsTheDayButKeepsTheMask)
{
    m_dog->m_maskOn = true;
    m_dog->m_activity = DOG_Activity_Flee;
    m_dog->m_dogDepth = 0.3f;
    m_dog->m_roamMinX = 1.0f;
    m_dog->m_initialised = true;
    m_dog->m_acceptsOrders = false;
    m_dog->m_currentAction = &m_dog->m_actionGoto;
    m_dogActor->setIsFlipped(true);
    m_dog->reset();
    EXPECT_TRUE(m_dog->m_maskOn);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Waiting));
    EXPECT_FLOAT_EQ(m_dog->m_dogDepth, DOGController::DefaultDogDepth);
    EXPECT_EQ(m_dog->m_roamMinX, -FLT_MAX);
    EXPECT_FALSE(m_dog->m_initialised);
    EXPECT_TRUE(m_dog->m_acceptsOrders);
    EXPECT_EQ(m_dog->m_currentAction, nullptr);
    EXPECT_EQ(m_dog->m_master, ActorRef());
    EXPECT_FALSE(m_dogActor->isFlipped());
}

// Each activity's own step, from the dog's situation to the activity it
// leaves for (the same activity: it stays).
TEST_F(DogCoreTest, EachActivityStepLeavesWhenItsConditionHolds)
{
    Actor* guard = placeItem(16, Vec3d(5.0f, 0.0f, 0.0f));
    Actor* item = placeItem(22, Vec3d(5.0f, 0.0f, 0.0f));
    enum Situation
    {
        Nothing,
        Guard,          // the danger test found a guard
        MasterFastFar,  // the master runs, 4 away
        MasterFastNear, // the master runs beside the dog
        TimeLimit3,     // an activity time limit of 3 s
        ItemInMouth,
        ConfrontFree,  // confronting a free character
        ConfrontBusy,  // confronting a busy one
        SlaveFree,     // slaved to a free item of type 22
        SlaveBusy,     // slaved to a taken one
        ObeyTargetBusy // ordered to an item now taken
    };
    const struct
    {
        const char* what;
        u32 activity;
        f32 time;
        Situation situation;
        u32 expected;
    } cases[] = {
        {"waiting a second", DOG_Activity_Waiting, 1.1f, Nothing, DOG_Activity_Roaming},
        {"waiting, too early", DOG_Activity_Waiting, 0.9f, Nothing, DOG_Activity_Waiting},
        {"waiting, a guard wins over the second", DOG_Activity_Waiting, 1.1f, Guard, DOG_Activity_ConfrontGuard},
        {"roaming, a guard", DOG_Activity_Roaming, 0.0f, Guard, DOG_Activity_ConfrontGuard},
        {"init map five seconds", DOG_Activity_WaitingInitMap, 5.1f, Nothing, DOG_Activity_Roaming},
        {"init map, too early", DOG_Activity_WaitingInitMap, 4.9f, Nothing, DOG_Activity_WaitingInitMap},
        {"init map, master runs away", DOG_Activity_WaitingInitMap, 0.0f, MasterFastFar, DOG_Activity_Roaming},
        {"init map, master runs near", DOG_Activity_WaitingInitMap, 0.0f, MasterFastNear, DOG_Activity_WaitingInitMap},
        {"refusing two seconds", DOG_Activity_Refuse, 2.1f, Nothing, DOG_Activity_Roaming},
        {"playing ten seconds", DOG_Activity_Playing, 10.1f, Nothing, DOG_Activity_Roaming},
        {"playing, master runs away", DOG_Activity_Playing, 0.0f, MasterFastFar, DOG_Activity_Roaming},
        {"playing, a guard", DOG_Activity_Playing, 0.0f, Guard, DOG_Activity_ConfrontGuard},
        {"petted eight seconds", DOG_Activity_BeCaress, 8.1f, Nothing, DOG_Activity_Roaming},
        {"petted, past its limit", DOG_Activity_PlayWithMaster, 3.5f, TimeLimit3, DOG_Activity_Roaming},
        {"petted, within its limit", DOG_Activity_PlayWithMaster, 2.5f, TimeLimit3, DOG_Activity_PlayWithMaster},
        {"following ten seconds", DOG_Activity_Follow, 10.1f, Nothing, DOG_Activity_Roaming},
        {"following with an item", DOG_Activity_Follow, 0.0f, ItemInMouth, DOG_Activity_Playing},
        {"confronting a free guard", DOG_Activity_ConfrontGuard, 0.0f, ConfrontFree, DOG_Activity_ConfrontGuard},
        {"confronting a busy guard", DOG_Activity_ConfrontGuard, 0.0f, ConfrontBusy, DOG_Activity_Roaming},
        {"confronting nobody", DOG_Activity_ConfrontGuard, 0.0f, Nothing, DOG_Activity_Roaming},
        {"slaved to a free item", DOG_Activity_Slave, 0.0f, SlaveFree, DOG_Activity_Slave},
        {"slaved to a taken item", DOG_Activity_Slave, 0.0f, SlaveBusy, DOG_Activity_Roaming},
        {"obeying, the target taken", DOG_Activity_Obey, 0.0f, ObeyTargetBusy, DOG_Activity_Roaming},
        {"fleeing nothing", DOG_Activity_Flee, 0.0f, Nothing, DOG_Activity_Roaming},
        {"disturbing nobody", DOG_Activity_Disturb, 0.0f, Nothing, DOG_Activity_Roaming},
        {"pulling, not in the pull state", DOG_Activity_Pulling, 9.0f, Nothing, DOG_Activity_Pulling},
    };
    LKF_InteractiveGenComponent* guardInteractive = guard->GetComponent<LKF_InteractiveGenComponent>();
    LKF_InteractiveGenComponent* itemInteractive = item->GetComponent<LKF_InteractiveGenComponent>();
    for (const auto& c : cases)
    {
        m_master->set2DPos(Vec2d(0.0f, 0.0f));
        m_dog->m_masterMotion = StringID(0xC36F92CFu);
        m_dog->m_dangerDetected = false;
        m_dog->m_hasItemInMouth = false;
        m_dog->m_activityTimeLimit = 0.0f;
        m_dog->m_confrontTarget = m_dog->m_slaveTarget = m_dog->m_dangerSource = m_dog->m_ldTarget = ActorRef();
        m_dog->m_obeyTarget = ActorRef();
        m_dog->m_currentState = nullptr;
        guardInteractive->setStatus(LKF_InteractiveGenComponent::Status_Free);
        itemInteractive->setStatus(LKF_InteractiveGenComponent::Status_Free);
        enter(c.activity, c.time);
        switch (c.situation)
        {
        case Guard:
            m_dog->m_dangerDetected = true;
            break;
        case MasterFastFar:
            m_master->set2DPos(Vec2d(-4.0f, 0.0f));
            setMasterFast();
            break;
        case MasterFastNear:
            setMasterFast();
            break;
        case TimeLimit3:
            m_dog->m_activityTimeLimit = 3.0f;
            break;
        case ItemInMouth:
            m_dog->m_hasItemInMouth = true;
            break;
        case ConfrontBusy:
            guardInteractive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            [[fallthrough]];
        case ConfrontFree:
            m_dog->m_confrontTarget = refOf(guard);
            break;
        case SlaveBusy:
            itemInteractive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            [[fallthrough]];
        case SlaveFree:
            m_dog->m_slaveTarget = refOf(item);
            break;
        case ObeyTargetBusy:
            itemInteractive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            m_dog->setObeyTarget(refOf(item));
            break;
        case Nothing:
            break;
        }
        m_dog->updateActivity(1.0f / 60.0f);
        EXPECT_EQ(m_dog->getActivity(), c.expected) << c.what;
    }
}

TEST_F(DogCoreTest, DisturbingEndsWhenTheCharacterIsDoneOrTheDogStaysHiddenThreeSeconds)
{
    auto* wendle = new (MemoryId::mId_Component) Wendle();
    Actor* character = placeActor(Vec3d(4.0f, 0.0f, 0.0f), {wendle});
    m_dog->m_ldTarget = refOf(character);
    enter(DOG_Activity_Disturb);
    m_dogAnim->setFlag(AnimLightComponent::Flag_Drawable | AnimLightComponent::Flag_Visible, true);
    m_dog->m_disturbTime = 2.9f;
    m_dog->updateActivity(0.5f);
    EXPECT_FLOAT_EQ(m_dog->m_disturbTime, 0.0f) << "shown: the clock restarts";
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Disturb));

    m_dogAnim->setFlag(AnimLightComponent::Flag_Visible, false);
    m_dog->updateActivity(2.9f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Disturb));
    m_dog->updateActivity(0.2f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming));

    enter(DOG_Activity_Disturb);
    wendle->setDone(true);
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming));
}

TEST_F(DogCoreTest, FleeingEndsWhenTheGrenadeHasExploded)
{
    auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
    Actor* danger = placeActor(Vec3d(3.0f, 0.0f, 0.0f), {grenade});
    m_dog->m_dangerSource = refOf(danger);
    m_dog->m_dangerPos = danger->get2DPos();
    enter(DOG_Activity_Flee);
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Flee));
    grenade->setExploded(true);
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming));

    // The master running off on the far side ends it as well.
    grenade->setExploded(false);
    enter(DOG_Activity_Flee);
    setMasterFast();
    m_master->set2DPos(Vec2d(6.0f, 0.0f));
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Flee)) << "master on the danger's side";
    m_master->set2DPos(Vec2d(-2.0f, 0.0f));
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming));
}

TEST_F(DogCoreTest, GoingThereKeepsItsOffsetToTheMasterUntilTheMasterMovesAway)
{
    m_dog->SetActivity(DOG_Activity_GoThere);
    m_dog->m_targetPos = Vec2d(5.0f, 0.0f);
    m_dog->m_activityTime = 3.0f;
    m_dog->updateActivity(0.0f);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.0f) << "on its way, the time does not run";
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_GoThere));

    m_dog->m_targetPos = Vec2d(2.1f, 0.0f);
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->m_goThereOffset, Vec2d(-2.0f, 0.0f)) << "taken at the arrival";
    m_master->set2DPos(Vec2d(-1.0f, 0.0f));
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_GoThere)) << "within the follow distance";
    m_master->set2DPos(Vec2d(5.0f, 0.0f));
    m_dog->updateActivity(0.0f);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming)) << "the master passed the dog";
}

// The dog's update: initialisation needs a player and three components;
// without them the update stops early.
TEST_F(DogCoreTest, TheDogInitialisesOnlyWithAPlayerAndItsComponents)
{
    m_dog->m_activityTime = 0.0f;
    dogStep(0.5f);
    EXPECT_TRUE(m_dog->m_initialised);
    EXPECT_EQ(m_dog->m_master, refOf(m_master));
    EXPECT_EQ(m_dog->m_masterCharacter, m_tavish);
    EXPECT_EQ(m_dogPhysics->m_collisionFilter, 0x802u);
    EXPECT_NE(m_dog->m_phantom, nullptr);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.5f);

    // The player goes: the dog loses its master and stops before its
    // perception and states.
    manager().setMainActivePlayer(ActorRef());
    manager().setMainIndexPlayer(0xFFFFFFFFu, 0xFFFFFFFFu);
    dogStep(0.5f);
    EXPECT_FALSE(m_dog->m_initialised);
    EXPECT_EQ(m_dog->m_master, ActorRef());
    EXPECT_EQ(m_dog->m_masterCharacter, nullptr);
    dogStep(0.5f);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.5f);

    manager().setMainActivePlayer(refOf(m_master));
    dogStep(0.5f);
    EXPECT_TRUE(m_dog->m_initialised);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 1.0f);
}

TEST_F(DogControllerTest, ADogWithoutItsComponentsNeverInitialises)
{
    makeMaster();
    const struct
    {
        const char* missing;
        DogTest::DogParts parts;
    } cases[] = {{"animation", {false, true, true}}, {"physics", {true, false, true}}, {"fx", {true, true, false}}};
    for (const auto& c : cases)
    {
        makeDog(Vec3d(2.0f, 0.0f, 0.0f), c.parts);
        for (int i = 0; i < 90; ++i)
            dogStep();
        EXPECT_FALSE(m_dog->m_initialised) << c.missing;
        EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.0f) << c.missing;
        EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_WaitingInitMap)) << c.missing;
    }
}

// A character switch destroys the master's actor: the dog never uses the
// controller it saw before.
TEST_F(DogCoreTest, TheMastersControllerIsResolvedAgainEachFrame)
{
    dogStep();
    ASSERT_EQ(m_dog->m_masterCharacter, m_tavish);
    manager().setMainActivePlayer(ActorRef());
    manager().setMainIndexPlayer(0xFFFFFFFFu, 0xFFFFFFFFu);
    // The scene deletes the master's actor.
    for (auto it = m_actors.begin(); it != m_actors.end(); ++it)
    {
        if (it->get() == m_master)
        {
            (void)it->release();
            m_actors.erase(it);
            break;
        }
    }
    m_master->requestDestruction();
    m_scene.processUnregisterPending(false);
    dogStep();
    EXPECT_EQ(m_dog->m_masterCharacter, nullptr);
    EXPECT_EQ(m_dog->m_master.getActor(), nullptr);
}

TEST_F(DogCoreTest, ACheckpointReloadKeepsTheMaskOrHidesTheAbsentDog)
{
    m_dog->PutMask(true);
    m_dog->m_activity = DOG_Activity_Flee;
    m_dogPhysics->setDisabled(true);
    m_dog->onCheckpointLoaded();
    EXPECT_TRUE(m_dog->isMaskOn());
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_WaitingInitMap));
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionWait);
    EXPECT_FALSE(m_dogPhysics->getDisabled());

    auto* spot = new (MemoryId::mId_Component) CheckpointComponent();
    spot->setDogPresent(false);
    Actor* checkpoint = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {spot});
    manager().setCurrentCheckpoint(checkpoint);
    m_dogPhysics->setDisabled(true);
    m_dog->onCheckpointLoaded();
    EXPECT_TRUE(m_dogPhysics->getDisabled()) << "an absent dog stays as it is";
}
} // namespace
} // namespace ZOR
