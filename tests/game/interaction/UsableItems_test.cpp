// What the player and the dog read of usable items and combat objects: where
// the character stands and where the button shows, carry answers, receptacle
// type lists, lever repair, the hit
// detector told apart from the other phantom detectors, and the generic
// detector's watched links.

#include "ItemWorld.h"

#include "../../engine/components/ComponentTestSupport.h"

#include "LKF/Activators/ValueSorter.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/AvatarSwapper.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/HookComponent.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/OccluderGPE.h"
#include "LKF/GPE/Pigeon.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/NPC/Wendle.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/StateMachine/BasicState.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include "gameplay/Managers/LinkManager.h"
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
using UsableItemsTest = ItemWorldTest::ItemWorld;

TEST_F(UsableItemsTest, EntryAndButtonPlacesMirrorWithTheActor)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(10.0f, 2.0f, 2);
    item->setEntryOffset(Vec2d(1.5f, 0.25f));
    item->setTouchButtonOffset(Vec2d(0.5f, 1.0f));
    item->setPadButtonOffset(Vec2d(-0.25f, 2.0f));
    EXPECT_EQ(item->getEntryPos(), Vec2d(11.5f, 2.25f));
    EXPECT_EQ(item->getButtonPos(false), Vec2d(10.5f, 3.0f));
    EXPECT_EQ(item->getButtonPos(true), Vec2d(9.75f, 4.0f));
    item->getActor()->setIsFlipped(true);
    EXPECT_EQ(item->getEntryPos(), Vec2d(8.5f, 2.25f));
    EXPECT_EQ(item->getButtonPos(false), Vec2d(9.5f, 3.0f));
}

TEST_F(UsableItemsTest, ALaddersButtonFollowsTheMainCharacter)
{
    auto* ladder = addItem<LKF_Ladder>(4.0f, 1.0f, 9);
    ladder->setInteractKind(LKF_InteractiveGenComponent::Kind_Use);
    ladder->setOffset(Vec2d(0.0f, 0.5f));
    ladder->setTouchButtonOffset(Vec2d(3.0f, 3.0f));
    Actor* character = addActor(0.0f, 6.0f);
    InteractionManager::m_mainCharacter = character;
    EXPECT_EQ(ladder->getButtonPos(false), Vec2d(4.0f, 5.5f)) << "character above: its height less the offset";
    character->setPos(Vec3d(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(ladder->getButtonPos(false), Vec2d(4.0f, 0.0f)) << "character below: two above it";
    InteractionManager::m_mainCharacter = nullptr;
    EXPECT_EQ(ladder->getButtonPos(false), Vec2d(7.0f, 4.0f)) << "no character: the plain button";
}

TEST_F(UsableItemsTest, TheLevelSwitchesPushingAndThePadCodeFollows)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 14);
    auto* polyline = add<PolylineComponent>(item->getActor());
    item->onBecomeActive();
    EXPECT_FALSE(polyline->isDisabled());
    EXPECT_EQ(item->getPadCode(), 1);
    EXPECT_FALSE(item->getLevelFlag());
    // Pad code before, the event's flags, pad code and collision after.
    const struct
    {
        i32 before;
        bool pushable, collision;
        i32 after;
        bool collisionAfter;
    } cases[] = {{1, true, false, -1, true}, {-1, true, true, -1, true},   {0, true, true, 0, true},
                 {2, true, false, 0, true},  {-1, false, false, 1, false}, {1, false, true, 1, true},
                 {0, false, true, 2, true},  {2, false, false, 2, false}};
    for (const auto& c : cases)
    {
        item->setPadCode(c.before);
        LKF_EventInteractiveFlag flag;
        flag.setSelectable(c.pushable);
        flag.setCollision(c.collision);
        item->onEvent(&flag);
        EXPECT_EQ(item->getPadCode(), c.after) << c.before << " " << c.pushable;
        EXPECT_EQ(item->getLevelFlag(), c.pushable);
        EXPECT_EQ(item->isCollisionEnabled(), c.collisionAfter);
        EXPECT_EQ(polyline->isDisabled(), !c.collisionAfter) << "the polyline follows the collision flag";
    }
    item->onBecomeActive();
    EXPECT_EQ(item->getPadCode(), 2) << "a second activation while registered changes nothing";
    item->setActive(false);
    item->onBecomeActive();
    EXPECT_EQ(item->getPadCode(), 1) << "activation: 1 when not pushable";
    EXPECT_TRUE(polyline->isDisabled());
    // With the collision flag set, activation leaves a polyline that the
    // level turned off as it is.
    LKF_EventInteractiveFlag on;
    on.setCollision(true);
    item->onEvent(&on);
    polyline->setDisabled(true);
    item->setActive(false);
    item->onBecomeActive();
    EXPECT_TRUE(polyline->isDisabled()) << "activation only turns the polyline off";
}

// Binding to a tagged linked actor: an item without links binds to nothing,
// but its physics still follows whether it has a parent.
TEST_F(UsableItemsTest, BindingWithoutLinksStillSetsThePhysicsByTheParent)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 14);
    Actor* actor = item->getActor();
    auto* phys = add<PhysComponent>(actor);
    Actor* parent = addActor(3.0f, 0.0f);
    for (Actor* placed : {parent, actor})
    {
        m_scene.registerPickable(placed);
        m_linked.push_back(placed);
    }
    ASSERT_EQ(actor->GetComponent<LinkComponent>(), nullptr);

    LKF_EventSetBindChilds bind;
    bind.setTag(StringID("CARRIER"));
    bind.setBind(true);
    actor->createParentBind(true, parent, Bind::Type_Root, 0, false, false, false, false);
    ASSERT_NE(actor->getParentBind(), nullptr);
    item->onEvent(&bind);
    EXPECT_TRUE(phys->getDisabled()) << "bound to a parent: no physics";

    LKF_EventSetBindChilds release;
    release.setTag(StringID("CARRIER"));
    item->onEvent(&release);
    EXPECT_NE(actor->getParentBind(), nullptr) << "no linked actor to unbind from";
    EXPECT_TRUE(phys->getDisabled()) << "still bound: still no physics";

    actor->unbindFromParent();
    item->onEvent(&release);
    EXPECT_FALSE(phys->getDisabled()) << "free again: physics back";
}

TEST_F(UsableItemsTest, CarryAnswers)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->setCarryAngles(0.5f, 90.0f);
    EXPECT_FLOAT_EQ(item->getHandCarryAdjustAngle(true), 0.5f);
    EXPECT_NEAR(item->getWaistCarryAdjustAngle(false), 1.5707964f, 1e-6f);
    EXPECT_NEAR(item->getWaistCarryAdjustAngle(true), -1.5707964f, 1e-6f);

    // Grab flip by mode, for a carrier flipped or not, on an item that is
    // flipped.
    item->getActor()->setIsFlipped(true);
    const struct
    {
        u32 mode;
        bool notFlipped, flipped;
    } modes[] = {{0, false, false}, {1, true, true}, {2, false, true}, {3, true, false}, {7, true, true}};
    for (const auto& m : modes)
    {
        item->setGrabFlipMode(m.mode);
        EXPECT_EQ(item->getEnteringFlipFromActorWhenGrabbed(false), m.notFlipped) << "mode " << m.mode;
        EXPECT_EQ(item->getEnteringFlipFromActorWhenGrabbed(true), m.flipped) << "mode " << m.mode;
    }

    // Waist and throw answers by item type.
    const struct
    {
        u32 itemType;
        bool waist, throwable;
    } types[] = {{2, true, true},   {4, false, false}, {6, true, false}, {13, false, false},        {18, false, false},
                 {19, true, false}, {28, true, true},  {35, true, true}, {0xFFFFFFFFu, true, false}};
    for (const auto& t : types)
    {
        item->setItemType(t.itemType);
        EXPECT_EQ(item->canBeKeptAtWaist(), t.waist) << t.itemType;
        EXPECT_EQ(item->isThrowable(), t.throwable) << t.itemType;
    }
    item->setItemType(2);
    item->setHeavy(true);
    EXPECT_FALSE(item->canBeKeptAtWaist()) << "a heavy item is carried with both hands";
    EXPECT_EQ(item->getVerticalSwipe(), LKF_InteractiveGenComponent::Swipe_Computed) << "no linked exit";
    item->setVerticalSwipe(1);
    EXPECT_EQ(item->getVerticalSwipe(), 1u);
}

TEST_F(UsableItemsTest, AThrownItemStaysThrownUntilGrabbedAgain)
{
    auto* grenade = addItem<LKF_Grenade>(0.0f, 0.0f, 1);
    // The release of a throw: let go, then thrown.
    grenade->onGrab();
    grenade->onRelease();
    grenade->startThrow();
    EXPECT_TRUE(grenade->isThrown());
    grenade->onGrab();
    EXPECT_FALSE(grenade->isThrown());
    EXPECT_TRUE(grenade->isGrabbed());

    grenade->setFuseLimit(3.0f);
    const struct
    {
        f32 time;
        bool armed;
    } fuses[] = {{0.0f, false}, {0.5f, true}, {2.9f, true}, {3.0f, false}};
    for (const auto& f : fuses)
    {
        grenade->setFuseTime(f.time);
        EXPECT_EQ(grenade->isArmed(), f.armed) << f.time;
    }
}

