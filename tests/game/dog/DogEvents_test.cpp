// The dog's event handling: what crossing to another depth lets through,
// level-design orders (who may interrupt what, which order holds the dog),
// hits, player locks, teleports, depth signals, the tap on the dog and the
// celebration, and the Obey_LD activity step.

#include "DogFixture.h"
#include "DogTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

// A player controller that keeps the come-here calls it receives.
class CallRecordingTavish : public LKF_Tavish
{
public:
    struct Call
    {
        u32 kind;
        ActorRef sender;
        ActorRef activator;
        bool flag;
    };
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventViensIci::GetClassCRCStatic()))
        {
            const auto* call = static_cast<const LKF_EventViensIci*>(event);
            m_calls.push_back({call->getOrderKind(), call->getSender(), call->getActivator(), call->getFlag()});
        }
        LKF_Tavish::onEvent(event);
    }
    std::vector<Call> m_calls;
};

class DogEventsTest : public DogWorld
{
protected:
    LKF_Tavish* newController() override { return new (MemoryId::mId_Component) CallRecordingTavish(); }

    // A master at the origin and an initialised dog at x = 2 (depth 0).
    void SetUp() override
    {
        DogTest::knowLevelOrders(m_game->eventClasses);
        makeMaster();
        makeDog(Vec3d(2.0f, 0.0f, 0.0f), {}, false);
        m_dogActor->onBecomeActive();
        m_dogActor->set2DPos(Vec2d(2.0f, 0.0f));
        m_dog->m_initialised = true;
        m_dog->m_master = refOf(m_master);
        DogTest::listenToOwnOrders(*m_dogActor, *m_dog);
    }

    void send(Event& event) { m_dog->onEvent(&event); }

    void sendLD(i32 kind, const Actor* sender, const Actor* target = nullptr, bool interruptible = true)
    {
        LKF_EventObeyLD order;
        if (sender != nullptr)
            order.setSender(sender->getRef());
        if (target != nullptr)
            order.setActivator(target->getRef());
        order.setOrderKind(static_cast<LKF_EventObeyLD::OrderKind>(kind));
        order.setInterruptible(interruptible);
        send(order);
    }

    void hitFrom(const Actor* attacker, HitType type = HitType::none)
    {
        LKF_EventHit hit;
        hit.setSender(attacker->getRef());
        hit.setActivator(attacker->getRef());
        hit.setHitType(type);
        send(hit);
    }

    void teleportTo(const Vec3d& pos)
    {
        EventTeleport teleport;
        teleport.setPosition(pos);
        send(teleport);
    }

    CallRecordingTavish& master() { return *static_cast<CallRecordingTavish*>(m_tavish); }
};

TEST_F(DogEventsTest, WhileCrossingDepthOnlyFollowingAndLeavingOrderModeGetThrough)
{
    Actor* soldier = placeActor(Vec3d(4.0f, 0.0f, 0.0f));
    m_dog->SetActivity(DOG_Activity_GoDepth);
    m_dog->m_orderVisionActive = true;
    m_dog->m_canFollow = true;

    teleportTo(Vec3d(30.0f, 5.0f, 0.0f));
    hitFrom(soldier);
    sendLD(DOGController::DOG_LDOrder_GoSit, m_master);
    LKF_EventLockPlayers lock;
    lock.setLock(true);
    send(lock);
    LKF_EventObey order;
    order.setOrderKind(LKF_EventObey::act);
    order.setActivator(soldier->getRef());
    send(order);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_GoDepth);
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(2.0f, 0.0f));
    EXPECT_FALSE(m_dog->m_bufferedOrder.isValid());

    LKF_DogCanFollowEvent noFollow;
    noFollow.setCanFollow(false);
    send(noFollow);
    EXPECT_FALSE(m_dog->m_canFollow);

    LKF_EventObey orderModeOff;
    orderModeOff.setOrderKind(LKF_EventObey::hideTargets);
    send(orderModeOff);
    EXPECT_FALSE(m_dog->m_orderVisionActive);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_GoDepth);
}

