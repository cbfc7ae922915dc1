// The dog's player orders and order buttons: carrying an order out (call
// back, repeated order, refusals), buffered orders, waiting for the order in
// order mode (the player's cancel, the game manager's pad actions that wait
// for it), which interactives get a button and in which slot, the button
// animations, order mode, and the level-design order component (its cooked
// bytes and its cycle).

#include "BigEndianBytes.h"
#include "DogFixture.h"
#include "PlainGFXAdapter.h"

#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/Letter.h"
#include "LKF/GPE/Lever.h"
#include "LKF/Interaction/InGameInteraction.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DogOrderComponent.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameScreens/GameScreen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

// Every event of the listened classes, copied out as the test needs them.
class EventLog : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (auto* pet = event->DynamicCast<LKF_EventPetOrder>(LKF_EventPetOrder::GetClassCRCStatic()))
            petOrders.push_back(pet->getPetting());
        if (auto* obey = event->DynamicCast<LKF_EventObey>(LKF_EventObey::GetClassCRCStatic()))
            obeys.push_back({obey->getOrderKind(), ActorRef(obey->getSender()), ActorRef(obey->getActivator())});
        if (auto* ld = event->DynamicCast<LKF_EventObeyLD>(LKF_EventObeyLD::GetClassCRCStatic()))
            ldOrders.push_back({ld->getOrderKind(), ld->getAnim(), ld->getLookAhead(), ld->getStay(),
                                ld->getInterruptible(), ld->getDuration(), ld->getMoveMode(), ActorRef(ld->getSender()),
                                ActorRef(ld->getActivator())});
        if (auto* trigger = event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic()))
            triggers += trigger->getActivated() ? 1 : 0;
    }

    struct Obey
    {
        u32 kind;
        ActorRef sender;
        ActorRef activator;
    };
    struct ObeyLD
    {
        i32 kind;
        StringID anim;
        bool lookAhead;
        bool stay;
        bool interruptible;
        f32 duration;
        u32 moveMode;
        ActorRef sender;
        ActorRef target;
    };
    std::vector<bool> petOrders;
    std::vector<Obey> obeys;
    std::vector<ObeyLD> ldOrders;
    int triggers = 0;
};

class DogOrdersTest : public DogWorld
{
protected:
    DogOrdersTest()
    {
        InteractionManager::createSingleton();
        // The classes the tests listen to on actors.
        ObjectFactory* eventClasses = getEventFactory();
        eventClasses->RegisterObject<LKF_EventObey>(LKF_EventObey::GetClassCRCStatic());
        eventClasses->RegisterObject<LKF_EventObeyLD>(LKF_EventObeyLD::GetClassCRCStatic());
        eventClasses->RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
        if (EventManager* events = Singletons::m_this->m_eventManager)
            events->registerEvent(LKF_EventPetOrder::GetClassCRCStatic(), &m_broadcasts);
    }
    ~DogOrdersTest() override
    {
        if (EventManager* events = Singletons::m_this->m_eventManager)
            events->unregisterEvent(LKF_EventPetOrder::GetClassCRCStatic(), &m_broadcasts);
        View::deleteAll();
        InteractionManager::destroy();
    }

    // Master at the origin, dog at dogPos, both initialised.
    void makeCouple(const Vec3d& dogPos = Vec3d(2.0f, 0.0f, 0.0f))
    {
        makeMaster();
        makeDog(dogPos);
        m_dog->m_master = refOf(m_master);
        m_dog->m_initialised = true;
    }
    // The dog at x = 2 with its actor active, as in a level (what is sent
    // to its actor reaches it), bound to the master made before.
    void makeLiveDog()
    {
        makeDog(Vec3d(2.0f, 0.0f, 0.0f), {}, false);
        m_dogActor->onBecomeActive();
        m_dogActor->set2DPos(Vec2d(2.0f, 0.0f));
        m_dog->m_master = refOf(m_master);
        m_dog->m_initialised = true;
    }

    // A registered interactive the dog may be sent to.
    LKF_InteractiveGenComponent* addTarget(const Vec3d& pos, u32 itemType = 2)
    {
        Actor* actor = placeItem(itemType, pos);
        auto* item = actor->GetComponent<LKF_InteractiveGenComponent>();
        item->setUserMask(LKF_InteractiveGenComponent::User_Dog | LKF_InteractiveGenComponent::User_Player);
        actor->onBecomeActive();
        return item;
    }

    // A 1024 x 768 screen seen from 10 units in front of depth 0: the
    // origin is at the screen's centre.
    void makeScreen()
    {
        m_gfx.setResolution(1024, 768, false);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        view->setMainView();
        view->setCurrentView();
        view->apply();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
    }
    Vec3d toScreen(const Vec3d& world)
    {
        Vec3d screen;
        View::m_mainView->compute3DTo2D(world, screen);
        return screen;
    }

    // The four button records as the spawn would make them, each with a live
    // button actor.
    void addButtons()
    {
        for (const BoutonSlot& slot : DogOrders::Slots)
        {
            Actor* button = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
            button->onBecomeActive();
            m_dog->m_boutons.push_back(BoutonConfig::forSlot(slot, refOf(button)));
        }
    }
    const BoutonConfig* boutonOf(const LKF_InteractiveGenComponent* item) const
    {
        for (const BoutonConfig& bouton : m_dog->m_boutons)
        {
            if (bouton.m_interaction == refOf(item->getActor()) && (bouton.m_shown || bouton.m_pressed))
                return &bouton;
        }
        return nullptr;
    }
    // The slot whose button points at the item, -1 when none.
    int slotOf(const LKF_InteractiveGenComponent* item) const
    {
        const BoutonConfig* bouton = boutonOf(item);
        return bouton != nullptr ? static_cast<int>(DogOrders::slotOf(bouton->m_direction)) : -1;
    }