TEST_F(UsableItemsTest, AReceptacleTakesGoodAndAuthorisedTypesAndHandsTheOldItemBack)
{
    auto* receptacle = addItem<LKF_Receptacle>(0.0f, 0.0f, 5);
    EXPECT_FALSE(receptacle->isGoodType(3)) << "an empty list takes nothing";
    receptacle->setGoodTypes({3, 4});
    receptacle->setBadAuthorizeTypes({7});
    EXPECT_TRUE(receptacle->isGoodType(4));
    EXPECT_FALSE(receptacle->isGoodType(7));
    EXPECT_TRUE(receptacle->isBadAuthorizeType(7));

    auto* good = addItem<LKF_InteractiveGenComponent>(1.0f, 0.0f, 3);
    auto* wrong = addItem<LKF_InteractiveGenComponent>(2.0f, 0.0f, 8);
    auto* tolerated = addItem<LKF_InteractiveGenComponent>(3.0f, 0.0f, 7);
    const ActorRef goodRef(good->getActor()->getRef());
    const ActorRef wrongRef(wrong->getActor()->getRef());
    const ActorRef toleratedRef(tolerated->getActor()->getRef());
    ActorRef back;
    EXPECT_TRUE(receptacle->setItemInPlace(goodRef, back));
    EXPECT_EQ(back, ActorRef());
    EXPECT_FALSE(receptacle->setItemInPlace(wrongRef, back));
    EXPECT_EQ(back, wrongRef) << "a refused item comes back";
    EXPECT_EQ(receptacle->getItemInPlace(), goodRef);
    EXPECT_TRUE(receptacle->setItemInPlace(toleratedRef, back));
    EXPECT_EQ(back, goodRef) << "the item held before comes back";

    receptacle->setGoodTypes({-1});
    EXPECT_TRUE(receptacle->isGoodType(42)) << "-1 takes any type";

    receptacle->onBadItem(false);
    EXPECT_EQ(receptacle->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
}

TEST_F(UsableItemsTest, ARepairTakesTheStickAndGivesTheDogBitBackOnlyWithTheCustomMask)
{
    // A broken lever loses the dog bit; a repair gives it back only when the
    // custom mask has it. The stick is taken.
    const struct
    {
        u32 customMask;
        u32 maskAfterRepair;
    } cases[] = {{3, 3}, {2, 2}};
    for (const auto& c : cases)
    {
        auto* lever = addItem<LKF_Lever>(0.0f, 0.0f, 6);
        lever->setUserMask(c.customMask);
        lever->setStartBroken(true);
        lever->onFinalizeLoad();
        lever->onBecomeActive();
        EXPECT_TRUE(lever->isBroken());
        EXPECT_EQ(lever->getUserMask(), c.customMask & ~1u) << "broken: no dog";
        EXPECT_EQ(lever->getInteraction().m_mask, lever->getUserMask());
        EXPECT_EQ(lever->getMobileFeedbackIconIndex(), 8);

        auto* stick = addItem<LKF_InteractiveGenComponent>(1.0f, 0.0f, 12);
        stick->getActor()->setIsFlipped(true);
        lever->RepairLever(ActorRef(stick->getActor()->getRef()));
        EXPECT_FALSE(lever->isBroken());
        EXPECT_EQ(lever->getUserMask(), c.maskAfterRepair);
        EXPECT_EQ(lever->getStickActor(), ActorRef(stick->getActor()->getRef()));
        EXPECT_EQ(stick->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
        EXPECT_FALSE(stick->getActor()->isFlipped());
        EXPECT_EQ(lever->getMobileFeedbackIconIndex(), 7);
    }
}

// A hook that holds an item.
struct HoldingHook : LKF_HookComponent
{
    bool isThereItemInPlace() const override { return true; }
};

TEST_F(UsableItemsTest, TheTouchIconFollowsTheWheelTheHookAndTheReactiveCharacter)
{
    // A wheel shows its missing handle.
    auto* wheel = addItem<LKF_Wheel>(0.0f, 0.0f, 12);
    wheel->setInteractKind(LKF_InteractiveGenComponent::Kind_Use);
    EXPECT_EQ(wheel->getMobileFeedbackIconIndex(), 7);
    wheel->setNeedsHandle(true);
    EXPECT_EQ(wheel->getMobileFeedbackIconIndex(), 8);
    auto* plainWheel = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 12);
    EXPECT_EQ(plainWheel->getMobileFeedbackIconIndex(), 7) << "no wheel component";

    // Kind 23: an empty hook calls for an item, a full one or none shows nothing.
    auto* hookItem = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    hookItem->setInteractKind(LKF_InteractiveGenComponent::Kind_PutDown);
    EXPECT_EQ(hookItem->getMobileFeedbackIconIndex(), -1);
    add<LKF_HookComponent>(hookItem->getActor());
    EXPECT_EQ(hookItem->getMobileFeedbackIconIndex(), 8);
    auto* fullHook = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    fullHook->setInteractKind(LKF_InteractiveGenComponent::Kind_PutDown);
    add<HoldingHook>(fullHook->getActor());
    EXPECT_EQ(fullHook->getMobileFeedbackIconIndex(), -1);

    // Type 34: a receiver without a reactive character always calls for an
    // item; with one, by the player's hand and the item in place.
    auto* receiver = addItem<LKF_Receptacle>(0.0f, 0.0f, 34);
    EXPECT_EQ(receiver->getMobileFeedbackIconIndex(), 8);
    add<LKF_Actor_Rea>(receiver->getActor());
    EXPECT_EQ(receiver->getMobileFeedbackIconIndex(), -1) << "no main player";
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(5.0f, 0.0f);
    add<LKF_Tavish>(player);
    game.setMainActivePlayer(ActorRef(player->getRef()));
    EXPECT_EQ(receiver->getMobileFeedbackIconIndex(), 3) << "nothing in place";
    auto* good = addItem<LKF_InteractiveGenComponent>(1.0f, 0.0f, 5);
    receiver->setGoodTypes({5});
    ActorRef back;
    ASSERT_TRUE(receiver->setItemInPlace(refOf(good), back));
    EXPECT_EQ(receiver->getMobileFeedbackIconIndex(), 7) << "empty hand, item in place";
    GameManager::s_instance = nullptr;
}

// A hiding place's occluder: taking the item switches it off (its detector
// disabled and emptied, the item put behind the player, leaning by his
// facing); putting it back switches it on in front of him, at its last angle.
TEST_F(UsableItemsTest, TakingAnOccludingItemStopsItsDetectorAndLeansIt)
{
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(0.0f, 0.0f, 0.2f);
    add<LKF_Tavish>(player);
    game.setMainActivePlayer(ActorRef(player->getRef()));

    auto* item = addItem<LKF_InteractiveGenComponent>(2.0f, 0.0f, 8, 0.5f);
    Actor* actor = item->getActor();
    auto* detector = add<GenericDetectorComponent>(actor);
    auto* occluder = add<LKF_OccluderGPE>(actor);
    auto* graphic = add<AnimatedComponent>(actor);
    occluder->onFinalizeLoad();
    actor->setStatusBits(Pickable::Status_Finalized, true);
    detector->m_actorsInside.push_back(ActorRef(player->getRef()));
    EXPECT_TRUE(occluder->isOccluding());

    item->onGrab();
    EXPECT_FALSE(occluder->isOccluding());
    EXPECT_TRUE(detector->isDisabled());
    EXPECT_EQ(detector->getActorsInsideCount(), 0u);
    EXPECT_FLOAT_EQ(actor->getDepth(), 0.2f + 0.105f);
    ASSERT_TRUE(occluder->isLeaning());

    // The lean follows the player's facing, reversed while he is in the
    // turning state or a state within it.
    BasicState turning;
    turning.m_id = LKF_OccluderGPE::TurningStateId;
    BasicState within;
    within.m_id = 0x1234u;
    within.m_parent = &turning;
    LKF_Tavish* hero = player->GetComponent<LKF_Tavish>();
    const struct
    {
        bool playerFlipped;
        BasicState* state;
        f32 angle;
    } leans[] = {{false, nullptr, LKF_OccluderGPE::LeanAngle},
                 {true, nullptr, -LKF_OccluderGPE::LeanAngle},
                 {false, &within, -LKF_OccluderGPE::LeanAngle},
                 {true, &turning, LKF_OccluderGPE::LeanAngle}};
    for (const auto& lean : leans)
    {
        player->setIsFlipped(lean.playerFlipped);
        hero->m_stateMachine.m_currentState = lean.state;
        occluder->Update(0.1f);
        EXPECT_FLOAT_EQ(actor->getAngle(), lean.angle) << lean.playerFlipped << " " << (lean.state != nullptr);
        // The animation reports its offset turned with the actor.
        const Vec2d set(0.35f * lean.angle, -0.26f);
        const f32 c = std::cos(lean.angle), sn = std::sin(lean.angle);
        EXPECT_NEAR(graphic->getOffset().x, set.x * c - set.y * sn, 1e-6f);
        EXPECT_NEAR(graphic->getOffset().y, set.x * sn + set.y * c, 1e-6f);
    }
    hero->m_stateMachine.m_currentState = nullptr;
    player->setIsFlipped(true);
    occluder->Update(0.1f);

    item->onRelease();
    EXPECT_TRUE(occluder->isOccluding());
    EXPECT_FALSE(occluder->isLeaning());
    EXPECT_FALSE(detector->isDisabled());
    EXPECT_FLOAT_EQ(actor->getDepth(), 0.2f - 0.105f);
    player->setIsFlipped(false);
    occluder->Update(0.1f);
    EXPECT_FLOAT_EQ(actor->getAngle(), -LKF_OccluderGPE::LeanAngle) << "the last angle stays";

    // Not loaded yet: switched off, it does not lean.
    actor->setStatusBits(Pickable::Status_Finalized, false);
    occluder->setActivateOccluder(false);
    EXPECT_FALSE(occluder->isLeaning());

    // Without a generic detector only the flags change.
    Actor* bare = addActor(6.0f, 0.0f);
    auto* lone = add<LKF_OccluderGPE>(bare);
    lone->onFinalizeLoad();
    bare->setStatusBits(Pickable::Status_Finalized, true);
    lone->setActivateOccluder(false);
    EXPECT_FALSE(lone->isOccluding());
    EXPECT_TRUE(lone->isLeaning());
    lone->setActivateOccluder(true);
    EXPECT_TRUE(lone->isOccluding());
    EXPECT_FALSE(lone->isLeaning());
    GameManager::s_instance = nullptr;
}

// On a small screen, the item the player took shows the found-collectible
// display once: the display actor stays hidden and the encyclopaedia's
// display gets its picture at the item's place.
class FoundDisplayItem : public LKF_InteractiveGenComponent
{
public:
    void startDisplay() override
    {
        ++m_starts;
        setDisplayActor(m_display);
    }
    ActorRef m_display;
    u32 m_starts = 0;
};

class SmallScreenSystem : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

TEST_F(UsableItemsTest, ATakenItemShowsTheFoundDisplayOnceOnSmallScreens)
{
    SmallScreenSystem system;
    LKF_WikiManager::create();
    ASSERT_NE(LKF_WikiManager::s_instance, nullptr);
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(0.0f, 0.0f);
    auto* hero = add<LKF_Tavish>(player);
    game.setMainActivePlayer(ActorRef(player->getRef()));
    Actor* display = addActor(0.0f, 0.0f);
    add<TextureGraphicComponent>(display);

    auto* item = add<FoundDisplayItem>(addActor(1.0f, 0.0f));
    item->m_display = ActorRef(display->getRef());
    item->onFinalizeLoad();
    item->onGrab();
    const auto frame = [&](u32 sizeClass, bool held)
    {
        system.getDeviceInfo().sizeClass = sizeClass;
        hero->m_carriedItem = held ? ActorRef(item->getActor()->getRef()) : ActorRef();
        item->Update(0.1f);
    };
    frame(2, true);
    frame(1, false);
    EXPECT_EQ(item->m_starts, 0u) << "another screen, or not in the player's hand";
    EXPECT_TRUE(item->isDisplayPending());

    frame(1, true);
    EXPECT_EQ(item->m_starts, 1u);
    EXPECT_FALSE(item->isDisplayPending());
    EXPECT_EQ(display->getScale(), Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(LKF_WikiManager::s_instance->isFlightToPlayer());
    EXPECT_EQ(LKF_WikiManager::s_instance->getFlightIndex(), 0u);
    frame(1, true);
    EXPECT_EQ(item->m_starts, 1u) << "once";

    hero->m_carriedItem = ActorRef();
    GameManager::s_instance = nullptr;
    delete LKF_WikiManager::s_instance;
}

TEST_F(UsableItemsTest, TheHitDetectorIsFoundByItsClassAmongPhantomDetectors)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* plain = add<PhantomDetectorComponent>(actor);
    auto* hit = add<HitPhantomDetectorComponent>(actor);
    EXPECT_EQ(actor->GetComponent<HitPhantomDetectorComponent>(), hit);
    EXPECT_EQ(actor->GetComponent<PhantomDetectorComponent>(), plain);

    Actor* hitOnly = addActor(1.0f, 0.0f);
    auto* only = add<HitPhantomDetectorComponent>(hitOnly);
    EXPECT_EQ(hitOnly->GetComponent<PhantomDetectorComponent>(), only) << "the hit detector is a phantom detector";
    Actor* plainOnly = addActor(2.0f, 0.0f);
    add<PhantomDetectorComponent>(plainOnly);
    EXPECT_EQ(plainOnly->GetComponent<HitPhantomDetectorComponent>(), nullptr);

    // Its class answers for each of its bases; its template makes it.
    for (u32 base : {PhantomDetectorComponent::GetClassCRCStatic(), ShapeDetectorComponent::GetClassCRCStatic(),
                     DetectorComponent::GetClassCRCStatic(), ActorComponent::GetClassCRCStatic()})
        EXPECT_TRUE(hit->IsClassCRC(base));
    EXPECT_FALSE(plain->IsClassCRC(HitPhantomDetectorComponent::GetClassCRCStatic()));
    HitPhantomDetectorComponent_Template tpl;
    std::unique_ptr<ActorComponent> made(tpl.createComponent());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), HitPhantomDetectorComponent::GetClassCRCStatic());

    // It writes only its base's data: the sweep direction is run-time state.
    hit->setDirection(Vec2d(0.0f, -1.0f));
    EXPECT_EQ(componentstest::writeFields(*hit, ESerialize_Data_Load),
              componentstest::writeFields(*plain, ESerialize_Data_Load));
}
} // namespace