TEST_F(DogEventsTest, PlayerOrdersAreDroppedUntilTheDogHasMetItsMasterAndIsActive)
{
    LKF_EventObey orderModeOn;
    orderModeOn.setOrderKind(LKF_EventObey::showTargets);
    m_dog->m_initialised = false;
    send(orderModeOn);
    EXPECT_FALSE(m_dog->m_orderVisionActive);
    m_dog->m_initialised = true;
    send(orderModeOn);
    EXPECT_TRUE(m_dog->m_orderVisionActive);
}

TEST_F(DogEventsTest, AnOrderForAnotherTargetWaitsWhileTheDogIsBusy)
{
    Actor* lever = placeItem(9, Vec3d(5.0f, 0.0f, 0.0f));
    LKF_EventObey order;
    order.setOrderKind(LKF_EventObey::act);
    order.setActivator(lever->getRef());

    m_dog->SetActivity(DOG_Activity_Pulling);
    send(order);
    EXPECT_EQ(m_dog->m_bufferedOrder, refOf(lever));
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Pulling);

    m_dog->SetActivity(DOG_Activity_Roaming);
    send(order);
    EXPECT_FALSE(m_dog->m_bufferedOrder.isValid());
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey);
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(lever));

    // A dog held by a level-design order takes no player order at all.
    m_dog->SetActivity(DOG_Activity_Roaming);
    m_dog->m_acceptsOrders = false;
    m_dog->m_obeyTarget = ActorRef();
    send(order);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
}

TEST_F(DogEventsTest, ALevelObjectDoesNotInterruptAPlayersOrderButTheMasterDoes)
{
    Actor* marker = placeActor(Vec3d(6.0f, 0.0f, 0.0f));
    for (u32 busy : {DOG_Activity_Obey, DOG_Activity_Activate})
    {
        SCOPED_TRACE(busy);
        m_dog->SetActivity(DOG_Activity_Roaming);
        m_dog->SetActivity(busy);
        sendLD(DOGController::DOG_LDOrder_GoSit, marker, marker);
        EXPECT_EQ(m_dog->getActivity(), busy);
        sendLD(DOGController::DOG_LDOrder_GoSit, m_master, marker);
        EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
        EXPECT_EQ(m_dog->m_ldOrderKind, DOGController::DOG_LDOrder_GoSit);
        EXPECT_EQ(m_dog->m_ldTarget, refOf(marker));
    }
    // Elsewhere the level object's order is taken.
    m_dog->SetActivity(DOG_Activity_Roaming);
    sendLD(DOGController::DOG_LDOrder_Bark, marker, marker);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
    EXPECT_EQ(m_dog->m_ldOrderKind, DOGController::DOG_LDOrder_Bark);
}

TEST_F(DogEventsTest, AHoldingOrderIgnoresEveryLaterOrderButFree)
{
    Actor* marker = placeActor(Vec3d(6.0f, 0.0f, 0.0f));
    const i32 later[] = {DOGController::DOG_LDOrder_GoSit,    DOGController::DOG_LDOrder_Hide,
                         DOGController::DOG_LDOrder_Teleport, DOGController::DOG_LDOrder_BarkUp,
                         DOGController::DOG_LDOrder_Scent,    DOGController::DOG_LDOrder_PlayAnim};
    for (i32 kind : later)
    {
        SCOPED_TRACE(kind);
        m_dog->SetActivity(DOG_Activity_Roaming);
        sendLD(DOGController::DOG_LDOrder_Stay, marker, marker, false);
        ASSERT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
        ASSERT_FALSE(m_dog->m_acceptsOrders);
        sendLD(kind, marker, marker);
        EXPECT_EQ(m_dog->m_ldOrderKind, DOGController::DOG_LDOrder_Stay);
        EXPECT_FALSE(m_dog->m_acceptsOrders);
        EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(2.0f, 0.0f));
    }
    sendLD(DOGController::DOG_LDOrder_Free, marker);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
    EXPECT_TRUE(m_dog->m_acceptsOrders);
}

