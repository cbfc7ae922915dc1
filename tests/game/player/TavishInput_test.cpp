// The player's touch and pad input: how a released touch is classified
// (swipe, tap or neither) and in which direction, the turn on a tap behind
// the character, the walk target of a long hold, the cut of an overlong
// touch list, the pad stick's cones and walk target, the pad actions and
// the order of a tap in dog-order mode.

#include "../gamemanager/ItemMenu.h"
#include "TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace ZOR;
using namespace ZOR::TavishState;
using namespace ZOR::TavishTest;

namespace
{
// The dog: notes the orders it receives (kind, then the target).
class OrderedDog : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* obey = event->DynamicCast<LKF_EventObey>(LKF_EventObey::GetClassCRCStatic()))
            orders.push_back({obey->getOrderKind(), obey->getActivator()});
        Actor::onEvent(event);
    }
    struct Order
    {
        u32 kind;
        ObjectRef target;
    };
    std::vector<Order> orders;
};

// A usable item that counts the displays the character asks it for.
class NotedItem : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* display =
                event->DynamicCast<LKF_InteractiveDisplayEvent>(LKF_InteractiveDisplayEvent::GetClassCRCStatic()))
            displays += display->getDisplay() ? 1 : 0;
        Actor::onEvent(event);
    }
    u32 displays = 0;
};

// The character at the origin facing right, with pad thresholds and cones
// of 60 degrees.
class TavishInputTest : public TavishWorld
{
protected:
    TavishInputTest()
    {
        tavishTemplate().m_padDirThreshold = 0.2f;
        tavishTemplate().m_padHorizontalCone = 60.0f;
        tavishTemplate().m_padVerticalCone = 60.0f;
        tavishTemplate().m_padStepStick = 0.5f;
        tavishTemplate().m_padDeadZone = 0.1f;
        m_tavish = makeCharacter();
    }
    ~TavishInputTest() override
    {
        if (m_dog != nullptr)
            manager().setDog(nullptr);
        m_items.clear();
        InteractionManager::m_mainCharacter = nullptr;
        InteractionManager::destroy();
    }

    static TouchData record(u32 state, Vec2d at, Vec2d delta = Vec2d(0.0f, 0.0f))
    {
        TouchData touch;
        touch.touchId = 1;
        touch.state = state;
        touch.screenPos = at;
        touch.screenPrevPos = Vec2d(at.x - delta.x, at.y - delta.y);
        touch.screenDelta = delta;
        return touch;
    }
    void send(const TouchData& touch)
    {
        TouchDataList list;
        list.push_back(touch);
        m_tavish->Receive(list);
    }
    // A whole touch: it begins at 'from', is held 'hold' seconds (the time
    // the update counts), moves by 'delta' and ends there. Without a main
    // view screen and world coordinates agree.
    void gesture(Vec2d from, Vec2d delta, f32 hold)
    {
        send(record(TouchData::State_Began, from));
        m_tavish->m_touchHoldTime = hold;
        const Vec2d to(from.x + delta.x, from.y + delta.y);
        send(record(TouchData::State_Moved, to, delta));
        m_tavish->m_touchHoldTime = hold;
        send(record(TouchData::State_Ended, to));
    }
    void pad(const char* action, f32 value = 1.0f) { m_tavish->Receive(0, value, StringID(action)); }
    void pad(u32 action, f32 value = 1.0f) { m_tavish->Receive(0, value, StringID(action)); }
    u32 state() const { return m_tavish->getCurrentStateId(); }
    void setState(u32 id) { m_tavish->m_stateMachine.changeState(id); }

    OrderedDog& addDog()
    {
        m_dogStore = std::make_unique<OrderedDog>();
        m_dog = m_dogStore.get();
        m_dogController = new (MemoryId::mId_Component) DOGController();
        m_dogController->setActor(m_dog);
        m_dog->addComponent(m_dogController);
        m_dog->onBecomeActive();
        manager().setDog(m_dog);
        return *m_dog;
    }
    // An actor with a usable item of that interaction kind, its box round
    // its position.
    Actor* item(u32 kind, Vec2d at)
    {
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setInteractKind(kind);
        Actor* actor = placeActor(Vec3d(at.x, at.y, 0.0f), {interactive});
        actor->setAABB(AABB(Vec2d(at.x - 0.5f, at.y - 0.5f), Vec2d(at.x + 0.5f, at.y + 0.5f)));
        return actor;
    }

