// The interaction manager's answers over registered usable items: the choice
// of the free item a point selects (filters, priority, distance, handle
// order), the dog-button lookup, the selection for the touch HUD, and the
// registry following the items' active state and life.

#include "ItemWorld.h"
#include "PlainGFXAdapter.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Interaction/InGameInteraction.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ZOR;

namespace
{
class InteractionManagerTest : public ItemWorldTest::ItemWorld
{
protected:
    // A registered usable item at (x, y, depth).
    LKF_InteractiveGenComponent* addRegistered(f32 x, f32 y, f32 depth = 0.0f)
    {
        auto* item = addItem<LKF_InteractiveGenComponent>(x, y, 2, depth);
        item->onBecomeActive();
        return item;
    }
    // The searching character, taken as the main character.
    Actor* addUser(f32 depth)
    {
        Actor* user = addActor(0.0f, 0.0f, depth);
        InteractionManager::m_mainCharacter = user;
        return user;
    }
    void TearDown() override
    {
        InteractionManager::m_mainCharacter = nullptr;
        ItemWorld::TearDown();
    }
};

TEST_F(InteractionManagerTest, TheHighestPriorityWinsThenTheNearerThenTheLowerHandle)
{
    Actor* user = addUser(0.0f);
    // A table of layouts: the items' x positions and priorities, and the one
    // a tap at x = 0 selects (-1: none; LowerHandle: the one whose handle
    // orders first, whatever the creation order).
    constexpr i32 LowerHandle = -2;
    struct Case
    {
        const char* name;
        std::vector<std::pair<f32, u32>> items;
        i32 expected;
    };
    const Case cases[] = {
        {"higher priority beats a nearer item", {{0.1f, 1}, {0.8f, 3}}, 1},
        {"equal priority: the nearer", {{0.8f, 2}, {-0.3f, 2}}, 1},
        {"equal priority and distance: the lower handle", {{0.5f, 2}, {-0.5f, 2}}, LowerHandle},
        {"outside every radius", {{1.5f, 2}, {-2.0f, 9}}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<LKF_InteractiveGenComponent*> items;
        for (const auto& [x, priority] : c.items)
        {
            LKF_InteractiveGenComponent* item = addRegistered(x, 0.0f);
            item->setPriorityOverride(priority);
            items.push_back(item);
        }
        const ActorRef chosen =
            manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 0.0f), InGameInteraction::Mask_Player, user);
        ActorRef expected;
        if (c.expected == LowerHandle)
            expected = std::min(refOf(items[0]), refOf(items[1]));
        else if (c.expected >= 0)
            expected = refOf(items[c.expected]);
        EXPECT_EQ(chosen, expected);
        for (LKF_InteractiveGenComponent* item : items)
            item->setActive(false);
    }
}

TEST_F(InteractionManagerTest, OnlyActiveFreeItemsOfTheUserNearItsDepthAreCandidates)
{
    Actor* user = addUser(1.0f);
    struct Case
    {
        const char* name;
        void (*prepare)(LKF_InteractiveGenComponent&, Actor& user);
        bool chosen;
    };
    const Case cases[] = {
        {"a plain item", [](LKF_InteractiveGenComponent&, Actor&) {}, true},
        {"taken", [](LKF_InteractiveGenComponent& item, Actor&) { item.setStatus(1); }, false},
        {"cooling down",
         [](LKF_InteractiveGenComponent& item, Actor&)
         {
             item.setCoolDown(1.0f);
             item.setStatus(2);
         },
         false},
        {"switched off", [](LKF_InteractiveGenComponent& item, Actor&) { item.setActive(false); }, false},
        {"disabled", [](LKF_InteractiveGenComponent& item, Actor&) { item.setEnabled(false); }, false},
        {"for the dog only", [](LKF_InteractiveGenComponent& item, Actor&) { item.setUserMask(1); }, false},
        {"for both users", [](LKF_InteractiveGenComponent& item, Actor&) { item.setUserMask(3); }, true},
        {"2.5 deeper", [](LKF_InteractiveGenComponent& item, Actor&) { item.getActor()->setPos(Vec3d(0, 0, 3.5f)); },
         true},
        {"2.6 in front", [](LKF_InteractiveGenComponent& item, Actor&) { item.getActor()->setPos(Vec3d(0, 0, -1.6f)); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_InteractiveGenComponent* item = addRegistered(0.3f, 0.0f, 1.0f);
        c.prepare(*item, *user);
        item->Update(0.0f);
        const ActorRef chosen =
            manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 1.0f), InGameInteraction::Mask_Player, user);
        EXPECT_EQ(chosen, c.chosen ? refOf(item) : ActorRef());
        item->setActive(false);
    }
    // The user's own item is never offered to it.
    auto* own = new LKF_InteractiveGenComponent();
    own->setActor(user);
    user->addComponent(own);
    own->onBecomeActive();
    EXPECT_EQ(manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 1.0f), 2, user), ActorRef());

    // Without a user or a main character nothing is offered.
    LKF_InteractiveGenComponent* item = addRegistered(0.3f, 0.0f, 1.0f);
    EXPECT_EQ(manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 1.0f), 2, nullptr), ActorRef());
    InteractionManager::m_mainCharacter = nullptr;
    EXPECT_EQ(manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 1.0f), 2, user), ActorRef());
    InteractionManager::m_mainCharacter = user;
    EXPECT_EQ(manager().getClosestFreeOverlapInteractive(Vec3d(0.0f, 0.0f, 1.0f), 2, user), refOf(item));
}

