#include "core/math/Color.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorColorAndAlpha.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/actors/GhostManager.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "engine/hooks/LinkComponentHooks.h"
#include <vector>

using namespace ZOR;

namespace
{
// Stands for the gameplay link component: same class id, records what the
// engine forwards to it through the hooks.
class TestLink : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TestLink, ActorComponent, LinkComponentHooks::LinkComponentClassId)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override
    {
        if (m_listens)
            m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    }
    void onEvent(Event*) override { ++m_heard; }

    bool m_listens = false;
    u32 m_heard = 0;
    u32 m_forwarded = 0;
    // When set, forwarded events are passed on to this actor.
    Actor* m_child = nullptr;
};

class TestLink_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestLink_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TestLink)

public:
    bool m_forward = false;
};

// A text box of an upper layer, reached through a receiver.
class TestTextBox : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestTextBox, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    f32 m_alpha = 1.0f;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
};

class TestTextBox_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestTextBox_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TestTextBox)
};

// Asks for its actor's destruction from its update or from an event it hears;
// counts its updates.
class SelfDestroying : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SelfDestroying, ActorComponent)

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override
    {
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    }
    void Update(f32) override
    {
        ++m_updates;
        if (m_destroyOnUpdate)
            m_actor->requestDestruction();
    }
    void onEvent(Event*) override
    {
        if (m_destroyOnEvent)
            m_actor->requestDestruction();
    }

    bool m_destroyOnUpdate = false;
    bool m_destroyOnEvent = false;
    u32 m_updates = 0;
};

class SelfDestroying_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SelfDestroying_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SelfDestroying)
};

// An actor whose template is given in code instead of read from a file.
class TestActor : public Actor
{
public:
    explicit TestActor(const Actor_Template* tpl) : m_tpl(tpl) { setTemplatePath(Path("test/actor.tpl")); }
    const TemplatePickable* requestTemplateType(const Path&) const override { return m_tpl; }

private:
    const Actor_Template* m_tpl;
};

class ActorServicesTest : public ::testing::Test
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    ActorServicesTest() : m_events("actorsvcEvents")
    {
        String8::createThreadsData();
        registerEngineEventClasses(m_events);
        // The show event is registered by the game flow's event list.
        if (m_events.getClassInfo(EventShow::GetClassCRCStatic()) == nullptr)
            m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        LinkComponentHooks hooks;
        hooks.templateForwardsEvents = [](const ActorComponent_Template* t)
        { return static_cast<const TestLink_Template*>(t)->m_forward; };
        hooks.sendEventToChildren = [](ActorComponent* link, Event* event, bool)
        {
            TestLink* testLink = static_cast<TestLink*>(link);
            ++testLink->m_forwarded;
            if (testLink->m_child != nullptr)
                testLink->m_child->onEvent(event);
        };
        setLinkComponentHooks(hooks);
    }
    ~ActorServicesTest() override
    {
        removeColorAlphaReceiver(TestTextBox::GetClassCRCStatic());
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
};

// Gives the actor's template a link entry that forwards events and the actor
// its link component, then loads the actor.
TestLink* loadWithForwardingLink(Actor_Template& tpl, TestActor& actor)
{
    TestLink_Template* linkTemplate = new TestLink_Template();
    linkTemplate->m_forward = true;
    tpl.m_componentTemplates.push_back(linkTemplate);
    TestLink* link = new TestLink();
    actor.addComponent(link);
    actor.onLoaded(Pickable::HotReloadType_None);
    return link;
}

struct LinkCase
{
    const char* name;
    bool templateForwards;
    bool linkListens;
    u32 forwarded;
};

TEST_F(ActorServicesTest, EventsGoOnToLinkChildrenOnlyWhenTheTemplateForwardsAndTheLinkDidNotListen)
{
    const LinkCase cases[] = {
        {"forwards", true, false, 1},
        {"link listened itself", true, true, 0},
        {"template does not forward", false, false, 0},
    };
    for (const LinkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Actor_Template tpl;
        TestLink_Template* linkTemplate = new TestLink_Template();
        linkTemplate->m_forward = c.templateForwards;
        tpl.m_componentTemplates.push_back(linkTemplate);
        TestActor actor(&tpl);
        TestLink* link = new TestLink();
        link->m_listens = c.linkListens;
        actor.addComponent(link);
        actor.onLoaded(Pickable::HotReloadType_None);
        EXPECT_EQ(actor.hasActorFlag(Actor::ActorFlag_ForwardToLinkChildren), c.templateForwards);

        EventTrigger trigger;
        actor.onEvent(&trigger);
        EXPECT_EQ(link->m_forwarded, c.forwarded);
        EXPECT_EQ(link->m_heard, c.linkListens ? 1u : 0u);
        actor.onDestroy(false);
    }
}