    // A registered item of that interaction kind at 'at', offered to the
    // player within a unit of its position.
    NotedItem& tappable(u32 kind, Vec2d at)
    {
        if (InteractionManager::s_instance == nullptr)
            InteractionManager::createSingleton();
        InteractionManager::m_mainCharacter = m_tavish->getActor();
        m_items.push_back(std::make_unique<NotedItem>());
        NotedItem& actor = *m_items.back();
        auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        interactive->setActor(&actor);
        interactive->setInteractKind(kind);
        // A depth passage the player takes (its kind gives others no user).
        if (kind == LKF_InteractiveGenComponent::Kind_GoDepth)
            interactive->setItemType(16);
        actor.addComponent(interactive);
        actor.setPos(Vec3d(at.x, at.y, 0.0f));
        interactive->onBecomeActive();
        return actor;
    }

    LKF_Tavish* m_tavish = nullptr;
    std::vector<std::unique_ptr<NotedItem>> m_items;
    std::unique_ptr<OrderedDog> m_dogStore;
    OrderedDog* m_dog = nullptr;
    DOGController* m_dogController = nullptr;
};

TEST_F(TavishInputTest, ReleasedTouchIsClassifiedBySpeedLengthAndDominantAxis)
{
    struct Case
    {
        const char* name;
        Vec2d delta;
        f32 hold;
        bool swipe, tap;
        u32 direction;
        bool side, dig, use;
    };
    const Case cases[] = {
        {"slow: 67 units/s is a tap", Vec2d(60.0f, 0.0f), 0.9f, false, true, 0, false, false, false},
        {"fast right", Vec2d(60.0f, 0.0f), 0.2f, true, false, 1, true, true, true},
        {"fast left", Vec2d(-60.0f, 0.0f), 0.2f, true, false, 2, true, true, true},
        {"up the screen", Vec2d(0.0f, -60.0f), 0.2f, true, false, 3, false, false, false},
        {"down the screen", Vec2d(0.0f, 60.0f), 0.2f, true, false, 4, false, true, true},
        {"equal axes down are vertical", Vec2d(40.0f, 40.0f), 0.2f, true, false, 4, false, true, true},
        {"equal axes up are vertical", Vec2d(-40.0f, -40.0f), 0.2f, true, false, 3, false, false, false},
        {"too short", Vec2d(45.0f, 0.0f), 0.1f, false, true, 0, false, false, false},
        {"no hold time", Vec2d(60.0f, 0.0f), 0.0f, false, true, 0, false, false, false},
        {"held one second: a tap", Vec2d(600.0f, 0.0f), 1.0f, false, true, 0, false, false, false},
        {"held past the tap delay: neither", Vec2d(60.0f, 0.0f), 1.2f, false, false, 0, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_tavish->m_swipeFlag = m_tavish->m_tapFlag = false;
        gesture(Vec2d(20.0f, 20.0f), c.delta, c.hold);
        EXPECT_EQ(m_tavish->m_swipeFlag, c.swipe);
        EXPECT_EQ(m_tavish->m_tapFlag, c.tap);
        EXPECT_EQ(m_tavish->m_wantedDirection, c.direction);
        EXPECT_EQ(m_tavish->m_sideSwipe, c.side);
        EXPECT_EQ(m_tavish->m_digSwipe, c.dig);
        EXPECT_EQ(m_tavish->m_useSwipe, c.use);
        EXPECT_EQ(m_tavish->m_touchHoldTime, -1.0f);
        EXPECT_EQ(state(), STATE_IDLE);
    }
}

TEST_F(TavishInputTest, TapMoreThanATenthBehindAnIdleCharacterTurnsIt)
{
    struct Case
    {
        const char* name;
        bool facingLeft;
        u32 startState;
        Vec2d tap;
        u32 expected;
    };
    const Case cases[] = {
        {"behind, facing right", false, STATE_IDLE, Vec2d(-3.0f, 0.0f), STATE_UTURN},
        {"behind, facing left", true, STATE_IDLE, Vec2d(3.0f, 0.0f), STATE_UTURN},
        {"in front", false, STATE_IDLE, Vec2d(3.0f, 0.0f), STATE_IDLE},
        {"within a tenth", false, STATE_IDLE, Vec2d(-0.05f, 5.0f), STATE_IDLE},
        {"behind while moving", false, STATE_MOVE, Vec2d(-3.0f, 0.0f), STATE_MOVE},
        {"on the character", false, STATE_IDLE, Vec2d(-0.3f, 0.6f), STATE_IDLE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_character->setIsFlipped(c.facingLeft);
        setState(c.startState);
        m_tavish->m_walkTarget = Vec2d(0.0f, 0.0f);
        gesture(c.tap, Vec2d(0.0f, 0.0f), 0.1f);
        EXPECT_EQ(state(), c.expected);
        EXPECT_TRUE(m_tavish->m_tapFlag);
    }
}

TEST_F(TavishInputTest, HoldPastTheTapDelayWalksTowardsTheTouch)
{
    send(record(TouchData::State_Began, Vec2d(5.0f, 3.0f)));
    send(record(TouchData::State_Moved, Vec2d(6.0f, 3.0f), Vec2d(1.0f, 0.0f)));
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f)) << "held below the tap delay";
    m_tavish->m_touchHoldTime = 1.01f;
    send(record(TouchData::State_Moved, Vec2d(7.0f, 3.0f), Vec2d(1.0f, 0.0f)));
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(7.0f, 3.0f));
    EXPECT_EQ(m_tavish->m_padDirection, 1u);
    send(record(TouchData::State_Ended, Vec2d(7.0f, 3.0f)));
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_FALSE(m_tavish->m_tapFlag || m_tavish->m_swipeFlag);

    // A touch just above the character's head (the neutral zone) stops a
    // walk and points nowhere.
    send(record(TouchData::State_Began, Vec2d(5.0f, 3.0f)));
    m_tavish->m_walkTarget = Vec2d(4.0f, 0.0f);
    send(record(TouchData::State_Moved, Vec2d(0.2f, 1.5f), Vec2d(-4.8f, -1.5f)));
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(m_tavish->m_padDirection, 0u);
}

