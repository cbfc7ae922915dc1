#include "ComponentTestSupport.h"

#include "EngineHooksScope.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/EngineHooks.h"

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// A component that can hold its actor alive and counts the EventDie it hears.
class LifeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LifeComponent, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    bool keepAlive() override { return m_keepAlive; }
    void onActorLoaded(Pickable::HotReloadType) override
    {
        m_actor->registerEvent(EventDie::GetClassCRCStatic(), this);
    }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventDie::GetClassCRCStatic()))
            ++m_dieCount;
    }
    bool m_keepAlive = false;
    u32 m_dieCount = 0;
};

class LifeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LifeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LifeComponent)
};
} // namespace

class KeepAliveTest : public ComponentWorld
{
protected:
    KeepAliveTest()
    {
        m_components.RegisterObject<LifeComponent>(LifeComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LifeComponent_Template>(LifeComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<GraphicComponent>(GraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<GraphicComponent_Template>(GraphicComponent_Template::GetClassCRCStatic());
        // The always-active set is the world update's, kept without the
        // gameplay layer.
        hooks::clearEngineHooks();
        useWorldManager();
    }

    ZOR::Test::EngineHooksScope m_engineHooks;

    // life, graphic (optional), keep-alive.
    TestActor* make(bool fadeOut, f32 fadeDuration, bool withGraphic = true, bool dieOnBecomeActive = false,
                    bool inScene = true)
    {
        const std::string path = freshTemplatePath("dying");
        KeepAliveComponent_Template* keep = new KeepAliveComponent_Template();
        keep->m_fadeOut = fadeOut;
        keep->m_fadeDuration = fadeDuration;
        keep->m_dieOnBecomeActive = dieOnBecomeActive;
        std::vector<ActorComponent_Template*> entries = {new LifeComponent_Template()};
        if (withGraphic)
            entries.push_back(new GraphicComponent_Template());
        entries.push_back(keep);
        cookTemplate(path.c_str(), entries);
        TestActor* actor = loadActor(path.c_str(), {}, inScene);
        m_life = actor->GetComponent<LifeComponent>();
        m_graphic = actor->GetComponent<GraphicComponent>();
        m_keep = actor->GetComponent<KeepAliveComponent>();
        return actor;
    }

    void die(Actor* actor, bool blockNew)
    {
        EventDie event;
        event.setBlockNew(blockNew);
        actor->onEvent(&event);
    }

    LifeComponent* m_life = nullptr;
    GraphicComponent* m_graphic = nullptr;
    KeepAliveComponent* m_keep = nullptr;
};

TEST_F(KeepAliveTest, TemplateFieldsRoundTripInOrder)
{
    KeepAliveComponent_Template source;
    source.m_dieOnBecomeActive = true;
    source.m_fadeOut = false;
    source.m_fadeDuration = 2.5f;
    const std::string bytes = writeFields(source, ESerialize_Data_Load);
    // version, then bool (4 bytes) bool (4 bytes) float, big-endian
    const std::string expected("\0\0\0\1"
                               "\0\0\0\1"
                               "\0\0\0\0"
                               "\x40\x20\0\0",
                               16);
    EXPECT_EQ(bytes, expected);
    KeepAliveComponent_Template read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_TRUE(read.m_dieOnBecomeActive);
    EXPECT_FALSE(read.m_fadeOut);
    EXPECT_EQ(read.m_fadeDuration, 2.5f);
    EXPECT_FALSE(readFields(read, bytes.substr(0, 10), ESerialize_Data_Load));
}

TEST_F(KeepAliveTest, HeldAliveThenFadesLinearlyAndGoesWhenAlphaReachesZero)
{
    TestActor* actor = make(true, 2.0f);
    ASSERT_NE(m_keep, nullptr);
    ASSERT_NE(m_graphic, nullptr);
    m_graphic->setColorFactorAlpha(0.5f);
    m_life->m_keepAlive = true;

    die(actor, false);
    EXPECT_EQ(m_life->m_dieCount, 1u);
    // First dying update: the death is announced again to every listener.
    m_keep->Update(0.5f);
    EXPECT_EQ(m_life->m_dieCount, 2u);
    m_keep->Update(0.5f);
    EXPECT_EQ(m_life->m_dieCount, 2u);
    EXPECT_FLOAT_EQ(m_graphic->getColorFactorAlpha(), 0.5f);
    EXPECT_EQ(actor->m_destructionRequests, 0u);

    m_life->m_keepAlive = false;
    const f32 expected[] = {0.375f, 0.25f, 0.125f};
    for (f32 alpha : expected)
    {
        m_keep->Update(0.5f);
        EXPECT_FLOAT_EQ(m_graphic->getColorFactorAlpha(), alpha);
        EXPECT_EQ(actor->m_destructionRequests, 0u);
    }
    m_keep->Update(0.5f);
    EXPECT_FLOAT_EQ(m_graphic->getColorFactorAlpha(), 0.0f);
    EXPECT_EQ(actor->m_destructionRequests, 1u);
    EXPECT_FALSE(m_keep->isDying());
    // Finished: later updates do nothing.
    m_keep->Update(0.5f);
    EXPECT_EQ(actor->m_destructionRequests, 1u);
    EXPECT_EQ(m_life->m_dieCount, 2u);
}

TEST_F(KeepAliveTest, EndOfLifeCases)
{
    struct Case
    {
        const char* name;
        bool fadeOut;
        f32 fadeDuration;
        bool withGraphic;
        bool inScene;
        bool blockNew;
        u32 destructions;
        bool running;
        bool alwaysActiveOff;
    };
    const Case cases[] = {
        {"zero fade duration: no fade", true, 0.0f, true, true, false, 1, true, false},
        {"no graphic: never fades", true, 2.0f, false, true, false, 1, true, false},
        {"no fade asked", false, 2.0f, true, true, false, 1, true, false},
        {"blockNew: stays, stopped", false, 1.0f, true, true, true, 0, false, true},
        {"in no scene: left alone", false, 1.0f, true, false, false, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestActor* actor = make(c.fadeOut, c.fadeDuration, c.withGraphic, false, c.inScene);
        m_worldManager->getWorldUpdate().setAlwaysActive(actor, true);
        ASSERT_EQ(m_graphic != nullptr, c.withGraphic);
        actor->setIsRunning(true);
        die(actor, c.blockNew);
        EXPECT_FALSE(m_keep->isFading());
        m_keep->Update(0.1f);
        EXPECT_EQ(actor->m_destructionRequests, c.destructions);
        EXPECT_EQ(actor->isRunning(), c.running);
        EXPECT_FALSE(m_keep->isDying());
        EXPECT_EQ(isAlwaysActive(actor), !c.alwaysActiveOff);
    }
}

TEST_F(KeepAliveTest, DieOnBecomeActiveAndReloadReturnsToAlive)
{
    TestActor* actor = make(false, 1.0f, true, true);
    EXPECT_FALSE(m_keep->isDying());
    actor->onBecomeActive();
    EXPECT_TRUE(m_keep->isDying());
    EXPECT_EQ(m_life->m_dieCount, 1u);
    m_life->m_keepAlive = true;
    m_keep->Update(0.1f);
    EXPECT_TRUE(m_keep->isDieHandled());
    m_keep->onActorLoaded(Pickable::HotReloadType_Default);
    EXPECT_FALSE(m_keep->isDying());
    EXPECT_FALSE(m_keep->isDieHandled());
}
