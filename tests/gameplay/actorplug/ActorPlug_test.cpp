// Actor plugs: the handshake between a plug and a socket, the socket's
// controllers per slot (default controller, the plug's controller), the snap
// of the plug onto the socket and the bounds that keep broken plug chains
// and out-of-range slots harmless. With them, the components that drive the
// animation cursor: pushed by events, and by a bone's angle.

#include "../../engine/components/ComponentTestSupport.h"
#include "BigEndianBytes.h"

#include "NullAudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"
#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugInterface.h"
#include "gameplay/Components/ActorPlug/ActorPlugPlayableController.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/EventReceivePlayAnimComponent.h"
#include "gameplay/Components/Misc/PlayAnimBasedOnBoneAngleComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnTouchPolylineComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
using PlugData = ActorPlugInterface::PlugData;

// An actor that plugs in through an interface of its own, and answers the
// plug-interface query with it (or with another interface a test names).
class PlugActor : public TestActor
{
public:
    PlugActor() { m_plug.setOwner(this); }
    void onEvent(Event* event) override
    {
        if (auto* query =
                event->DynamicCast<EventGetActorPlugInterface>(EventGetActorPlugInterface::GetClassCRCStatic()))
            query->setPlugInterface(m_answer != nullptr ? m_answer : &m_plug);
        TestActor::onEvent(event);
    }
    ActorPlugInterface m_plug;
    ActorPlugInterface* m_answer = nullptr;
};

PlugConfig* seatConfig(f32 snapDuration)
{
    auto* config = new PlugConfig();
    config->m_plugId = StringID("seat");
    config->m_snap = new PlugSnapConfig();
    config->m_snap->m_duration = snapDuration;
    return config;
}

// A controller that is ready to take a plug only when the test says so, and
// counts its updates.
class GateController : public ActorPlugAIController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GateController, ActorPlugAIController)

public:
    bool readyToPlug() const override { return s_ready; }
    void update(f32 dt) override
    {
        ++m_updates;
        ActorPlugAIController::update(dt);
    }
    static inline bool s_ready = true;
    u32 m_updates = 0;
};

class GateController_Template : public ActorPlugAIController_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GateController_Template, ActorPlugAIController_Template)

public:
    ActorPlugBaseController* createActorPlugController() const override { return new GateController(); }
};

ActorPlugBaseController_Template* controllerTemplate(const char* kind, const char* controllerId, const char* plugId)
{
    ActorPlugBaseController_Template* tpl = nullptr;
    if (std::string(kind) == "gate")
        tpl = new GateController_Template();
    else if (std::string(kind) == "playable")
    {
        auto* playable = new ActorPlugPlayableController_Template();
        playable->m_unplugAction = StringID("leave");
        tpl = playable;
    }
    else
        tpl = new ActorPlugAIController_Template();
    tpl->m_controllerId = StringID(controllerId);
    if (plugId != nullptr)
        tpl->m_plugId = StringID(plugId);
    return tpl;
}

class ActorPlugTest : public ComponentWorld
{
protected:
    ActorPlugTest() : m_plugControllers("actorPlugController"), m_plugControllerTemplates("actorPlugControllerTemplate")
    {
        registerActorPlugControllerClasses(m_plugControllers);
        registerActorPlugControllerTemplateClasses(m_plugControllerTemplates);
        m_plugControllers.RegisterObject<GateController>(GateController::GetClassCRCStatic());
        m_plugControllerTemplates.RegisterObject<GateController_Template>(GateController_Template::GetClassCRCStatic());
        setActorPlugControllerFactories(&m_plugControllers, &m_plugControllerTemplates);
        GateController::s_ready = true;
        registerActorPlugComponents(m_components, m_componentTemplates);
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
    }
    ~ActorPlugTest() override { setActorPlugControllerFactories(nullptr, nullptr); }

    // A socket at (10, 0, 0) with an animation, the controllers "idle"
    // (its default) and "ride" (for the plug id "seat"), and the given
    // number of configurations for "seat" snapping over the duration.
    ActorPlugComponent* loadSocket(u32 seatConfigs = 1, f32 snapDuration = 1.0f, const char* idleKind = "ai",
                                   const char* rideKind = "ai")
    {
        auto* tpl = new ActorPlugComponent_Template();
        tpl->m_controllerTemplates.push_back(controllerTemplate(idleKind, "idle", nullptr));
        tpl->m_controllerTemplates.push_back(controllerTemplate(rideKind, "ride", "seat"));
        tpl->m_defaultController = StringID("idle");
        for (u32 i = 0; i < seatConfigs; ++i)
            tpl->m_plugParameters.m_configs.push_back(seatConfig(snapDuration));
        const std::string path = freshTemplatePath("socket");
        cookTemplate(path.c_str(), {new AnimLightComponent_Template(), tpl});
        TestActor* actor = loadActor(path.c_str());
        actor->setPos(Vec3d(10.0f, 0.0f, 0.0f));
        m_socketActor = actor;
        auto* socket = actor->GetComponent<ActorPlugComponent>();
        EXPECT_NE(socket, nullptr);
        if (socket != nullptr)
            socket->onBecomeActive();
        return socket;
    }