// The generic detector watches its links tagged "Detect"; a detection the
// AI helpers hand over (with the game's hook installed) is watched at once.
TEST_F(UsableItemsTest, TheGenericDetectorWatchesItsDetectLinksAndHandedOverOnes)
{
    ZOR::Test::GameplayHooksScope hooks;
    LKF_installEngineHooks();
    Scene scene;
    LinkManager links;
    LinkManager::s_instance = &links;
    std::vector<Actor*> placed;
    const auto place = [&](const char* name, f32 x)
    {
        Actor* actor = addActor(x, 0.0f);
        actor->setUserFriendly(String8(name));
        scene.registerPickable(actor);
        placed.push_back(actor);
        return actor;
    };
    Actor* guard = place("guard", 0.0f);
    Actor* dog = place("dog", 1.0f);
    place("lamp", 2.0f);
    Actor* post = place("post", 3.0f);
    GenericDetectorComponent* detector = add<GenericDetectorComponent>(post);
    LinkComponent* link = add<LinkComponent>(post);
    LinkComponent::TagValue detect;
    detect.m_tag = StringID("Detect");
    link->addChild(ObjectPath(String8("lamp")));
    link->addChild(ObjectPath(String8("guard"))).addTag(detect);
    link->addChild(ObjectPath(String8("nobody"))).addTag(detect);
    links.addLink(post->getRef(), guard->getRef());

    detector->initializeChildrenToDetect();
    ASSERT_EQ(detector->getChildrenToDetect().size(), 1u);
    EXPECT_EQ(detector->getChildrenToDetect()[0], ActorRef(guard->getRef()));
    ASSERT_TRUE(AIUtils::propagateDetectLink(guard, dog));
    ASSERT_EQ(detector->getChildrenToDetect().size(), 2u);
    EXPECT_EQ(detector->getChildrenToDetect()[1], ActorRef(dog->getRef()));

    LinkManager::s_instance = nullptr;
    for (Actor* actor : placed)
        scene.unregisterPickable(actor, false);
    scene.processUnregisterPending(false);
}

// ---- the usable-item base: data format, status, activation, events, rules

namespace
{
using ItemBaseTest = ItemWorldTest::ItemWorld;

constexpr u32 DataSave = ESerialize_Data_Save;
constexpr u32 DataLoad = ESerialize_Data_Load;
constexpr u32 CheckpointSave = ESerialize_Checkpoint_Save;
constexpr u32 CheckpointLoad = ESerialize_Checkpoint_Load;

std::vector<u8> write(ActorComponent& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

// True when the whole stream was read without failure.
bool read(const std::vector<u8>& bytes, ActorComponent& component, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

TEST_F(ItemBaseTest, TheDataHoldsEachConditionalGroupOnlyWhenItsConditionHolds)
{
    // Item type 26 adds five 4-byte fields, kind 17 a flag, a swipe and five
    // floats, kind 22 two flags; the switch angle and the lever factor follow
    // their flags.
    const struct
    {
        const char* name;
        u32 itemType, kind;
        bool switchAngle, leverParam;
        u32 extraBytes;
    } cases[] = {
        {"plain", 2, 9, false, false, 0},           {"generic item type", 26, 9, false, false, 20},
        {"go-depth kind", 2, 17, false, false, 28}, {"grab-option kind", 2, 22, false, false, 8},
        {"switch angle", 2, 9, true, false, 4},     {"lever factor", 2, 9, false, true, 4},
        {"all of them", 26, 17, true, true, 56},
    };
    const auto* plainItem = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    const size_t plainSize = write(*const_cast<LKF_InteractiveGenComponent*>(plainItem), DataSave).size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* source = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, c.itemType);
        source->setInteractKind(c.kind);
        source->setUserAnims(StringID("ENTER"), StringID("ACT"), StringID("EXIT"));
        source->setActionDirection(3);
        source->setMasterDepthOption(true);
        source->setVerticalSwipe(2);
        source->setKindOptionPlayer(false);
        source->setKindOptionDog(true);
        if (c.switchAngle)
            source->setSwitchAngle(90.0f);
        if (c.leverParam)
            source->setLeverParam(0.25f);
        source->setGenericEventId(1, StringID("OPEN"));
        source->setTouchButtonOffset(Vec2d(0.5f, 1.0f));
        source->setPadButtonOffset(Vec2d(0.25f, 0.75f));
        source->setThirdButtonOffset(Vec2d(0.125f, 0.5f));
        source->setCoolDown(2.0f);
        source->setPriorityOverride(7);
        const std::vector<u8> bytes = write(*source, DataSave);
        auto* copy = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 0);
        ASSERT_TRUE(read(bytes, *copy, DataLoad)) << "the reader follows the values it has just read";
        EXPECT_EQ(write(*copy, DataSave), bytes);
        EXPECT_EQ(copy->getItemType(), c.itemType);
        EXPECT_EQ(copy->getInteractKind(), c.kind);
        EXPECT_EQ(copy->getEnterAnim().isValid(), c.itemType == 26);
        EXPECT_EQ(copy->getMasterDepthOption(), c.kind == 17);
        EXPECT_EQ(copy->getKindOptionDog(), c.kind == 22);
        EXPECT_NEAR(copy->Switch_GetAngle(), c.switchAngle ? 1.5707964f : 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(copy->getLeverParam(), c.leverParam ? 0.25f : 1.0f);
        ASSERT_NE(copy->getGenericEvent(1), nullptr);
        EXPECT_EQ(static_cast<const EventGeneric*>(copy->getGenericEvent(1))->getId(), StringID("OPEN"));
        EXPECT_EQ(copy->getGenericEvent(2), nullptr);
        EXPECT_EQ(copy->getPadButtonOffset(), Vec2d(0.25f, 0.75f));
        EXPECT_FLOAT_EQ(copy->getCoolDownDuration(), 2.0f);
        EXPECT_EQ(copy->getPriorityOverride(), 7u);

        // The conditional groups are sized as stated.
        auto* bare = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, c.itemType);
        bare->setInteractKind(c.kind);
        if (c.switchAngle)
            bare->setSwitchAngle(0.0f);
        if (c.leverParam)
            bare->setLeverParam(1.0f);
        EXPECT_EQ(write(*bare, DataSave).size() - plainSize, c.extraBytes);
    }

    // Pad and dog-button offsets of 0 take the touch ones; a touch offset y
    // of exactly 1 is dropped when loading finishes, 0.999 is kept.
    for (const f32 y : {1.0f, 0.999f})
    {
        auto* offsets = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
        offsets->setTouchButtonOffset(Vec2d(0.5f, y));
        offsets->setPadButtonOffset(Vec2d(0.0f, 2.0f));
        auto* loaded = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
        ASSERT_TRUE(read(write(*offsets, DataSave), *loaded, DataLoad));
        EXPECT_EQ(loaded->getPadButtonOffset(), Vec2d(0.5f, 2.0f));
        EXPECT_EQ(loaded->getThirdButtonOffset(), Vec2d(0.5f, y));
        loaded->onFinalizeLoad();
        EXPECT_FLOAT_EQ(loaded->getTouchButtonOffset().y, y == 1.0f ? 0.0f : y);
    }

