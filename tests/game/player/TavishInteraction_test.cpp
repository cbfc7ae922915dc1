// The player's interaction choice, carried items and interaction start in
// the unit world: a flat floor, a lever (item type 6) and a grabbable item
// (item type 8) as plain interactives, listed by the character's
// interaction detector in a chosen order.

#include "TavishFixture.h"

#include "../../support/SkeletalRig.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "core/math/MathTools.h"
#include "engine/events/EventFactory.h"
#include "engine/events/IEventListener.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <cmath>
#include <memory>
#include <vector>

namespace ZOR::TavishTest
{
namespace
{
using namespace TavishState;

constexpr u32 LeverType = 6;
constexpr u32 ItemType = 8;

class TavishInteraction : public TavishWorld
{
protected:
    TavishInteraction()
    {
        makeCharacter();
        m_detector = new (MemoryId::mId_Component) PhantomDetectorComponent();
        m_detectorActor = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {m_detector});
        m_tavish->m_interactionDetector = m_detector;
        EXPECT_EQ(state(), STATE_IDLE);
    }

    // A plain interactive of the item type (kind 8 for the grabbable item,
    // 9 otherwise) at x; it is listed by the detector unless unlisted. The
    // priorities given are kept in order (0 stays the lowest); a lever, whose
    // users come from its custom mask, is for the player.
    template <typename T = LKF_InteractiveGenComponent>
    T* placeInteractive(f32 x, u32 itemType, u32 priority = 0, bool listed = true)
    {
        T* interactive = new (MemoryId::mId_Component) T();
        interactive->setItemType(itemType);
        interactive->setInteractKind(itemType == ItemType ? LKF_InteractiveGenComponent::Kind_Grab
                                                          : LKF_InteractiveGenComponent::Kind_Use);
        interactive->setPriorityOverride(priority + 1);
        if (itemType == LeverType)
            interactive->setUserMask(LKF_InteractiveGenComponent::User_Player);
        Actor* actor = placeActor(Vec3d(x, 0.0f, 0.0f), {interactive});
        interactive->onBecomeActive();
        if (listed)
            m_detector->m_actorsInside.push_back(actor->getRef());
        return interactive;
    }

    ActorRef best(bool fromTouch = false)
    {
        ActorRef padBest;
        bool dropAllowed = false;
        return m_tavish->findBestInteraction(false, padBest, dropAllowed, fromTouch);
    }

    u32 state() const { return m_tavish->getCurrentStateId(); }

