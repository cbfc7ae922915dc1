// The use state: levers (their handle, the swipe requests, leaving), wheels
// with and without their handle, receptacles given a fitting or a wrong
// item, a generic interactive without enter or exit animation, a locked
// rack, and the animation markers.

#include "TavishFixture.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Rack.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/ScopeFireOrder.h"
#include "LKF/GPE/Wheel.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using namespace TavishState;
using TavishTest::TavishWorld;

// The controller with the animation it last asked for as the current one;
// the test says whether it has finished.
class UsingTavish : public LKF_Tavish
{
public:
    CurrentAnim getCurrentAnim() const override
    {
        CurrentAnim anim;
        anim.id = m_animComponent->getLastAnimSet();
        anim.finished = finished;
        anim.subAnims = true;
        return anim;
    }
    bool finished = false;
};

// The generic and activation events an actor receives, in order.
struct UseEvents : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            generic.push_back(static_cast<EventGeneric*>(event)->getId().getId());
        if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
            ++activations;
    }
    bool got(const char* id) const { return got(StringID(id).getId()); }
    bool got(u32 id) const
    {
        for (u32 g : generic)
            if (g == id)
                return true;
        return false;
    }
    std::vector<u32> generic;
    u32 activations = 0;
};

constexpr u32 k_missingHandle = 0xAC458A40u;

class TavishUse : public TavishWorld
{
protected:
    TavishUse()
    {
        m_events.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        m_events.RegisterObject<EventActivate>(EventActivate::GetClassCRCStatic());
        // Known before any actor registers a listener: registering a class
        // later moves the factory's records that listeners point to.
        m_events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_tavishTemplates.push_back(std::make_unique<LKF_Tavish_Template>());
        EXPECT_TRUE(TavishTest::readFields(*m_tavishTemplates.back(), TavishTest::cookFields(tavishTemplate())));
        m_anim = new (MemoryId::mId_Component) AnimatedComponent();
        m_physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        m_physics->setTemplate(&m_physTemplate);
        m_player = new (MemoryId::mId_Component) UsingTavish();
        m_player->setTemplate(m_tavishTemplates.back().get());
        m_character = placeActor(Vec3d(0.0f, 0.1f, 0.0f), {m_anim, m_physics, m_player});
        m_player->onFinalizeLoad();
        m_player->m_stateMachine.changeState(STATE_IDLE);
    }
    ~TavishUse() override
    {
        for (auto& [actor, listener] : m_listeners)
        {
            actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), listener.get());
            actor->unregisterEvent(EventActivate::GetClassCRCStatic(), listener.get());
        }
        setEventFactory(m_previousEvents);
    }

    // An interactive of that type at x (depth 0.5, box 1 wide around it),
    // the one the character uses, in STATE_USE.
    template <typename T>
    T* useObject(u32 itemType, f32 x = 1.0f)
    {
        T* interactive = new (MemoryId::mId_Component) T();
        interactive->setItemType(itemType);
        Actor* actor = placeActor(Vec3d(x, 0.0f, 0.5f), {interactive});
        actor->setAABB(AABB(Vec2d(x - 0.5f, 0.0f), Vec2d(x + 0.5f, 2.0f)));
        m_listeners.emplace_back(actor, std::make_unique<UseEvents>());
        actor->registerEvent(EventGeneric::GetClassCRCStatic(), m_listeners.back().second.get());
        actor->registerEvent(EventActivate::GetClassCRCStatic(), m_listeners.back().second.get());
        m_player->m_interactionActor = actor->getRef();
        m_player->m_stateMachine.changeState(STATE_USE);
        return interactive;
    }
    const UseEvents& events() const { return *m_listeners.back().second; }

    // An item of that type, carried (or heavy).
    ActorRef carry(u32 itemType, bool heavy = false)
    {
        auto* item = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        item->setItemType(itemType);
        item->setHeavy(heavy);
        Actor* actor = placeActor(Vec3d(0.0f, 1.0f, 0.0f), {item});
        (heavy ? m_player->m_heavyItem : m_player->m_carriedItem) = actor->getRef();
        return actor->getRef();
    }

    StringID anim() const { return m_anim->getLastAnimSet(); }
    u32 state() const { return m_player->getCurrentStateId(); }
    void marker(u32 id)
    {
        AnimGameplayEvent event;
        event.m_name = StringID(id);
        m_player->processAnimGameplayEvent(&event);
    }

    ObjectFactory m_events{"events"};
    ObjectFactory* m_previousEvents = nullptr;
    std::vector<std::pair<Actor*, std::unique_ptr<UseEvents>>> m_listeners;
    UsingTavish* m_player = nullptr;
};