TEST_F(InteractionManagerTest, ADetectShapeReplacesTheTouchRadius)
{
    Actor* user = addUser(0.0f);
    LKF_InteractiveGenComponent* item = addRegistered(2.0f, 1.0f);
    item->setOffset(Vec2d(0.0f, 1.0f));
    // A tall thin box around the interaction point (2, 2).
    PhysShapePolygon shape;
    const Vec2d corners[] = {{-0.2f, -1.5f}, {-0.2f, 1.5f}, {0.2f, 1.5f}, {0.2f, -1.5f}};
    shape.setPoints(corners, 4);
    item->getInteraction().m_detectShape = &shape;
    const auto pick = [&](f32 x, f32 y) { return manager().getClosestFreeOverlapInteractive(Vec3d(x, y, 0), 2, user); };
    EXPECT_EQ(pick(2.1f, 3.3f), refOf(item)) << "inside the shape, beyond the radius";
    EXPECT_EQ(pick(2.5f, 2.0f), ActorRef()) << "within the radius, outside the shape";
    item->getInteraction().m_detectShape = nullptr;
    EXPECT_EQ(pick(2.5f, 2.0f), refOf(item));
    EXPECT_EQ(pick(2.1f, 3.3f), ActorRef());
}

TEST_F(InteractionManagerTest, DistancesAreMeasuredOnTheMainCharactersPlane)
{
    // A camera 10 in front of the character's plane (depth 0): an item 2.5
    // deeper at x = 4 is seen at x = 3.2 on that plane.
    ZOR::Test::PlainGFXAdapter adapter;
    adapter.setResolution(1024, 768, false);
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    view->setMainView();
    view->setCurrentView();
    view->apply();
    view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));

    Actor* character = addActor(0.0f, 0.0f, 0.0f);
    InteractionManager::m_mainCharacter = character;
    LKF_InteractiveGenComponent* item = addRegistered(4.0f, 0.0f, -2.5f);
    item->setTouchRadius(0.3f);
    const auto pick = [&](f32 x) { return manager().getClosestFreeOverlapInteractive(Vec3d(x, 0, 0), 2, character); };
    EXPECT_EQ(pick(3.2f), refOf(item));
    EXPECT_EQ(pick(4.0f), ActorRef());

    Vec2d point;
    manager().ActivateSelectedInteraction(refOf(item));
    ASSERT_TRUE(manager().InteractionIsSelected(point));
    EXPECT_NEAR(point.x, 3.2f, 1e-3f);
    InteractionManager::m_mainCharacter = nullptr;
    View::deleteAll();
}

TEST_F(InteractionManagerTest, TheRegistryFollowsTheItemsStateAndLife)
{
    LKF_InteractiveGenComponent* item = addRegistered(0.0f, 0.0f);
    const ActorRef ref = refOf(item);
    EXPECT_EQ(manager().GetInteractionFromRef(ref), &item->getInteraction());
    item->setActive(false);
    EXPECT_EQ(manager().GetInteractionFromRef(ref), nullptr);
    item->setActive(true);
    item->setActive(true);
    EXPECT_EQ(manager().getInteractionCount(), 1u);

    // The valid time runs with the frames while there is a main player.
    manager().update(0.5f);
    EXPECT_FLOAT_EQ(item->getInteraction().m_timeValid, 0.0f) << "no main player";
    GameManager game;
    GameManager::s_instance = &game;
    Actor* player = addActor(5.0f, 0.0f);
    add<LKF_Tavish>(player);
    game.setMainActivePlayer(ActorRef(player->getRef()));
    manager().update(0.5f);
    EXPECT_EQ(InteractionManager::m_mainCharacter, player);
    EXPECT_FLOAT_EQ(item->getInteraction().m_timeValid, 0.5f);
    item->getInteraction().setValid(true);
    EXPECT_FLOAT_EQ(item->getInteraction().m_timeValid, 0.5f) << "valid again: times kept";
    item->getInteraction().setValid(false);
    manager().update(0.25f);
    EXPECT_FLOAT_EQ(item->getInteraction().m_timeValid, 0.0f);
    EXPECT_FLOAT_EQ(item->getInteraction().m_timeInvalid, 0.25f);

    // A record replaced under its actor's key leaves its successor in place
    // when it is unregistered; the successor goes when it is.
    InGameInteraction replacement;
    replacement.m_actor = ref;
    replacement.m_owner = item;
    manager().registerInteraction(&replacement);
    manager().unregisterInteraction(&item->getInteraction());
    EXPECT_EQ(manager().GetInteractionFromRef(ref), &replacement);
    manager().unregisterInteraction(&replacement);
    EXPECT_EQ(manager().GetInteractionFromRef(ref), nullptr);
    manager().registerInteraction(&item->getInteraction());

    // A destroyed item leaves the registry with its actor.
    destroyActor(item->getActor());
    EXPECT_EQ(manager().GetInteractionFromRef(ref), nullptr);
    manager().update(0.1f);
    EXPECT_EQ(manager().getInteractionCount(), 0u);
    GameManager::s_instance = nullptr;
}