// A touch list longer than 255 records is handled up to its 255th record
// and the handling ends.
TEST_F(TavishInputTest, OverlongTouchListIsCutAt255Records)
{
    send(record(TouchData::State_Began, Vec2d(20.0f, 20.0f)));
    TouchDataList list;
    for (u32 i = 0; i < 300; ++i)
        list.push_back(record(TouchData::State_Moved, Vec2d(20.0f, 20.0f), Vec2d(1.0f, 0.0f)));
    m_tavish->Receive(list);
    EXPECT_EQ(m_tavish->m_swipeDelta.x, 255.0f);
}

TEST_F(TavishInputTest, PausedGameLeavesTouchesAloneExceptWhileAiming)
{
    ASSERT_TRUE(manager().GameManager::pause(GamePauseLevel_SystemMessage, false, 0));
    send(record(TouchData::State_Began, Vec2d(5.0f, 3.0f)));
    EXPECT_FALSE(m_tavish->m_touchBegan);
    setState(STATE_AIM);
    send(record(TouchData::State_Began, Vec2d(5.0f, 3.0f)));
    EXPECT_TRUE(m_tavish->m_touchBegan);
    EXPECT_EQ(m_tavish->m_touchHoldTime, 0.0f);
}

TEST_F(TavishInputTest, StickPushesInsideTheHorizontalConeSetAWalkTargetAhead)
{
    struct Case
    {
        const char* name;
        Vec2d stick;
        Vec2d target;
        u32 direction;
    };
    const Case cases[] = {
        {"full right: 1 + 1.5 ahead", Vec2d(1.0f, 0.0f), Vec2d(2.5f, 0.0f), 1},
        {"full left", Vec2d(-1.0f, 0.0f), Vec2d(-2.5f, 0.0f), 2},
        {"light push: one unit", Vec2d(0.3f, 0.0f), Vec2d(1.0f, 0.0f), 1},
        {"inside the cone", Vec2d(0.9f, 0.4f), Vec2d(1.0f + 1.5f * 0.98488578f, 0.0f), 1},
        {"outside the cone", Vec2d(0.6f, 0.6f), Vec2d(0.0f, 0.0f), 0},
        {"below the threshold", Vec2d(0.15f, 0.0f), Vec2d(0.0f, 0.0f), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_tavish->m_walkTarget = Vec2d(0.0f, 0.0f);
        m_tavish->m_padStick = Vec2d(0.0f, c.stick.y);
        m_tavish->padMoveX(c.stick.x);
        EXPECT_NEAR(m_tavish->m_walkTarget.x, c.target.x, 1e-5f);
        EXPECT_EQ(m_tavish->m_walkTarget.y, c.target.y);
        EXPECT_EQ(m_tavish->m_padDirection, c.direction);
    }

    // A held push moves the target a quarter of the way each call.
    m_tavish->m_padStick = Vec2d(0.0f, 0.0f);
    m_tavish->padMoveX(1.0f);
    m_tavish->padMoveX(-1.0f);
    EXPECT_NEAR(m_tavish->m_walkTarget.x, 2.5f - 0.25f * 5.0f, 1e-5f);
    EXPECT_FALSE(m_tavish->m_padNeutral);
    m_tavish->padMoveX(0.0f);
    EXPECT_TRUE(m_tavish->m_padNeutral);

    // Refused moves: dog-order mode, and left while the level forbids it.
    m_tavish->m_dogOrderMode = 1;
    m_tavish->padMoveX(1.0f);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    m_tavish->m_dogOrderMode = 0;
    m_tavish->m_optNoMoveLeft = true;
    m_tavish->padMoveX(-1.0f);
    EXPECT_EQ(m_tavish->m_padStick.x, 0.0f);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
}

TEST_F(TavishInputTest, StickUsesAClimbableInteractiveInsideTheVerticalCone)
{
    Actor* ladder = item(LKF_InteractiveGenComponent::Kind_Use, Vec2d(0.0f, 1.0f));
    ladder->GetComponent<LKF_InteractiveGenComponent>()->setItemType(9);
    m_tavish->m_interactionActor = ladder->getRef();
    setState(STATE_USE);
    struct Case
    {
        Vec2d stick;
        u32 direction;
    };
    const Case cases[] = {
        {Vec2d(0.0f, 1.0f), 3}, {Vec2d(0.0f, -1.0f), 4}, {Vec2d(0.4f, 0.9f), 3},
        {Vec2d(0.6f, 0.8f), 0}, {Vec2d(0.0f, 0.1f), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stick.y);
        m_tavish->m_wantedDirection = 0;
        m_tavish->m_padStick = Vec2d(c.stick.x, 0.0f);
        m_tavish->padMoveY(c.stick.y);
        EXPECT_EQ(m_tavish->m_wantedDirection, c.direction);
        EXPECT_TRUE(m_tavish->m_useSwipe);
    }
}

TEST_F(TavishInputTest, TapOnAnInteractiveActsByItsKindAndByFirstOrRepeatedTap)
{
    const u32 side = LKF_Tavish::k_interactSide;
    struct Case
    {
        const char* name;
        u32 kind;
        u32 inState;
        // After the first tap: a display, the item reserved, a walk to its
        // interaction point (else: to the side for kind 24, or nowhere).
        bool display, reserved, walksToIt;
        // After the second tap: the item reserved.
        bool reservedAgain;
    };
    const Case cases[] = {
        {"use", 9, STATE_IDLE, true, true, true, true},
        {"use while using", 9, STATE_USE, false, false, false, false},
        {"receptacle", 19, STATE_IDLE, true, false, true, true},
        {"grab", 8, STATE_IDLE, true, false, true, true},
        {"into depth", 17, STATE_IDLE, true, false, false, false},
        {"side", side, STATE_IDLE, true, true, false, true},
        {"other kind", 30, STATE_IDLE, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setState(c.inState);
        m_tavish->resetTarget();
        NotedItem& item = tappable(c.kind, Vec2d(5.0f, 0.0f));
        const ActorRef ref = item.getRef();
        const Vec2d offset = m_tavish->getInteractionOffset(ref, false);
        const Vec2d approach(5.0f + offset.x, offset.y);

        m_tavish->m_walkTarget = Vec2d(0.0f, 0.0f);
        EXPECT_FALSE(m_tavish->sendTapToInteractive(ActorRef(), Vec3d(5.2f, 0.1f, 0.0f)));
        EXPECT_EQ(item.displays, c.display ? 1u : 0u);
        EXPECT_EQ(m_tavish->m_wantedTarget == ref, c.reserved);
        EXPECT_EQ(item.GetComponent<LKF_InteractiveGenComponent>()->getStatus(), c.reserved ? 1u : 0u);
        if (c.walksToIt)
            EXPECT_EQ(m_tavish->m_walkTarget, approach);
        else if (c.kind == side)
            EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(3.5f, 0.0f)) << "the near side, 1.5 away";
        else
            EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
        EXPECT_EQ(m_tavish->m_tapTarget, ref);
        EXPECT_NE(m_tavish->m_touchedInteractive, ref);

        // The same item again: no second display; it is the touched one.
        m_tavish->sendTapToInteractive(ActorRef(), Vec3d(5.2f, 0.1f, 0.0f));
        EXPECT_EQ(item.displays, c.display ? 1u : 0u);
        EXPECT_EQ(m_tavish->m_wantedTarget == ref, c.reservedAgain);
        EXPECT_EQ(m_tavish->m_touchedInteractive, ref);
        item.GetComponent<LKF_InteractiveGenComponent>()->onBecomeInactive();
    }
}

TEST_F(TavishInputTest, PadActionsAreBoundByNameAndByValue)
{
    // The launch button counts its presses.
    pad("LAUNCH_PRESSED");
    pad("LAUNCH_PRESSED");
    EXPECT_TRUE(m_tavish->m_touchHeld && m_tavish->m_touchOnCharacter);
    pad("LAUNCH_RELEASED");
    EXPECT_TRUE(m_tavish->m_touchHeld);
    EXPECT_FALSE(m_tavish->m_launchRelease);
    pad("LAUNCH_RELEASED");
    EXPECT_FALSE(m_tavish->m_touchHeld || m_tavish->m_touchOnCharacter);
    EXPECT_TRUE(m_tavish->m_launchRelease);
    EXPECT_EQ(m_tavish->m_launchPressCount, 0u);

    // The four stop actions, by id; a stop named by text is no stop.
    for (u32 stop : {0x45CCABC6u, 0xB76F53F1u, 0x91206404u, 0x20882F23u})
    {
        SCOPED_TRACE(stop);
        m_tavish->m_walkTarget = Vec2d(4.0f, 0.0f);
        m_tavish->m_padStick = Vec2d(1.0f, 0.0f);
        pad(stop);
        EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
        EXPECT_EQ(m_tavish->m_padStick, Vec2d(0.0f, 0.0f));
    }
    m_tavish->m_walkTarget = Vec2d(4.0f, 0.0f);
    pad("STOP");
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(4.0f, 0.0f));

    // The directional actions push the stick fully; the camera axes are kept.
    m_tavish->m_walkTarget = Vec2d(0.0f, 0.0f);
    pad(0x0D285D26u);
    EXPECT_EQ(m_tavish->m_padDirection, 2u);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(-2.5f, 0.0f));
    pad("CAMX", 0.25f);
    pad("CAMY", -0.5f);
    EXPECT_EQ(m_tavish->m_padCameraStick, Vec2d(0.25f, -0.5f));

    // A while using an interactive: a tap that began at the centre of its
    // box.
    Actor* used = item(LKF_InteractiveGenComponent::Kind_Use, Vec2d(3.0f, 1.0f));
    m_tavish->m_interactionActor = used->getRef();
    setState(STATE_USE);
    pad("PRESS_BUTTON_A");
    EXPECT_TRUE(m_tavish->m_useButtonHeld && m_tavish->m_tapFlag && m_tavish->m_touchBegan);
    EXPECT_EQ(m_tavish->m_touchStartWorldPos, Vec3d(3.0f, 1.0f, 0.0f));
    setState(STATE_IDLE);

    // Locked in an animation, nothing acts; an automatic walk lets only the
    // release of A through.
    setState(STATE_LOCK_AND_PLAY_ANIM);
    pad("LAUNCH_PRESSED");
    EXPECT_EQ(m_tavish->m_launchPressCount, 0u);
    setState(STATE_IDLE);
    m_tavish->m_autoReach = true;
    m_tavish->m_useButtonHeld = true;
    pad("RELEASE_BUTTON_A");
    pad("LAUNCH_PRESSED");
    EXPECT_FALSE(m_tavish->m_useButtonHeld);
    EXPECT_EQ(m_tavish->m_launchPressCount, 0u);
}