// Entering a lever: the animation by its position and kind; a lever without
// its handle cues the missing handle unless the handle (or the accepted
// item) is in hand, which plugs it. The character takes the lever's depth.
TEST_F(TavishUse, LeverEntryByPositionAndHandle)
{
    struct Case
    {
        const char* name;
        bool on;
        bool automatic;
        bool needsHandle;
        u32 carried; // 0: nothing
        const char* anim;
        bool cue;
    };
    for (const Case& c : {Case{"off", false, false, false, 0, "LEVER_PULL_ENTER", false},
                          Case{"on", true, false, false, 0, "LEVER_PUSH_ENTER", false},
                          Case{"automatic and on", true, true, false, 0, "LEVER_PULL_ENTER", false},
                          Case{"no handle", false, false, true, 0, nullptr, true},
                          Case{"handle in hand", false, false, true, 10, "LEVER_PLUG", false},
                          Case{"accepted item", false, false, true, 44, "LEVER_PLUG", false},
                          Case{"other item", false, false, true, 45, nullptr, true}})
    {
        SCOPED_TRACE(c.name);
        m_player->m_carriedItem = ActorRef();
        // A refused entry replays the state animation it had.
        m_player->m_stateAnim = StringID("IDLE");
        m_anim->setAnim(StringID("IDLE"));
        m_character->setDepth(0.0f);
        if (c.carried != 0)
            carry(c.carried);
        auto* lever = useObject<LKF_Lever>(6);
        lever->setOn(c.on);
        lever->setAuto(c.automatic);
        lever->setBroken(c.needsHandle);
        lever->setAcceptedItemType(44);
        m_player->enterUse();
        EXPECT_EQ(anim(), StringID(c.anim != nullptr ? c.anim : "IDLE"));
        EXPECT_EQ(events().got(k_missingHandle), c.cue);
        EXPECT_TRUE(events().got("TAVISH_ON"));
        EXPECT_EQ(lever->getStatus(), 1u);
        EXPECT_FLOAT_EQ(m_character->getDepth(), 0.5f);
        EXPECT_FLOAT_EQ(m_player->m_savedDepth, 0.0f);
        m_player->m_savedDepth = LKF_Tavish::k_noSavedDepth;
    }
}