    // A cut stream fails the read; nothing breaks.
    auto* source = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 26);
    std::vector<u8> bytes = write(*source, DataSave);
    bytes.resize(bytes.size() / 2);
    auto* copy = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 0);
    EXPECT_FALSE(read(bytes, *copy, DataLoad));
}

TEST_F(ItemBaseTest, StatusCoolDownAndActiveDuration)
{
    // setStatus(0) after use: cool-down first when the item has one.
    const struct
    {
        f32 coolDown;
        u32 statusAfterRelease;
        f32 firstStep;
        u32 statusAfterFirst;
        u32 statusAfterSecond;
    } coolDowns[] = {{2.0f, 2, 1.5f, 2, 0}, {0.0f, 0, 1.5f, 0, 0}};
    for (const auto& c : coolDowns)
    {
        SCOPED_TRACE(c.coolDown);
        auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
        item->setCoolDown(c.coolDown);
        item->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        item->setStatus(LKF_InteractiveGenComponent::Status_Free);
        EXPECT_EQ(item->getStatus(), c.statusAfterRelease);
        EXPECT_EQ(item->canFreeInteractiveGen(), c.statusAfterRelease != 2);
        item->Update(c.firstStep);
        EXPECT_EQ(item->getStatus(), c.statusAfterFirst);
        item->Update(0.6f);
        EXPECT_EQ(item->getStatus(), c.statusAfterSecond);
    }
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->setCoolDown(1.0f);
    item->setStatus(LKF_InteractiveGenComponent::Status_CoolDown);
    item->Update(1.0f);
    EXPECT_EQ(item->getStatus(), 0u);
    EXPECT_FLOAT_EQ(item->getCoolDownLeft(), -1.0f) << "a cool-down that ended";

    // The active duration runs only for item types 6 and 26; it stops at 0
    // and the next update switches the item off.
    const struct
    {
        u32 itemType;
        f32 duration;
        bool onAfterHalf, onAfterMore;
    } durations[] = {{26, 0.5f, true, false}, {6, 0.5f, true, false}, {2, 0.5f, true, true}, {26, -1.0f, true, true}};
    for (const auto& d : durations)
    {
        SCOPED_TRACE(d.itemType);
        auto* timed = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, d.itemType);
        timed->setActiveDuration(d.duration);
        timed->activate();
        timed->Update(0.3f);
        timed->Update(0.2f);
        EXPECT_EQ(timed->isActivated(), d.onAfterHalf);
        timed->Update(0.1f);
        EXPECT_EQ(timed->isActivated(), d.onAfterMore);
    }
}

TEST_F(ItemBaseTest, APulseItemReportsItsSwitchOnceAndFallsBack)
{
    Recorder bricks;
    auto* pulse = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 27);
    addLinkedChild(pulse->getActor(), "brick", bricks, {LKF_PuzzleBrickEvent::GetClassCRCStatic()});
    EventActivate activate;
    pulse->getActor()->onEvent(&activate); // not registered: straight to the item
    pulse->onEvent(&activate);
    EXPECT_TRUE(pulse->isActivated());
    pulse->Update(0.1f);
    EXPECT_FALSE(pulse->isActivated()) << "falls back in the same update";
    pulse->Update(0.1f);
    pulse->Update(0.1f);
    ASSERT_EQ(bricks.classes.size(), 2u) << "on, then off on the next update";

    // An activated item without a running duration is switched off by the
    // next EventActivate.
    auto* plain = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    plain->onEvent(&activate);
    EXPECT_TRUE(plain->isActivated());
    plain->onEvent(&activate);
    EXPECT_FALSE(plain->isActivated());

    // A value sorter on the same actor reports the value itself: the switch
    // reaches no brick.
    Recorder sorted;
    auto* sorting = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 27);
    add<LKF_ValueSorter>(sorting->getActor());
    addLinkedChild(sorting->getActor(), "sortedBrick", sorted, {LKF_PuzzleBrickEvent::GetClassCRCStatic()});
    EventActivate sortingActivate;
    sorting->onEvent(&sortingActivate);
    EXPECT_TRUE(sorting->isActivated());
    sorting->Update(0.1f);
    sorting->Update(0.1f);
    EXPECT_FALSE(sorting->isActivated()) << "the pulse still falls back";
    EXPECT_TRUE(sorted.classes.empty());
}

// Loading registers the item on its actor for the events it and its
// subclasses handle, the animation updates among them.
TEST_F(ItemBaseTest, LoadingListensOnTheActorForTheItemEvents)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->onFinalizeLoad();
    for (const u32 classId :
         {EventDRCTapped::GetClassCRCStatic(), EventAnimUpdated::GetClassCRCStatic(),
          EventActivate::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic(),
          EventInteractionQuery::GetClassCRCStatic(), LKF_EventEnable::GetClassCRCStatic(),
          LKF_EventReset::GetClassCRCStatic(), LKF_EventInteractiveFlag::GetClassCRCStatic(),
          LKF_InteractiveDisplayEvent::GetClassCRCStatic(), LKF_EventForceInteraction::GetClassCRCStatic(),
          LKF_EventSetBindChilds::GetClassCRCStatic(), LKF_EventChangeInteractiveComponentFlags::GetClassCRCStatic(),
          LKF_InteractiveChangeSymmetryEvent::GetClassCRCStatic()})
        EXPECT_TRUE(item->getActor()->isEventRegistered(classId, item)) << std::hex << classId;
}

TEST_F(ItemBaseTest, TheItemsOwnEventsAreIgnoredButDepthAndMaskChanges)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->onBecomeActive();
    const ObjectRef self = item->getActor()->getRef();
    const ObjectRef other = addActor(3.0f, 0.0f)->getRef();
    for (const ObjectRef& sender : {self, other})
    {
        const bool own = sender == self;
        SCOPED_TRACE(own ? "own" : "other");
        item->setEnabled(true);
        item->setActivated(false);
        LKF_EventChangeInteractiveComponentFlags flags;
        flags.setSender(sender);
        flags.setUserMask(own ? 5u : 6u);
        item->onEvent(&flags);
        EXPECT_EQ(item->getUserMask(), own ? 5u : 6u) << "mask changes are taken from anyone";
        EXPECT_EQ(item->getInteraction().m_mask, item->getUserMask());

        EventActivate activate;
        activate.setSender(sender);
        item->onEvent(&activate);
        EXPECT_EQ(item->isActivated(), !own);
        LKF_InteractiveChangeSymmetryEvent symmetry;
        symmetry.setSender(sender);
        symmetry.setSymmetry(LKF_InteractiveChangeSymmetryEvent::PositiveX);
        item->onEvent(&symmetry);
        EXPECT_EQ(item->getSide(), own ? 0u : 2u);
        LKF_EventEnable disable;
        disable.setSender(sender);
        disable.setEnable(false);
        item->onEvent(&disable);
        EXPECT_EQ(item->isEnabled(), own);
    }
    // A symmetry outside 0 to 2 leaves it unchanged.
    LKF_InteractiveChangeSymmetryEvent symmetry;
    symmetry.setSymmetry(static_cast<LKF_InteractiveChangeSymmetryEvent::Symmetry>(3));
    item->onEvent(&symmetry);
    EXPECT_EQ(item->getSide(), 2u);
    // A disabled item answers no tap; an enabled one gives its kind.
    EventDRCTapped tap;
    item->onEvent(&tap);
    EXPECT_EQ(tap.getResult(), 0u);
    item->setEnabled(true);
    item->onEvent(&tap);
    EXPECT_EQ(tap.getResult(), 9u);
}

TEST_F(ItemBaseTest, MaskAndPriorityComeFromKindAndItemTypeOncePerRegistration)
{
    // The data's custom mask (without its use flag unless said) and the
    // player bit of pick-ups.
    const struct
    {
        u32 kind, itemType;
        bool heavy, playerBit;
        u32 customMask;
        bool useCustom;
        u32 mask;
        bool highlight;
    } masks[] = {
        {8, 2, false, true, 0, false, 27, true},
        {8, 2, true, true, 0, false, 26, true},
        {8, 32, false, false, 0, false, 9, true},
        {8, 28, false, false, 0, false, 3, true},
        {8, 1, false, true, 0x40, false, 0x40, true},
        {8, 6, false, true, 0, false, 3, true},
        {9, 2, false, true, 5, false, 2, true},
        {9, 6, false, true, 5, false, 5, true},
        {9, 26, true, true, 5, false, 4, true},
        {10, 2, false, true, 0, false, 17, false},
        {10, 2, false, true, 0x24, true, 0x24, true},
        {11, 2, false, true, 0, false, 2, false},
        {15, 2, false, true, 0, false, 1, false},
        {17, 47, false, true, 0, false, 2, true},
        {17, 21, false, true, 0, false, 1, true},
        {17, 2, false, true, 0, false, 0, true},
        {18, 2, false, true, 0, false, 0, false},
        {22, 2, true, true, 0, false, 3, true},
        {24, 2, false, true, 0, false, 2, true},
        // A heavy item loses the dog bit of its custom mask too, except on kind 22.
        {10, 2, true, false, 0x25, true, 0x24, true},
        {22, 2, true, false, 0x25, true, 0x25, true},
    };
    for (const auto& m : masks)
    {
        SCOPED_TRACE(testing::Message() << "kind " << m.kind << " type " << m.itemType);
        auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, m.itemType);
        item->setInteractKind(m.kind);
        item->setHeavy(m.heavy);
        item->setPlayerMaskOnPickUp(m.playerBit);
        item->setCustomMask(m.customMask, m.useCustom);
        item->onBecomeActive();
        EXPECT_EQ(item->getUserMask(), m.mask);
        EXPECT_EQ(item->getInteraction().m_mask, m.mask);
        EXPECT_EQ(item->getInteraction().m_highlightActor, m.highlight);
        if (m.kind == 15)
        {
            EXPECT_EQ(item->getItemType(), 60u);
        }
        item->setActive(false);
    }

    // Priorities (no main player, no dog).
    const struct
    {
        u32 itemType;
        u32 priority;
    } priorities[] = {{0, 1},  {6, 20},  {57, 20}, {9, 88},  {52, 110},
                      {60, 5}, {34, 40}, {2, 100}, {32, 90}, {0xFFFFFFFFu, 0}};
    for (const auto& p : priorities)
    {
        auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, p.itemType);
        EXPECT_EQ(item->getItemPriority(), p.priority) << p.itemType;
    }
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->setPriorityOverride(3);
    EXPECT_EQ(item->getItemPriority(), 3u);
    item->setPriorityOverride(0);

    // Computed once per registration: a second activation changes nothing.
    item->onBecomeActive();
    EXPECT_EQ(item->getInteraction().m_priority, 100);
    item->setItemType(9);
    item->setInteractKind(10);
    item->onBecomeActive();
    EXPECT_EQ(item->getInteraction().m_priority, 100) << "registered already";
    EXPECT_EQ(item->getUserMask(), 2u);
    item->setActive(false);
    item->onBecomeActive();
    EXPECT_EQ(item->getInteraction().m_priority, 88);
    EXPECT_EQ(item->getUserMask(), 17u);
}
} // namespace