    PlugActor* newPlug()
    {
        auto* plug = new PlugActor();
        m_actors.push_back(plug);
        plug->setScene(&m_scene);
        plug->setPos(Vec3d(0.0f, 0.0f, 0.0f));
        return plug;
    }

    static StringID currentControllerId(const ActorPlugComponent& socket, u32 slot)
    {
        const ActorPlugComponent::SlotControllerData* data = socket.getSlot(slot);
        if (data == nullptr || data->m_currentController == nullptr)
            return StringID();
        return data->m_currentController->getTemplate()->m_controllerId;
    }

    void animUpdated(f32 dt)
    {
        EventAnimUpdated event;
        event.setDt(dt);
        m_socketActor->onEvent(&event);
    }

    TestActor* m_socketActor = nullptr;
    ObjectFactory m_plugControllers;
    ObjectFactory m_plugControllerTemplates;
};
} // namespace

// The plug asks, is accepted, plugs, is told ready and confirms: both ends
// hold a plugged relation and the socket runs the plug's controller in the
// relation's slot instead of its default one.
TEST_F(ActorPlugTest, HandshakePlugsBothEndsAndSwitchesTheSlotToThePlugsController)
{
    ActorPlugComponent* socket = loadSocket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));

    PlugActor* plug = newPlug();
    ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));

    ASSERT_NE(plug->m_plug.getOwnPlug(), nullptr);
    EXPECT_EQ(plug->m_plug.getOwnPlug()->m_state, PlugData::Plugged);
    EXPECT_EQ(plug->m_plug.getOwnPlug()->m_slot, 0u);
    EXPECT_EQ(plug->m_plug.getLastMessageType(), PlugComMSG_Ready);
    const vector<PlugData*>& plugs = socket->getInterface().getPlugs();
    ASSERT_EQ(plugs.size(), 1u);
    EXPECT_EQ(plugs[0]->m_state, PlugData::Plugged);
    EXPECT_EQ(plugs[0]->m_target, ActorRef(plug->getRef()));
    EXPECT_EQ(socket->getInterface().getLastMessageType(), PlugComMSG_PlugConfirmed);
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("ride"));
    EXPECT_EQ(socket->getControllers()[0]->isActive(), false);
    EXPECT_EQ(socket->getControllers()[1]->isActive(), true);
    EXPECT_EQ(socket->getInterface().getTarget(0), ActorRef(plug->getRef()));
}

// Acceptance: a socket already holding a plug accepts another of the same
// id only while more configurations name the id than it holds relations; a
// plug id no controller answers for is refused; an interface that is itself
// plugged refuses every request.
TEST_F(ActorPlugTest, RequestsAreRefusedByConfigurationCountControllersAndOwnPlug)
{
    struct Case
    {
        const char* name;
        u32 configs;
        bool secondAccepted;
    };
    for (const Case& c : {Case{"one configuration", 1, false}, Case{"two configurations", 2, true}})
    {
        SCOPED_TRACE(c.name);
        ActorPlugComponent* socket = loadSocket(c.configs);
        ASSERT_NE(socket, nullptr);
        ASSERT_TRUE(newPlug()->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
        PlugActor* second = newPlug();
        EXPECT_EQ(second->m_plug.plugInto(&socket->getInterface(), StringID("seat")), c.secondAccepted);
        EXPECT_EQ(second->m_plug.getLastMessageType(), c.secondAccepted ? PlugComMSG_Ready : PlugComMSG_PlugRefused);
        EXPECT_EQ(socket->getInterface().getPlugs().size(), c.secondAccepted ? 2u : 1u);
    }

    ActorPlugComponent* socket = loadSocket();
    ASSERT_NE(socket, nullptr);
    PlugActor* stranger = newPlug();
    EXPECT_FALSE(stranger->m_plug.plugInto(&socket->getInterface(), StringID("boat")));
    EXPECT_EQ(stranger->m_plug.getLastMessageType(), PlugComMSG_PlugRefused);
    EXPECT_TRUE(socket->getInterface().getPlugs().empty());

    // A bare socket without relations leaves the decision to its callback
    // (none here): no configuration is needed.
    PlugActor* bareSocket = newPlug();
    PlugActor* plug = newPlug();
    EXPECT_TRUE(plug->m_plug.plugInto(&bareSocket->m_plug, StringID("boat")));
    // The plugged plug refuses to be a socket.
    EXPECT_FALSE(newPlug()->m_plug.plugInto(&plug->m_plug, StringID("boat")));
}

// The plug moves in a straight line from where it was to the socket over
// the snap duration, one step per animation update, and stays there; a
// duration of zero or less places it at once.
TEST_F(ActorPlugTest, SnapReachesTheSocketOverItsDurationAndStays)
{
    struct Case
    {
        f32 duration;
        std::vector<f32> x; // after each update of 0.25 s
    };
    const Case cases[] = {
        {1.0f, {2.5f, 5.0f, 7.5f, 10.0f, 10.0f}},
        {0.5f, {5.0f, 10.0f, 10.0f}},
        {0.0f, {10.0f, 10.0f}},
        {-1.0f, {10.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.duration);
        ActorPlugComponent* socket = loadSocket(1, c.duration);
        ASSERT_NE(socket, nullptr);
        PlugActor* plug = newPlug();
        ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
        ASSERT_NE(socket->getSlot(0), nullptr);
        EXPECT_TRUE(socket->getSlot(0)->m_snapping);
        for (f32 x : c.x)
        {
            animUpdated(0.25f);
            EXPECT_FLOAT_EQ(plug->getPos().x, x);
            EXPECT_TRUE(std::isfinite(plug->getPos().x));
        }
    }
}

// The socket ending its plug, or the plug leaving, gives slot 0 back to the
// default controller and stops the snap.
TEST_F(ActorPlugTest, UnplugRestoresTheDefaultController)
{
    {
        SCOPED_TRACE("the socket unplugs");
        ActorPlugComponent* socket = loadSocket();
        ASSERT_NE(socket, nullptr);
        PlugActor* plug = newPlug();
        ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
        socket->unplug();
        EXPECT_TRUE(socket->getInterface().getPlugs().empty());
        EXPECT_EQ(plug->m_plug.getOwnPlug()->m_state, PlugData::Free);
        EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));
        EXPECT_FALSE(socket->getSlot(0)->m_snapping);
        EXPECT_FALSE(socket->getControllers()[1]->isActive());
    }
    {
        SCOPED_TRACE("the plug leaves");
        ActorPlugComponent* socket = loadSocket();
        ASSERT_NE(socket, nullptr);
        PlugActor* plug = newPlug();
        ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
        plug->m_plug.unplugRequest(ActorPlugInterface::NoSlot);
        EXPECT_EQ(plug->m_plug.getOwnPlug()->m_state, PlugData::Free);
        // The socket's relation ends but stays listed.
        ASSERT_EQ(socket->getInterface().getPlugs().size(), 1u);
        EXPECT_EQ(socket->getInterface().getPlugs()[0]->m_state, PlugData::Free);
        EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));
    }
}