    PhantomDetectorComponent* m_detector = nullptr;
    Actor* m_detectorActor = nullptr;
};

struct Candidate
{
    u32 itemType;
    f32 x;
    u32 priority;
};

struct ChoiceCase
{
    const char* name;
    bool facingLeft;
    std::vector<Candidate> listed;
    i32 expected; // index in listed, -1 none
};

// The character stands at x = 0.
TEST_F(TavishInteraction, BestInteractionByPriorityThenFacingShiftedDistance)
{
    const std::vector<ChoiceCase> cases = {
        {"higher priority wins over a nearer one", false, {{LeverType, 0.5f, 0}, {ItemType, 4.0f, 1}}, 1},
        // Facing right the distance is measured from x - 0.5: 0.8 is nearer
        // than 0.1.
        {"facing right: shifted distance", false, {{LeverType, 0.1f, 0}, {ItemType, 0.8f, 0}}, 1},
        // Facing left it is measured from x + 0.5: -0.8 is nearer than -0.1.
        {"facing left: shifted distance", true, {{LeverType, -0.1f, 0}, {ItemType, -0.8f, 0}}, 1},
        {"equal distance keeps the earlier", false, {{LeverType, 0.75f, 0}, {ItemType, 0.25f, 0}}, 0},
        {"equal distance keeps the earlier (swapped)", false, {{ItemType, 0.25f, 0}, {LeverType, 0.75f, 0}}, 0},
        {"0.6 behind is not offered", false, {{ItemType, -0.6f, 0}}, -1},
        {"0.4 behind is offered", false, {{ItemType, -0.4f, 0}}, 0},
        {"0.6 behind, facing left", true, {{ItemType, 0.6f, 0}}, -1},
        {"far in front is offered", true, {{ItemType, -20.0f, 0}}, 0},
        {"a far one behind loses to one in front despite priority",
         false,
         {{LeverType, -3.0f, 5}, {ItemType, 2.0f, 0}},
         1},
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_detector->m_actorsInside.clear();
        m_character->setIsFlipped(c.facingLeft);
        std::vector<ActorRef> refs;
        for (const Candidate& candidate : c.listed)
            refs.push_back(placeInteractive(candidate.x, candidate.itemType, candidate.priority)->GetActor()->getRef());
        const ActorRef expected = c.expected < 0 ? ActorRef() : refs[u32(c.expected)];
        EXPECT_EQ(best(), expected);
    }
}

TEST_F(TavishInteraction, UnusableInteractivesAreSkipped)
{
    LKF_InteractiveGenComponent* lever = placeInteractive(1.0f, LeverType, 3);
    LKF_InteractiveGenComponent* item = placeInteractive(2.0f, ItemType, 0);
    const ActorRef leverRef = lever->GetActor()->getRef();
    const ActorRef itemRef = item->GetActor()->getRef();
    ASSERT_EQ(best(), leverRef);

    lever->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    EXPECT_EQ(best(), itemRef) << "taken";
    lever->setStatus(LKF_InteractiveGenComponent::Status_Free);
    lever->setUserMask(LKF_InteractiveGenComponent::User_Dog);
    EXPECT_EQ(best(), itemRef) << "for the dog only";
    lever->setUserMask(LKF_InteractiveGenComponent::User_Player);
    lever->setSingleUse(true);
    lever->setActivated(true);
    EXPECT_EQ(best(), itemRef) << "single use, used";
    lever->setActivated(false);
    m_tavish->m_groundActor = leverRef;
    EXPECT_EQ(best(), itemRef) << "the ground the character stands on";
    m_tavish->m_groundActor = ActorRef();
    lever->setEntryOffset(Vec2d(0.0f, -1.5f));
    EXPECT_EQ(best(), itemRef) << "entry more than 1 below";
    lever->setLevelFlag(true);
    EXPECT_EQ(best(), leverRef) << "the level flag lets it be offered";
}

// The detector list is walked with a byte index: at most 255 entries are
// visited, and the walk ends even when the list is longer.
TEST_F(TavishInteraction, DetectorListVisitsAtMost255Entries)
{
    const ActorRef filler = placeInteractive(3.0f, LeverType, 1, false)->GetActor()->getRef();
    for (u32 i = 0; i < 280; ++i)
        m_detector->m_actorsInside.push_back(filler);
    const ActorRef late = placeInteractive(1.0f, ItemType, 9)->GetActor()->getRef();
    ASSERT_EQ(m_detector->getActorsInsideCount(), 281u);
    EXPECT_EQ(best(), filler);

    m_tavish->m_touchedInteractive = late;
    EXPECT_FALSE(m_tavish->checkInteraction(false));
    EXPECT_EQ(m_tavish->m_pendingKind, LKF_InteractiveGenComponent::Kind_Use);
}

TEST_F(TavishInteraction, LaddersNeverStartThroughHandleThisInteraction)
{
    const ActorRef ladder = placeInteractive<LKF_Ladder>(1.0f, 9)->GetActor()->getRef();
    EXPECT_FALSE(m_tavish->handleThisInteraction(ladder, false, true));
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_FALSE(m_tavish->m_wantedTarget.isValid());

    LKF_InteractiveGenComponent* special = placeInteractive(1.0f, 33);
    special->setInteractKind(LKF_InteractiveGenComponent::Kind_Grab);
    EXPECT_FALSE(m_tavish->handleThisInteraction(special->GetActor()->getRef(), false, false));
}

// A wheel without its handle refuses the use unless the handle (item type
// 23) is carried; a refused use sends the character to the refused state,
// except under the action lock.
TEST_F(TavishInteraction, RefusedUseGoesToTheRefusedState)
{
    LKF_Wheel* wheel = placeInteractive<LKF_Wheel>(1.0f, 12);
    wheel->setNeedsHandle(true);
    const ActorRef wheelRef = wheel->GetActor()->getRef();
    EXPECT_FALSE(m_tavish->checkUseConditions(wheelRef));
    EXPECT_FALSE(m_tavish->handleThisInteraction(wheelRef, false, false));
    EXPECT_EQ(state(), STATE_REFUSED);

    m_tavish->m_stateMachine.changeState(STATE_IDLE);
    m_tavish->m_actionLock = true;
    EXPECT_TRUE(m_tavish->handleThisInteraction(wheelRef, false, false));
    EXPECT_NE(state(), STATE_REFUSED);
    m_tavish->m_actionLock = false;

    LKF_InteractiveGenComponent* handle = placeInteractive(0.0f, 23, 0, false);
    m_tavish->m_carriedItem = handle->GetActor()->getRef();
    EXPECT_TRUE(m_tavish->checkUseConditions(wheelRef));
    wheel->setSingleUse(true);
    wheel->setAngle(190.0f);
    EXPECT_TRUE(wheel->isRotatingSucceed()) << "past its upper end";
    EXPECT_FALSE(m_tavish->checkUseConditions(wheelRef)) << "a one-shot wheel already done";
}

TEST_F(TavishInteraction, GrabbingAnItemReservesItAndWalksToIt)
{
    LKF_InteractiveGenComponent* item = placeInteractive(3.0f, ItemType);
    item->setInteractionDistance(0.8f);
    const ActorRef itemRef = item->GetActor()->getRef();
    EXPECT_TRUE(m_tavish->handleThisInteraction(itemRef, false, false));
    EXPECT_EQ(m_tavish->m_wantedTarget, itemRef);
    EXPECT_EQ(m_tavish->m_touchedInteractive, itemRef);
    EXPECT_TRUE(m_tavish->m_autoReach);
    EXPECT_FLOAT_EQ(m_tavish->m_autoReachTimer, 3.0f);
    EXPECT_FLOAT_EQ(m_tavish->m_walkTarget.x, 3.8f);
    EXPECT_EQ(state(), STATE_IDLE) << "not touching yet";

    // Once the walk stopped against it the grab starts, but only while the
    // item may be taken now, even when the grab is forced.
    m_tavish->m_lastBumpedActor = itemRef;
    item->setGrabbableNow(false);
    for (const DRCInteractType kind : {DRCInteract_Grab, DRCInteract_GrabAlt})
    {
        for (const bool forced : {false, true})
        {
            m_tavish->computeInteraction(itemRef, kind, false, forced);
            EXPECT_EQ(state(), STATE_IDLE) << kind << " forced " << forced;
        }
    }
    item->setGrabbableNow(true);
    m_tavish->computeInteraction(itemRef, DRCInteract_Grab, false, false);
    EXPECT_EQ(state(), STATE_GRAB);
}

// Grabbing the box the carried item came from gives that item back to it
// (dropped and destroyed: the box makes another); grabbing any other item
// leaves the carried one to the grab, which swaps them.
TEST_F(TavishInteraction, OnlyGrabbingItsOwnBoxGivesTheCarriedItemBack)
{
    for (const bool fromItsBox : {true, false})
    {
        SCOPED_TRACE(fromItsBox ? "its box" : "another item");
        m_tavish->changeStateWithExit(STATE_IDLE);
        const ActorRef carried = placeInteractive(0.0f, ItemType, 0, false)->GetActor()->getRef();
        const ActorRef box = placeInteractive(2.0f, 41, 0, false)->GetActor()->getRef();
        const ActorRef other = placeInteractive(3.0f, ItemType, 0, false)->GetActor()->getRef();
        m_tavish->m_carriedItem = carried;
        m_tavish->m_carriedItemBox = box;
        const ActorRef target = fromItsBox ? box : other;
        m_tavish->m_lastBumpedActor = target;
        m_tavish->computeInteraction(target, DRCInteract_Grab, false, false);
        EXPECT_EQ(state(), STATE_GRAB);
        EXPECT_EQ(m_tavish->m_carriedItem.isValid(), !fromItsBox);
        EXPECT_EQ(carried.getActor()->hasStatus(Pickable::Status_DestructionRequested), fromItsBox);
    }
}

// The walk to a chosen interactive ends touching it: arriving at its
// standing point records it as the last bumped actor, so the use that needs
// contact starts there (and, on entry, forgets the bump).
TEST_F(TavishInteraction, ArrivingAtTheChosenInteractiveTouchesIt)
{
    LKF_InteractiveGenComponent* lever = placeInteractive(2.0f, LeverType);
    lever->setInteractionDistance(0.5f);
    const ActorRef leverRef = lever->GetActor()->getRef();
    ASSERT_TRUE(m_tavish->handleThisInteraction(leverRef, false, false));
    const Vec2d standingPoint = m_tavish->m_walkTarget;
    EXPECT_FALSE(m_tavish->m_lastBumpedActor.isValid());

    // Still on the way: nothing is touched and the use waits.
    m_tavish->changeStateWithExit(STATE_MOVE);
    step();
    EXPECT_FALSE(m_tavish->m_lastBumpedActor.isValid());
    EXPECT_NE(state(), STATE_USE);

    m_character->setPos(Vec3d(standingPoint.x, standingPoint.y, 0.0f));
    m_tavish->changeStateWithExit(STATE_MOVE);
    step();
    step();
    EXPECT_EQ(state(), STATE_USE);
    EXPECT_EQ(m_tavish->m_interactionActor, leverRef);
}

// Reaching the chosen interactive, by interaction kind.
TEST_F(TavishInteraction, CheckInteractionByKind)
{
    struct Case
    {
        const char* name;
        u32 kind;
        bool touched;
        bool onlyOwnKinds;
        bool heavy;
        f32 goDepthCoolDown;
        bool reached;
        u32 pending;
    };
    const Case cases[] = {
        {"use, touched", 9, true, false, false, 0.0f, true, 9},
        {"use, not touched", 9, false, false, false, 0.0f, false, 9},
        {"use, own kinds only", 9, true, true, false, 0.0f, false, 0},
        {"receptacle, own kinds only", 19, true, true, false, 0.0f, true, 19},
        {"dog, not touched", 11, false, false, false, 0.0f, false, 0},
        {"dog, touched", 11, true, false, false, 0.0f, true, 11},
        {"go-depth cooling down", 17, true, false, false, 1.0f, false, 17},
        {"go-depth ready", 17, true, false, false, 0.0f, true, 17},
        {"put down without heavy item", 23, false, false, false, 0.0f, false, 0},
        {"put down with heavy item", 23, false, false, true, 0.0f, true, 23},
        {"other kinds", 5, true, false, false, 0.0f, false, 0},
    };
    const ActorRef heavy = placeInteractive(0.0f, 21, 0, false)->GetActor()->getRef();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_detector->m_actorsInside.clear();
        LKF_InteractiveGenComponent* interactive = placeInteractive(1.0f, 40);
        interactive->setInteractKind(c.kind);
        const ActorRef ref = interactive->GetActor()->getRef();
        m_tavish->m_touchedInteractive = c.touched ? ref : ActorRef();
        m_tavish->m_heavyItem = c.heavy ? heavy : ActorRef();
        m_tavish->m_goDepthState->m_coolDown = c.goDepthCoolDown;
        m_tavish->m_goDepthRequest = false;
        m_tavish->m_pendingKind = 0;
        m_tavish->resetInteraction();
        EXPECT_EQ(m_tavish->checkInteraction(c.onlyOwnKinds), c.reached);
        EXPECT_EQ(m_tavish->m_pendingKind, c.pending);
        EXPECT_EQ(m_tavish->getInteractionActor(), c.reached ? ref : ActorRef());
        EXPECT_EQ(m_tavish->m_goDepthRequest, c.reached && c.kind == 17);
    }