TEST_F(DogEventsTest, LevelOrderKindsSetTheOrderFields)
{
    Actor* marker = placeActor(Vec3d(6.0f, 0.0f, 0.0f));
    LKF_EventObeyLD order;
    order.setSender(marker->getRef());
    order.setActivator(marker->getRef());
    order.setLookAhead(true);
    order.setStay(true);
    order.setMoveMode(2);
    order.setAnim(StringID("WAVE"));
    order.setDuration(3.0f);

    order.setOrderKind(LKF_EventObeyLD::playAnim);
    m_dog->m_ldOffscreenTime = 7.0f;
    send(order);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
    EXPECT_EQ(m_dog->m_ldAnim, StringID("WAVE"));
    EXPECT_FLOAT_EQ(m_dog->m_ldAnimDuration, 3.0f);
    EXPECT_TRUE(m_dog->m_ldKeepOffscreen);
    EXPECT_TRUE(m_dog->m_ldOrderFlag);
    EXPECT_EQ(m_dog->m_ldOrderOption, 2);
    EXPECT_FLOAT_EQ(m_dog->m_ldOffscreenTime, 7.0f) << "only a sitting order restarts the off-screen time";

    // Stay keeps the first option of the order before it; sitting restarts
    // the off-screen time.
    order.setLookAhead(false);
    order.setOrderKind(LKF_EventObeyLD::orderAnim7);
    send(order);
    EXPECT_EQ(m_dog->m_ldOrderKind, DOGController::DOG_LDOrder_Stay);
    EXPECT_TRUE(m_dog->m_ldOrderFlag);
    order.setOrderKind(LKF_EventObeyLD::sitIdle);
    send(order);
    EXPECT_FALSE(m_dog->m_ldOrderFlag);
    EXPECT_FLOAT_EQ(m_dog->m_ldOffscreenTime, 0.0f);
}

TEST_F(DogEventsTest, ALevelTeleportPutsTheDogAtItsTargetFacingItsWay)
{
    Actor* spot = placeActor(Vec3d(10.0f, 1.0f, 0.5f));
    spot->setIsFlipped(true);
    m_dog->m_acceptsOrders = true;
    sendLD(DOGController::DOG_LDOrder_Teleport, spot, spot, false);
    EXPECT_TRUE(m_dog->m_acceptsOrders) << "a teleport releases the dog whatever its options";
    EXPECT_TRUE(m_dogActor->isFlipped());
    EXPECT_EQ(m_dog->m_visionTarget, Vec2d(1.0f, 0.0f)) << "1 ahead of where the dog stood, in the new facing";
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(10.0f, 1.0f));
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.5f + m_dog->m_dogDepth);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
}

TEST_F(DogEventsTest, AHitMakesTheDogFleeUnlessItComesFromBehindItsOrder)
{
    Actor* ahead = placeActor(Vec3d(6.0f, 0.0f, 0.0f));
    Actor* behind = placeActor(Vec3d(-1.0f, 0.0f, 0.0f));
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->m_obeyTargetPos = Vec2d(8.0f, 0.0f);
    hitFrom(behind);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey);
    hitFrom(ahead);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Flee);
    EXPECT_EQ(m_dog->m_dangerSource, refOf(ahead));
    EXPECT_EQ(m_dog->m_dangerPos, Vec2d(6.0f, 0.0f));
    EXPECT_EQ(m_dog->m_moveStyle, 5);

    // Outside an order the side does not matter; the master, a vehicle's
    // hit and a dog already fleeing are not listened to.
    struct Case
    {
        const char* name;
        const Actor* attacker;
        HitType type;
        u32 activity;
        bool flees;
    };
    const Case cases[] = {
        {"from behind while roaming", behind, HitType::none, DOG_Activity_Roaming, true},
        {"by the master", m_master, HitType::none, DOG_Activity_Roaming, false},
        {"by a vehicle", ahead, HitType::vehicle, DOG_Activity_Roaming, false},
        {"while fleeing", behind, HitType::none, DOG_Activity_Flee, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dog->SetActivity(DOG_Activity_Waiting);
        m_dog->SetActivity(c.activity);
        m_dog->m_dangerSource = ActorRef();
        hitFrom(c.attacker, c.type);
        EXPECT_EQ(m_dog->m_dangerSource.isValid(), c.flees);
    }
}