    // Order mode on or off, and an order to the target, as the master sends
    // them.
    void orderMode(bool on)
    {
        LKF_EventObey obey;
        obey.setOrderKind(on ? LKF_EventObey::showTargets : LKF_EventObey::hideTargets);
        obey.setSender(refOf(m_master));
        obey.setActivator(refOf(m_master));
        m_dogActor->onEvent(&obey);
    }
    void order(const Actor* target)
    {
        LKF_EventObey obey;
        obey.setOrderKind(LKF_EventObey::act);
        obey.setSender(refOf(m_master));
        obey.setActivator(refOf(target));
        m_dogActor->onEvent(&obey);
    }

    ZOR::Test::PlainGFXAdapter m_gfx;
    EventLog m_broadcasts;
};

// ---- carrying an order out

TEST_F(DogOrdersTest, CallingBackStopsATenthShortOfTheMasterOnTheDogsSide)
{
    const struct
    {
        f32 dogX;
        f32 dogY;
        Vec2d target;
    } cases[] = {
        {1.0f, 0.0f, Vec2d(0.1f, 0.0f)},
        {-1.0f, 0.0f, Vec2d(-0.1f, 0.0f)},
        {3.0f, 4.0f, Vec2d(0.06f, 0.08f)},
        // On top of its master: no direction, the master's own position.
        {0.0f, 0.0f, Vec2d(0.0f, 0.0f)},
    };
    makeCouple();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dogX);
        m_dogActor->setPos(Vec3d(c.dogX, c.dogY, 0.0f));
        m_dog->SetActivity(DOG_Activity_Roaming);
        m_dog->m_lastOrderTarget = refOf(m_master);
        m_dog->m_roamMinX = 1.0f;
        m_broadcasts.petOrders.clear();

        m_dog->DogOrderAction(refOf(m_master));
        EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Obey));
        EXPECT_EQ(m_dog->m_obeyTarget, refOf(m_master));
        EXPECT_NEAR(m_dog->m_obeyTargetPos.x, c.target.x, 1e-5f);
        EXPECT_NEAR(m_dog->m_obeyTargetPos.y, c.target.y, 1e-5f);
        EXPECT_EQ(m_dog->m_targetPos, m_dog->m_obeyTargetPos);
        EXPECT_EQ(m_dog->m_visionTarget, m_dog->m_obeyTargetPos);
        EXPECT_FALSE(m_dog->m_targetReached);
        EXPECT_EQ(m_dog->m_roamMinX, -FLT_MAX);
        EXPECT_FALSE(m_dog->m_lastOrderTarget.isValid()) << "a call back is never a repeated order";
        EXPECT_EQ(m_broadcasts.petOrders, std::vector<bool>{true}) << "counted as a call back";
    }
}

TEST_F(DogOrdersTest, ARepeatedOrderOnlyRebroadcasts)
{
    makeCouple();
    LKF_InteractiveGenComponent* crate = addTarget(Vec3d(5.0f, 0.5f, 0.0f));
    m_dog->SetActivity(DOG_Activity_Roaming);
    m_dog->DogOrderAction(refOf(crate->getActor()));
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Obey));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(crate->getActor()));
    EXPECT_EQ(m_dog->m_obeyTargetPos, Vec2d(5.0f, 0.5f));
    EXPECT_EQ(m_dog->m_lastOrderTarget, refOf(crate->getActor()));

    // Meanwhile the dog walked on: the same order changes none of it.
    m_dog->m_targetPos = Vec2d(4.0f, 0.0f);
    m_dog->m_targetReached = true;
    m_dog->m_activityTime = 3.0f;
    m_dog->DogOrderAction(refOf(crate->getActor()));
    EXPECT_EQ(m_dog->m_targetPos, Vec2d(4.0f, 0.0f));
    EXPECT_TRUE(m_dog->m_targetReached);
    EXPECT_EQ(m_broadcasts.petOrders, (std::vector<bool>{false, false}));

    // Another target is a new order again.
    LKF_InteractiveGenComponent* lever = addTarget(Vec3d(-3.0f, 0.0f, 0.0f));
    m_dog->DogOrderAction(refOf(lever->getActor()));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(lever->getActor()));
    EXPECT_EQ(m_dog->m_targetPos, Vec2d(-3.0f, 0.0f));
    EXPECT_FALSE(m_dog->m_targetReached);
}

TEST_F(DogOrdersTest, OrdersToTheDangerOrToAnotherDepthAreRefused)
{
    makeCouple();
    LKF_InteractiveGenComponent* grenade = addTarget(Vec3d(4.0f, 1.0f, 0.0f));
    m_dog->m_dangerSource = refOf(grenade->getActor());
    m_dog->SetActivity(DOG_Activity_Flee);
    m_dog->DogOrderAction(refOf(grenade->getActor()));
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Refuse));
    EXPECT_EQ(m_dog->m_visionTarget, Vec2d(4.0f, 1.0f));
    EXPECT_TRUE(m_broadcasts.petOrders.empty()) << "a refused danger is no order";

    LKF_InteractiveGenComponent* deep = addTarget(Vec3d(4.0f, 0.0f, 1.5f));
    m_dog->SetActivity(DOG_Activity_Roaming);
    m_dog->m_lastOrderTarget = refOf(deep->getActor());
    m_dog->DogOrderAction(refOf(deep->getActor()));
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Refuse));
    EXPECT_FALSE(m_dog->m_lastOrderTarget.isValid());
    EXPECT_EQ(m_broadcasts.petOrders.size(), 1u);
}