    // One taken by someone else is passed over unless it is the wanted
    // target; the ignored actor ends the walk.
    m_detector->m_actorsInside.clear();
    LKF_InteractiveGenComponent* taken = placeInteractive(1.0f, 40);
    taken->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    const ActorRef takenRef = taken->GetActor()->getRef();
    m_tavish->m_heavyItem = ActorRef();
    m_tavish->m_touchedInteractive = takenRef;
    EXPECT_FALSE(m_tavish->checkInteraction(false));
    m_tavish->m_wantedTarget = takenRef;
    EXPECT_TRUE(m_tavish->checkInteraction(false));
    m_tavish->m_ignoredActor = takenRef;
    EXPECT_FALSE(m_tavish->checkInteraction(false));
}

// The standing point beside a target at x = 10 with interaction distance
// 0.8; the side setting forces the sign of the offset.
TEST_F(TavishInteraction, InteractionOffsetBySideAndSetting)
{
    struct Case
    {
        f32 characterX;
        u32 side;
        f32 expectedX;
    };
    LKF_InteractiveGenComponent* target = placeInteractive(10.0f, LeverType, 0, false);
    target->setInteractionDistance(0.8f);
    const ActorRef ref = target->GetActor()->getRef();
    for (const Case& c : {Case{7.0f, 0, 10.8f}, Case{12.0f, 0, 9.2f}, Case{7.0f, 2, 10.8f}, Case{12.0f, 2, 10.8f},
                          Case{7.0f, 1, 9.2f}, Case{12.0f, 1, 9.2f}})
    {
        SCOPED_TRACE(testing::Message() << "character at " << c.characterX << ", side " << c.side);
        m_character->setPos(Vec3d(c.characterX, 0.0f, 0.0f));
        target->setSide(c.side);
        m_tavish->ComputeAutoReach(ref, false);
        EXPECT_NEAR(m_tavish->m_walkTarget.x, c.expectedX, 1e-5f);
        EXPECT_TRUE(m_tavish->m_autoReach);
    }
    EXPECT_EQ(m_tavish->m_approachFromLeft, false);

    // A climbable target with an upward swipe: 1.5 left of it or 1.4 right.
    target->setSide(0);
    target->setClimbable(true);
    m_tavish->m_wantedDirection = TavishDirection::Up;
    m_character->setPos(Vec3d(7.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_tavish->getInteractionOffset(ref, false).x, -1.5f);
    m_character->setPos(Vec3d(12.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_tavish->getInteractionOffset(ref, false).x, 1.4f);

    // Without the reach flag the walk target is the character itself.
    target->setAutoReach(false);
    m_tavish->m_goDepthPadFlag = true;
    m_tavish->ComputeAutoReach(ref, false);
    EXPECT_FALSE(m_tavish->m_autoReach);
    EXPECT_FLOAT_EQ(m_tavish->m_walkTarget.x, 12.0f);
    EXPECT_FALSE(m_tavish->m_goDepthPadFlag);
}

// Dropping: with impulse the item is thrown away from the facing (+2.25
// facing left, -2.25 facing right; 7.5 up); without, it stays as it is.
// Either way the interactive is released with the given status.
TEST_F(TavishInteraction, DropWithAndWithoutImpulse)
{
    for (bool noImpulse : {false, true})
    {
        SCOPED_TRACE(noImpulse ? "without impulse" : "with impulse");
        LKF_InteractiveGenComponent* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        item->setItemType(ItemType);
        StickToPolylinePhysComponent* phys = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        phys->setTemplate(&m_physTemplate);
        Actor* actor = placeActor(Vec3d(0.0f, 1.0f, 0.0f), {phys, item});
        phys->setDisabled(true);
        item->onGrab();
        m_character->setIsFlipped(true);
        m_tavish->m_carriedItem = actor->getRef();
        m_tavish->m_carriedItemBox = m_detectorActor->getRef();
        m_tavish->m_carriedInHand = true;

        m_tavish->dropItem(m_tavish->m_carriedItem, 0, noImpulse);
        EXPECT_FALSE(m_tavish->m_carriedItem.isValid());
        EXPECT_FALSE(m_tavish->m_carriedItemBox.isValid());
        EXPECT_FALSE(m_tavish->m_carriedInHand);
        EXPECT_FALSE(item->isGrabbed());
        EXPECT_EQ(item->getStatus(), 0u);
        EXPECT_EQ(phys->getDisabled(), noImpulse);
        EXPECT_EQ(phys->getImpulse(), noImpulse ? Vec2d(0.0f, 0.0f) : Vec2d(2.25f, 7.5f));
    }
}

// Dropping the heavy item forgets its own box (a checkpoint load must not
// hand out a new one) and keeps the box of the item still carried.
TEST_F(TavishInteraction, DroppingTheHeavyItemForgetsItsBoxOnly)
{
    const ActorRef heavy = placeInteractive(0.0f, 21, 0, false)->GetActor()->getRef();
    const ActorRef carried = placeInteractive(0.0f, ItemType, 0, false)->GetActor()->getRef();
    const ActorRef heavyBox = placeInteractive(2.0f, 40, 0, false)->GetActor()->getRef();
    const ActorRef carriedBox = placeInteractive(3.0f, 41, 0, false)->GetActor()->getRef();
    m_tavish->m_heavyItem = heavy;
    m_tavish->m_heavyItemBox = heavyBox;
    m_tavish->m_carriedItem = carried;
    m_tavish->m_carriedItemBox = carriedBox;

    m_tavish->dropItem(m_tavish->m_heavyItem, 0, true);
    EXPECT_FALSE(m_tavish->m_heavyItem.isValid());
    EXPECT_FALSE(m_tavish->m_heavyItemBox.isValid());
    EXPECT_EQ(m_tavish->m_carriedItem, carried);
    EXPECT_EQ(m_tavish->m_carriedItemBox, carriedBox);
}

// Without a target the heavy item is put down when it is droppable and the
// way ahead is free; otherwise the answer is true and nothing changes.
TEST_F(TavishInteraction, PuttingTheHeavyItemDown)
{
    LKF_InteractiveGenComponent* heavy = placeInteractive(0.0f, 21, 0, false);
    m_tavish->m_heavyItem = heavy->GetActor()->getRef();
    heavy->setDroppable(false);
    EXPECT_TRUE(m_tavish->handleThisInteraction(ActorRef(), true, false));
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_TRUE(m_tavish->handleThisInteraction(ActorRef(), false, false)) << "drop not allowed";

    heavy->setDroppable(true);
    EXPECT_FALSE(m_tavish->handleThisInteraction(ActorRef(), true, false));
    EXPECT_EQ(state(), STATE_DROP);
}

TEST_F(TavishInteraction, UseStartsWhenTouchingByItemType)
{
    struct Case
    {
        u32 itemType;
        bool touching;
        u32 expected;
    };
    for (const Case& c :
         {Case{LeverType, false, STATE_IDLE}, Case{LeverType, true, STATE_USE}, Case{14, false, STATE_IDLE},
          Case{14, true, STATE_USE}, Case{33, true, STATE_IDLE}, Case{40, false, STATE_USE}})
    {
        SCOPED_TRACE(testing::Message() << "item type " << c.itemType << (c.touching ? ", touching" : ""));
        m_tavish->m_stateMachine.changeState(STATE_IDLE);
        const ActorRef ref = placeInteractive(1.0f, c.itemType, 0, false)->GetActor()->getRef();
        m_tavish->m_lastBumpedActor = c.touching ? ref : ActorRef();
        m_tavish->computeInteraction(ref, DRCInteract_Use, false, false);
        EXPECT_EQ(state(), c.expected);
    }
}

// Interaction kinds: giving without the dog at hand orders it to wait;
// playing with the dog is not offered in stealth mode; going into depth
// needs flag 0x2 and a swipe that does not go against its setting; putting
// the heavy item down needs touching.
TEST_F(TavishInteraction, InteractionKinds)
{
    const ActorRef target = placeInteractive(1.0f, 40, 0, false)->GetActor()->getRef();
    m_tavish->m_stealth = true;
    m_tavish->computeInteraction(target, DRCInteract_Dog, false, false);
    EXPECT_EQ(state(), STATE_IDLE) << "stealth: nothing";
    EXPECT_FALSE(m_tavish->m_playWithDogRequest);
    m_tavish->m_stealth = false;
    m_tavish->computeInteraction(target, DRCInteract_Dog, false, false);
    EXPECT_EQ(state(), STATE_PLAY_WITH_DOG);
    EXPECT_TRUE(m_tavish->m_playWithDogRequest);

    m_tavish->m_stateMachine.changeState(STATE_IDLE);
    LKF_InteractiveGenComponent* door = placeInteractive(1.0f, 40, 0, false);
    door->setVerticalSwipe(0);
    const ActorRef doorRef = door->GetActor()->getRef();
    m_tavish->computeInteraction(doorRef, DRCInteract_GoDepth, false, false);
    EXPECT_EQ(state(), STATE_IDLE) << "without flag 0x2";
    door->setFlags(LKF_InteractiveGenComponent::Flag_NoGenericOnGoDepth);
    m_tavish->m_wantedDirection = TavishDirection::Down;
    m_tavish->computeInteraction(doorRef, DRCInteract_GoDepth, false, false);
    EXPECT_EQ(state(), STATE_IDLE) << "swipe down against setting 0";
    m_tavish->m_wantedDirection = TavishDirection::Up;
    m_tavish->computeInteraction(doorRef, DRCInteract_GoDepth, false, false);
    EXPECT_EQ(state(), STATE_GODEPTH);
    EXPECT_EQ(m_tavish->getInteractionActor(), doorRef);

    m_tavish->m_stateMachine.changeState(STATE_IDLE);
    m_tavish->m_heavyItem = placeInteractive(0.0f, 21, 0, false)->GetActor()->getRef();
    m_tavish->computeInteraction(target, DRCInteract_PutDown, false, false);
    EXPECT_EQ(state(), STATE_IDLE);
    m_tavish->m_lastBumpedActor = target;
    m_tavish->computeInteraction(target, DRCInteract_PutDown, false, false);
    EXPECT_EQ(state(), STATE_DROP);
}

// Counts the display requests an actor receives.
struct DisplayRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_InteractiveDisplayEvent::GetClassCRCStatic()) &&
            static_cast<LKF_InteractiveDisplayEvent*>(event)->getDisplay())
            ++shown;
    }
    u32 shown = 0;
};

