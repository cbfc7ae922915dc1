// The after-effect component's fade through the gameplay layer's pieces: the
// link component's children (through the link hooks) and the AI utilities'
// alpha setters, as the game interface wires them; and the radial fade's
// alpha by distance and time.

#include "../../engine/components/ComponentTestSupport.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <cmath>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

TEST(AIUtilsRadialAlpha, TheFrontReachesEachDistanceThenFadesOverTheDuration)
{
    // Spread 2 units per second, duration 1 s: distance 4 is reached at 2 s.
    struct Case
    {
        const char* name;
        f32 distance, spread, elapsed, duration;
        bool fadeIn;
        f32 alpha;
    };
    const Case cases[] = {
        {"not reached yet", 4.0f, 2.0f, 1.5f, 1.0f, false, 1.0f},
        {"half way through its fade", 4.0f, 2.0f, 2.5f, 1.0f, false, 0.5f},
        {"faded out", 4.0f, 2.0f, 3.5f, 1.0f, false, 0.0f},
        {"fading in", 4.0f, 2.0f, 2.25f, 1.0f, true, 0.25f},
        {"at the centre", 0.0f, 2.0f, 0.5f, 1.0f, false, 0.5f},
        {"no spread reaches nothing", 100.0f, 0.0f, 0.5f, 1.0f, false, 1.0f},
        {"no spread, at the centre", 0.0f, 0.0f, 0.5f, 1.0f, true, 0.0f},
        {"a negative spread has reached it before the start", 4.0f, -2.0f, 0.5f, 4.0f, true, 0.625f},
        {"no duration: a step", 4.0f, 2.0f, 2.0f, 0.0f, true, 1.0f},
        {"no duration, not reached", 4.0f, 2.0f, 1.9f, 0.0f, true, 0.0f},
        {"not a number counts as not reached", 4.0f, 2.0f, std::nanf(""), 1.0f, false, 1.0f},
        {"a negative duration runs the fade backwards", 4.0f, 2.0f, 1.5f, -1.0f, false, 0.5f},
        {"no spread with a negative duration: faded", 100.0f, 0.0f, 0.5f, -1.0f, false, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AIUtils::getRadialAlpha(c.distance, c.spread, c.elapsed, c.duration, c.fadeIn), c.alpha)
            << c.name;
}

class AfterFxLinkedFadeTest : public ComponentWorld
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    AfterFxLinkedFadeTest()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<GraphicComponent>(GraphicComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<GraphicComponent_Template>(GraphicComponent_Template::GetClassCRCStatic());
        // Graphic components listen for shows, which the game interface
        // registers with the engine's held gameplay events.
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        // What the game interface installs at start-up.
        setLinkComponentHooks(makeLinkComponentHooks());
        ZOR::Test::setEngineHookEntry(&ActorComponentHooks::setAlpha, &AIUtils::setAlpha);
        ZOR::Test::setEngineHookEntry(&ActorComponentHooks::setRadialAlpha, &AIUtils::setRadialAlpha);
        cookTemplate("world/shape.tpl", {new GraphicComponent_Template()});
    }
    // A drawn actor in the scene at a place, found by its name.
    GraphicComponent* shape(const char* name, const Vec2d& pos)
    {
        TestActor* actor = loadActor("world/shape.tpl", {}, false);
        actor->setUserFriendly(String8(name));
        actor->set2DPos(pos);
        m_scene.registerPickable(actor);
        return actor->GetComponent<GraphicComponent>();
    }

    // The owner at the origin, linked to the given names.
    TestActor* owner(AfterFxComponent_Template* tpl, std::initializer_list<const char*> children)
    {
        cookTemplate("world/owner.tpl", {new LinkComponent_Template(), tpl});
        LinkComponent* link = new LinkComponent();
        for (const char* child : children)
            link->addChild(ObjectPath(String8(child)));
        TestActor* actor = loadActor("world/owner.tpl", {link});
        EventTrigger start;
        start.setActivated(true);
        actor->onEvent(&start);
        return actor;
    }
};

