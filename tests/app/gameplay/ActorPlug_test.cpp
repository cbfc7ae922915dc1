// Actor plugs: the handshake between a plug and a socket, the socket's
// controllers per slot (default controller, the plug's controller), the snap
// of the plug onto the socket and the bounds that keep broken plug chains
// and out-of-range slots harmless.

#include "../../engine/components/ComponentTestSupport.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "gameplay/Components/ActorPlug/ActorPlugBaseController.h"
#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugInterface.h"
#include "gameplay/Components/ActorPlug/ActorPlugPlayableController.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/GameplayEvents.h"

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
        if (auto* query = event->DynamicCast<EventGetActorPlugInterface>(EventGetActorPlugInterface::GetClassCRCStatic()))
            query->setPlugInterface(m_answer != nullptr ? m_answer : &m_plug);
        TestActor::onEvent(event);
    }
    ActorPlugInterface m_plug;
    ActorPlugInterface* m_answer = nullptr;
};

ActorPlugAIController_Template* aiController(const char* controllerId, const char* plugId)
{
    auto* tpl = new ActorPlugAIController_Template();
    tpl->m_controllerId = StringID(controllerId);
    if (plugId != nullptr)
        tpl->m_plugId = StringID(plugId);
    return tpl;
}

PlugConfig* seatConfig(f32 snapDuration)
{
    auto* config = new PlugConfig();
    config->m_plugId = StringID("seat");
    config->m_snap = new PlugSnapConfig();
    config->m_snap->m_duration = snapDuration;
    return config;
}

class ActorPlugTest : public ComponentWorld
{
protected:
    ActorPlugTest()
    {
        registerActorPlugComponents(m_components, m_componentTemplates);
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
    }

    // A socket at (10, 0, 0) with an animation, the controllers "idle"
    // (its default) and "ride" (for the plug id "seat"), and the given
    // number of configurations for "seat" snapping over the duration.
    ActorPlugComponent* loadSocket(u32 seatConfigs = 1, f32 snapDuration = 1.0f)
    {
        auto* tpl = new ActorPlugComponent_Template();
        tpl->m_controllerTemplates.push_back(aiController("idle", nullptr));
        tpl->m_controllerTemplates.push_back(aiController("ride", "seat"));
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