// A box handing out the kind of item already carried is not offered; a
// touch that finds nothing else shows the carried item (or, for a box of
// heavy items, the heavy item) instead, and a heavy box forbids the drop.
TEST_F(TavishInteraction, BoxOfTheCarriedKindShowsTheCarriedItem)
{
    struct Case
    {
        const char* name;
        bool heavyBox;
    };
    // Actors accept listeners only for event classes the event factory
    // knows.
    ObjectFactory events{"events"};
    events.RegisterObject<LKF_InteractiveDisplayEvent>(LKF_InteractiveDisplayEvent::GetClassCRCStatic());
    ObjectFactory* previousEvents = getEventFactory();
    setEventFactory(&events);
    for (const Case& c : {Case{"carried item", false}, Case{"heavy item", true}})
    {
        SCOPED_TRACE(c.name);
        m_detector->m_actorsInside.clear();
        LKF_InteractiveContainer* box = placeInteractive<LKF_InteractiveContainer>(1.0f, 30);
        box->setSpawnedItemType(c.heavyBox ? 21 : ItemType);
        box->setItemInHands(c.heavyBox);
        Actor* carried = placeInteractive(0.0f, ItemType, 0, false)->GetActor();
        Actor* heavy = placeInteractive(0.0f, 21, 0, false)->GetActor();
        m_tavish->m_carriedItem = carried->getRef();
        m_tavish->m_heavyItem = heavy->getRef();
        DisplayRecorder carriedShown;
        DisplayRecorder heavyShown;
        carried->registerEvent(LKF_InteractiveDisplayEvent::GetClassCRCStatic(), &carriedShown);
        heavy->registerEvent(LKF_InteractiveDisplayEvent::GetClassCRCStatic(), &heavyShown);

        ActorRef padBest;
        bool dropAllowed = true;
        EXPECT_FALSE(m_tavish->findBestInteraction(false, padBest, dropAllowed, false).isValid());
        EXPECT_EQ(carriedShown.shown + heavyShown.shown, 0u) << "not from a touch";
        EXPECT_FALSE(m_tavish->findBestInteraction(false, padBest, dropAllowed, true).isValid());
        EXPECT_EQ(dropAllowed, !c.heavyBox);
        EXPECT_EQ(carriedShown.shown, c.heavyBox ? 0u : 1u);
        EXPECT_EQ(heavyShown.shown, c.heavyBox ? 1u : 0u);
        carried->unregisterEvent(LKF_InteractiveDisplayEvent::GetClassCRCStatic(), &carriedShown);
        heavy->unregisterEvent(LKF_InteractiveDisplayEvent::GetClassCRCStatic(), &heavyShown);
    }
    setEventFactory(previousEvents);
}