namespace
{
TEST_F(ItemBaseTest, ACheckpointLoadReadsTheRestColoursAgain)
{
    const auto paint = [](GraphicComponent* graphic, const Color& color)
    {
        GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
        param.m_colorFactor = color;
        graphic->setGFXPrimitiveParam(param);
    };
    const auto colourOf = [](const GraphicComponent* graphic) { return graphic->getGFXPrimitiveParam().m_colorFactor; };
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    auto* own = add<TextureGraphicComponent>(item->getActor());
    Recorder unused;
    Actor* piece = addLinkedChild(item->getActor(), "feedbackPiece", unused, {}, StringID("FEEDBACK"));
    auto* pieceGraphic = add<TextureGraphicComponent>(piece);
    paint(own, Color(0.25f, 0.5f, 0.75f, 1.0f));
    paint(pieceGraphic, Color(0.5f, 0.5f, 0.5f, 1.0f));
    item->onResourceReady();

    // The checkpoint left other colours: they become the rest colours.
    const Color ownLoaded(0.125f, 0.25f, 0.375f, 1.0f);
    const Color pieceLoaded(0.75f, 0.625f, 0.5f, 1.0f);
    paint(own, ownLoaded);
    paint(pieceGraphic, pieceLoaded);
    item->onCheckpointLoaded();
    paint(own, Color(0.0f, 0.0f, 0.0f, 1.0f));
    paint(pieceGraphic, Color(0.0f, 0.0f, 0.0f, 1.0f));
    item->applyColorLoaded();
    EXPECT_EQ(colourOf(own), ownLoaded);
    EXPECT_EQ(colourOf(pieceGraphic), pieceLoaded);
}

TEST_F(ItemBaseTest, TheProposalPulsesAndATapFlashes)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    item->setHighlightColor(Color(0.5f, 0.0f, 0.0f, 1.0f));
    item->setPhoneMode(1); // small screens pulse while the item is free
    LKF_InteractiveDisplayEvent display;
    display.setDisplay(true);
    item->onEvent(&display);
    EXPECT_TRUE(item->isFeedbackDisplayed());
    // 1 - cos(5.5 t), t growing with the frames.
    item->UpdateFX(0.1f);
    EXPECT_FLOAT_EQ(item->getCurrentColor().m_r, 1.0f) << "t = 0";
    item->UpdateFX(0.1f);
    const f32 f = 1.0f - std::cos(5.5f * 0.1f);
    EXPECT_NEAR(item->getCurrentColor().m_r, 1.0f - 0.5f * f, 1e-5f);
    EXPECT_NEAR(item->getCurrentColor().m_g, 1.0f - f, 1e-5f);
    EXPECT_NEAR(item->getPulseTime(), 0.2f, 1e-6f);

    // Taken: no pulse, the rest colours back.
    item->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    item->UpdateFX(0.1f);
    EXPECT_FLOAT_EQ(item->getPulseTime(), 0.0f);
    item->setStatus(LKF_InteractiveGenComponent::Status_Free);

    // A tap flashes: the flash colour until the pulse time, growing by 10 a
    // second, reaches 2; then the target colour.
    LKF_InteractiveDisplayEvent tap;
    tap.setTapped(true);
    item->onEvent(&tap);
    EXPECT_TRUE(item->isFeedbackFlash());
    const struct
    {
        f32 pulseAfter;
        bool flashing;
    } frames[] = {{1.0f, true}, {1.5f, true}, {2.0f, false}};
    const f32 steps[] = {0.1f, 0.05f, 0.05f};
    for (u32 i = 0; i < 3; ++i)
    {
        item->UpdateFX(steps[i]);
        EXPECT_NEAR(item->getPulseTime(), frames[i].pulseAfter, 1e-5f) << i;
        EXPECT_EQ(item->isFeedbackFlash(), frames[i].flashing) << i;
    }
    EXPECT_FLOAT_EQ(item->getCurrentColor().m_r, 0.5f);
    // Disabling the item stops the proposal.
    LKF_EventEnable disable;
    disable.setEnable(false);
    item->onEvent(&disable);
    EXPECT_FALSE(item->isFeedbackDisplayed());
}
} // namespace

namespace
{
TEST_F(ItemBaseTest, RewardsWaitPausedAndGenericOnOffReachTheChildren)
{
    auto* item = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    Recorder reward;
    Recorder door;
    Recorder music;
    Actor* gift = addLinkedChild(item->getActor(), "gift", reward, {}, StringID("tag"));
    addLinkedChild(item->getActor(), "door", door,
                   {EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()});
    Actor* radio =
        addLinkedChild(item->getActor(), "radio", music, {EventTrigger::GetClassCRCStatic()}, StringID("MUSIC"));
    radio->setIsRunning(false);
    item->onBecomeActive();
    EXPECT_FALSE(gift->isRunning()) << "a reward waits paused";
    EXPECT_EQ(item->GiveReward(), ActorRef(gift->getRef()));
    EXPECT_TRUE(gift->isRunning());
    EXPECT_EQ(item->GiveReward(), ActorRef()) << "given once";

    const ObjectRef other = addActor(9.0f, 0.0f)->getRef();
    EventGeneric on;
    on.setId(StringID("ON"));
    on.setSender(other);
    item->onEvent(&on);
    EXPECT_TRUE(item->isActivated());
    ASSERT_EQ(door.classes.size(), 2u);
    EXPECT_EQ(door.classes[0], EventTrigger::GetClassCRCStatic());
    EXPECT_EQ(door.ids[1], StringID("ON"));
    EXPECT_FALSE(door.senders[1].isValid()) << "not sent from the item unless it says so";
    EventGeneric off;
    off.setId(StringID("OFF"));
    off.setSender(other);
    item->onEvent(&off);
    EXPECT_FALSE(item->isActivated());
    EXPECT_EQ(door.ids.back(), StringID("OFF"));

    // A query wakes the music children and triggers them (only them).
    music.clear();
    door.clear();
    EventInteractionQuery query;
    query.setSender(other);
    item->onEvent(&query);
    EXPECT_TRUE(radio->isRunning());
    EXPECT_EQ(music.classes.size(), 1u);
    EXPECT_TRUE(door.classes.empty());

    // A relayed generic reaches the children of its tag as it came: its
    // value and sender kept.
    const StringID relayId(0xAC458A40u);
    Recorder relay;
    addLinkedChild(item->getActor(), "relay", relay, {EventGeneric::GetClassCRCStatic()}, relayId);
    EventGeneric passOn;
    passOn.setId(relayId);
    passOn.setValue(true);
    passOn.setSender(other);
    item->onEvent(&passOn);
    ASSERT_EQ(relay.ids.size(), 1u);
    EXPECT_EQ(relay.ids[0], relayId);
    EXPECT_EQ(relay.senders[0], other);
    EXPECT_TRUE(relay.values[0]);
    EXPECT_TRUE(door.classes.empty()) << "only the children of that tag";

    // Grabbing scales the item by its carried scale; the release restores it.
    item->getActor()->setScale(Vec2d(2.0f, 2.0f));
    item->onFinalizeLoad();
    item->onGrab();
    EXPECT_TRUE(item->isGrabbed());
    EXPECT_EQ(item->getActor()->getScale(), Vec2d(2.0f, 2.0f)) << "carried scale 1 keeps it";
}
} // namespace

// ---- levers

namespace
{
class LeverTest : public ItemWorldTest::ItemWorld
{
protected:
    // A loaded, active lever with a linked child that records triggers and
    // generic events.
    LKF_Lever* addLever(bool automatic = false)
    {
        auto* lever = addItem<LKF_Lever>(0.0f, 0.0f, 6);
        lever->setAuto(automatic);
        lever->setRetriggerDelay(0.5f);
        addLinkedChild(lever->getActor(), automatic ? "autoDoor" : "door", m_door,
                       {EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()});
        lever->onFinalizeLoad();
        lever->onBecomeActive();
        return lever;
    }
    void pull(LKF_Lever& lever)
    {
        EventActivate activate;
        activate.setSender(m_player);
        lever.getActor()->onEvent(&activate);
    }
    // The generic ids the door heard, "TRIGGER" for a trigger.
    std::vector<std::string> heard() const
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < m_door.classes.size(); ++i)
        {
            if (m_door.classes[i] == EventTrigger::GetClassCRCStatic())
                out.push_back("TRIGGER");
            else if (m_door.ids[i] == StringID("ON"))
                out.push_back("ON");
            else if (m_door.ids[i] == StringID("OFF"))
                out.push_back("OFF");
            else
                out.push_back("other");
        }
        return out;
    }

    Recorder m_door;
    ObjectRef m_player = addActor(-1.0f, 0.0f)->getRef();
};

using Heard = std::vector<std::string>;

TEST_F(LeverTest, ASwitchIsAnnouncedToTheLinkedChildrenOnTheNextUpdate)
{
    LKF_Lever* lever = addLever();
    EXPECT_FALSE(lever->isShotTarget());
    EXPECT_EQ(lever->getRumbleId(), 3u);
    pull(*lever);
    EXPECT_TRUE(lever->isOn());
    EXPECT_TRUE(lever->isPending());
    // The base forwards the activation itself; the announcement waits for
    // the update.
    m_door.clear();
    lever->Update(0.1f);
    EXPECT_EQ(heard(), (Heard{"TRIGGER", "ON"}));
    EXPECT_EQ(m_door.senders.back(), lever->getActor()->getRef()) << "the lever sends its generic events";
    EXPECT_FLOAT_EQ(lever->getRetriggerLeft(), 0.5f);
    EXPECT_FALSE(lever->isReady());
    lever->Update(0.5f);
    EXPECT_TRUE(lever->isReady());

    m_door.clear();
    pull(*lever);
    EXPECT_FALSE(lever->isOn());
    m_door.clear();
    lever->Update(0.1f);
    EXPECT_EQ(heard(), (Heard{"OFF"}));
}