// Each element of a multi-event goes through the parent's dispatch and is
// forwarded, and the forwarded multi-event is expanded by the child again:
// the child hears each element twice.
TEST_F(ActorServicesTest, MultiEventReachesALinkChildTwicePerElement)
{
    struct Counter : IEventListener
    {
        u32 heard = 0;
        void onEvent(Event*) override { ++heard; }
    } counter;
    Actor_Template tpl;
    TestActor parent(&tpl);
    TestLink* link = loadWithForwardingLink(tpl, parent);
    Actor child;
    child.registerEvent(EventTrigger::GetClassCRCStatic(), &counter);
    link->m_child = &child;

    MultiEvent multi;
    ASSERT_TRUE(multi.addEvent(new (MemoryId::mId_Factory) EventTrigger()));
    ASSERT_TRUE(multi.addEvent(new (MemoryId::mId_Factory) EventTrigger()));
    parent.onEvent(&multi);
    EXPECT_EQ(counter.heard, 4u);
    EXPECT_EQ(link->m_forwarded, 3u); // each element, then the multi-event
    parent.onDestroy(false);
}

TEST_F(ActorServicesTest, LinkRemovedDuringDispatchIsNotForwardedTo)
{
    // A listener that clears the actor's components while the event runs.
    struct Clearer : IEventListener
    {
        Actor* actor = nullptr;
        void onEvent(Event*) override { actor->ClearComponents(true, false); }
    } clearer;
    Actor_Template tpl;
    TestActor actor(&tpl);
    loadWithForwardingLink(tpl, actor);
    clearer.actor = &actor;
    actor.registerEvent(EventTrigger::GetClassCRCStatic(), &clearer);
    EventTrigger trigger;
    actor.onEvent(&trigger); // ASan reports a use of the deleted link
    EXPECT_TRUE(actor.getComponents().empty());
    actor.onDestroy(false);
}

TEST_F(ActorServicesTest, ColorAndAlphaReachTheGraphicComponentAndReceiversOnlyAsAsked)
{
    ColorAlphaReceiver receiver;
    receiver.classId = TestTextBox::GetClassCRCStatic();
    receiver.setAlpha = [](ActorComponent* c, f32 a) { static_cast<TestTextBox*>(c)->m_alpha = a; };
    receiver.setColor = [](ActorComponent* c, const Color& col) { static_cast<TestTextBox*>(c)->m_color = col; };
    ASSERT_TRUE(addColorAlphaReceiver(receiver));

    Actor_Template tpl;
    tpl.m_componentTemplates.push_back(new GraphicComponent_Template());
    tpl.m_componentTemplates.push_back(new TestTextBox_Template());
    TestActor actor(&tpl);
    actor.onLoaded(Pickable::HotReloadType_None);
    GraphicComponent* graphic = actor.GetComponent<GraphicComponent>();
    TestTextBox* text = actor.GetComponent<TestTextBox>();
    ASSERT_NE(graphic, nullptr);
    ASSERT_NE(text, nullptr);

    const Color red(1.0f, 0.0f, 0.0f, 0.5f);
    setColorAndAlpha(&actor, false, red, true, 0.25f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.25f);
    EXPECT_EQ(graphic->getGFXPrimitiveParam().m_colorFactor, Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(text->m_alpha, 0.25f);
    EXPECT_EQ(text->m_color, Color(1.0f, 1.0f, 1.0f, 1.0f));

    setColorAndAlpha(&actor, true, red, false, 0.75f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.25f);
    EXPECT_EQ(graphic->getGFXPrimitiveParam().m_colorFactor, red);
    EXPECT_EQ(text->m_color, red);
    EXPECT_FLOAT_EQ(text->m_alpha, 0.25f);
    actor.onDestroy(false);
}

TEST_F(ActorServicesTest, GraphicComponentFadesOnEventShowAndResets)
{
    Actor_Template tpl;
    tpl.m_componentTemplates.push_back(new GraphicComponent_Template());
    TestActor actor(&tpl);
    actor.onLoaded(Pickable::HotReloadType_None);
    GraphicComponent* graphic = actor.GetComponent<GraphicComponent>();
    ASSERT_NE(graphic, nullptr);

    EventShow show(0.0f, 1.0f);
    actor.onEvent(&show);
    graphic->Update(0.25f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.75f);
    graphic->Update(1.0f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.0f);
    EXPECT_FALSE(graphic->isFading());

    EventShow instant(0.5f, 0.0f);
    actor.onEvent(&instant);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.5f);

    GFXPrimitiveParam tinted = graphic->getGFXPrimitiveParam();
    tinted.m_colorFactor = Color(1.0f, 0.0f, 0.0f, 0.5f);
    graphic->setGFXPrimitiveParam(tinted);
    EventReset reset;
    actor.onEvent(&reset);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), graphic->getInitialAlpha());
    EXPECT_EQ(graphic->getGFXPrimitiveParam().m_colorFactor, Color(1.0f, 1.0f, 1.0f, 1.0f));

    for (bool enable : {true, false})
    {
        EventEnableShadow shadow;
        shadow.setEnable(enable);
        actor.onEvent(&shadow);
        EXPECT_EQ(graphic->getGFXPrimitiveParam().m_useShadow, enable);
    }
    actor.onDestroy(false);
}