// The swipe requests of a ready lever: a use swipe left pulls an off lever,
// right pushes an on lever unless it is held; a side swipe pulls an off
// lever; a running cool-down only clears the swipe.
TEST_F(TavishUse, LeverSwipeDirections)
{
    struct Case
    {
        const char* name;
        bool useSwipe;
        bool sideSwipe;
        u32 direction;
        bool on;
        bool held;
        f32 coolDown;
        const char* anim; // nullptr: stays in its idle
        const char* leverAnim;
    };
    for (const Case& c : {Case{"use swipe left, off", true, false, 2, false, false, 0.0f, "LEVER_PULL", "OFF_TO_ON"},
                          Case{"use swipe right, on", true, false, 1, true, false, 0.0f, "LEVER_PUSH", "ON_TO_OFF"},
                          Case{"use swipe right, on, held", true, false, 1, true, true, 0.0f, nullptr, nullptr},
                          Case{"use swipe left, on", true, false, 2, true, false, 0.0f, nullptr, nullptr},
                          Case{"side swipe, off", false, true, 1, false, false, 0.0f, "LEVER_PULL", "OFF_TO_ON"},
                          Case{"cooling down", true, false, 2, false, false, 1.0f, nullptr, nullptr}})
    {
        SCOPED_TRACE(c.name);
        auto* lever = useObject<LKF_Lever>(6);
        lever->setOn(c.on);
        lever->setHeld(c.held);
        lever->setRetriggerLeft(c.coolDown);
        auto* leverAnim = new (MemoryId::mId_Component) AnimatedComponent();
        leverAnim->setActor(lever->GetActor());
        lever->GetActor()->addComponent(leverAnim);
        const char* idle = c.on ? "LEVER_PUSH_IDLE" : "LEVER_PULL_IDLE";
        m_player->m_stateAnim = StringID(idle);
        m_anim->setAnim(StringID(idle));
        m_player->finished = false;
        m_player->m_actionLock = false;
        m_player->m_useSwipe = c.useSwipe;
        m_player->m_sideSwipe = c.sideSwipe;
        m_player->m_wantedDirection = c.direction;
        m_player->updateLever();
        EXPECT_EQ(anim(), StringID(c.anim != nullptr ? c.anim : idle));
        EXPECT_EQ(m_player->m_actionLock, c.anim != nullptr);
        EXPECT_EQ(events().activations, c.anim != nullptr ? 1u : 0u);
        EXPECT_EQ(leverAnim->getLastAnimSet(), c.leverAnim != nullptr ? StringID(c.leverAnim) : StringID());
        if (c.anim == nullptr)
        {
            EXPECT_FALSE(m_player->m_useSwipe);
        }
    }
}

// A lever the character moved (use done) counts as released for a touch
// player: the exit animation plays, the lever is freed, and once the exit
// has finished the use ends with "TAVISH_OFF" and the depth restored.
TEST_F(TavishUse, LeverLeftOnceTheMoveIsDone)
{
    auto* lever = useObject<LKF_Lever>(6);
    m_player->enterUse();
    EXPECT_EQ(anim(), StringID("LEVER_PULL_ENTER"));
    m_player->finished = true;
    m_player->updateLever();
    EXPECT_EQ(anim(), StringID("LEVER_PULL_IDLE"));
    EXPECT_TRUE(m_player->m_useReady);

    // Still held: nothing ends.
    m_player->finished = false;
    m_player->m_touchStartWorldPos = Vec3d(1.0f, 1.0f, 0.0f);
    m_player->updateUse(0.016f);
    EXPECT_EQ(anim(), StringID("LEVER_PULL_IDLE"));

    m_player->m_useDone = true;
    m_player->updateUse(0.016f);
    EXPECT_EQ(anim(), StringID("LEVER_PULL_EXIT"));
    EXPECT_EQ(lever->getStatus(), 0u);
    EXPECT_EQ(state(), STATE_USE);

    m_player->finished = true;
    m_player->transitionUse(0.016f);
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_TRUE(events().got("TAVISH_OFF"));
    EXPECT_FLOAT_EQ(m_character->getDepth(), 0.0f);
    EXPECT_EQ(m_player->m_savedDepth, LKF_Tavish::k_noSavedDepth);
    EXPECT_TRUE(m_player->m_interactionRepick);
}

// The handle marker asks for the repair: the next frame the lever takes the
// carried handle and no longer needs one.
TEST_F(TavishUse, LeverRepairedByTheHandleMarker)
{
    auto* lever = useObject<LKF_Lever>(6);
    lever->setBroken(true);
    lever->setAcceptedItemType(10);
    carry(10);
    m_player->onBecomeActive();
    m_player->m_stateMachine.changeState(STATE_USE);
    marker(0x6C12AB8Fu);
    EXPECT_TRUE(m_player->m_handleMarker);
    m_player->Update(0.016f);
    EXPECT_FALSE(lever->isBroken());
    EXPECT_FALSE(m_player->m_carriedItem.isValid());
}