// Slot 0 ends every relation of the socket, like "no slot"; with two plugs
// leaving together the slots' controllers stop instead of the default one
// coming back.
TEST_F(ActorPlugTest, UnplugRequestForSlotZeroEndsEveryRelation)
{
    ActorPlugComponent* socket = loadSocket(2);
    ASSERT_NE(socket, nullptr);
    PlugActor* first = newPlug();
    PlugActor* second = newPlug();
    ASSERT_TRUE(first->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    ASSERT_TRUE(second->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    EXPECT_EQ(second->m_plug.getOwnPlug()->m_slot, 1u);
    EXPECT_EQ(currentControllerId(*socket, 1), StringID("ride"));

    socket->getInterface().unplugRequest(0);
    EXPECT_TRUE(socket->getInterface().getPlugs().empty());
    EXPECT_EQ(first->m_plug.getOwnPlug()->m_state, PlugData::Free);
    EXPECT_EQ(second->m_plug.getOwnPlug()->m_state, PlugData::Free);
    EXPECT_EQ(currentControllerId(*socket, 0), StringID());
    EXPECT_EQ(currentControllerId(*socket, 1), StringID());
}

// Messages naming a slot the socket does not have find no relation and are
// ignored; a circular chain of plugs gives no snap configuration instead of
// recursing without end.
TEST_F(ActorPlugTest, OutOfRangeSlotsAndCircularPlugChainsAreHarmless)
{
    ActorPlugComponent* socket = loadSocket();
    ASSERT_NE(socket, nullptr);
    PlugActor* stray = newPlug();
    for (PlugComMSG type : {PlugComMSG_Plug, PlugComMSG_Ready, PlugComMSG_PlugConfirmed, PlugComMSG_Unplug})
        stray->m_plug.sendCommunication(&socket->getInterface(), type, StringID("seat"), 7);
    socket->getInterface().unplugRequest(7);
    socket->stopSnap(7);
    socket->updateSnap(7, 0.25f);
    socket->stopCurrentController(7);
    EXPECT_TRUE(socket->getInterface().getPlugs().empty());
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));
    EXPECT_EQ(socket->getInterface().getSnapConfig(7), nullptr);
    // A controller made current in a slot beyond the list gets new slot
    // data at the end of the list.
    socket->activateController(StringID("ride"), 5);
    ASSERT_EQ(socket->getSlots().size(), 2u);
    EXPECT_EQ(currentControllerId(*socket, 1), StringID("ride"));
    EXPECT_EQ(socket->getSlot(5), nullptr);
    EXPECT_EQ(socket->getControllerSlotId(socket->getControllers()[1]), 1u);

    // a plugs into b, whose actor answers with c; c plugs into d, whose
    // actor answers with a.
    PlugActor* a = newPlug();
    PlugActor* b = newPlug();
    PlugActor* c = newPlug();
    PlugActor* d = newPlug();
    ASSERT_TRUE(a->m_plug.plugInto(&b->m_plug, StringID("seat")));
    ASSERT_TRUE(c->m_plug.plugInto(&d->m_plug, StringID("seat")));
    b->m_answer = &c->m_plug;
    d->m_answer = &a->m_plug;
    EXPECT_EQ(a->m_plug.getSnapConfig(0), nullptr);
}

