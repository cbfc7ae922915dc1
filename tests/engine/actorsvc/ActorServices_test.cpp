#include "core/math/Color.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorColorAndAlpha.h"
#include "engine/actors/ActorComponentHooks.h"
#include "engine/actors/GhostManager.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"

#include <gtest/gtest.h>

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
        hooks.sendEventToChildren = [](ActorComponent* link, Event*, bool)
        { ++static_cast<TestLink*>(link)->m_forwarded; };
        setLinkComponentHooks(&hooks);
    }
    ~ActorServicesTest() override
    {
        setLinkComponentHooks(nullptr);
        removeColorAlphaReceiver(TestTextBox::GetClassCRCStatic());
        setEventFactory(m_previousEvents);
        String8::deleteThreadsData();
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
};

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

TEST_F(ActorServicesTest, LinkRemovedDuringDispatchIsNotForwardedTo)
{
    // A listener that clears the actor's components while the event runs.
    struct Clearer : IEventListener
    {
        Actor* actor = nullptr;
        void onEvent(Event*) override { actor->ClearComponents(true, false); }
    } clearer;
    Actor_Template tpl;
    TestLink_Template* linkTemplate = new TestLink_Template();
    linkTemplate->m_forward = true;
    tpl.m_componentTemplates.push_back(linkTemplate);
    TestActor actor(&tpl);
    actor.addComponent(new TestLink());
    actor.onLoaded(Pickable::HotReloadType_None);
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

    EventReset reset;
    actor.onEvent(&reset);
    EXPECT_FLOAT_EQ(graphic->getAlpha(), graphic->getInitialAlpha());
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
    worldManager.startFrame();
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 1u); // still loading
    loading->setStatusBits(Pickable::Status_Loading, false);
    worldManager.startFrame(); // deleted now (LSan reports it otherwise)
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 0u);

    TestActor* loaded = new TestActor(&tpl);
    loaded->onLoaded(Pickable::HotReloadType_None);
    loaded->requestDestruction(); // deleted at once
    EXPECT_EQ(worldManager.getPendingDeleteCount(), 0u);
}
} // namespace