// On a wheel, the handle marker's repair stops its turning and shows it as
// it stands, "ON" or "OFF".
TEST_F(TavishUse, TheHandleMarkerStopsAWheelTurning)
{
    auto* wheel = useObject<LKF_Wheel>(12);
    m_player->onBecomeActive();
    m_player->m_stateMachine.changeState(STATE_IDLE);
    wheel->isRotating(0.016f);
    ASSERT_TRUE(wheel->isRotatingThisFrame());
    marker(0x6C12AB8Fu);
    m_player->Update(0.016f);
    EXPECT_FALSE(wheel->isRotatingThisFrame());
}

// A wheel without its handle cues the missing handle and plays nothing;
// with the handle in hand it is plugged, and once plugged the use starts
// again on the wheel, now with its handle.
TEST_F(TavishUse, WheelHandle)
{
    auto* wheel = useObject<LKF_Wheel>(12);
    wheel->setNeedsHandle(true);
    m_anim->setAnim(StringID("IDLE"));
    m_player->enterUse();
    EXPECT_TRUE(events().got(k_missingHandle));
    EXPECT_EQ(anim(), StringID("IDLE"));

    const ActorRef handle = carry(23);
    ASSERT_EQ(m_player->m_carriedItem, handle);
    m_player->enterUse();
    EXPECT_EQ(anim(), StringID("LEVER_PLUG"));
    EXPECT_TRUE(m_player->m_carriedInHand);
    m_player->finished = true;
    m_player->transitionUse(0.016f);
    EXPECT_EQ(state(), STATE_USE);
    EXPECT_FALSE(m_player->m_carriedItem.isValid());
    EXPECT_FALSE(wheel->needsHandle());
    m_player->enterUse();
    EXPECT_EQ(anim(), StringID("WHEEL_ENTER"));
}

// A turning wheel plays the turn; when it stops, it is activated and the
// character lets go.
TEST_F(TavishUse, WheelTurnAndStop)
{
    auto* wheel = useObject<LKF_Wheel>(12);
    m_player->enterUse();
    m_player->m_touchStartWorldPos = Vec3d(1.0f, 1.0f, 0.0f);
    m_player->finished = true;
    m_player->updateWheel(0.016f);
    EXPECT_EQ(anim(), StringID("WHEEL_IDLE"));
    m_player->finished = false;
    // A turn button moves the input around the centre for one frame.
    wheel->Receive(0, 1.0f, StringID(0x0D285D26u));
    m_player->updateWheel(0.016f);
    EXPECT_EQ(anim(), StringID("WHEEL_TURN_UP"));
    m_player->updateWheel(0.016f);
    EXPECT_EQ(anim(), StringID("WHEEL_EXIT"));
    EXPECT_EQ(events().activations, 1u);
    EXPECT_EQ(wheel->getStatus(), 0u);
}

// A receptacle takes a fitting item (put animation, then the exchange and
// the end of the use); a wrong item is not exchanged and stays carried.
TEST_F(TavishUse, ReceptacleGoodAndBadItem)
{
    for (bool good : {true, false})
    {
        SCOPED_TRACE(good ? "good item" : "bad item");
        m_player->m_carriedItem = ActorRef();
        m_player->m_stateAnim = StringID("IDLE");
        m_anim->setAnim(StringID("IDLE"));
        m_player->finished = false;
        const ActorRef item = carry(good ? 7 : 8);
        auto* receptacle = useObject<LKF_Receptacle>(34);
        receptacle->setInteractKind(LKF_InteractiveGenComponent::Kind_Receptacle);
        receptacle->setGoodTypes({7});
        receptacle->setUserAnims(StringID("PUT"), StringID("TAKE"));
        m_player->enterUse();
        EXPECT_EQ(anim(), StringID(good ? "PUT" : "IDLE"));
        EXPECT_EQ(receptacle->getStatus(), good ? 1u : 0u);

        m_player->transitionUse(0.016f);
        EXPECT_EQ(state(), good ? STATE_USE : STATE_IDLE);
        if (good)
        {
            EXPECT_FALSE(receptacle->isThereItemInPlace()) << "not before the animation or its markers";
            m_player->finished = true;
            m_player->transitionUse(0.016f);
            EXPECT_EQ(state(), STATE_IDLE);
            EXPECT_EQ(receptacle->getItemInPlace(), item);
            EXPECT_EQ(receptacle->getStatus(), 0u) << "freed after use: no bubble is open";
        }
        EXPECT_EQ(m_player->m_carriedItem.isValid(), !good);
        EXPECT_FALSE(good && receptacle->getItemInPlace() != item);
    }
}