// A socket whose current controller is not ready answers "not ready" and
// keeps the relation; the plug asks again in that slot and the handshake
// completes once the controller is ready.
TEST_F(ActorPlugTest, NotReadySocketCompletesTheHandshakeWhenThePlugAsksAgain)
{
    ActorPlugComponent* socket = loadSocket(1, 1.0f, "gate");
    ASSERT_NE(socket, nullptr);
    GateController::s_ready = false;
    PlugActor* plug = newPlug();
    EXPECT_FALSE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    EXPECT_EQ(plug->m_plug.getLastMessageType(), PlugComMSG_NotReady);
    ASSERT_EQ(socket->getInterface().getPlugs().size(), 1u);
    EXPECT_EQ(socket->getInterface().getPlugs()[0]->m_state, PlugData::NotReady);
    EXPECT_FALSE(plug->m_plug.retryPlug());
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));

    GateController::s_ready = true;
    EXPECT_TRUE(plug->m_plug.retryPlug());
    EXPECT_EQ(socket->getInterface().getPlugs()[0]->m_state, PlugData::Plugged);
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("ride"));
}

// While current, a controller keeps the socket listed with the AI manager
// under its own faction; the controller that
// replaces it lists the socket under the new faction, and a stopped slot
// takes it off the list.
TEST_F(ActorPlugTest, TheCurrentControllerListsTheSocketUnderItsFaction)
{
    AIManager ai;
    AIManager::s_instance = &ai;
    ActorPlugComponent* socket = loadSocket(2);
    ASSERT_NE(socket, nullptr);
    auto* ride = const_cast<ActorPlugBaseController_Template*>(socket->getControllers()[1]->getTemplate());
    ride->m_faction = 7;
    auto faction = [&]() -> i32
    {
        const AIData* data = ai.getAIData(m_socketActor->getRef(), DepthRange(m_socketActor->getDepth()));
        return data != nullptr ? static_cast<i32>(data->m_faction) : -1;
    };
    EXPECT_EQ(faction(), 1); // the default faction

    PlugActor* plug = newPlug();
    ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    EXPECT_EQ(faction(), 7);
    socket->stopCurrentController(0);
    EXPECT_EQ(faction(), -1);
    AIManager::s_instance = nullptr;
}

// Every slot's current controller runs each frame, so a controller current
// in two slots runs twice.
TEST_F(ActorPlugTest, EachSlotsControllerUpdatesEveryFrame)
{
    ActorPlugComponent* socket = loadSocket(2, 1.0f, "gate", "gate");
    ASSERT_NE(socket, nullptr);
    ASSERT_TRUE(newPlug()->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    ASSERT_TRUE(newPlug()->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    auto* ride = static_cast<GateController*>(socket->getControllers()[1]);
    auto* idle = static_cast<GateController*>(socket->getControllers()[0]);
    socket->Update(0.1f);
    EXPECT_EQ(ride->m_updates, 2u);
    EXPECT_EQ(idle->m_updates, 0u);
}

// The playable controller keeps the move axes of its player's controller
// only, and its unplug action ends the plug (bringing the default controller
// back) only while a plug is held; with no player found the recorded
// controller id stays 0.
TEST_F(ActorPlugTest, PlayableControllerTakesItsPlayersInputAndLeavesOnTheUnplugAction)
{
    ActorPlugComponent* socket = loadSocket(1, 1.0f, "playable", "playable");
    ASSERT_NE(socket, nullptr);
    auto* idle = static_cast<ActorPlugPlayableController*>(socket->getControllers()[0]);
    auto* ride = static_cast<ActorPlugPlayableController*>(socket->getControllers()[1]);
    EXPECT_TRUE(ride->isAlwaysActive());
    ASSERT_NE(ride->getInGameInfo(), nullptr);
    EXPECT_FALSE(ride->getInGameInfo()->isDead());
    EXPECT_EQ(ride->getInGameInfo()->getPhantom(), nullptr);

    // No plug: the unplug action does nothing.
    idle->Receive(0, 1.0f, StringID("leave"));
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));

    PlugActor* plug = newPlug();
    ASSERT_TRUE(plug->m_plug.plugInto(&socket->getInterface(), StringID("seat")));
    ASSERT_EQ(currentControllerId(*socket, 0), StringID("ride"));
    EXPECT_EQ(ride->getControllerId(), 0u);
    EXPECT_FALSE(ride->getOriginalActor().isValid());

    ride->Receive(0, 0.5f, StringID(GameActions::MoveX));
    ride->Receive(0, -0.25f, StringID(GameActions::MoveY));
    ride->Receive(3, 0.9f, StringID(GameActions::MoveX));
    EXPECT_FLOAT_EQ(ride->getMoveInput().x, 0.5f);
    EXPECT_FLOAT_EQ(ride->getMoveInput().y, -0.25f);

    ride->Receive(3, 1.0f, StringID("leave"));
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("ride"));
    ride->Receive(0, 1.0f, StringID("leave"));
    EXPECT_TRUE(socket->getInterface().getPlugs().empty());
    EXPECT_EQ(plug->m_plug.getOwnPlug()->m_state, PlugData::Free);
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("idle"));
    EXPECT_FALSE(ride->isActive());
}