TEST_F(DogEventsTest, LockingPlayersLocksAndTurnsTheDogUnlessTheFacingIsKept)
{
    LKF_EventLockPlayers lock;
    lock.setLock(true);
    lock.setHide(true);
    lock.setFacing(LKF_EventLockPlayers::faceLeft);
    send(lock);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Locked);
    EXPECT_TRUE(m_dogActor->isFlipped());
    EXPECT_TRUE(m_dogPhysics->getDisabled());
    EXPECT_FLOAT_EQ(m_dogAnim->getAlpha(), 0.0f);

    lock.setLock(false);
    lock.setHide(false);
    lock.setFacing(LKF_EventLockPlayers::keep);
    send(lock);
    EXPECT_TRUE(m_dogActor->isFlipped()) << "facing 2 leaves the facing";
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
    EXPECT_FALSE(m_dogPhysics->getDisabled());
    EXPECT_FLOAT_EQ(m_dogAnim->getAlpha(), 1.0f);
    EXPECT_EQ(m_dog->m_visionTarget, Vec2d(1.0f, 0.0f));

    lock.setFacing(LKF_EventLockPlayers::faceRight);
    send(lock);
    EXPECT_FALSE(m_dogActor->isFlipped());
}

TEST_F(DogEventsTest, EachTeleportAddsTheDogDepth)
{
    m_dog->m_crawl = true;
    m_dog->m_crawlDanger = true;
    m_dog->m_dogDepth = 0.02f;
    teleportTo(Vec3d(20.0f, 3.0f, 9.0f));
    EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(20.0f, 3.0f));
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.02f) << "the event's depth is not taken";
    teleportTo(Vec3d(21.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.04f);
    EXPECT_FALSE(m_dog->m_crawl);
    EXPECT_FALSE(m_dog->m_crawlDanger);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
}

// Sent to the dog's actor, an applied teleport first puts the actor at the
// event's place, depth included; the dog then works at that depth plus its
// own. Only a teleport the actor does not apply keeps adding it.
TEST_F(DogEventsTest, AnAppliedTeleportStartsFromTheEventsDepth)
{
    m_dog->m_dogDepth = 0.015f;
    m_dogActor->setDepth(0.5f);
    for (const f32 x : {20.0f, 22.0f})
    {
        EventTeleport teleport;
        teleport.setPosition(Vec3d(x, 3.0f, 0.0f));
        m_dogActor->onEvent(&teleport);
        EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(x, 3.0f));
        EXPECT_FLOAT_EQ(m_dogActor->getDepth(), 0.015f) << x;
    }
    for (const f32 expected : {0.03f, 0.045f})
    {
        EventTeleport teleport;
        teleport.setPosition(Vec3d(24.0f, 3.0f, 7.0f));
        teleport.setApply(false);
        m_dogActor->onEvent(&teleport);
        EXPECT_EQ(m_dogActor->get2DPos(), Vec2d(24.0f, 3.0f));
        EXPECT_FLOAT_EQ(m_dogActor->getDepth(), expected);
    }
}