TEST_F(InteractionManagerTest, TheDogButtonAndTheSelectionFindTheirItem)
{
    LKF_InteractiveGenComponent* unmarked = addRegistered(1.0f, 0.0f);
    LKF_InteractiveGenComponent* marked = addRegistered(4.0f, 2.0f);
    const StringID button("DOG_ORDER_UP");
    unmarked->getInteraction().m_buttonId = button;
    marked->getInteraction().m_buttonId = button;
    marked->getInteraction().m_mask |= InGameInteraction::Mask_DogButton;
    EXPECT_EQ(manager().getButtonInteractive(button), refOf(marked));
    EXPECT_EQ(manager().getButtonInteractive(StringID("DOG_ORDER_DOWN")), ActorRef());

    Vec2d point;
    manager().ActivateSelectedInteraction(refOf(marked));
    ASSERT_TRUE(manager().InteractionIsSelected(point));
    EXPECT_EQ(point, Vec2d(4.0f, 2.0f));
    EXPECT_FALSE(manager().InteractionIsSelected(point)) << "answered once";

    marked->setSingleUse(true);
    marked->setActivated(true);
    manager().ActivateSelectedInteraction(refOf(marked));
    EXPECT_FALSE(manager().InteractionIsSelected(point)) << "a used single-use item is not selected";
}
} // namespace

namespace
{
TEST_F(InteractionManagerTest, TouchesMarkTheRecordsUnderTheFirstFinger)
{
    // Without a main view a touch's screen point is its world point.
    LKF_InteractiveGenComponent* item = addRegistered(2.0f, 1.0f);
    InGameInteraction& record = item->getInteraction();
    u32 began = 0;
    u32 touched = 0;
    record.m_onTouchBegan = {[](InGameInteraction&, void* count) { ++*static_cast<u32*>(count); }, &began};
    record.m_onTouched = {[](InGameInteraction&, void* count) { ++*static_cast<u32*>(count); }, &touched};
    const auto touch = [&](u32 state, f32 x)
    {
        TouchDataList touches;
        TouchData data;
        data.state = state;
        data.screenPos = Vec2d(x, 1.0f);
        touches.push_back(data);
        manager().Receive(touches);
    };
    const struct
    {
        const char* name;
        u32 state;
        f32 x;
        bool touchedAfter;
        u32 began, touches;
    } steps[] = {
        {"a finger lands on it", TouchData::State_Began, 2.5f, true, 1, 1},
        {"held: called every frame", TouchData::State_Moved, 2.5f, true, 1, 2},
        {"held again", TouchData::State_Moved, 2.2f, true, 1, 3},
        {"moved off it", TouchData::State_Moved, 3.5f, false, 1, 3},
        {"back on it", TouchData::State_Moved, 2.0f, true, 1, 4},
        {"lifted over it", TouchData::State_Ended, 2.0f, false, 1, 4},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        touch(s.state, s.x);
        EXPECT_EQ(record.m_touched, s.touchedAfter);
        EXPECT_EQ(began, s.began);
        EXPECT_EQ(touched, s.touches);
    }
    EXPECT_TRUE(record.m_touchBegan);

    // No touch, or an invalid record: not touched.
    touch(TouchData::State_Began, 2.0f);
    manager().Receive(TouchDataList());
    EXPECT_FALSE(record.m_touched);
    record.setValid(false);
    touch(TouchData::State_Began, 2.0f);
    EXPECT_FALSE(record.m_touched);
    record.setValid(true);

    // Too far from the main character.
    Actor* character = addUser(0.0f);
    record.m_playerDistanceLimit = 1.0f;
    touch(TouchData::State_Began, 2.0f);
    EXPECT_FALSE(record.m_touched);
    character->setPos(Vec3d(2.0f, 0.5f, 0.0f));
    touch(TouchData::State_Began, 2.0f);
    EXPECT_TRUE(record.m_touched);
}
} // namespace