// ---- animation cursor drivers

namespace
{
class AnimCursorTest : public ComponentWorld
{
protected:
    AnimCursorTest()
    {
        registerAnimCursorComponents(m_components, m_componentTemplates);
        registerGameplayEventClasses(m_events);
    }

    // A pusher (its push event: EventGeneric, or the template's own) with
    // the settings the test made, loaded and active.
    EventReceivePlayAnimComponent* loadPusher(EventReceivePlayAnimComponent_Template* tpl,
                                              std::vector<ActorComponent_Template*> extra = {})
    {
        if (tpl->m_pushEvent == nullptr)
            tpl->m_pushEvent = new EventGeneric();
        const std::string path = freshTemplatePath("pusher");
        extra.push_back(tpl);
        cookTemplate(path.c_str(), extra);
        m_pusherActor = loadActor(path.c_str());
        auto* pusher = m_pusherActor->GetComponent<EventReceivePlayAnimComponent>();
        EXPECT_NE(pusher, nullptr);
        if (pusher != nullptr)
            pusher->onBecomeActive();
        return pusher;
    }

    void push(u32 times = 1)
    {
        for (u32 i = 0; i < times; ++i)
        {
            EventGeneric event;
            m_pusherActor->onEvent(&event);
        }
    }

    TestActor* m_pusherActor = nullptr;
};

EventReceivePlayAnimComponent_Template* pusherTemplate(f32 pushSpeed, f32 friction)
{
    auto* tpl = new EventReceivePlayAnimComponent_Template();
    tpl->m_pushSpeed = pushSpeed;
    tpl->m_friction = friction;
    return tpl;
}
} // namespace

// Pushes received in one frame add up unless a single push is set, which
// counts one.
TEST_F(AnimCursorTest, PushesInOneFrameAddUpUnlessSinglePush)
{
    for (bool single : {false, true})
    {
        SCOPED_TRACE(single);
        EventReceivePlayAnimComponent_Template* tpl = pusherTemplate(0.1f, 0.0f);
        tpl->m_singlePush = single;
        EventReceivePlayAnimComponent* pusher = loadPusher(tpl);
        ASSERT_NE(pusher, nullptr);
        push(2);
        pusher->Update(0.1f);
        EXPECT_FLOAT_EQ(pusher->getSpeed(), single ? 0.1f : 0.2f);
        EXPECT_GT(pusher->getCursor(), 0.0f);
    }
}

// Reaching the end at 0.8 keeps half the speed, reversed, with a bounce of
// 0.5; without a bounce the cursor stops at 1 and friction brings it back.
TEST_F(AnimCursorTest, BounceReversesTheSpeedAtTheEnd)
{
    struct Case
    {
        f32 bounce, friction, speedAtEnd;
    };
    for (const Case& c : {Case{0.5f, 0.0f, -0.4f}, Case{0.0f, 0.2f, 0.0f}})
    {
        SCOPED_TRACE(c.bounce);
        EventReceivePlayAnimComponent_Template* tpl = pusherTemplate(0.8f, c.friction);
        tpl->m_bounce = c.bounce;
        EventReceivePlayAnimComponent* pusher = loadPusher(tpl);
        ASSERT_NE(pusher, nullptr);
        push();
        // 0.4, 0.8 (0.75 with friction), then the end.
        for (int i = 0; i < 3; ++i)
            pusher->Update(0.5f);
        EXPECT_FLOAT_EQ(pusher->getCursor(), 1.0f);
        EXPECT_FLOAT_EQ(pusher->getSpeed(), c.speedAtEnd);
        pusher->Update(0.5f);
        EXPECT_LT(pusher->getCursor(), 1.0f);
    }
}

// A swing that stops at 0.6 pauses for the pause time, then returns to rest
// in resetTimeMin + (resetTimeMax - resetTimeMin) x 0.6 along a straight
// line, ending exactly at the floor.
TEST_F(AnimCursorTest, PauseThenTimedReturnAlongAStraightLine)
{
    EventReceivePlayAnimComponent_Template* tpl = pusherTemplate(0.6f, 0.6f);
    tpl->m_pauseTime = 1.0f;
    tpl->m_resetTimeMin = 0.5f;
    tpl->m_resetTimeMax = 1.5f;
    EventReceivePlayAnimComponent* pusher = loadPusher(tpl);
    ASSERT_NE(pusher, nullptr);
    push();
    pusher->Update(1.0f);
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.6f);
    pusher->Update(1.0f); // friction stops it: the pause starts
    EXPECT_FLOAT_EQ(pusher->getSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(pusher->getPauseRemaining(), 1.0f);
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.6f);
    pusher->Update(0.5f);
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.6f);
    pusher->Update(0.5f); // the pause ends; the return starts
    EXPECT_FLOAT_EQ(pusher->getResetDuration(), 1.1f);
    EXPECT_NEAR(pusher->getCursor(), 0.6f * (1.0f - 0.5f / 1.1f), 1e-5f);
    pusher->Update(0.6f);
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.0f);
    EXPECT_FLOAT_EQ(pusher->getResetDuration(), 0.0f);
}

