// What the player and the dog read of usable items and combat objects: where
// the character stands and where the button shows, carry answers, receptacle
// type lists, lever repair, the shell shadow on the main player, the hit
// detector told apart from the other phantom detectors, and the generic
// detector's watched links.

#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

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
    item->onBecomeActive();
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
    }
    item->onBecomeActive();
    EXPECT_EQ(item->getPadCode(), 2) << "a second activation while registered changes nothing";
    item->setActive(false);
    item->onBecomeActive();
    EXPECT_EQ(item->getPadCode(), 1) << "activation: 1 when not pushable";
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

TEST_F(UsableItemsTest, AShellShadowsTheMainPlayerWithinHalfADepthUnit)
{
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(0.0f, 0.0f, 0.0f);
    auto* character = add<LKF_Tavish>(player);
    player->setAABB(AABB(Vec2d(-0.5f, 0.0f), Vec2d(0.5f, 2.0f)));
    game.setMainActivePlayer(ActorRef(player->getRef()));

    auto* shell = add<LKF_Obus>(addActor(3.0f, 10.0f, 0.0f));
    shell->setDetectorBox(AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f)));
    shell->Update(0.0f);
    EXPECT_TRUE(character->m_shellShadows.empty()) << "the shell itself lies far above";

    shell->setShadowOffset(Vec2d(-2.0f, -9.0f)); // the shadow box spans (0..2, 0..2)
    shell->Update(0.0f);
    ASSERT_EQ(character->m_shellShadows.size(), 1u);
    EXPECT_EQ(character->m_shellShadows[0], ActorRef(shell->getActor()->getRef()));

    character->m_shellShadows.clear();
    shell->getActor()->setPos(Vec3d(3.0f, 10.0f, 0.6f));
    shell->Update(0.0f);
    EXPECT_TRUE(character->m_shellShadows.empty()) << "0.6 deeper";
    shell->getActor()->setPos(Vec3d(3.0f, 10.0f, -0.5f));
    shell->Update(0.0f);
    EXPECT_EQ(character->m_shellShadows.size(), 1u) << "0.5 in front";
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
}
} // namespace

// The generic detector watches its links tagged "Detect"; a detection the
// AI helpers hand over (with the game's hook installed) is watched at once.
TEST_F(UsableItemsTest, TheGenericDetectorWatchesItsDetectLinksAndHandedOverOnes)
{
    installGenericDetectorHooks();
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

    AIUtils::setDetectorRefreshHook(nullptr);
    LinkManager::s_instance = nullptr;
    for (Actor* actor : placed)
        scene.unregisterPickable(actor, false);
    scene.processUnregisterPending(false);
}