TEST_F(DogEventsTest, DepthSignalsSetTheDogsWorkingDepth)
{
    // The sender lies in a sub-scene placed at depth 3.
    SubSceneActor holder;
    holder.setDepth(3.0f);
    Scene subScene;
    subScene.setSubSceneActorHolder(&holder);
    Actor sender;
    sender.setScene(&subScene);
    struct Case
    {
        const char* name;
        u32 id;
        bool withSender;
        f32 depth;
    };
    const Case cases[] = {
        {"value plus the sender's scene", DOGController::GenericSetDepthFromValue, true, 3.25f},
        {"value alone", DOGController::GenericSetDepthFromValue, false, 0.25f},
        {"the sender's scene plus 0.015", DOGController::GenericSetDepthFromScene, true, 3.015f},
        {"0.015 alone", DOGController::GenericSetDepthFromScene, false, 0.015f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dogActor->setDepth(5.0f);
        LKF_EventGeneric signal;
        signal.setId(StringID(c.id));
        signal.setFloatValue(0.25f);
        if (c.withSender)
            signal.setSender(sender.getRef());
        send(signal);
        EXPECT_FLOAT_EQ(m_dog->m_dogDepth, c.depth);
        EXPECT_FLOAT_EQ(m_dogActor->getDepth(), c.depth);
    }
    LKF_EventGeneric limit;
    limit.setId(StringID(DOGController::GenericSetActivityTimeLimit));
    limit.setFloatValue(12.0f);
    send(limit);
    EXPECT_FLOAT_EQ(m_dog->m_activityTimeLimit, 12.0f);
}

TEST_F(DogEventsTest, ATapCallsThePlayerThatIsTheMasterNowAndNobodyWithoutOne)
{
    EventDRCTapped tap;
    send(tap);
    ASSERT_EQ(master().m_calls.size(), 1u);
    EXPECT_EQ(master().m_calls[0].kind, DOGController::ViensIciTapKind);
    EXPECT_EQ(master().m_calls[0].sender, refOf(m_dogActor));
    EXPECT_EQ(master().m_calls[0].activator, refOf(m_dogActor));
    EXPECT_TRUE(master().m_calls[0].flag);

    // After a character switch left no player, the controller kept from
    // before must not be called.
    m_dog->m_masterCharacter = &master();
    manager().setMainActivePlayer(ActorRef());
    send(tap);
    EXPECT_EQ(master().m_calls.size(), 1u);
    EXPECT_EQ(m_dog->m_masterCharacter, nullptr);
}

TEST_F(DogEventsTest, TheCelebrationPlaysWhateverTheEventsFlag)
{
    for (bool flag : {false, true})
    {
        SCOPED_TRACE(flag);
        m_dog->SetActivity(DOG_Activity_Roaming);
        m_dog->m_ldAnim = StringID();
        LKF_EventLaunchCelebration celebrate;
        celebrate.setPlayLinkedSequence(flag);
        send(celebrate);
        EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
        EXPECT_EQ(m_dog->m_ldOrderKind, DOGController::DOG_LDOrder_PlayAnim);
        EXPECT_EQ(m_dog->m_ldAnim, StringID("CELEBRATION"));
        EXPECT_FLOAT_EQ(m_dog->m_ldAnimDuration, -1.0f);
        EXPECT_EQ(m_dog->m_ldTarget, refOf(m_dogActor));
        EXPECT_TRUE(m_dog->m_acceptsOrders);
    }
}

TEST_F(DogEventsTest, FetchingShowingAndDroppingItems)
{
    Actor* ball = placeItem(2, Vec3d(8.0f, 0.0f, 0.0f));
    LKF_EventVaCherche fetch;
    fetch.setActivator(ball->getRef());
    send(fetch);
    EXPECT_EQ(m_dog->m_playKind, 2);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Follow);
    EXPECT_EQ(m_dog->m_followTarget, refOf(ball));

    LKF_EventItemInHand shown;
    shown.setItem(ball->getRef());
    send(shown);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Playing);
    EXPECT_EQ(m_dog->m_playKind, 1);

    LKF_EventMPCFlag flags;
    flags.tired = true;
    flags.dogTired = false;
    send(flags);
    EXPECT_TRUE(m_dog->m_crawlDanger);
    EXPECT_FALSE(m_dog->m_crawl);

    LKF_InteractiveGenComponent* ballInteractive = LKF_InteractiveGenComponent::of(refOf(ball));
    ballInteractive->activate();
    m_dog->SetItemInMouth(true, refOf(ball));
    ASSERT_TRUE(m_dog->hasItemInMouth());
    LKF_EventDropItem drop;
    drop.setDeactivateItem(true);
    drop.setDestroyItem(true);
    send(drop);
    EXPECT_FALSE(m_dog->hasItemInMouth());
    EXPECT_FALSE(ballInteractive->isActivated());
    EXPECT_TRUE(ball->hasStatus(Pickable::Status_DestructionRequested));
}