// A floor of 0.3 holds the cursor in free motion; the release event lowers
// it to 0; a stim pushes only through the component's own phantom, so
// without a shape it never does.
TEST_F(AnimCursorTest, FloorReleaseAndStimsWithoutPhantom)
{
    EventReceivePlayAnimComponent* pusher = loadPusher(pusherTemplate(0.1f, 0.5f));
    ASSERT_NE(pusher, nullptr);
    pusher->setMinCursor(0.3f);
    pusher->onBecomeActive();
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.3f);
    for (int i = 0; i < 5; ++i)
        pusher->Update(0.5f);
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.3f);
    EXPECT_GE(pusher->getSpeed(), 0.0f);

    EventReceivePlayAnimComponent_Template* released = pusherTemplate(0.1f, 0.0f);
    released->m_releaseEvent = new EventTrigger();
    pusher = loadPusher(released);
    ASSERT_NE(pusher, nullptr);
    pusher->setMinCursor(0.3f);
    EventTrigger release;
    m_pusherActor->onEvent(&release);
    EXPECT_FLOAT_EQ(pusher->getMinCursor(), 0.0f);

    EventReceivePlayAnimComponent_Template* stimmed = pusherTemplate(0.1f, 0.0f);
    stimmed->m_pushEvent = new EventStim();
    pusher = loadPusher(stimmed);
    ASSERT_NE(pusher, nullptr);
    EXPECT_EQ(pusher->getPhantom(), nullptr);
    EventStim stim;
    m_pusherActor->onEvent(&stim);
    EXPECT_EQ(pusher->getPushCount(), 0u);
}

// The sound input "speed" takes the speed over |maxSpeed| when it is not
// negative and over |minSpeed| when it is; the "start" effect plays when the
// cursor leaves 0 and stops when it is back at rest.
TEST_F(AnimCursorTest, SpeedSoundInputAndStartEffect)
{
    class PlayingAudio : public NullAudioMiddleware
    {
    public:
        bool isRunning() const override { return true; }
        u32 getIDFromGUID(const StringID& guid) const override { return guid.isValid() ? 0x51u : 0u; }
        SoundPlayingID play(const AudioPlayRequest&) override { return SoundPlayingID(101); }
        bool isPlaying(SoundPlayingID) const override { return true; }
    } audio;
    Adapter_AudioMiddleware* previousAudio = Singletons::m_this->m_audioAdapter;
    Singletons::m_this->m_audioAdapter = &audio;
    m_components.RegisterObject<FXControllerComponent>(FXControllerComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<FXControllerComponent_Template>(
        FXControllerComponent_Template::GetClassCRCStatic());
    auto* sounds = new SoundComponent_Template();
    WwiseInputDesc input;
    input.m_name = StringID(EventReceivePlayAnimComponent::SpeedSoundInputId);
    input.m_kind = AudioRtpcType_ObjectRtpc;
    sounds->m_soundInputs.push_back(input);
    SoundDescriptor_Template creak;
    creak.m_name = StringID("creak");
    creak.m_soundGUID = StringID("guid.creak");
    sounds->m_soundList.push_back(creak);
    auto* effects = new FXControllerComponent_Template();
    FXControl start;
    start.m_name = StringID(EventReceivePlayAnimComponent::StartFxId);
    start.m_soundNames.push_back(StringID("creak"));
    effects->m_controls.push_back(start);

    EventReceivePlayAnimComponent_Template* tpl = pusherTemplate(0.8f, 2.0f);
    tpl->m_maxSpeed = 1.6f;
    EventReceivePlayAnimComponent* pusher = loadPusher(tpl, {sounds, effects});
    ASSERT_NE(pusher, nullptr);
    auto* sound = m_pusherActor->GetComponent<SoundComponent>();
    auto* fx = m_pusherActor->GetComponent<FXControllerComponent>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(fx, nullptr);
    const u32 index = sound->findInputIndex(StringID(EventReceivePlayAnimComponent::SpeedSoundInputId));
    ASSERT_NE(sound->getInput(index), nullptr);
    EXPECT_EQ(pusher->getStartFxHandle(), -1);

    push();
    pusher->Update(0.5f); // speed 0.8, cursor 0.4
    EXPECT_FLOAT_EQ(sound->getInput(index)->getValueF32(), 0.5f);
    const i32 handle = pusher->getStartFxHandle();
    ASSERT_NE(handle, -1) << "left 0";
    EXPECT_TRUE(fx->isPlayingFromHandle(static_cast<u32>(handle)));
    pusher->Update(0.5f); // speed 0.8 - 2 x 0.5 = -0.2, cursor 0.3
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.3f);
    EXPECT_FLOAT_EQ(sound->getInput(index)->getValueF32(), -0.2f / 3.0f);
    EXPECT_EQ(pusher->getStartFxHandle(), handle) << "still moving";
    pusher->Update(0.5f); // back at rest
    EXPECT_FLOAT_EQ(pusher->getCursor(), 0.0f);
    EXPECT_FLOAT_EQ(sound->getInput(index)->getValueF32(), 0.0f);
    EXPECT_EQ(pusher->getStartFxHandle(), -1);
    EXPECT_FALSE(fx->isPlayingFromHandle(static_cast<u32>(handle)));
    Singletons::m_this->m_audioAdapter = previousAudio;
}