// The carried item follows the snap bone; its angle blends from the waist
// side to the hand over 0.2 seconds (5 per second), then holds the hand
// angle turned half round.
TEST_F(TavishInteraction, ItemInHandBlendsOverTwoTenthsOfASecond)
{
    test::SkeletalRig rig({"root", "B_SNAP_ITEM", "waist"}, false);
    test::RigTrackDesc hold;
    hold.name = "hold";
    hold.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}, {{0, 0, -1, test::QuarterTurn}}};
    hold.lastFrame = 30;
    rig.addTrack(hold);
    rig.attach(*m_anim);
    m_anim->Update(0.0f);
    m_tavish->m_snapBone = 1;
    m_tavish->m_waistBone = 2;
    Vec2d snapPos;
    f32 snapAngle = 0.0f;
    f32 waistAngle = 0.0f;
    ASSERT_TRUE(m_anim->getBonePos(1, snapPos));
    ASSERT_TRUE(m_anim->getBoneAngle(1, snapAngle));
    ASSERT_TRUE(m_anim->getBoneAngle(2, waistAngle));
    ASSERT_GT(std::fabs(waistAngle - snapAngle), 0.1f);

    LKF_InteractiveGenComponent* item = placeInteractive(5.0f, ItemType, 0, false);
    Actor* itemActor = item->GetActor();
    m_tavish->m_carriedItem = itemActor->getRef();
    m_tavish->m_carriedInHand = true;
    m_tavish->m_handBlend = 0.0f;

    m_tavish->updateItemInHand(0.1f);
    EXPECT_FLOAT_EQ(m_tavish->m_handBlend, 0.5f);
    EXPECT_NEAR(itemActor->get2DPos().x, snapPos.x, 1e-4f);
    EXPECT_NEAR(itemActor->get2DPos().y, snapPos.y, 1e-4f);
    EXPECT_NEAR(itemActor->getAngle(), snapAngle + 0.5f * (waistAngle + MTH_PI - snapAngle), 1e-4f);
    m_tavish->updateItemInHand(0.1f);
    EXPECT_FLOAT_EQ(m_tavish->m_handBlend, 1.0f);
    EXPECT_NEAR(itemActor->getAngle(), snapAngle + MTH_PI, 1e-4f);
    m_tavish->updateItemInHand(0.1f);
    EXPECT_FLOAT_EQ(m_tavish->m_handBlend, 1.0f) << "clamped";

    // The heavy item sits at the snap bone with its angle while it exists.
    Actor* heavy = placeInteractive(5.0f, 21, 0, false)->GetActor();
    m_tavish->m_heavyItem = heavy->getRef();
    EXPECT_TRUE(m_tavish->updateItemHeavy());
    EXPECT_NEAR(heavy->get2DPos().x, snapPos.x, 1e-4f);
    EXPECT_NEAR(heavy->getAngle(), snapAngle, 1e-4f);
    m_tavish->m_heavyItem = ActorRef();
    EXPECT_FALSE(m_tavish->updateItemHeavy());
}