TEST_F(TavishInputTest, DogViewEntersOrderModeAndItsReleaseLeavesIt)
{
    OrderedDog& dog = addDog();
    pad("DOG_VIEW");
    EXPECT_EQ(m_tavish->m_dogOrderMode, 1u);
    EXPECT_EQ(m_tavish->m_pendingKind, 11u);
    ASSERT_EQ(dog.orders.size(), 1u);
    EXPECT_EQ(dog.orders[0].kind, 0u);

    m_tavish->m_sideSwipe = m_tavish->m_tapFlag = m_tavish->m_touchBegan = true;
    pad("DOG_VIEW_RELEASED");
    EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
    ASSERT_EQ(dog.orders.size(), 2u);
    EXPECT_EQ(dog.orders[1].kind, 2u);
    EXPECT_FALSE(m_tavish->m_sideSwipe || m_tavish->m_tapFlag || m_tavish->m_touchBegan);

    // Refused: while aiming, with dog orders switched off by the level, with
    // a locked or hidden dog.
    setState(STATE_AIM);
    pad("DOG_VIEW");
    setState(STATE_IDLE);
    m_tavish->m_optDogOrdersOff = true;
    pad("DOG_VIEW");
    m_tavish->m_optDogOrdersOff = false;
    m_dogController->m_activity = DOG_Activity_Locked;
    pad("DOG_VIEW");
    m_dogController->m_activity = DOG_Activity_Waiting;
    m_dog->onBecomeInactive();
    pad("DOG_VIEW");
    EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
    EXPECT_EQ(dog.orders.size(), 2u);
}