// The bone's angle between the minimum and the maximum gives the cursor,
// clamped, for either direction of the range; equal bounds give none.
TEST(PlayAnimBasedOnBoneAngle, CursorFromTheBoneAngle)
{
    constexpr f32 quarter = 1.5707964f;
    struct Case
    {
        f32 bone, min, max;
        bool defined;
        f32 cursor;
    };
    const Case cases[] = {
        {quarter / 2.0f, 0.0f, quarter, true, 0.5f},
        {-0.1f, 0.0f, quarter, true, 0.0f},
        {2.0f, 0.0f, quarter, true, 1.0f},
        {quarter / 2.0f, quarter, 0.0f, true, 0.5f},
        {0.3f, 0.7f, 0.7f, false, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bone << " in [" << c.min << ", " << c.max << "]");
        f32 cursor = -1.0f;
        EXPECT_EQ(PlayAnimBasedOnBoneAngleComponent::computeCursor(c.bone, c.min, c.max, cursor), c.defined);
        EXPECT_NEAR(cursor, c.cursor, 1e-5f);
    }
}

// Cooked data names these classes by these ids.
// The stop callback of a socket sees its relation as it stands (plugged when
// the plug ends it, being unplugged when the socket does); the entry is free
// once the callback is done.
namespace
{
std::vector<u32> g_stopStates;
const ActorPlugInterface* g_stoppingSocket = nullptr;

bool recordStopState(ActorPlugInterface::PlugStateCBType reason, IRTTIObject*, const StringID&, u32)
{
    if (reason == ActorPlugInterface::PlugStop && g_stoppingSocket != nullptr && !g_stoppingSocket->getPlugs().empty())
        g_stopStates.push_back(g_stoppingSocket->getPlugs()[0]->m_state);
    return true;
}
} // namespace

TEST_F(ActorPlugTest, TheStopCallbackSeesTheRelationBeforeItIsFreed)
{
    for (const bool socketEnds : {false, true})
    {
        SCOPED_TRACE(socketEnds ? "the socket ends it" : "the plug ends it");
        g_stopStates.clear();
        ActorPlugComponent* socket = loadSocket();
        ASSERT_NE(socket, nullptr);
        ActorPlugInterface& plugs = socket->getInterface();
        plugs.setCallback(&recordStopState, nullptr);
        g_stoppingSocket = &plugs;
        PlugActor* plug = newPlug();
        ASSERT_TRUE(plug->m_plug.plugInto(&plugs, StringID("seat")));
        ASSERT_EQ(plugs.getPlugs().size(), 1u);
        ASSERT_EQ(plugs.getPlugs()[0]->m_state, PlugData::Plugged);
        if (socketEnds)
            plugs.tryToUnplug(plugs.getPlugs()[0]);
        else
            plug->m_plug.unplugRequest(0);
        EXPECT_EQ(g_stopStates, (std::vector<u32>{socketEnds ? u32(PlugData::Unplugging) : u32(PlugData::Plugged)}));
        EXPECT_EQ(plugs.getPlugs()[0]->m_state, PlugData::Free);
        g_stoppingSocket = nullptr;
    }
}

// The plug's own end runs its controllers too once the socket confirms. A
// controller left without a name is found by the plug id as its (invalid)
// name: the first unnamed controller takes the slot, the named one leaves it.
TEST_F(ActorPlugTest, APlugsUnnamedControllerTakesItsSlotWhenThePlugIsConfirmed)
{
    ActorPlugComponent* socket = loadSocket();
    ASSERT_NE(socket, nullptr);
    auto* tpl = new ActorPlugComponent_Template();
    tpl->m_controllerTemplates.push_back(controllerTemplate("ai", "walk", nullptr));
    ActorPlugBaseController_Template* riding = controllerTemplate("ai", "", "seat");
    riding->m_controllerId = StringID();
    tpl->m_controllerTemplates.push_back(riding);
    tpl->m_defaultController = StringID("walk");
    const std::string path = freshTemplatePath("rider");
    cookTemplate(path.c_str(), {tpl});
    TestActor* actor = loadActor(path.c_str());
    auto* rider = actor->GetComponent<ActorPlugComponent>();
    ASSERT_NE(rider, nullptr);
    rider->onBecomeActive();
    EXPECT_EQ(currentControllerId(*rider, 0), StringID("walk"));

    ASSERT_TRUE(rider->getInterface().plugInto(&socket->getInterface(), StringID("seat")));
    ASSERT_NE(rider->getInterface().getOwnPlug(), nullptr);
    EXPECT_EQ(rider->getInterface().getOwnPlug()->m_state, PlugData::Plugged);
    EXPECT_FALSE(rider->getControllers()[0]->isActive());
    EXPECT_TRUE(rider->getControllers()[1]->isActive()) << "the unnamed controller";
    EXPECT_EQ(currentControllerId(*socket, 0), StringID("ride"));
}