// A locked animation keeps the depth to restore, forgets the target and
// the walk, switches the character's own interactive off and locks.
TEST_F(TavishInteraction, LockedAnimationForgetsTheTarget)
{
    const ActorRef item = placeInteractive(2.0f, ItemType)->GetActor()->getRef();
    m_character->setDepth(0.25f);
    m_tavish->m_wantedTarget = item;
    m_tavish->m_touchedInteractive = item;
    m_tavish->m_walkTarget = Vec2d(2.0f, 0.0f);
    m_tavish->m_pendingKind = 8;
    m_tavish->m_carriedInHand = true;
    m_tavish->enterLockAndPlayAnim(StringID("LOOK_UP"));
    EXPECT_EQ(state(), STATE_LOCK_AND_PLAY_ANIM);
    EXPECT_FLOAT_EQ(m_tavish->m_savedDepth, 0.25f);
    EXPECT_EQ(m_tavish->m_lockedAnim, StringID("LOOK_UP").getId());
    EXPECT_TRUE(m_tavish->m_ownInteractiveOffRequest);
    EXPECT_FALSE(m_tavish->m_wantedTarget.isValid());
    EXPECT_FALSE(m_tavish->m_touchedInteractive.isValid());
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(m_tavish->m_pendingKind, 0u);
    EXPECT_FALSE(m_tavish->m_carriedInHand);
}