TEST_F(DogOrdersTest, ABufferedOrderIsRetriedOnceTheDogCanAcceptIt)
{
    makeCouple();
    EventLog own;
    m_dogActor->registerEvent(LKF_EventObey::GetClassCRCStatic(), &own);
    LKF_InteractiveGenComponent* crate = addTarget(Vec3d(5.0f, 0.0f, 0.0f));
    m_dog->m_bufferedOrder = refOf(crate->getActor());

    m_dog->SetActivity(DOG_Activity_Pulling);
    m_dog->UpdateBufferedOrder();
    EXPECT_TRUE(own.obeys.empty()) << "still pulling";

    m_dog->SetActivity(DOG_Activity_Waiting);
    m_dog->UpdateBufferedOrder();
    ASSERT_EQ(own.obeys.size(), 1u);
    EXPECT_EQ(own.obeys[0].kind, u32(LKF_EventObey::act));
    EXPECT_EQ(own.obeys[0].sender, refOf(crate->getActor()));
    EXPECT_EQ(own.obeys[0].activator, refOf(crate->getActor()));

    // A buffered target that is gone is not retried.
    own.obeys.clear();
    m_dog->m_bufferedOrder = ActorRef();
    m_dog->UpdateBufferedOrder();
    EXPECT_TRUE(own.obeys.empty());
    m_dogActor->unregisterEvent(LKF_EventObey::GetClassCRCStatic(), &own);
}

TEST_F(DogOrdersTest, WaitingAtSomeItemsTheDogTakesNoNewOrder)
{
    makeCouple();
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->m_currentState = &m_dog->m_stateWaitOrder;
    m_dog->m_stateWaitOrder.m_phase = 4;
    for (u32 itemType = 1; itemType <= 22; ++itemType)
    {
        LKF_InteractiveGenComponent* item = addTarget(Vec3d(3.0f, 0.0f, 0.0f), itemType);
        m_dog->m_obeyTarget = refOf(item->getActor());
        const bool holds = itemType == 9 || itemType == 16 || itemType == 20 || itemType == 21;
        EXPECT_EQ(m_dog->CanAcceptOrder(), !holds) << "item type " << itemType;
    }
}

// ---- order mode and the dog's own activity

TEST_F(DogOrdersTest, OrderModeLeavesTheDogToItsActivityUntilAnOrder)
{
    makeMaster();
    makeLiveDog();
    dogStep();
    const struct
    {
        const char* name;
        u32 activity;
        bool acceptsOrders;
    } cases[] = {
        {"roaming", DOG_Activity_Roaming, true},
        {"waiting", DOG_Activity_Waiting, true},
        {"fetching a thrown item", DOG_Activity_Follow, true},
        {"held by a level order", DOG_Activity_Roaming, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dog->SetActivity(c.activity);
        m_dog->m_acceptsOrders = c.acceptsOrders;
        orderMode(true);
        dogStep();
        EXPECT_TRUE(m_dog->m_orderVisionActive);
        EXPECT_FALSE(m_dog->IsInWaitingOrder());
        EXPECT_EQ(m_dog->getActivity(), c.activity);
        orderMode(false);
        EXPECT_FALSE(m_dog->m_orderVisionActive);
        EXPECT_EQ(m_dog->getActivity(), c.activity);
    }
}

TEST_F(DogOrdersTest, AnOrderWalksAtOnceAndOutlivesOrderMode)
{
    makeMaster();
    makeLiveDog();
    dogStep();
    m_dog->SetActivity(DOG_Activity_Roaming);
    orderMode(true);
    dogStep();
    LKF_InteractiveGenComponent* crate = addTarget(Vec3d(5.0f, 0.0f, 0.0f));
    order(crate->getActor());
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
    // The pressed button ends order mode: the order stays.
    orderMode(false);
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Obey));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(crate->getActor()));
    dogStep();
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateWaitOrder);
    EXPECT_EQ(m_dog->m_stateWaitOrder.m_phase, DOG_State_WaitOrder::k_phaseWalk);
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
    for (int i = 0; i < 6; ++i)
        dogStep();
    EXPECT_EQ(m_dog->m_stateWaitOrder.m_phase, DOG_State_WaitOrder::k_phaseWalk);
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionGoto);
    EXPECT_EQ(m_dog->m_targetPos, Vec2d(5.0f, 0.0f));
}

TEST_F(DogOrdersTest, OnATouchScreenAnOrderWalkedToIsKeptPastFiveSeconds)
{
    GameManagerTest::PadInput input;
    InputAdapter::Controller touchScreen;
    touchScreen.padType = InputAdapter::TouchScreenPadType;
    ASSERT_EQ(input.addController(&touchScreen), 0u);
    manager().setMainIndexPlayer(0, 0);
    makeMaster();
    makeLiveDog();
    dogStep();
    m_dog->SetActivity(DOG_Activity_Roaming);
    orderMode(true);
    for (f32 t = 0.0f; t < 5.2f; t += 1.0f / 60.0f)
        dogStep();
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Roaming));

    // An order carried out for longer than five seconds is kept.
    LKF_InteractiveGenComponent* crate = addTarget(Vec3d(5.0f, 0.0f, 0.0f));
    order(crate->getActor());
    dogStep();
    m_dog->m_activityTime = 6.0f;
    dogStep();
    EXPECT_EQ(m_dog->getActivity(), u32(DOG_Activity_Obey));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(crate->getActor()));
}