TEST(ActorPlugAndCursorClasses, ClassIds)
{
    struct Row
    {
        u32 actual, expected;
        const char* name;
    };
    const Row rows[] = {
        {ActorPlugComponent::GetClassCRCStatic(), 0x6616AC1Fu, "ActorPlugComponent"},
        {ActorPlugComponent_Template::GetClassCRCStatic(), 0x7F21C44Bu, "ActorPlugComponent_Template"},
        {ActorPlugInterface::PlugCom::GetClassCRCStatic(), 0xD389108Cu, "PlugCom"},
        {ActorPlugBaseController::GetClassCRCStatic(), 0x6191B353u, "ActorPlugBaseController"},
        {ActorPlugAIController::GetClassCRCStatic(), 0xD78F570Au, "ActorPlugAIController"},
        {ActorPlugPlayableController::GetClassCRCStatic(), 0xEF4B65C0u, "ActorPlugPlayableController"},
        {ActorPlugBaseController_Template::GetClassCRCStatic(), 0x19B216C4u, "ActorPlugBaseController_Template"},
        {ActorPlugAIController_Template::GetClassCRCStatic(), 0x193BA27Eu, "ActorPlugAIController_Template"},
        {ActorPlugPlayableController_Template::GetClassCRCStatic(), 0xF961057Fu,
         "ActorPlugPlayableController_Template"},
        {classIdOf("ActorPlugPlayableControllerInGameInfo"), ActorPlugPlayableControllerInGameInfo::ClassId,
         "ActorPlugPlayableControllerInGameInfo"},
        {EventReceivePlayAnimComponent::GetClassCRCStatic(), 0xD945CA93u, "EventReceivePlayAnimComponent"},
        {EventReceivePlayAnimComponent_Template::GetClassCRCStatic(), 0xAB971CA8u,
         "EventReceivePlayAnimComponent_Template"},
        {PlayAnimBasedOnBoneAngleComponent::GetClassCRCStatic(), 0x73D8DB8Bu, "PlayAnimBasedOnBoneAngleComponent"},
        {PlayAnimBasedOnBoneAngleComponent_Template::GetClassCRCStatic(), 0xFE30FA88u,
         "PlayAnimBasedOnBoneAngleComponent_Template"},
        {PlayAnimOnTouchPolylineComponent::GetClassCRCStatic(), 0x87B2003Au, "PlayAnimOnTouchPolylineComponent"},
        {PlayAnimOnTouchPolylineComponent_Template::GetClassCRCStatic(), 0xEBEA4F63u,
         "PlayAnimOnTouchPolylineComponent_Template"},
        {classIdOf("start"), EventReceivePlayAnimComponent::StartFxId, "start"},
        {classIdOf("speed"), EventReceivePlayAnimComponent::SpeedSoundInputId, "speed"},
        {classIdOf("Time"), 0x6B54C545u, "Time"},
        {classIdOf("AnimPos"), 0x508C3B01u, "AnimPos"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.actual, row.expected) << row.name;
    EXPECT_STREQ(ActorPlugInterface::PlugCom::GetClassNameStatic(), "ActorPlugInterface::PlugCom");
}

// The configuration list takes its count only when that many of the
// smallest configurations (id, slot, no snap: 12 bytes) could fit in the
// data left: a count one past it fails the read before any configuration is
// made.
TEST(ActorPlugParametersCooked, ConfigurationCountMustFitTheDataLeft)
{
    ActorPlugInterface_Parameters written;
    for (const char* id : {"seat", "rail"})
    {
        auto* config = new PlugConfig();
        config->m_plugId = StringID(id);
        config->m_slot = 1;
        written.m_configs.push_back(config);
    }
    const std::string bytes = writeFields(written, ESerialize_Data_Save);
    // The serializer's version word, then the count.
    const size_t countAt = 4;
    ASSERT_GE(bytes.size(), countAt + 4 + 2 * 12);
    ASSERT_EQ(bytes.substr(countAt, 4), std::string("\0\0\0\2", 4));
    const u32 left = static_cast<u32>(bytes.size() - countAt - 4);
    auto withCount = [&](u32 count)
    {
        std::string patched = bytes;
        patchU32BE(patched, countAt, count);
        return patched;
    };

    ActorPlugInterface_Parameters read;
    read.m_configs.push_back(new PlugConfig());
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    ASSERT_EQ(read.m_configs.size(), 2u);
    EXPECT_EQ(read.m_configs[0]->m_plugId, StringID("seat"));
    EXPECT_EQ(read.m_configs[1]->m_plugId, StringID("rail"));
    EXPECT_EQ(read.m_configs[1]->m_slot, 1u);
    EXPECT_EQ(read.m_configs[1]->m_snap, nullptr);

    ActorPlugInterface_Parameters damaged;
    damaged.m_configs.push_back(new PlugConfig());
    EXPECT_FALSE(readFields(damaged, withCount(left / 12 + 1), ESerialize_Data_Load));
    EXPECT_TRUE(damaged.m_configs.empty());
}