// The tap on the HUD's dog button holds it down (locked) and sends
// "DOG_VIEW": a press that starts no dog-order mode lets it go at once, one
// that starts the mode leaves it held until the mode ends.
TEST_F(TavishInputTest, TheHudDogButtonIsHeldOnlyWhileTheOrderModeLasts)
{
    addDog();
    GameManagerTest::ItemMenu hud(StringID(LKF_GameManager::HudMenuId));
    auto* button = hud.add<GameManagerTest::ShownItem>(StringID(0xDAF7DDA3u));
    button->shown = true;
    manager().useHudMenu(&hud);
    const auto pressButton = [this, button]()
    {
        button->setIsLocked(true, UIItemInterface::UIState_LockedByGame);
        pad("DOG_VIEW");
    };
    // The press is refused while aiming, with dog orders switched off by
    // the level and with a locked dog.
    const char* const refusals[] = {"aiming", "dog orders off", "locked dog"};
    const auto refuse = [this](size_t why, bool on)
    {
        if (why == 0)
            setState(on ? STATE_AIM : STATE_IDLE);
        else if (why == 1)
            m_tavish->m_optDogOrdersOff = on;
        else
            m_dogController->m_activity = on ? DOG_Activity_Locked : DOG_Activity_Waiting;
    };
    for (size_t why = 0; why < std::size(refusals); ++why)
    {
        refuse(why, true);
        pressButton();
        EXPECT_EQ(m_tavish->m_dogOrderMode, 0u) << refusals[why];
        EXPECT_FALSE(button->getIsLocked()) << refusals[why];
        refuse(why, false);
    }

    pressButton();
    EXPECT_EQ(m_tavish->m_dogOrderMode, 1u);
    EXPECT_TRUE(button->getIsLocked());
    pad("DOG_VIEW"); // the mode goes on
    EXPECT_TRUE(button->getIsLocked());
    gesture(Vec2d(300.0f, 300.0f), Vec2d(0.0f, 0.0f), 0.1f); // a tap that orders nothing
    EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
    EXPECT_FALSE(button->getIsLocked());
    manager().useHudMenu(nullptr);
}