TEST_F(DogOrdersTest, ThePlayersCancelInputEndsOrderModeAndLeavesTheDogBe)
{
    // The master offers itself to the dog's orders (the call back).
    auto* callBack = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    callBack->setInteractKind(LKF_InteractiveGenComponent::Kind_Dog);
    callBack->setUserMask(LKF_InteractiveGenComponent::User_Dog);
    TavishTest::CharacterParts parts;
    parts.extra = {callBack};
    makeCharacter(Vec3d(0.0f, 0.0f, 0.0f), parts);
    m_master = m_character;
    manager().setMainActivePlayer(refOf(m_master));
    callBack->onBecomeActive();
    // The interaction manager's frame takes the main player as its
    // character.
    InteractionManager::s_instance->update(0.0f);
    makeLiveDog();
    dogStep();

    auto cancel = [&]
    {
        EventGeneric event;
        event.setId(StringID(0x2FF804B3u));
        m_master->onEvent(&event);
    };
    for (const u32 activity : {u32(DOG_Activity_Roaming), u32(DOG_Activity_Follow)})
    {
        SCOPED_TRACE(activity);
        m_dog->SetActivity(activity);
        m_tavish->Receive(0, 1.0f, StringID("DOG_VIEW"));
        ASSERT_EQ(m_tavish->m_dogOrderMode, 1u);
        dogStep();
        cancel();
        EXPECT_EQ(m_tavish->m_dogOrderMode, 0u);
        EXPECT_FALSE(m_dog->m_orderVisionActive);
        EXPECT_EQ(m_dog->getActivity(), activity) << "not called back";
        EXPECT_TRUE(m_broadcasts.petOrders.empty());
    }
}

// ---- the game manager's pad actions and the dog's orders

// A screen that lets the game pause (the clue screen opens in game only
// then).
class PausingScreen : public GameScreen
{
public:
    bool canPause() const override { return true; }
};

// The encyclopaedia and clue screens, installed for one test.
struct OverlayScreens
{
    OverlayScreens()
    {
        LKF_WikiManager::s_instance = &wiki;
        LKF_ClueManager::s_instance = &clues;
        wiki.init();
        clues.init();
        wiki.setMenuSettled(true);
        if (EventManager* events = Singletons::m_this->m_eventManager)
        {
            events->registerEvent(LKF_EventClueTouch::GetClassCRCStatic(), &touches);
            events->registerEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &wikiTouches);
        }
    }
    ~OverlayScreens()
    {
        if (EventManager* events = Singletons::m_this->m_eventManager)
        {
            events->unregisterEvent(LKF_EventClueTouch::GetClassCRCStatic(), &touches);
            events->unregisterEvent(LKF_EventWikiTouch::GetClassCRCStatic(), &wikiTouches);
        }
        LKF_WikiManager::s_instance = nullptr;
        LKF_ClueManager::s_instance = nullptr;
    }
    // Counts the touches the game manager sends to the clue screen.
    struct Touches : IEventListener
    {
        void onEvent(Event*) override { ++count; }
        u32 count = 0;
    };
    LKF_WikiManager wiki;
    LKF_ClueManager clues;
    Touches touches;
    // The touches it sends to the encyclopaedia screen.
    Touches wikiTouches;
};

constexpr u32 PadClueAction = 0x51EB2DF7u;
constexpr u32 PadWikiAction = 0x74761F53u;

TEST_F(DogOrdersTest, ThePadsClueActionOpensTheClueScreenInOrderModeToo)
{
    makeMaster();
    makeLiveDog();
    dogStep();
    OverlayScreens screens;
    PausingScreen screen;
    manager().setGameScreen(&screen);
    m_dog->SetActivity(DOG_Activity_Roaming);
    orderMode(true);
    dogStep();
    manager().Receive(0u, 1.0f, StringID(PadClueAction));
    EXPECT_EQ(screens.touches.count, 1u) << "a dog in order mode waits for no order";
    // An open clue screen closes.
    screens.clues.setOpen(true);
    manager().Receive(0u, 1.0f, StringID(PadClueAction));
    EXPECT_FALSE(screens.clues.isOpen());
    EXPECT_EQ(screens.touches.count, 2u);
    orderMode(false);
    manager().resetCurrentGameScreen(&screen, 0);
}