// A generic interactive with neither enter nor exit animation starts its
// action at once, which locks the character until it ends; then the use
// ends with the activation.
TEST_F(TavishUse, GenericActionWithoutEnterOrExit)
{
    auto* interactive = useObject<LKF_InteractiveGenComponent>(26);
    interactive->setUserAnims(StringID(), StringID("ACT"), StringID());
    m_player->enterUse();
    m_player->updateGenericInter();
    EXPECT_EQ(anim(), StringID("ACT"));
    EXPECT_TRUE(m_player->m_actionLock);
    EXPECT_EQ(events().activations, 1u);
    EXPECT_TRUE(events().got("ON"));

    m_player->m_useDone = true;
    m_player->m_useButtonHeld = false;
    m_player->transitionUse(0.016f);
    EXPECT_EQ(state(), STATE_USE) << "locked while the action plays";
    m_player->finished = true;
    m_player->transitionUse(0.016f);
    EXPECT_EQ(state(), STATE_IDLE);
}

// A scope fire order: the character takes its depth, activates the
// interactive and switches the scope on; the level's trigger on the scope's
// actor switches it off again.
TEST_F(TavishUse, ScopeFireOrderSwitchedOnByTheCharacter)
{
    auto* interactive = useObject<LKF_InteractiveGenComponent>(50);
    Actor* actor = interactive->GetActor();
    auto* scope = new (MemoryId::mId_Component) LKF_ScopeFireOrder();
    scope->setActor(actor);
    actor->addComponent(scope);
    m_player->enterUse();
    EXPECT_TRUE(scope->isScopeActive());
    EXPECT_EQ(events().activations, 1u);
    EXPECT_EQ(anim(), StringID("IDLE"));
    EXPECT_FLOAT_EQ(m_character->getDepth(), 0.5f);

    scope->onFinalizeLoad();
    EventTrigger off;
    off.setActivated(false);
    actor->onEvent(&off);
    EXPECT_FALSE(scope->isScopeActive());
    EventActivate on;
    actor->onEvent(&on);
    EXPECT_TRUE(scope->isScopeActive());
    scope->onStartDestroy(false);
}

// A locked rack opened by the carried item: the item leaves the hand, the
// give marker moves the rack to state 1, and its state 2 ends the use.
TEST_F(TavishUse, RackUnlockedByTheCarriedItem)
{
    carry(LKF_Rack::KeyItemType);
    auto* rack = useObject<LKF_Rack>(55);
    rack->setPadlocked(true);
    rack->onFinalizeLoad();
    m_player->updateRack();
    EXPECT_FALSE(rack->isStillLocked());
    EXPECT_FALSE(m_player->m_carriedItem.isValid());
    EXPECT_EQ(anim(), StringID(0x7BEEA3A9u));
    marker(0xCE37E00Eu);
    m_player->updateRack();
    EXPECT_EQ(rack->getRackState(), 1u);
    EXPECT_EQ(state(), STATE_USE);
    rack->setState(LKF_Rack::RackState_Open);
    m_player->updateRack();
    EXPECT_FALSE(rack->isActive());
    EXPECT_EQ(state(), STATE_IDLE);
}