// ---- the Obey_LD activity step

class DogLevelOrderStepTest : public DogEventsTest
{
protected:
    // Frames of the step alone (the activity clock runs as the update runs
    // it).
    void run(f32 seconds, f32 dt = 0.1f)
    {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += dt)
        {
            m_dog->m_activityTime += dt;
            m_dog->Update_Obey_LD(dt);
        }
    }

    DogTest::MainView m_view;
};

TEST_F(DogLevelOrderStepTest, OrdersEndOffScreenOnTimeOrNeverWhileHolding)
{
    struct Case
    {
        const char* name;
        i32 doAction;
        bool keepOffscreen;
        bool accepts;
        f32 x;
        f32 seconds;
        bool ends;
    };
    const Case cases[] = {
        {"sitting on screen stays", DOG_DoAction_GoSit, false, true, 2.0f, 8.0f, false},
        {"sitting off screen 4 s stays", DOG_DoAction_GoSit, false, true, 200.0f, 3.9f, false},
        {"sitting off screen over 4 s ends", DOG_DoAction_GoSit, false, true, 200.0f, 4.2f, true},
        {"barking up off screen over 1 s ends", DOG_DoAction_BarkUp, false, true, 200.0f, 1.2f, true},
        {"an animation off screen over 1 s ends", DOG_DoAction_LDAnim, false, true, 200.0f, 1.2f, true},
        {"kept off screen stays", DOG_DoAction_GoSit, true, true, 200.0f, 8.0f, false},
        {"a holding order stays off screen", DOG_DoAction_GoSit, false, false, 200.0f, 8.0f, false},
        {"scenting ends after 15 s", DOG_DoAction_Scent, true, true, 2.0f, 15.2f, true},
        {"scenting ends after 15 s even holding", DOG_DoAction_Scent, true, false, 2.0f, 15.2f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dog->SetActivity(DOG_Activity_Roaming);
        m_dog->SetActivity(DOG_Activity_Obey_LD);
        m_dog->m_doActionKind = c.doAction;
        m_dog->m_ldKeepOffscreen = c.keepOffscreen;
        m_dog->m_acceptsOrders = c.accepts;
        m_dog->m_ldOffscreenTime = 0.0f;
        m_dogActor->set2DPos(Vec2d(c.x, 0.0f));
        run(c.seconds);
        EXPECT_EQ(m_dog->getActivity(), c.ends ? DOG_Activity_Roaming : DOG_Activity_Obey_LD);
    }
}

TEST_F(DogLevelOrderStepTest, TheActivityTimeLimitEndsTheOrderOnce)
{
    m_dog->SetActivity(DOG_Activity_Obey_LD);
    m_dog->m_doActionKind = DOG_DoAction_Stay;
    m_dog->m_activityTimeLimit = 2.0f;
    run(1.9f);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Obey_LD);
    run(0.2f);
    EXPECT_EQ(m_dog->getActivity(), DOG_Activity_Roaming);
    EXPECT_FLOAT_EQ(m_dog->m_activityTimeLimit, 0.0f);
}
} // namespace
} // namespace ZOR