TEST_F(ActorServicesTest, RecordedGhostCarriesThePosition)
{
    Actor actor;
    actor.setPos(Vec3d(3.0f, 4.0f, 5.0f));
    GhostRecorderInfoBase info;
    actor.onRecordGhost(&info);
    EXPECT_EQ(info.m_pos, Vec3d(3.0f, 4.0f, 5.0f));
}

TEST_F(ActorServicesTest, AlwaysActiveFollowsTheTemplateAtLoad)
{
    WorldManager worldManager;
    for (bool alwaysActive : {true, false})
    {
        SCOPED_TRACE(alwaysActive);
        Actor_Template tpl;
        tpl.m_alwaysActive = alwaysActive;
        TestActor actor(&tpl);
        worldManager.requestUpdateElement(&actor);
        worldManager.getWorldUpdate().setAlwaysActive(&actor, !alwaysActive);
        actor.onLoaded(Pickable::HotReloadType_None);
        EXPECT_EQ(worldManager.getWorldUpdate().isAlwaysActive(&actor), alwaysActive);
        actor.onDestroy(false);
        EXPECT_EQ(worldManager.getWorldUpdate().getAlwaysActiveCount(), 0u);
    }
}

TEST_F(ActorServicesTest, DestructionOutsideAScenedIsHandedToTheWorldManagerOnceAndDeferredWhileLoading)
{
    WorldManager worldManager;
    Actor_Template tpl;
    TestActor* loading = new TestActor(&tpl);
    loading->setStatusBits(Pickable::Status_Loading, true);
    loading->requestDestruction();
    loading->requestDestruction();
    EXPECT_TRUE(loading->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 1u);
    worldManager.update(0.0f);
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 1u); // still loading
    loading->setStatusBits(Pickable::Status_Loading, false);
    worldManager.update(0.0f); // deleted now (LSan reports it otherwise)
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 0u);

    TestActor* loaded = new TestActor(&tpl);
    loaded->onLoaded(Pickable::HotReloadType_None);
    loaded->requestDestruction(); // deleted at once
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 0u);
}
TEST_F(ActorServicesTest, DestructionAskedWhileTheActorRunsWaitsForTheNextFrame)
{
    struct Case
    {
        const char* name;
        bool fromUpdate;
    };
    for (const Case& c : {Case{"from an update", true}, Case{"from an event", false}})
    {
        SCOPED_TRACE(c.name);
        WorldManager worldManager;
        Actor_Template tpl;
        tpl.m_componentTemplates.push_back(new SelfDestroying_Template());
        tpl.m_componentTemplates.push_back(new SelfDestroying_Template());
        // Not in a scene and loaded: without the deferral the world manager
        // would delete the actor inside its own update or dispatch.
        TestActor* actor = new TestActor(&tpl);
        actor->onLoaded(Pickable::HotReloadType_None);
        SelfDestroying* first = static_cast<SelfDestroying*>(actor->getComponents()[0]);
        SelfDestroying* second = static_cast<SelfDestroying*>(actor->getComponents()[1]);
        first->m_destroyOnUpdate = c.fromUpdate;
        first->m_destroyOnEvent = !c.fromUpdate;
        second->m_destroyOnEvent = !c.fromUpdate;
        if (c.fromUpdate)
        {
            actor->update(0.1f);
            EXPECT_EQ(second->m_updates, 1u);
        }
        else
        {
            EventTrigger trigger;
            actor->onEvent(&trigger);
        }
        EXPECT_TRUE(actor->hasStatus(Pickable::Status_DestructionRequested));
        EXPECT_EQ(worldManager.getPendingDeleteCount(), 1u);
        worldManager.update(0.0f); // deleted now (LSan reports it otherwise)
        EXPECT_EQ(worldManager.getPendingDeleteCount(), 0u);
    }
}
TEST_F(ActorServicesTest, LinkCycleForwardsEachEventOnceAroundTheCycle)
{
    // Two actors linked to each other, both forwarding: without a guard the
    // event would go round forever.
    Actor_Template tpl;
    TestLink_Template* linkTemplate = new TestLink_Template();
    linkTemplate->m_forward = true;
    tpl.m_componentTemplates.push_back(linkTemplate);
    TestActor first(&tpl);
    TestActor second(&tpl);
    TestLink* firstLink = new TestLink();
    TestLink* secondLink = new TestLink();
    first.addComponent(firstLink);
    second.addComponent(secondLink);
    first.onLoaded(Pickable::HotReloadType_None);
    second.onLoaded(Pickable::HotReloadType_None);
    firstLink->m_child = &second;
    secondLink->m_child = &first;

    EventTrigger trigger;
    first.onEvent(&trigger);
    EXPECT_EQ(firstLink->m_forwarded, 1u);
    EXPECT_EQ(secondLink->m_forwarded, 1u);
    // The next event is forwarded again.
    first.onEvent(&trigger);
    EXPECT_EQ(firstLink->m_forwarded, 2u);
    first.onDestroy(false);
    second.onDestroy(false);
}
TEST_F(ActorServicesTest, ColorAndAlphaReachNestedSubScenes)
{
    // outer holds a frieze and inner; inner holds an actor with a graphic
    // component and a second frieze.
    Actor_Template tpl;
    tpl.m_componentTemplates.push_back(new GraphicComponent_Template());
    SubSceneActor outer;
    outer.setLoadedSubScene(new Scene);
    SubSceneActor* inner = new SubSceneActor();
    inner->setLoadedSubScene(new Scene);
    Frise* outerFrise = new Frise();
    Frise* innerFrise = new Frise();
    TestActor* drawn = new TestActor(&tpl);
    drawn->onLoaded(Pickable::HotReloadType_None);
    outer.getSubScene()->registerPickable(outerFrise);
    outer.getSubScene()->registerPickable(inner);
    inner->getSubScene()->registerPickable(drawn);
    inner->getSubScene()->registerPickable(innerFrise);
    GraphicComponent* graphic = drawn->GetComponent<GraphicComponent>();
    ASSERT_NE(graphic, nullptr);

    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    setColorAndAlpha(&outer, true, blue, false, 0.0f);
    EXPECT_EQ(graphic->getGFXPrimitiveParam().m_colorFactor, blue);
    for (Frise* frise : {outerFrise, innerFrise})
    {
        EXPECT_EQ(frise->getColorFactorRunTime(), blue);
        EXPECT_FLOAT_EQ(frise->getAlpha(), 1.0f);
    }
    setColorAndAlpha(&outer, false, Color(), true, 0.5f);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(innerFrise->getAlpha(), 0.5f);
    EXPECT_EQ(innerFrise->getColorFactorRunTime(), Color(0.0f, 0.0f, 1.0f, 0.5f));
}
} // namespace