// Spawn pools that hand out items of type 8 naming their box (as a box's
// items do), still loading, and keep them.
class ItemPools : public ActorSpawnPoolManager
{
public:
    ItemPools() { s_current = this; }
    ~ItemPools() override
    {
        flushPools();
        s_current = nullptr;
    }
    static ActorSpawnPoolsBase* make() { return new ItemPools(); }

    Actor* spawnActor(SpawnActorInfo&) const override
    {
        spawned.push_back(std::make_unique<Actor>());
        Actor* actor = spawned.back().get();
        LKF_InteractiveGenComponent* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        item->setItemType(ItemType);
        item->setSpawnerRef(box);
        item->setActor(actor);
        actor->addComponent(item);
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    static inline ItemPools* s_current = nullptr;
    mutable std::vector<std::unique_ptr<Actor>> spawned;
    ActorRef box;
};

class TavishInteractionSpawn : public TavishInteraction
{
protected:
    TavishInteractionSpawn()
    {
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &ItemPools::make);
        m_previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = &m_actorsManager;
        m_box = new (MemoryId::mId_Component) LKF_InteractiveContainer();
        m_box->setTemplate(&m_boxTemplate);
        m_box->setItemPath(Path("actors/flask.act"));
        m_box->setSpawnedItemType(ItemType);
        m_boxRef = placeActor(Vec3d(2.0f, 0.0f, 0.0f), {m_box})->getRef();
        m_box->onFinalizeLoad();
        m_box->onBecomeActive();
        m_pools = static_cast<ItemPools*>(m_actorsManager.getSpawnPools());
        m_pools->box = m_boxRef;
    }
    ~TavishInteractionSpawn() override { Singletons::get().m_actorsManager = m_previousActors; }