TEST_F(DogOrdersTest, ThePadsEncyclopaediaActionWaitsForOrderModeAndTheCharacter)
{
    using namespace TavishState;
    makeMaster();
    makeLiveDog();
    dogStep();
    OverlayScreens screens;
    PausingScreen screen;
    manager().setGameScreen(&screen);
    const struct
    {
        const char* name;
        bool orderMode;
        u32 state;
        bool lockAllowsMenus;
        bool opens;
    } cases[] = {
        {"free to open", false, STATE_IDLE, false, true},
        {"in dog-order mode", true, STATE_IDLE, false, false},
        {"healing", false, STATE_HEAL, false, false},
        {"dead", false, STATE_DEAD, false, false},
        {"locked", false, STATE_LOCKED, false, false},
        {"locked with the menus allowed", false, STATE_LOCKED, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dog->SetActivity(DOG_Activity_Roaming);
        orderMode(c.orderMode);
        m_tavish->m_stateMachine.changeState(c.state);
        m_tavish->m_lockAllowsMenus = c.lockAllowsMenus;
        screens.wikiTouches.count = 0;
        screens.wiki.setMenuSettled(true);
        manager().Receive(0u, 1.0f, StringID(PadWikiAction));
        EXPECT_EQ(screens.wikiTouches.count, c.opens ? 1u : 0u);
        // Nor does the action close the open screen then.
        screens.wiki.setOpen(true);
        manager().Receive(0u, 1.0f, StringID(PadWikiAction));
        EXPECT_EQ(screens.wiki.isOpen(), !c.opens);
        screens.wiki.setOpen(false);
        orderMode(false);
    }
    manager().resetCurrentGameScreen(&screen, 0);
}

// ---- which interactives may be ordered

TEST_F(DogOrdersTest, TargetsAreValidOnlyWhenTheDogMayReachThem)
{
    makeCouple();
    LKF_InteractiveGenComponent* carried = addTarget(Vec3d(2.0f, 0.5f, 0.0f));
    carried->setSubKind(7);
    const struct
    {
        const char* name;
        void (*setup)(LKF_InteractiveGenComponent& item, Actor& actor);
        bool valid;
    } cases[] = {
        {"a free item in reach", [](LKF_InteractiveGenComponent&, Actor&) {}, true},
        {"taken", [](LKF_InteractiveGenComponent& i, Actor&) { i.setStatus(1); }, false},
        {"for the player only",
         [](LKF_InteractiveGenComponent& i, Actor&) { i.setUserMask(LKF_InteractiveGenComponent::User_Player); },
         false},
        {"inactive actor", [](LKF_InteractiveGenComponent&, Actor& a) { a.onBecomeInactive(); }, false},
        {"depth 1 away", [](LKF_InteractiveGenComponent&, Actor& a) { a.setDepth(1.0f); }, true},
        {"depth beyond 1", [](LKF_InteractiveGenComponent&, Actor& a) { a.setDepth(1.01f); }, false},
        {"at the order height", [](LKF_InteractiveGenComponent& i, Actor&) { i.setMaxOrderHeight(0.0f); }, false},
        {"a carriable item", [](LKF_InteractiveGenComponent& i, Actor&) { i.setCarriable(true); }, false},
        {"a carriable basket",
         [](LKF_InteractiveGenComponent& i, Actor&)
         {
             i.setCarriable(true);
             i.setItemType(22);
         },
         true},
        {"dog disabled", [](LKF_InteractiveGenComponent& i, Actor&) { i.setDogEnabled(false); }, false},
        {"invisible letter box",
         [](LKF_InteractiveGenComponent& i, Actor& a)
         {
             i.setItemType(8);
             auto* graphic = new (MemoryId::mId_Component) AnimatedComponent();
             graphic->setActor(&a);
             a.addComponent(graphic);
             graphic->setAlpha(0.0f);
         },
         false},
        {"item type 15 while level design holds the dog",
         [](LKF_InteractiveGenComponent& i, Actor&) { i.setItemType(15); }, false},
    };
    m_dog->m_acceptsOrders = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_InteractiveGenComponent* item = addTarget(Vec3d(4.0f, 1.0f, 0.0f));
        c.setup(*item, *item->getActor());
        EXPECT_EQ(m_dog->DogOrderCheckValid(refOf(item->getActor())), c.valid);
    }

    // A broken lever.
    auto* lever = new (MemoryId::mId_Component) LKF_Lever();
    lever->setUserMask(LKF_InteractiveGenComponent::User_Dog);
    Actor* leverActor = placeActor(Vec3d(3.0f, 0.0f, 0.0f), {lever});
    leverActor->onBecomeActive();
    EXPECT_TRUE(m_dog->DogOrderCheckValid(refOf(leverActor)));
    lever->setBroken(true);
    EXPECT_FALSE(m_dog->DogOrderCheckValid(refOf(leverActor)));

    // A letter only while its picture shows.
    auto* letter = new (MemoryId::mId_Component) LKF_Letter();
    letter->setUserMask(LKF_InteractiveGenComponent::User_Dog);
    auto* picture = new (MemoryId::mId_Component) TextureGraphicComponent();
    Actor* letterActor = placeActor(Vec3d(3.5f, 0.0f, 0.0f), {letter, picture});
    letterActor->onBecomeActive();
    EXPECT_TRUE(m_dog->DogOrderCheckValid(refOf(letterActor)));
    picture->setAlpha(0.0f);
    EXPECT_FALSE(m_dog->DogOrderCheckValid(refOf(letterActor)));

    // With an item in the mouth: not that item, nor a container of its kind.
    m_dog->m_hasItemInMouth = true;
    m_dog->m_itemInMouth = refOf(carried->getActor());
    EXPECT_FALSE(m_dog->DogOrderCheckValid(refOf(carried->getActor())));
    for (const u32 content : {7u, 8u})
    {
        auto* container = new (MemoryId::mId_Component) LKF_InteractiveContainer();
        container->setUserMask(LKF_InteractiveGenComponent::User_Dog);
        container->setSpawnedItemType(content);
        Actor* containerActor = placeActor(Vec3d(3.0f, 0.0f, 0.0f), {container});
        containerActor->onBecomeActive();
        EXPECT_EQ(m_dog->DogOrderCheckValid(refOf(containerActor)), content != 7u) << "content " << content;
    }
    EXPECT_FALSE(m_dog->DogOrderCheckValid(refOf(m_dogActor))) << "never the dog itself";
    EXPECT_FALSE(m_dog->DogOrderCheckValid(ActorRef())) << "no interaction";
}

// ---- buttons