TEST_F(TavishInputTest, TapInDogOrderModeTriesTheOrderButtonsThenEndsTheMode)
{
    OrderedDog& dog = addDog();
    Actor* target = item(LKF_InteractiveGenComponent::Kind_Use, Vec2d(8.0f, 0.0f));
    // The order button over the target, in screen coordinates.
    Actor button;
    button.setAABB(AABB(Vec2d(100.0f, 100.0f), Vec2d(120.0f, 120.0f)));
    m_dogController->m_boutons.resize(1);
    m_dogController->m_boutons[0].m_button = button.getRef();
    m_dogController->m_boutons[0].m_interaction = target->getRef();
    m_tavish->m_dogOrderMode = 1;

    gesture(Vec2d(110.0f, 110.0f), Vec2d(0.0f, 0.0f), 0.1f);
    ASSERT_EQ(dog.orders.size(), 2u);
    EXPECT_EQ(dog.orders[0].kind, 1u);
    EXPECT_EQ(dog.orders[0].target, target->getRef());
    EXPECT_EQ(dog.orders[1].kind, 2u);
    EXPECT_EQ(m_tavish->m_dogOrderTarget, target->getRef());
    EXPECT_EQ(m_tavish->m_dogOrderTargetKind, 3u);
    EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
    EXPECT_EQ(m_tavish->m_tapTarget, target->getRef());
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f)) << "an order moves the dog, not the character";

    // Off every button: no order, the mode still ends.
    dog.orders.clear();
    m_tavish->m_dogOrderMode = 1;
    gesture(Vec2d(300.0f, 300.0f), Vec2d(0.0f, 0.0f), 0.1f);
    ASSERT_EQ(dog.orders.size(), 1u);
    EXPECT_EQ(dog.orders[0].kind, 2u);
    EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
}
TEST_F(TavishInputTest, TapNearThePlayingDogCountsAsPlay)
{
    addDog();
    m_dog->setPos(Vec3d(4.0f, 0.0f, 0.0f));
    m_dogController->m_activity = DOG_Activity_PlayWithMaster;
    // Every frame whose last touch lies within a unit of the dog counts.
    send(record(TouchData::State_Began, Vec2d(4.5f, 0.5f)));
    EXPECT_EQ(m_tavish->m_playWithDogTaps, 0.5f);
    EXPECT_TRUE(m_tavish->m_playWithDogTapFlag);
    send(record(TouchData::State_Ended, Vec2d(4.5f, 0.5f)));
    EXPECT_EQ(m_tavish->m_playWithDogTaps, 1.0f);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f)) << "the character stays to play";
    gesture(Vec2d(6.0f, 0.0f), Vec2d(0.0f, 0.0f), 0.1f);
    EXPECT_EQ(m_tavish->m_playWithDogTaps, 1.0f) << "two units away";
}
} // namespace