    static void finishLoading(const ActorRef& ref)
    {
        Actor* actor = ref.getActor();
        ASSERT_NE(actor, nullptr);
        actor->setStatusBits(Pickable::Status_Loading, false);
        actor->setStatusBits(Pickable::Status_Loaded, true);
    }

    ZOR::Test::GameplayHooksScope m_engineHooks;
    ActorsManager m_actorsManager;
    ActorsManager* m_previousActors = nullptr;
    ItemPools* m_pools = nullptr;
    LKF_InteractiveContainer_Template m_boxTemplate;
    LKF_InteractiveContainer* m_box = nullptr;
    ActorRef m_boxRef;
};

// A box spawns an item for the character, which takes it (held, grabbed,
// linked to its box) once the item has loaded.
TEST_F(TavishInteractionSpawn, SpawnedItemIsTakenOnceLoaded)
{
    m_tavish->askToSpawnNewItem(m_boxRef, false);
    const ActorRef item = m_tavish->m_carriedItem;
    ASSERT_NE(item.getActor(), nullptr);
    ASSERT_TRUE(item.getActor()->hasStatus(Pickable::Status_Loading));
    EXPECT_TRUE(m_tavish->m_carriedItemPending);
    EXPECT_TRUE(m_tavish->m_carriedInHand);
    EXPECT_EQ(m_tavish->m_carriedItemBox, m_boxRef);

    m_tavish->m_carriedItemBox = ActorRef();
    m_tavish->updateItemSpawned(m_tavish->m_carriedItemPending, m_tavish->m_carriedItem, m_tavish->m_carriedItemBox);
    EXPECT_TRUE(m_tavish->m_carriedItemPending) << "still loading";

    finishLoading(item);
    m_tavish->updateItemSpawned(m_tavish->m_carriedItemPending, m_tavish->m_carriedItem, m_tavish->m_carriedItemBox);
    EXPECT_FALSE(m_tavish->m_carriedItemPending);
    const LKF_InteractiveGenComponent* taken = item.getActor()->GetComponent<LKF_InteractiveGenComponent>();
    EXPECT_EQ(taken->getStatus(), u32(LKF_InteractiveGenComponent::Status_Taken));
    EXPECT_TRUE(taken->isGrabbed());
    EXPECT_EQ(m_tavish->m_carriedItemBox, m_boxRef);
    EXPECT_EQ(m_tavish->getCurrentItemType(), ItemType);

    // A box of heavy items fills the heavy slot; from a checkpoint the
    // carried item is not put in the hand.
    m_tavish->m_carriedInHand = false;
    m_tavish->askToSpawnNewItem(m_boxRef, true);
    EXPECT_FALSE(m_tavish->m_carriedInHand);
    m_box->setItemInHands(true);
    m_tavish->askToSpawnNewItem(m_boxRef, false);
    EXPECT_TRUE(m_tavish->m_heavyItemPending);
    ASSERT_NE(m_tavish->m_heavyItem.getActor(), nullptr);
    EXPECT_NE(m_tavish->m_heavyItem, m_tavish->m_carriedItem);
    EXPECT_EQ(m_tavish->m_heavyItemBox, m_boxRef);
}
} // namespace
} // namespace ZOR::TavishTest