TEST_F(DogOrdersTest, OnScreenTargetsGetOneButtonEachAndSpawnedItemsComeLast)
{
    makeCouple(Vec3d(0.0f, 0.0f, 0.0f));
    makeScreen();
    addButtons();
    LKF_InteractiveGenComponent* near = addTarget(Vec3d(1.0f, 0.0f, 0.0f));
    LKF_InteractiveGenComponent* fixed = addTarget(Vec3d(-1.0f, 0.0f, 0.0f));
    fixed->setDogButtonIndex(3);
    LKF_InteractiveGenComponent* offscreen = addTarget(Vec3d(30.0f, 0.0f, 0.0f));
    // Its button point falls exactly on the right border.
    LKF_InteractiveGenComponent* border = addTarget(Vec3d(0.0f, 0.0f, 0.0f));
    border->setThirdButtonOffset(Vec2d(1024.0f - toScreen(Vec3d(0.0f, 0.0f, 0.0f)).x, 0.0f));

    // Three items out of one container, the last kept linked first.
    Actor* container = placeActor(Vec3d(0.0f, -5.0f, 0.0f));
    std::vector<LKF_InteractiveGenComponent*> spawned;
    for (int i = 0; i < 3; ++i)
    {
        spawned.push_back(addTarget(Vec3d(-2.0f + 0.5f * static_cast<f32>(i), 0.5f, 0.0f)));
        spawned.back()->setSpawnerRef(refOf(container));
    }

    m_dog->DogOrderActiveVision(true);
    EXPECT_TRUE(m_dog->m_orderVisionActive);
    EXPECT_EQ(slotOf(fixed), 3) << "its own slot";
    EXPECT_EQ(slotOf(near), 0) << "the first free slot";
    EXPECT_EQ(slotOf(offscreen), -1);
    EXPECT_EQ(slotOf(border), -1);
    // Two slots were left for the three spawned items, walked in handle
    // order: the last two kept, the last first.
    std::sort(spawned.begin(), spawned.end(),
              [](const auto* a, const auto* b)
              { return ActorRef(a->getActor()->getRef()) < ActorRef(b->getActor()->getRef()); });
    EXPECT_EQ(slotOf(spawned[0]), -1);
    EXPECT_EQ(slotOf(spawned[2]), 1);
    EXPECT_EQ(slotOf(spawned[1]), 2);
    for (const LKF_InteractiveGenComponent* item : {near, fixed, spawned[1], spawned[2]})
    {
        const InGameInteraction& record = item->getInteraction();
        EXPECT_NE(record.m_mask & InGameInteraction::Mask_DogButton, 0u);
        EXPECT_EQ(record.m_buttonActor, boutonOf(item)->m_button);
        EXPECT_EQ(record.m_buttonId.getId(), boutonOf(item)->m_direction);
        EXPECT_EQ(m_dog->BoutonisValid(refOf(item->getActor())).getId(), boutonOf(item)->m_direction);
    }
    EXPECT_EQ(spawned[0]->getInteraction().m_mask & InGameInteraction::Mask_DogButton, 0u);
    EXPECT_FALSE(m_dog->BoutonisValid(refOf(spawned[0]->getActor())).isValid());

    // The next frames keep the same buttons.
    for (int frame = 0; frame < 3; ++frame)
        m_dog->DogOrderUpdateInterest();
    EXPECT_EQ(slotOf(fixed), 3);
    EXPECT_EQ(slotOf(near), 0);
    EXPECT_EQ(slotOf(spawned[2]), 1);
    EXPECT_EQ(slotOf(spawned[1]), 2);

    // A target taken by someone loses its button within the frame, and the
    // item held back gets it, in the slot it frees.
    near->setStatus(1);
    m_dog->DogOrderUpdateInterest();
    EXPECT_EQ(slotOf(near), -1);
    EXPECT_EQ(near->getInteraction().m_mask & InGameInteraction::Mask_DogButton, 0u);
    EXPECT_EQ(slotOf(spawned[0]), 0);

    // Order mode off: every button closes.
    m_dog->DogOrderActiveVision(false);
    for (const BoutonConfig& bouton : m_dog->m_boutons)
        EXPECT_FALSE(bouton.m_shown);
    EXPECT_FALSE(m_dog->BoutonisValid(refOf(fixed->getActor())).isValid());
}

TEST_F(DogOrdersTest, LinkingPrefersTheRememberedSlotThenTheFirstFree)
{
    makeCouple();
    addButtons();
    LKF_InteractiveGenComponent* a = addTarget(Vec3d(1.0f, 0.0f, 0.0f));
    LKF_InteractiveGenComponent* b = addTarget(Vec3d(2.0f, 0.0f, 0.0f));
    LKF_InteractiveGenComponent* c = addTarget(Vec3d(3.0f, 0.0f, 0.0f));
    a->getInteraction().m_buttonId = StringID(DogOrders::Slots[2].m_direction);
    b->getInteraction().m_buttonId = StringID(DogOrders::Slots[2].m_direction);
    const Vec3d at(100.0f, 100.0f, 0.0f);
    m_dog->DogOrderLinkInterestandButton(refOf(a->getActor()), at);
    m_dog->DogOrderLinkInterestandButton(refOf(b->getActor()), at);
    m_dog->DogOrderLinkInterestandButton(refOf(c->getActor()), at);
    EXPECT_EQ(slotOf(a), 2) << "remembered and free";
    EXPECT_EQ(slotOf(b), 0) << "remembered slot taken: the first free";
    EXPECT_EQ(slotOf(c), 1);
    EXPECT_EQ(m_dog->m_boutonSlotFree[3], 1u);

    // No slot free and nothing remembered: no button.
    m_dog->m_boutonSlotFree[3] = 0;
    LKF_InteractiveGenComponent* d = addTarget(Vec3d(4.0f, 0.0f, 0.0f));
    m_dog->DogOrderLinkInterestandButton(refOf(d->getActor()), at);
    EXPECT_EQ(slotOf(d), -1);
    EXPECT_FALSE(d->getInteraction().m_buttonActor.isValid());

    // A lookup of a direction without a record gives nothing.
    EXPECT_FALSE(m_dog->BoutonGetValidOne(StringID(0x1234u), at, refOf(d->getActor())).isValid());
}