TEST_F(AfterFxLinkedFadeTest, LinearFadeSetsTheLinkedActorsAlpha)
{
    GraphicComponent* near = shape("near", Vec2d(1.0f, 0.0f));
    GraphicComponent* far = shape("far", Vec2d(50.0f, 0.0f));
    GraphicComponent* unlinked = shape("unlinked", Vec2d(2.0f, 0.0f));
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Linear;
    tpl->m_fadeIn = true;
    tpl->m_alphaDuration = 1.0f;
    TestActor* actor = owner(tpl, {"near", "far", "missing"});
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    ASSERT_NE(fx, nullptr);
    fx->Update(0.5f);
    EXPECT_EQ(near->getAlpha(), 0.0f);
    fx->Update(0.5f);
    EXPECT_EQ(near->getAlpha(), 0.5f);
    EXPECT_EQ(far->getAlpha(), 0.5f);
    EXPECT_EQ(unlinked->getAlpha(), 1.0f);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(AfterFxLinkedFadeTest, RadialFadeGoesByEachLinkedObjectsDistance)
{
    GraphicComponent* centre = shape("centre", Vec2d(0.0f, 0.0f));
    GraphicComponent* away = shape("away", Vec2d(0.0f, -4.0f));
    Frise* frieze = new Frise();
    frieze->setUserFriendly(String8("ground"));
    frieze->set2DPos(Vec2d(3.0f, 0.0f));
    m_scene.registerPickable(frieze); // the scene owns it
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Radial;
    tpl->m_radialSpread = 2.0f;
    tpl->m_alphaDuration = 1.0f;
    tpl->m_fadeIn = false;
    TestActor* actor = owner(tpl, {"centre", "away", "ground"});
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    fx->Update(2.5f);
    fx->Update(0.5f);
    // At 2.5 s: the centre faded out at 1 s, distance 3 was reached at 1.5 s
    // and faded out, distance 4 at 2 s and is half way.
    EXPECT_EQ(centre->getAlpha(), 0.0f);
    EXPECT_EQ(frieze->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(away->getAlpha(), 0.5f);

    // Each call says whether its object is at the fade's end.
    EXPECT_TRUE(AIUtils::setRadialAlpha(centre->GetActor(), Vec2d(0.0f, 0.0f), 2.0f, 3.0f, 1.0f, false));
    EXPECT_TRUE(AIUtils::setRadialAlpha(frieze, Vec2d(0.0f, 0.0f), 2.0f, 3.0f, 1.0f, false));
    EXPECT_FALSE(AIUtils::setRadialAlpha(away->GetActor(), Vec2d(0.0f, 0.0f), 2.0f, 2.5f, 1.0f, false));
    EXPECT_FALSE(AIUtils::setRadialAlpha(frieze, Vec2d(0.0f, 0.0f), 2.0f, 1.0f, 1.0f, true));
    EXPECT_TRUE(AIUtils::setRadialAlpha(nullptr, Vec2d(0.0f, 0.0f), 2.0f, 3.0f, 1.0f, true));
}

namespace
{
struct AfterFxShowProbe : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
            shows.push_back(*static_cast<EventShow*>(event));
    }
    std::vector<EventShow> shows;
};
} // namespace

// Setting an object's alpha is an immediate show of that alpha sent to the
// object: its listeners hear it, and a fade still running on its graphic
// gives way instead of overwriting the new alpha at its next step.
TEST_F(AfterFxLinkedFadeTest, SetAlphaSendsAnImmediateShowThatEndsARunningFade)
{
    GraphicComponent* graphic = shape("lamp", Vec2d(0.0f, 0.0f));
    Actor* lamp = graphic->GetActor();
    AfterFxShowProbe probe;
    lamp->registerEvent(EventShow::GetClassCRCStatic(), &probe);
    graphic->startFade(0.0f, 1.0f);
    AIUtils::setAlpha(lamp, 0.25f);
    ASSERT_EQ(probe.shows.size(), 1u);
    const EventShow& show = probe.shows[0];
    EXPECT_EQ(show.getAlpha(), 0.25f);
    EXPECT_EQ(show.getFadeDuration(), 0.0f);
    EXPECT_FALSE(show.getApplyColor());
    EXPECT_FALSE(show.getDisplayFlagA());
    EXPECT_FALSE(show.getDisplayFlagB());
    EXPECT_EQ(show.getColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(graphic->getAlpha(), 0.25f);
    graphic->Update(0.5f);
    EXPECT_EQ(graphic->getAlpha(), 0.25f);
    lamp->unregisterEvent(EventShow::GetClassCRCStatic(), &probe);
}