TEST_F(LeverTest, AnAutomaticLeverAnnouncesOnOnceAndFallsBackSilently)
{
    LKF_Lever* lever = addLever(true);
    pull(*lever);
    m_door.clear();
    lever->Update(0.1f);
    EXPECT_EQ(heard(), (Heard{"TRIGGER", "ON"}));
    EXPECT_FALSE(lever->isOn()) << "back to off at once";
    lever->Update(0.1f);
    lever->Update(0.1f);
    EXPECT_EQ(heard(), (Heard{"TRIGGER", "ON"})) << "no OFF for the fall-back";
}

TEST_F(LeverTest, ASingleUseLeverLosesTheDogOnceUsedAndOwnEventsDoNothing)
{
    LKF_Lever* lever = addItem<LKF_Lever>(0.0f, 0.0f, 6);
    lever->setUserMask(3);
    lever->setSingleUse(true);
    lever->onFinalizeLoad();
    lever->onBecomeActive();
    EXPECT_EQ(lever->getUserMask(), 3u);
    EventActivate own;
    own.setSender(lever->getActor()->getRef());
    lever->onEvent(&own);
    EXPECT_FALSE(lever->isPending()) << "its own activation is ignored";
    EventActivate activate;
    lever->onEvent(&activate);
    EXPECT_TRUE(lever->isPending());
    EXPECT_EQ(lever->getUserMask(), 2u);
    EXPECT_EQ(lever->getInteraction().m_mask, 2u);
    // A single-use lever that is on is offered no more.
    EXPECT_TRUE(lever->isSingleUse() && lever->isActivated());
}

TEST_F(LeverTest, TheBrokenStateAndTheStickSurviveACheckpoint)
{
    const struct
    {
        const char* name;
        bool repaired;
    } cases[] = {{"broken", false}, {"repaired with a stick", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* lever = addItem<LKF_Lever>(0.0f, 0.0f, 6);
        lever->setUserMask(3);
        lever->setStartBroken(true);
        lever->onFinalizeLoad();
        lever->onBecomeActive();
        auto* stick = addItem<LKF_InteractiveGenComponent>(2.0f, 0.0f, 12);
        stick->setLeverParam(0.5f);
        if (c.repaired)
            lever->RepairLever(ActorRef(stick->getActor()->getRef()));
        const std::vector<u8> saved = write(*lever, CheckpointSave);

        // The restored lever starts from a fresh load: broken, no stick.
        auto* restored = addItem<LKF_Lever>(0.0f, 0.0f, 6);
        restored->setUserMask(3);
        restored->setStartBroken(true);
        restored->onFinalizeLoad();
        restored->onBecomeActive();
        stick->setStatus(LKF_InteractiveGenComponent::Status_Free);
        ASSERT_TRUE(read(saved, *restored, CheckpointLoad));
        restored->onCheckpointLoaded();
        EXPECT_EQ(restored->isBroken(), !c.repaired);
        EXPECT_EQ(restored->getStickActor(), c.repaired ? ActorRef(stick->getActor()->getRef()) : ActorRef());
        EXPECT_EQ(stick->getStatus(), c.repaired ? 1u : 0u) << "the stick is taken again";
        EXPECT_EQ(restored->getUserMask(), c.repaired ? 3u : 2u);
        // Data fields are not part of the checkpoint.
        EXPECT_TRUE(restored->isStartBroken());
    }
}

// Which side a thrown object must hit from: a plain throw by where the
// thrower stands, other hits by the object's speed against the playing
// animation (mirrored on a flipped lever); without hitTriggersAuto the side
// swaps while the lever stands on.
TEST(LeverHitSide, ThrownHitsSwitchTheLeverFromOneSide)
{
    using Hit = LKF_Lever::ThrownHit;
    const auto hit =
        [](HitType kind, f32 throwerX, const char* current, bool hasSpeed, f32 speedX, bool flipped, const char* last)
    {
        Hit h;
        h.kind = kind;
        h.throwerX = throwerX;
        h.leverX = 0.0f;
        h.currentAnim = StringID(current);
        h.hasSpeed = hasSpeed;
        h.speedX = speedX;
        h.leverFlipped = flipped;
        h.lastAnim = StringID(last);
        return h;
    };
    const struct
    {
        const char* name;
        Hit hit;
        bool withAuto, withoutAuto;
    } cases[] = {
        {"thrown from the right", hit(HitType::none, 2.0f, "OFF", false, 0.0f, false, "OFF"), true, true},
        {"thrown from the left", hit(HitType::none, -2.0f, "OFF", false, 0.0f, false, "OFF"), false, false},
        {"thrown from the left at an on lever", hit(HitType::none, -2.0f, "ON", false, 0.0f, false, "ON"), false, true},
        {"thrown from the right, flipped lever", hit(HitType::none, 2.0f, "OFF", false, 0.0f, true, "OFF"), true, true},
        {"moving left into an off lever", hit(HitType::impact, 0.0f, "OFF", true, -3.0f, false, "OFF"), true, true},
        {"moving right into an off lever", hit(HitType::impact, 0.0f, "OFF", true, 3.0f, false, "OFF"), false, false},
        {"slow into an off lever", hit(HitType::impact, 0.0f, "OFF", true, -0.5f, false, "OFF"), false, false},
        {"moving right into an on lever", hit(HitType::impact, 0.0f, "ON", true, 3.0f, false, "ON"), true, false},
        {"moving right into a flipped on lever", hit(HitType::impact, 0.0f, "ON", true, 3.0f, true, "ON"), false, true},
        {"no speed", hit(HitType::impact, 0.0f, "ON", false, 0.0f, false, "OFF_TO_ON"), true, false},
        {"another animation, flipped", hit(HitType::impact, 0.0f, "AUTO_ON_OFF", true, 3.0f, true, "OFF"), false,
         false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LKF_Lever::acceptsThrownHit(c.hit, true), c.withAuto) << c.name;
        EXPECT_EQ(LKF_Lever::acceptsThrownHit(c.hit, false), c.withoutAuto) << c.name;
    }
}

TEST_F(LeverTest, HitsAreRefusedWithoutAPlayingAnimationOrWhileBroken)
{
    GameManager game;
    GameManager::s_instance = &game;
    LKF_Lever* lever = addLever();
    Actor* stone = addActor(3.0f, 0.0f);
    LKF_EventHit hit;
    hit.setSender(stone->getRef());
    lever->onEvent(&hit);
    EXPECT_FALSE(lever->isPending()) << "no current animation";
    lever->setBroken(true);
    lever->onEvent(&hit);
    EXPECT_FALSE(lever->isPending());
    GameManager::s_instance = nullptr;
}
} // namespace

// ---- containers

namespace
{
// Spawn pools that hand out plain usable items, still loading; the test
// may delete one to stand for an item that died.
class ContainerItemPools : public ActorSpawnPoolManager
{
public:
    static ActorSpawnPoolsBase* make() { return new ContainerItemPools(); }
    ~ContainerItemPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        items.push_back(std::make_unique<Actor>());
        Actor* actor = items.back().get();
        auto* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        item->setActor(actor);
        actor->addComponent(item);
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor*) const override {}
    mutable std::vector<std::unique_ptr<Actor>> items;
};

class ContainerTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &ContainerItemPools::make);
        m_actorsManager = std::make_unique<ActorsManager>();
        m_previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = m_actorsManager.get();
    }
    void TearDown() override
    {
        for (LKF_InteractiveContainer* box : m_boxes)
            box->onStartDestroy(false);
        Singletons::get().m_actorsManager = m_previousActors;
        m_actorsManager.reset();
        ItemWorld::TearDown();
    }
    LKF_InteractiveContainer* addBox(u32 maxItems, const char* path = "actors/shell.act")
    {
        auto* box = addItem<LKF_InteractiveContainer>(0.0f, 0.0f, 2);
        box->setItemPath(Path(path));
        box->setMaxSpawnedItems(maxItems);
        box->onActorLoaded(Pickable::HotReloadType_None);
        box->onFinalizeLoad();
        box->onBecomeActive();
        m_boxes.push_back(box);
        return box;
    }
    ContainerItemPools& pools() { return *static_cast<ContainerItemPools*>(m_actorsManager->getSpawnPools()); }
    static bool doomed(const ActorRef& item)
    {
        return item.getActor()->hasStatus(Pickable::Status_DestructionRequested);
    }

    ZOR::Test::GameplayHooksScope m_engineHooks;
    std::unique_ptr<ActorsManager> m_actorsManager;
    ActorsManager* m_previousActors = nullptr;
    std::vector<LKF_InteractiveContainer*> m_boxes;
};