TEST_F(DogOrdersTest, ATouchPressPulsesThenEndsOrderMode)
{
    makeCouple();
    addButtons();
    LKF_InteractiveGenComponent* crate = addTarget(Vec3d(3.0f, 0.0f, 0.0f));
    m_dog->m_orderVisionActive = true;
    m_dog->DogOrderLinkInterestandButton(refOf(crate->getActor()), Vec3d(100.0f, 100.0f, 0.0f));
    BoutonConfig& bouton = m_dog->m_boutons[0];
    Actor* button = bouton.m_button.getActor();
    m_dog->BoutonUpdate(0.0f);
    EXPECT_TRUE(bouton.m_spawned);
    EXPECT_TRUE(bouton.m_shown);
    EXPECT_EQ(button->getScale(), Vec2d(128.0f, 128.0f));

    // The order presses the button: a pulse up to 0.18 s, then down.
    m_dog->DogOrderAction(refOf(crate->getActor()));
    EXPECT_TRUE(bouton.m_pressed);
    EXPECT_FALSE(bouton.m_shown);
    const struct
    {
        f32 dt;
        f32 scale;
    } pulse[] = {{0.1f, 1.2f * 128.0f}, {0.05f, 1.3f * 128.0f}, {0.1f, 1.1f * 128.0f}};
    for (const auto& step : pulse)
    {
        m_dog->BoutonUpdate(step.dt);
        EXPECT_NEAR(button->getScale().x, step.scale, 1e-3f);
    }
    m_dog->BoutonUpdate(0.06f);
    EXPECT_FALSE(m_dog->m_orderVisionActive) << "the press ends order mode";
    EXPECT_TRUE(bouton.m_closing) << "and with it every shown button closes";
    EXPECT_FALSE(bouton.m_interaction.isValid());

    // Closing shrinks the button to nothing in 0.3 s.
    m_dog->BoutonUpdate(0.15f);
    EXPECT_NEAR(button->getScale().x, 64.0f, 1e-3f);
    m_dog->BoutonUpdate(0.16f);
    EXPECT_FALSE(bouton.m_closing);
    EXPECT_EQ(button->getScale(), Vec2d(0.0f, 0.0f));
}

TEST_F(DogOrdersTest, ButtonsWaitForTheirActorsInOrder)
{
    makeCouple();
    addButtons();
    Actor* second = m_dog->m_boutons[1].m_button.getActor();
    second->onBecomeInactive();
    m_dog->BoutonUpdate(0.0f);
    EXPECT_TRUE(m_dog->m_boutons[0].m_spawned);
    EXPECT_FALSE(m_dog->m_boutons[1].m_spawned);
    EXPECT_FALSE(m_dog->m_boutons[2].m_spawned) << "waits behind the one not alive";
    second->onBecomeActive();
    m_dog->BoutonUpdate(0.0f);
    EXPECT_TRUE(m_dog->m_boutons[3].m_spawned);

    // Hidden by a sequence pause, shown again after it.
    m_dog->BoutonHide();
    for (const BoutonConfig& bouton : m_dog->m_boutons)
        EXPECT_TRUE(bouton.m_hiddenByView);
    m_dog->BoutonShow();
    for (const BoutonConfig& bouton : m_dog->m_boutons)
        EXPECT_FALSE(bouton.m_hiddenByView);

    m_dog->BoutonClear();
    EXPECT_TRUE(m_dog->m_boutons.empty());
    EXPECT_TRUE(second->hasStatus(Pickable::Status_DestructionRequested));
}

// ---- the level-design order component