// A locked rack and a wrong item: refused, and the use ends once the
// refusal has finished.
TEST_F(TavishUse, RackRefusesTheWrongItem)
{
    carry(30);
    auto* rack = useObject<LKF_Rack>(55);
    rack->setPadlocked(true);
    rack->onFinalizeLoad();
    m_player->updateRack();
    EXPECT_EQ(anim(), StringID("CANNOT_USE"));
    EXPECT_TRUE(m_player->m_carriedItem.isValid());
    m_player->finished = true;
    m_player->updateRack();
    EXPECT_EQ(state(), STATE_IDLE);
}

// An inactive interactive is refused and freed.
TEST_F(TavishUse, InactiveInteractiveRefused)
{
    auto* interactive = useObject<LKF_InteractiveGenComponent>(26);
    interactive->setStatus(1);
    interactive->setActive(false);
    m_player->updateUse(0.016f);
    EXPECT_EQ(anim(), StringID("CANNOT_USE"));
    EXPECT_EQ(interactive->getStatus(), 0u);
    EXPECT_TRUE(m_player->m_interactionRepick);
    m_player->finished = true;
    m_player->updateUse(0.016f);
    EXPECT_EQ(state(), STATE_IDLE);
}

// Markers: each raises its flag; the pulse markers fall at the next marker;
// the action-lock marker toggles the lock; the go marker flips the item.
TEST_F(TavishUse, Markers)
{
    struct Case
    {
        u32 id;
        bool LKF_Tavish::*flag;
        bool pulse;
    };
    for (const Case& c :
         {Case{0xD72B73E9u, &LKF_Tavish::m_hitMarker, false}, Case{0x066CCB3Au, &LKF_Tavish::m_ladderMarker, false},
          Case{0x066CCB3Au, &LKF_Tavish::m_trapDoorMarker, false}, Case{0x3EADABFDu, &LKF_Tavish::m_stopMarker, false},
          Case{0x5B8E7316u, &LKF_Tavish::m_digHitMarker, false},
          Case{0xCE37E00Eu, &LKF_Tavish::m_rackGiveMarker, false},
          Case{0x503BBAFFu, &LKF_Tavish::m_throwReleaseMarker, false},
          Case{0x310DB4F5u, &LKF_Tavish::m_barbedWireMarker1, true},
          Case{0x48C42899u, &LKF_Tavish::m_barbedWireMarker2, true},
          Case{0x0B0D2F19u, &LKF_Tavish::m_genericActivateMarker, true},
          Case{0x97F76CEBu, &LKF_Tavish::m_dropMarker, true}, Case{0xA25CC804u, &LKF_Tavish::m_buttonOnMarker, true}})
    {
        SCOPED_TRACE(c.id);
        m_player->*c.flag = false;
        marker(c.id);
        EXPECT_TRUE(m_player->*c.flag);
        marker(0x12345678u);
        EXPECT_EQ(m_player->*c.flag, !c.pulse);
    }
    EXPECT_EQ(StringID("MRK_AI_THROW").getId(), 0x503BBAFFu);

    marker(0x139F7B15u);
    EXPECT_TRUE(m_player->m_digMove);
    marker(0x6BCB596Du);
    EXPECT_FALSE(m_player->m_digMove);
    marker(0xA603DE2Fu);
    EXPECT_TRUE(m_player->m_moveSuspend);
    marker(0x5142BEB3u);
    EXPECT_FALSE(m_player->m_moveSuspend);

    m_player->m_actionLock = false;
    marker(0x62B78C54u);
    EXPECT_TRUE(m_player->m_actionLock);
    marker(0x62B78C54u);
    EXPECT_FALSE(m_player->m_actionLock);

    marker(0x6D773128u);
    EXPECT_TRUE(m_player->m_putMarker);
    marker(0x9FAF0AACu);
    EXPECT_FALSE(m_player->m_putMarker);
    EXPECT_TRUE(m_player->m_receptacleDoneMarker);

    const ActorRef item = carry(7);
    const bool flipped = item.getActor()->isFlipped();
    marker(0xC0A0E2BAu);
    EXPECT_TRUE(m_player->m_goMarker);
    EXPECT_NE(item.getActor()->isFlipped(), flipped);
}
} // namespace
} // namespace ZOR