TEST_F(ContainerTest, TheOldestItemOverTheLimitGoesOnePerUpdateAndFreedItemsNoLongerCount)
{
    struct Case
    {
        u32 limit;
        bool freeSecond;
        std::vector<bool> doomedAfterOneUpdate;
        std::vector<bool> doomedAfterTwoUpdates;
    };
    const Case cases[] = {
        {3, false, {true, false, false, false, false}, {true, true, false, false, false}},
        {3, true, {true, false, false, false, false}, {true, false, false, false, false}},
        {0, false, {false, false, false, false, false}, {false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        LKF_InteractiveContainer* box = addBox(c.limit);
        std::vector<ActorRef> items;
        for (u32 i = 0; i < 5; ++i)
        {
            const u32 key = box->spawn(Vec3d(1.0f, 2.0f, 0.0f));
            EXPECT_EQ(key, i + 1) << "keys count up from 1";
            items.push_back(box->getSpawnedItem(key));
            ASSERT_NE(items.back().getActor(), nullptr);
            if (i == 0)
                box->Update(0.0f);
        }
        if (c.freeSecond)
        {
            // The item placed for good follows its spawner back.
            auto* second = LKF_InteractiveGenComponent::of(items[1]);
            second->setSpawnerRef(refOf(box));
            EXPECT_TRUE(second->freeSpawner());
            EXPECT_FALSE(second->freeSpawner()) << "freed once";
            EXPECT_EQ(box->getSpawnedItem(2), ActorRef());
        }
        box->Update(0.0f);
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(doomed(items[i]), c.doomedAfterOneUpdate[i]) << "limit " << c.limit << " item " << i;
        box->Update(0.0f);
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(doomed(items[i]), c.doomedAfterTwoUpdates[i]) << "limit " << c.limit << " item " << i;
        EXPECT_EQ(box->getSpawnedItem(1), c.limit == 0 ? items[0] : ActorRef()) << "a removed entry answers no more";
        EXPECT_EQ(box->getSpawnCount(), 5u);
    }
}

TEST_F(ContainerTest, ALoadedItemJoinsTheMainPlayersSceneAndKnowsItsBox)
{
    GameManager game;
    GameManager::s_instance = &game;
    Actor* hero = addActor(0.0f, 0.0f);
    m_scene.registerPickable(hero);
    m_linked.push_back(hero);
    LKF_InteractiveContainer* box = addBox(3);
    const ActorRef item = box->getSpawnedItem(box->spawn(Vec3d(4.0f, 2.0f, 0.5f)));
    Actor* itemActor = item.getActor();
    ASSERT_NE(itemActor, nullptr);
    itemActor->setStatusBits(Pickable::Status_Loading, false);
    box->Update(0.0f);
    EXPECT_EQ(itemActor->getScene(), nullptr) << "no main player yet: the item waits";
    game.setMainActivePlayer(ActorRef(hero->getRef()));
    box->Update(0.0f);
    EXPECT_EQ(itemActor->getScene(), &m_scene);
    EXPECT_EQ(itemActor->getPos(), Vec3d(4.0f, 2.0f, 0.5f));
    LKF_InteractiveGenComponent* spawned = LKF_InteractiveGenComponent::of(item);
    EXPECT_EQ(spawned->getSpawnerRef(), refOf(box));
    EXPECT_TRUE(spawned->freeSpawner());
    EXPECT_EQ(box->getSpawnedItemCount(), 0u);
    m_scene.unregisterPickable(itemActor, false);
    m_scene.processUnregisterPending(false);
    GameManager::s_instance = nullptr;
}

TEST_F(ContainerTest, DeadItemsLeaveTheListKeysAreNotReusedAndAnEmptyPathSpawnsNothing)
{
    LKF_InteractiveContainer* box = addBox(3);
    const u32 first = box->spawn(Vec3d(0.0f, 0.0f, 0.0f));
    const u32 second = box->spawn(Vec3d(0.0f, 0.0f, 0.0f));
    const Actor* dying = box->getSpawnedItem(first).getActor();
    for (std::unique_ptr<Actor>& item : pools().items)
    {
        if (item.get() == dying)
            item.reset();
    }
    EXPECT_EQ(box->getSpawnedItem(first), ActorRef());
    box->Update(0.0f);
    EXPECT_EQ(box->getSpawnedItemCount(), 1u);
    EXPECT_EQ(box->spawn(Vec3d(0.0f, 0.0f, 0.0f)), second + 1);
    EXPECT_EQ(box->getSpawnedItem(99), ActorRef()) << "never issued";

    // Without an item path only the music children hear of the use; with
    // one they hear twice, woken first.
    LKF_InteractiveContainer* empty = addBox(3, "");
    Recorder music;
    Recorder door;
    Actor* radio =
        addLinkedChild(empty->getActor(), "emptyRadio", music, {EventTrigger::GetClassCRCStatic()}, StringID("MUSIC"));
    addLinkedChild(empty->getActor(), "emptyDoor", door, {EventTrigger::GetClassCRCStatic()});
    radio->setIsRunning(false);
    EXPECT_EQ(empty->spawn(Vec3d(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(empty->getSpawnedItem(0), ActorRef());
    EXPECT_EQ(music.classes.size(), 1u);
    EXPECT_FALSE(radio->isRunning());
    Recorder boxMusic;
    Actor* boxRadio =
        addLinkedChild(box->getActor(), "boxRadio", boxMusic, {EventTrigger::GetClassCRCStatic()}, StringID("MUSIC"));
    boxRadio->setIsRunning(false);
    box->spawn(Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(boxMusic.classes.size(), 2u);
    EXPECT_TRUE(boxRadio->isRunning());
    EXPECT_TRUE(door.classes.empty());
}

// A second start while the first reward still loads asks for no other one:
// two rewards would leave one in the level that nothing hands out or
// destroys.
TEST_F(ContainerTest, AReceptacleAsksForOneRewardWhileTheFirstStillLoads)
{
    auto* receptacle = addItem<LKF_Receptacle>(0.0f, 0.0f, 34);
    receptacle->setRewardActorPath(Path("actors/reward.act"));
    receptacle->onActorLoaded(Pickable::HotReloadType_None);
    receptacle->onFinalizeLoad();
    const size_t before = pools().items.size();
    receptacle->onGoodItem();
    ASSERT_EQ(pools().items.size(), before + 1);
    Actor* first = pools().items.back().get();
    receptacle->onGoodItem();
    EXPECT_EQ(pools().items.size(), before + 1) << "the first reward is still on its way";
    EXPECT_FALSE(first->hasStatus(Pickable::Status_DestructionRequested));
    receptacle->onStartDestroy(false);
}
} // namespace

// ---- pigeons

namespace
{
using PigeonTest = ItemWorldTest::ItemWorld;

TEST_F(PigeonTest, OpenAndCloseFlyItBetweenItsPlaceAndItsHeight)
{
    auto* pigeon = addItem<LKF_Pigeon>(2.0f, 1.0f, 2);
    auto* anim = add<AnimatedComponent>(pigeon->getActor());
    pigeon->setMaxHeight(1.75f);
    pigeon->onFinalizeLoad();
    pigeon->onBecomeActive();
    const ObjectRef other = addActor(9.0f, 0.0f)->getRef();
    auto tell = [&](const char* id)
    {
        EventGeneric generic;
        generic.setId(StringID(id));
        generic.setSender(other);
        pigeon->onEvent(&generic);
    };
    struct Step
    {
        const char* told; // null: none
        f32 dt;
        f32 height;
        i32 direction;
        StringID anim;
    };
    const Step steps[] = {
        {"Close", 0.25f, 0.0f, 0, StringID("FLY")}, // already at the bottom: stops at once
        {nullptr, 0.25f, 0.0f, 0, StringID(0x4907C6B8u)},  {"OPEN", 0.25f, 0.875f, 1, StringID("FLY")},
        {nullptr, 0.25f, 1.75f, 0, StringID("FLY")}, // half a second for 1.75
        {"OPEN", 0.25f, 1.75f, 0, StringID("FLY")},  // already at the top
        {nullptr, 0.25f, 1.75f, 0, StringID(0x09999BDAu)}, {"Close", 0.25f, 0.875f, -1, StringID("FLY")},
        {"OPEN", 0.1f, 1.225f, 1, StringID("FLY")},        {"Close", 1.0f, 0.0f, 0, StringID("FLY")},
    };
    for (const Step& step : steps)
    {
        if (step.told != nullptr)
            tell(step.told);
        pigeon->Update(step.dt);
        SCOPED_TRACE(step.told != nullptr ? step.told : "-");
        EXPECT_NEAR(pigeon->getFlightHeight(), step.height, 1e-5f);
        EXPECT_EQ(pigeon->getFlightDirection(), step.direction);
        EXPECT_EQ(anim->getLastAnimSet(), step.anim);
        EXPECT_NEAR(pigeon->getActor()->get2DPos().y, 1.0f + step.height, 1e-5f);
        EXPECT_EQ(pigeon->getActor()->get2DPos().x, 2.0f);
    }
}

TEST_F(PigeonTest, AnyHitButAHarmlessOneEndsItOnceAndItCarriesItsLastTaggedChild)
{
    auto* pigeon = addItem<LKF_Pigeon>(0.0f, 0.0f, 2);
    auto* anim = add<AnimatedComponent>(pigeon->getActor());
    Recorder unused;
    Actor* first = addLinkedChild(pigeon->getActor(), "firstLetter", unused, {}, StringID("tag"));
    Actor* last = addLinkedChild(pigeon->getActor(), "lastLetter", unused, {}, StringID("tag"));
    pigeon->onFinalizeLoad();
    pigeon->onBecomeActive();
    EXPECT_FALSE(last->isRunning()) << "paused until handed over";
    EXPECT_EQ(pigeon->getTag(), ActorRef(last->getRef()));
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(last->isRunning());

    const ObjectRef other = addActor(9.0f, 0.0f)->getRef();
    LKF_EventHit harmless;
    harmless.setHitType(HitType::harmless);
    harmless.setSender(other);
    pigeon->onEvent(&harmless);
    EXPECT_TRUE(pigeon->isRegistered());
    EXPECT_FALSE(pigeon->isHitPlaying());

    LKF_EventHit hit;
    hit.setHitType(HitType::none);
    hit.setSender(other);
    pigeon->onEvent(&hit);
    EXPECT_EQ(anim->getLastAnimSet(), StringID("HIT"));
    EXPECT_TRUE(pigeon->isHitPlaying());
    EXPECT_FALSE(pigeon->isActive());
    EXPECT_FALSE(pigeon->isRegistered());
    EXPECT_TRUE(pigeon->isRewardGiven());
    pigeon->setActive(true);
    pigeon->onBecomeActive();
    EXPECT_FALSE(pigeon->isHitPlaying()) << "cleared on activation";
}
} // namespace

// ---- ladders

namespace
{
using LadderTest = ItemWorldTest::ItemWorld;

TEST_F(LadderTest, AStoppedLadderStillMovesForTenCalls)
{
    auto* ladder = addItem<LKF_Ladder>(0.0f, 0.0f, 9);
    ladder->onBecomeActive();
    for (u32 call = 1; call <= 12; ++call)
        EXPECT_EQ(ladder->isMoving(), call <= LKF_Ladder::StillCalls) << "still call " << call;
    ladder->getActor()->set2DPos(Vec2d(0.0f, 0.0005f));
    EXPECT_FALSE(ladder->isMoving()) << "within a thousandth is still";
    ladder->getActor()->set2DPos(Vec2d(0.0f, 0.5f));
    EXPECT_TRUE(ladder->isMoving());
    for (u32 call = 1; call <= LKF_Ladder::StillCalls; ++call)
        EXPECT_TRUE(ladder->isMoving());
    EXPECT_FALSE(ladder->isMoving());
}

TEST_F(LadderTest, ThePhantomTakesTheExitDepthsThatAreSet)
{
    struct Case
    {
        f32 top;
        f32 bottom;
        std::vector<f32> offsets;
    };
    const Case cases[] = {
        {0.0f, 0.0f, {0.0f}},
        {0.0f, 2.0f, {2.0f, 0.0f}},
        {3.0f, 0.0f, {3.0f, 0.0f}},
        {1.0f, 2.0f, {1.0f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        auto* ladder = addItem<LKF_Ladder>(0.0f, 0.0f, 9);
        auto* phantom = add<PhantomComponent>(ladder->getActor());
        ladder->setTopExitDepth(c.top);
        ladder->setBottomExitDepth(c.bottom);
        ladder->onFinalizeLoad();
        const auto& offsets = phantom->getDepthOffsets();
        EXPECT_EQ(std::vector<f32>(offsets.begin(), offsets.end()), c.offsets) << c.top << " " << c.bottom;
    }
}

TEST_F(LadderTest, TheTrapDoorOpensOnceAndANonPlayerOnItBlocksTheTopExit)
{
    LKF_Ladder_Template tpl;
    tpl.m_flipped = true;
    auto* ladder = add<LKF_Ladder>(addActor(0.0f, 0.0f), &tpl);
    ladder->setItemType(9);
    ladder->getActor()->setScale(Vec2d(-2.0f, 3.0f));
    EXPECT_TRUE(ladder->isUpExitUsable()) << "no trap door";
    Recorder unused;
    Actor* door = addLinkedChild(ladder->getActor(), "trapDoor", unused, {}, StringID("TRAP"));
    auto* doorAnim = add<AnimatedComponent>(door);
    auto* detector = add<PhantomDetectorComponent>(door);
    ladder->setTrapDoorOpenAtStart(true);
    ladder->onFinalizeLoad();
    ladder->onBecomeActive();
    EXPECT_EQ(ladder->getTrapDoor(), ActorRef(door->getRef()));
    EXPECT_TRUE(ladder->isTrapDoorOpened());
    EXPECT_EQ(doorAnim->getLastAnimSet(), StringID("OPEN"));
    EXPECT_TRUE(ladder->getActor()->isFlipped());
    EXPECT_EQ(ladder->getActor()->getScale(), Vec2d(1.0f, 3.0f));
    EXPECT_EQ(ladder->getPadCode(), 0);

    doorAnim->setAnim(StringID("IDLE"));
    ladder->setTrapDoorOpened(true);
    EXPECT_EQ(doorAnim->getLastAnimSet(), StringID("IDLE")) << "already open";
    ladder->setTrapDoorOpened(false);
    EXPECT_FALSE(ladder->isTrapDoorOpened());
    EXPECT_EQ(doorAnim->getLastAnimSet(), StringID("IDLE")) << "closing plays nothing";
    ladder->setTrapDoorOpened(true);
    EXPECT_EQ(doorAnim->getLastAnimSet(), StringID("OPEN"));

    Actor* hero = addActor(0.0f, 1.0f);
    Actor* npc = addActor(0.0f, 1.0f);
    add<Wendle>(npc);
    detector->m_actorsInside.push_back(ActorRef(hero->getRef()));
    EXPECT_TRUE(ladder->isUpExitUsable());
    detector->m_actorsInside.push_back(ActorRef(npc->getRef()));
    EXPECT_FALSE(ladder->isUpExitUsable()) << "even with the door open";
}

TEST_F(LadderTest, TheLevelSwitchesTheBottomExitUntilTheNextActivation)
{
    auto* ladder = addItem<LKF_Ladder>(0.0f, 0.0f, 9);
    ladder->onFinalizeLoad();
    ladder->onBecomeActive();
    EXPECT_TRUE(ladder->isBottomExitUsable());
    EventGeneric off;
    off.setId(StringID(0x2DE99FFEu));
    off.setValue(false);
    off.setSender(addActor(5.0f, 0.0f)->getRef());
    ladder->onEvent(&off);
    EXPECT_FALSE(ladder->isBottomExitUsable());
    ladder->onBecomeActive();
    EXPECT_TRUE(ladder->isBottomExitUsable());
    ladder->setBottomExitUsable(false);
    EXPECT_FALSE(ladder->isBottomExitUsable()) << "the data's flag counts too";
    EXPECT_EQ(ladder->getMaterialId(), StringID()) << "no material by default";
    ladder->setMaterial(LKF_Ladder::Material_Metal);
    EXPECT_EQ(ladder->getMaterialId().getId(), 0x8A0AFB6Eu);
}
} // namespace

// ---- avatar swappers

namespace
{
class AvatarSwapperTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        GameManager::s_instance = &m_game;
    }
    void TearDown() override
    {
        GameManager::s_instance = nullptr;
        ItemWorld::TearDown();
    }
    // A player character at x carrying a new item at its waist.
    LKF_Tavish* addHero(f32 x)
    {
        auto* hero = add<LKF_Tavish>(addActor(x, 1.0f, 0.5f));
        auto* item = addItem<LKF_InteractiveGenComponent>(x, 1.5f, 2);
        item->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        hero->m_carriedItem = refOf(item);
        hero->m_carriedInHand = false;
        return hero;
    }
    // A swapper with a target counterpart holding an item and a paused
    // source counterpart that can hold one; with a detector when asked.
    LKF_AvatarSwapper* addSwapper(bool detector)
    {
        auto* swapper = add<LKF_AvatarSwapper>(addActor(0.0f, 0.0f));
        if (detector)
            m_detector = add<PhantomDetectorComponent>(swapper->getActor());
        Recorder unused;
        m_target = addLinkedChild(swapper->getActor(), "target", unused, {}, StringID("TARGET"));
        m_targetItem = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
        m_targetItem->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        auto* targetRea = add<LKF_Actor_Rea>(m_target);
        targetRea->setWaistBoneIndex(0);
        targetRea->setItemAtWaist(refOf(m_targetItem));
        m_source = addLinkedChild(swapper->getActor(), "source", unused, {}, StringID("Source"));
        m_sourceRea = add<LKF_Actor_Rea>(m_source);
        m_sourceRea->setWaistBoneIndex(0);
        m_source->setIsRunning(false);
        swapper->setMoveSource(true);
        swapper->onActorLoaded(Pickable::HotReloadType_None);
        return swapper;
    }
    static u32 statusOf(const ActorRef& item) { return LKF_InteractiveGenComponent::of(item)->getStatus(); }

    GameManager m_game;
    PhantomDetectorComponent* m_detector = nullptr;
    Actor* m_target = nullptr;
    Actor* m_source = nullptr;
    LKF_Actor_Rea* m_sourceRea = nullptr;
    LKF_InteractiveGenComponent* m_targetItem = nullptr;
};

TEST_F(AvatarSwapperTest, TheSourceTakesThePlaceAndTheWaistItemOfTheCharacterLeft)
{
    LKF_AvatarSwapper* swapper = addSwapper(false);
    EXPECT_EQ(swapper->getTarget(), ActorRef(m_target->getRef()));
    EXPECT_EQ(swapper->getSource(), ActorRef(m_source->getRef()));
    LKF_Tavish* hero = addHero(5.0f);
    const ActorRef waistItem = hero->m_carriedItem;

    LKF_EventSwapMainCharacter swap;
    swapper->onEvent(&swap);
    EXPECT_FALSE(m_source->isRunning()) << "no main player: nothing happens";
    EXPECT_FALSE(swapper->isSwapPending());

    m_game.setMainActivePlayer(ActorRef(hero->getActor()->getRef()));
    swapper->onEvent(&swap);
    EXPECT_TRUE(swapper->isSwapPending());
    EXPECT_FALSE(hero->m_carriedItem.isValid()) << "the old character lets its item go";
    EXPECT_TRUE(m_source->isRunning());
    EXPECT_EQ(m_source->getPos(), Vec3d(5.0f, 1.0f, 0.5f));
    EXPECT_EQ(m_sourceRea->getHeldItem(), waistItem);
    EXPECT_EQ(statusOf(waistItem), u32(LKF_InteractiveGenComponent::Status_Taken));
    EXPECT_EQ(statusOf(refOf(m_targetItem)), u32(LKF_InteractiveGenComponent::Status_Taken))
        << "the target's item goes with the new character";
}

TEST_F(AvatarSwapperTest, EachPlayerCharacterEnteringTheDetectorSwaps)
{
    LKF_AvatarSwapper* swapper = addSwapper(true);
    LKF_Tavish* first = addHero(2.0f);
    LKF_Tavish* second = addHero(3.0f);
    const ActorRef firstItem = first->m_carriedItem;
    const ActorRef secondItem = second->m_carriedItem;
    m_game.setMainActivePlayer(ActorRef(first->getActor()->getRef()));
    Actor* bystander = addActor(1.0f, 0.0f);
    m_detector->m_actorsInside.push_back(ActorRef(bystander->getRef()));
    swapper->Update(0.1f);
    EXPECT_FALSE(m_source->isRunning()) << "no player character entered";

    m_detector->m_actorsInside.push_back(ActorRef(first->getActor()->getRef()));
    m_detector->m_actorsInside.push_back(ActorRef(second->getActor()->getRef()));
    swapper->Update(0.1f);
    // Two swaps, both of the main player: the first hands its waist item to
    // the source, the second finds the waist empty and the source lets the
    // item go. The other character keeps its own.
    EXPECT_TRUE(m_source->isRunning());
    EXPECT_EQ(m_sourceRea->getHeldItem(), ActorRef());
    EXPECT_EQ(statusOf(firstItem), u32(LKF_InteractiveGenComponent::Status_Free));
    EXPECT_EQ(statusOf(secondItem), u32(LKF_InteractiveGenComponent::Status_Taken));

    // The same count swaps no more; going down and up again swaps anew.
    m_source->setIsRunning(false);
    swapper->Update(0.1f);
    EXPECT_FALSE(m_source->isRunning());
    m_detector->m_actorsInside.clear();
    swapper->Update(0.1f);
    EXPECT_FALSE(m_source->isRunning());
    m_detector->m_actorsInside.push_back(ActorRef(first->getActor()->getRef()));
    swapper->Update(0.1f);
    EXPECT_TRUE(m_source->isRunning());
}
} // namespace