std::string cookWith(DogOrderComponent& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    component.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// An animation component that counts the serializers that go through it
// for an animation id.
class AnimNamesProbe : public AnimLightComponent
{
public:
    void SerializeAnim(CSerializerObject* serializer, const char* label, StringID& id, u32 flags) override
    {
        ++calls;
        AnimLightComponent::SerializeAnim(serializer, label, id, flags);
    }
    int calls = 0;
};

TEST_F(DogOrdersTest, OrderComponentFieldsArePositionalAfterTheComponentGroup)
{
    // The cooked fields, written without the project's writer.
    const std::string tail = BigEndianBytes()
                                 .u32be(9)           // order kind
                                 .u32be(0xC0FFEE01u) // move animation id
                                 .u32be(1)           // order flag
                                 .u32be(0)           // keep off screen
                                 .f32be(2.5f)        // duration
                                 .u32be(0)           // release orders
                                 .u32be(2)           // speed option
                                 .data;

    DogOrderComponent fresh;
    const std::string defaults = TavishTest::cookFields(fresh);
    ASSERT_GE(defaults.size(), tail.size());
    const std::string head = defaults.substr(0, defaults.size() - tail.size());

    DogOrderComponent read;
    ASSERT_TRUE(TavishTest::readFields(read, head + tail));
    EXPECT_EQ(read.m_orderKind, 9);
    EXPECT_EQ(read.m_moveAnim, StringID(0xC0FFEE01u));
    EXPECT_TRUE(read.m_orderFlag);
    EXPECT_FALSE(read.m_keepOffscreen);
    EXPECT_FLOAT_EQ(read.m_duration, 2.5f);
    EXPECT_FALSE(read.m_releaseOrders);
    EXPECT_EQ(read.m_speedOption, 2);
    EXPECT_EQ(read.m_orderState, DogOrderComponent::OrderState_Ready) << "not serialized";
    EXPECT_EQ(TavishTest::cookFields(read), head + tail) << "written back the same";

    DogOrderComponent cut;
    EXPECT_FALSE(TavishTest::readFields(cut, (head + tail).substr(0, head.size() + 6)));
}

// Cooked data is read on the loading thread while the main thread may spawn
// or kill the dog: whatever the condition flags, binary serializers take the
// plain id path and never reach the game manager's dog.
TEST_F(DogOrdersTest, OrderComponentAnimationNeverReachesTheDogInBinaryForms)
{
    DogOrderComponent component;
    component.m_moveAnim = StringID("SIT");
    const std::string alone = cookWith(component, ESerialize_Data_Save);

    auto* probe = new (MemoryId::mId_Component) AnimNamesProbe();
    Actor* dog = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {probe});
    manager().setDog(dog);
    for (u32 flags : {u32(ESerialize_Data_Save), u32(ESerialize_Data_Save | 0x1u), u32(ESerialize_Data_Save | 0x3u)})
    {
        SCOPED_TRACE(flags);
        EXPECT_EQ(cookWith(component, flags), alone);
        DogOrderComponent read;
        ArchiveMemory archive;
        archive.serializeInternalWrite(reinterpret_cast<const u8*>(alone.data()), static_cast<i32>(alone.size()));
        archive.rewindForReading();
        CSerializerObjectBinary reader(&archive, false);
        read.Serialize(&reader, (flags & 0x3u) | ESerialize_Data_Load);
        EXPECT_EQ(read.m_moveAnim, StringID("SIT"));
    }
    EXPECT_EQ(probe->calls, 0);
    manager().setDog(nullptr);
}

TEST_F(DogOrdersTest, OrderComponentSendsItsOrderThenTriggersItsLinkOnceTheDogRoams)
{
    makeCouple();
    EventLog dogEvents;
    m_dogActor->registerEvent(LKF_EventObeyLD::GetClassCRCStatic(), &dogEvents);
    EventLog linkedEvents;
    Actor* door = placeActor(Vec3d(8.0f, 0.0f, 0.0f));
    door->setUserFriendly("door");
    door->registerEvent(EventTrigger::GetClassCRCStatic(), &linkedEvents);

    auto* order = new (MemoryId::mId_Component) DogOrderComponent();
    auto* links = new (MemoryId::mId_Component) LinkComponent();
    Actor* marker = placeActor(Vec3d(6.0f, 0.0f, 0.0f), {links, order});
    links->addChild(ObjectPath(String8("door")));
    order->onBecomeActive();

    for (const i32 kind : {0, 9})
    {
        SCOPED_TRACE(kind);
        dogEvents.ldOrders.clear();
        linkedEvents.triggers = 0;
        order->m_orderKind = kind;
        order->m_moveAnim = StringID("BEG");
        order->m_orderFlag = true;
        order->m_keepOffscreen = true;
        order->m_releaseOrders = false;
        order->m_duration = 3.0f;
        order->m_speedOption = 2;
        order->Update(0.1f);
        EXPECT_EQ(order->m_orderState, DogOrderComponent::OrderState_Ready) << "not armed";

        EventTrigger untrigger;
        untrigger.setActivated(false);
        marker->onEvent(&untrigger);
        EXPECT_FALSE(order->m_armed);
        EventTrigger trigger;
        trigger.setActivated(true);
        marker->onEvent(&trigger);
        EXPECT_TRUE(order->m_armed);

        m_dog->SetActivity(DOG_Activity_Obey_LD);
        order->Update(0.1f);
        EXPECT_FALSE(order->m_armed);
        EXPECT_EQ(order->m_orderState, DogOrderComponent::OrderState_Sent);
        if (kind == 0)
            EXPECT_TRUE(dogEvents.ldOrders.empty()) << "kind 0 sends nothing";
        else
        {
            ASSERT_EQ(dogEvents.ldOrders.size(), 1u);
            const EventLog::ObeyLD& sent = dogEvents.ldOrders[0];
            EXPECT_EQ(sent.kind, 9);
            EXPECT_EQ(sent.anim, StringID("BEG"));
            EXPECT_TRUE(sent.lookAhead);
            EXPECT_TRUE(sent.stay);
            EXPECT_FALSE(sent.interruptible);
            EXPECT_FLOAT_EQ(sent.duration, 3.0f);
            EXPECT_EQ(sent.moveMode, 2u);
            EXPECT_EQ(sent.sender, refOf(marker));
            EXPECT_EQ(sent.target, refOf(marker));
        }
        order->Update(0.1f);
        EXPECT_EQ(linkedEvents.triggers, 0) << "waits for the dog to roam";
        m_dog->SetActivity(DOG_Activity_Roaming);
        order->Update(0.1f);
        EXPECT_EQ(linkedEvents.triggers, 1);
        EXPECT_EQ(order->m_orderState, DogOrderComponent::OrderState_Ready);
    }

    // Without a linked actor the component is ready again at once.
    links->clearChildren();
    order->m_armed = true;
    order->Update(0.1f);
    order->Update(0.1f);
    EXPECT_EQ(order->m_orderState, DogOrderComponent::OrderState_Ready);
    m_dogActor->unregisterEvent(LKF_EventObeyLD::GetClassCRCStatic(), &dogEvents);
    door->unregisterEvent(EventTrigger::GetClassCRCStatic(), &linkedEvents);
}
} // namespace
} // namespace ZOR
