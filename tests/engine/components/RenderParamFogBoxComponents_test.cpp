// The render-parameter component (its weight from two named inputs, its
// cooked layout, what it queues) and the fog-box component (its cooked
// layout, the colour and alpha transitions EventShow starts, the end action,
// and the fog volume it hands the fog manager).

#include "BigEndianBytes.h"
#include "ColorExpect.h"
#include "ComponentTestSupport.h"
#include "PlainGFXAdapter.h"

#include "engine/actors/components/FogBoxComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"

using namespace ZOR;
using namespace ZOR::componentstest;
using ZOR::Test::expectColor;

namespace
{
struct Bytes : BigEndianBytes
{
    Bytes& b(bool v) { return static_cast<Bytes&>(u32be(v ? 1u : 0u)); }
    Bytes& f(f32 v) { return static_cast<Bytes&>(f32be(v)); }
    Bytes& u(u32 v) { return static_cast<Bytes&>(u32be(v)); }
    // Colours are cooked blue, green, red, alpha.
    Bytes& c(const Color& k) { return f(k.m_b).f(k.m_g).f(k.m_r).f(k.m_a); }
};

const Color X(1.0f, 0.0f, 0.0f, 1.0f);
const Color Y(0.0f, 0.5f, 1.0f, 0.5f);
} // namespace

class RenderSteeringTest : public ComponentWorld
{
protected:
    RenderSteeringTest()
    {
        // The show event is registered by the game flow's event list.
        if (m_events.getClassInfo(EventShow::GetClassCRCStatic()) == nullptr)
            m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
    }

    TestActor* actorWith(ActorComponent_Template* tpl, ActorComponent* instance)
    {
        const std::string path = freshTemplatePath("steer");
        cookTemplate(path.c_str(), {tpl});
        return loadActor(path.c_str(), {instance});
    }

    // A fog box between colour A and colour B.
    FogBoxComponent* fogBox(const Color& a, const Color& b)
    {
        FogBoxComponent* fog = new FogBoxComponent();
        fog->m_fogColorA = a;
        fog->m_fogColorB = b;
        m_fogActor = actorWith(new FogBoxComponent_Template(), fog);
        return fog;
    }

    void show(const EventShow& event) { m_fogActor->onEvent(const_cast<EventShow*>(&event)); }

    static EventShow colourShow(const Color& colour, f32 time)
    {
        EventShow event(1.0f, time);
        event.setApplyColor(true);
        event.setColor(colour);
        return event;
    }

    TestActor* m_fogActor = nullptr;
};

TEST_F(RenderSteeringTest, ClassIdsAreThoseOfTheirNames)
{
    EXPECT_EQ(classIdOf("RenderParamComponent"), 0x61E83173u);
    EXPECT_EQ(RenderParamComponent::GetClassCRCStatic(), 0x61E83173u);
    EXPECT_EQ(classIdOf("RenderParamComponent_Template"), 0xF2E7EF7Fu);
    EXPECT_EQ(RenderParamComponent_Template::GetClassCRCStatic(), 0xF2E7EF7Fu);
    EXPECT_EQ(classIdOf("FogBoxComponent"), 0xA466E579u);
    EXPECT_EQ(FogBoxComponent::GetClassCRCStatic(), 0xA466E579u);
    EXPECT_EQ(classIdOf("FogBoxComponent_Template"), 0x3684DBA9u);
    EXPECT_EQ(FogBoxComponent_Template::GetClassCRCStatic(), 0x3684DBA9u);
    EXPECT_EQ(FogBoxComponent_Template().getComponentClassCRC(), 0xA466E579u);
    EXPECT_NE(m_components.getClassInfo(0x61E83173u), nullptr);
    EXPECT_NE(m_componentTemplates.getClassInfo(0x3684DBA9u), nullptr);
}

// ---- Render parameters -------------------------------------------------------

TEST_F(RenderSteeringTest, RenderParamInstanceEndsWithPriorityMaskAndIgnoreFlag)
{
    RenderParamComponent defaults;
    const std::string bytes = writeFields(defaults, ESerialize_Data_Load);
    // The four sub-parameters by their own writers, then the three values.
    std::string expected = bytes.substr(0, 4);
    expected += writeFields(defaults.m_clearColorParam, ESerialize_Data_Load).substr(4);
    expected += writeFields(defaults.m_lightingParam, ESerialize_Data_Load).substr(4);
    expected += writeFields(defaults.m_miscParam, ESerialize_Data_Load).substr(4);
    expected += writeFields(defaults.m_maskParam, ESerialize_Data_Load).substr(4);
    const std::string head = expected;
    expected += Bytes().u(10).u(0xFFFF).b(false).data;
    EXPECT_EQ(bytes, expected) << "a cooked priority 10 and mask 0xFFFF are the defaults";

    RenderParamComponent read;
    ASSERT_TRUE(readFields(read, head + Bytes().u(3).u(0x5).b(true).data, ESerialize_Data_Load));
    EXPECT_EQ(read.getPriority(), 3u);
    EXPECT_EQ(read.getViewMask(), 0x5u);
    EXPECT_TRUE(read.getIgnoreInputs());
    // The weight is not cooked: 1 until the first update.
    EXPECT_EQ(read.getWeight(), 1.0f);
    EXPECT_FALSE(readFields(read, head + Bytes().u(3).data, ESerialize_Data_Load));
}

TEST_F(RenderSteeringTest, RenderParamWeightFromItsInputs)
{
    const InputDesc weight(StringID("weight"), InputType_Float);
    const InputDesc scale(StringID("scale"), InputType_Float);
    const InputDesc none;
    struct Case
    {
        const char* name;
        InputDesc weight, scale;
        bool ignoreInputs;
        std::vector<std::pair<const char*, f32>> events;
        f32 expected;
    };
    const Case cases[] = {
        {"nothing bound", none, none, false, {}, 0.0f},
        {"ignore inputs", weight, scale, true, {{"weight", 0.25f}, {"scale", 0.5f}}, 1.0f},
        {"weight alone", weight, none, false, {{"weight", 0.25f}}, 0.25f},
        {"bound scale starts at 0", weight, scale, false, {{"weight", 0.25f}}, 0.0f},
        {"weight times scale", weight, scale, false, {{"weight", 0.5f}, {"scale", 0.5f}}, 0.25f},
        {"one input drives both", weight, weight, false, {{"weight", 0.5f}}, 0.25f},
        {"unsigned weight", InputDesc(StringID("weight"), InputType_U32), none, false, {{"weight", 1.0f}}, 0.0f},
        {"other names", weight, scale, false, {{"other", 1.0f}}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderParamComponent_Template* tpl = new RenderParamComponent_Template();
        tpl->m_weightInput = c.weight;
        tpl->m_weightScaleInput = c.scale;
        RenderParamComponent* component = new RenderParamComponent();
        component->setIgnoreInputs(c.ignoreInputs);
        TestActor* actor = actorWith(tpl, component);
        for (const auto& [name, value] : c.events)
            setFloat(actor, name, value);
        component->Update(0.1f);
        EXPECT_FLOAT_EQ(component->getWeight(), c.expected);
    }
}

TEST_F(RenderSteeringTest, RenderParamQueuesItsBundleAtTheActorsDepth)
{
    ZOR::Test::PlainGFXAdapter adapter;
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->setZListViewID(adapter.getZlistManager().getUnusedZListView());
    vector<View*> views;
    views.push_back(view);
    RenderParamComponent* component = new RenderParamComponent();
    component->m_clearColorParam.setEnabled(true);
    TestActor* actor = actorWith(new RenderParamComponent_Template(), component);
    actor->setPos(Vec3d(0.0f, 0.0f, -3.0f));
    component->Update(0.1f);
    component->batchPrimitives(views);
    const GFX_Zlist<GFX_RenderParam>& list = adapter.getZlistManager().getNode(*view)->m_renderParamList;
    ASSERT_EQ(list.getCount(), 1u);
    EXPECT_EQ(list[0].m_element, &component->getRenderParam());
    EXPECT_EQ(list[0].m_depth, -3.0f);
    // The four sub-parameters in kind order.
    const GFX_RenderParam& bundle = component->getRenderParam();
    ASSERT_EQ(bundle.m_subParams.size(), 4u);
    EXPECT_EQ(bundle.m_subParams[0], &component->m_clearColorParam);
    EXPECT_EQ(bundle.m_subParams[3], &component->m_maskParam);
    View::deleteAll();
}

// ---- Fog boxes ----------------------------------------------------------------

TEST_F(RenderSteeringTest, FogBoxInstanceIsSceneDataOnly)
{
    FogBoxComponent source;
    source.m_fadeMargin = Vec2d(3.0f, 4.0f);
    source.m_fogDepthA = -2.0f;
    source.m_fogDepthB = 8.0f;
    source.m_fogColorA = X;
    source.m_fogColorB = Y;
    source.m_thresholdEnabled = true;
    source.m_threshold = 0.75f;
    const std::string version("\0\0\0\1", 4);
    const std::string fields = Bytes().f(3.0f).f(4.0f).f(-2.0f).f(8.0f).c(X).c(Y).b(true).f(0.75f).data;
    EXPECT_EQ(writeFields(source, ESerialize_Data_Load), version + fields);
    EXPECT_EQ(writeFields(source, ESerialize_Checkpoint_Save), version) << "nothing in checkpoints";

    FogBoxComponent read;
    ASSERT_TRUE(readFields(read, version + fields, ESerialize_Data_Load));
    EXPECT_EQ(read.m_fadeMargin, Vec2d(3.0f, 4.0f));
    EXPECT_EQ(read.m_fogDepthB, 8.0f);
    EXPECT_EQ(read.m_fogColorA, X);
    EXPECT_EQ(read.m_fogColorB, Y);
    EXPECT_TRUE(read.m_thresholdEnabled);
    EXPECT_EQ(read.m_threshold, 0.75f);
    EXPECT_FALSE(readFields(read, version + fields.substr(0, 20), ESerialize_Data_Load));
}

TEST_F(RenderSteeringTest, ColourTransitionBlendsAndSnapsNearItsEnds)
{
    // From colour B (X) to Y over 2 s, checked at the elapsed times.
    struct Step
    {
        f32 at;
        Color expected;
        bool exact;
    };
    const Color half = (X + Y) * 0.5f;
    // Times that are binary fractions, so that the factors are exact.
    const Step steps[] = {
        {0.03125f, X, true},                        // f 0.015625: still the start
        {0.125f, X * 0.9375f + Y * 0.0625f, false}, // f 0.0625
        {1.0f, half, false},                        // f 0.5
        {1.875f, X * 0.0625f + Y * 0.9375f, false}, // f 0.9375
        {1.96875f, Y, true},                        // f 0.984375: the target
        {2.0f, Y, true},                            // ended
    };
    FogBoxComponent* fog = fogBox(X, X);
    show(colourShow(Y, 2.0f));
    f32 now = 0.0f;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.at);
        fog->Update(s.at - now);
        now = s.at;
        expectColor(fog->getCurrentColorA(), s.expected, "colour A");
        expectColor(fog->getCurrentColorB(), s.expected, "colour B");
        if (s.exact)
        {
            EXPECT_EQ(fog->getCurrentColorA(), s.expected);
            EXPECT_EQ(fog->getCurrentColorB(), s.expected);
        }
    }
    EXPECT_FALSE(fog->isColorTransitionRunning());

    // A time of 0 changes both colours at once (an opaque colour: the
    // event's alpha part then scales colour A by its own base alpha).
    const Color opaque(0.0f, 0.5f, 1.0f, 1.0f);
    FogBoxComponent* immediate = fogBox(X, X);
    show(colourShow(opaque, 0.0f));
    EXPECT_EQ(immediate->getCurrentColorA(), opaque);
    EXPECT_EQ(immediate->getCurrentColorB(), opaque);
    EXPECT_FALSE(immediate->isColorTransitionRunning());
}

TEST_F(RenderSteeringTest, AColourEqualToColourAStartsNoTransition)
{
    FogBoxComponent* fog = fogBox(Y, X);
    show(colourShow(Y, 2.0f));
    fog->Update(1.0f);
    EXPECT_FALSE(fog->isColorTransitionRunning());
    EXPECT_EQ(fog->getCurrentColorA(), Y);
    EXPECT_EQ(fog->getCurrentColorB(), X) << "colour B differs and stays";
}

TEST_F(RenderSteeringTest, TheEndActionWaitsForTheTransitions)
{
    // Hide at the end of a colour change of 1 s.
    FogBoxComponent* fog = fogBox(X, X);
    EventShow hide = colourShow(Y, 1.0f);
    hide.setDisplayFlagB(true);
    show(hide);
    fog->Update(0.5f);
    EXPECT_TRUE(m_fogActor->isRunning());
    fog->Update(0.5f);
    EXPECT_FALSE(m_fogActor->isRunning()) << "disabled on the update the transition ends";

    // Nothing to change: disabled on the next update.
    fogBox(X, X);
    EventShow plain(1.0f, 0.0f);
    plain.setDisplayFlagB(true);
    show(plain);
    EXPECT_TRUE(m_fogActor->isRunning());
    m_fogActor->GetComponent<FogBoxComponent>()->Update(0.1f);
    EXPECT_FALSE(m_fogActor->isRunning());

    // Destroy is asked on every update until the actor goes (hide wins).
    FogBoxComponent* doomed = fogBox(X, X);
    EventShow destroy(1.0f, 0.0f);
    destroy.setDisplayFlagA(true);
    show(destroy);
    doomed->Update(0.1f);
    doomed->Update(0.1f);
    EXPECT_EQ(m_fogActor->m_destructionRequests, 2u);
    EXPECT_TRUE(m_fogActor->isRunning());
}

TEST_F(RenderSteeringTest, AlphaFadeIsLinearAndRestartsFromTheFactorReached)
{
    const Color a(0.2f, 0.2f, 0.2f, 0.8f);
    const Color b(0.4f, 0.4f, 0.4f, 0.6f);
    // Alpha 0 over 1 s, hidden at the end: the base alphas times 0.75, 0.5,
    // 0.25, then 0 and the actor disabled on that update only.
    FogBoxComponent* fog = fogBox(a, b);
    EventShow out(0.0f, 1.0f);
    out.setDisplayFlagB(true);
    show(out);
    for (const f32 factor : {0.75f, 0.5f, 0.25f, 0.0f})
    {
        SCOPED_TRACE(factor);
        EXPECT_TRUE(m_fogActor->isRunning());
        fog->Update(0.25f);
        EXPECT_FLOAT_EQ(fog->getCurrentColorA().m_a, 0.8f * factor);
        EXPECT_FLOAT_EQ(fog->getCurrentColorB().m_a, 0.6f * factor);
        // The colours themselves stay.
        EXPECT_EQ(fog->getCurrentColorA().m_r, 0.2f);
    }
    EXPECT_FALSE(m_fogActor->isRunning());
    EXPECT_EQ(fog->getAlphaFactor(), 0.0f);

    // A new alpha during a fade starts from the factor reached (1), not from
    // the alpha shown (0.5), over its own time.
    fog = fogBox(a, b);
    show(EventShow(0.0f, 1.0f));
    fog->Update(0.25f);
    fog->Update(0.25f);
    EXPECT_FLOAT_EQ(fog->getCurrentColorA().m_a, 0.4f);
    EXPECT_EQ(fog->getAlphaFactor(), 1.0f) << "the factor reached moves only at the end";
    show(EventShow(0.5f, 2.0f));
    fog->Update(1.0f);
    EXPECT_FLOAT_EQ(fog->getCurrentColorA().m_a, 0.8f * 0.75f);
    fog->Update(1.0f);
    EXPECT_EQ(fog->getAlphaFactor(), 0.5f);
    EXPECT_FLOAT_EQ(fog->getCurrentColorA().m_a, 0.4f);
    EXPECT_FLOAT_EQ(fog->getCurrentColorB().m_a, 0.3f);
    EXPECT_TRUE(m_fogActor->isRunning());

    // At once with a time of 0.
    show(EventShow(0.25f, 0.0f));
    EXPECT_FLOAT_EQ(fog->getCurrentColorA().m_a, 0.2f);
    EXPECT_FLOAT_EQ(fog->getCurrentColorB().m_a, 0.15f);
    EXPECT_FALSE(fog->isAlphaFadeRunning());
}

TEST_F(RenderSteeringTest, FogVolumeGoesToTheFogManagerEveryFrame)
{
    ZOR::Test::PlainGFXAdapter adapter;
    FogBoxComponent* fog = new FogBoxComponent();
    fog->m_fadeMargin = Vec2d(1.0f, 0.5f);
    fog->m_fogDepthA = 2.0f;
    fog->m_fogDepthB = 12.0f;
    fog->m_fogColorA = X;
    fog->m_fogColorB = Y;
    fog->m_thresholdEnabled = true;
    fog->m_threshold = -3.0f;
    TestActor* actor = actorWith(new FogBoxComponent_Template(), fog);
    m_fogActor = actor;
    actor->set2DPos(Vec2d(10.0f, 20.0f));
    actor->setScale(Vec2d(-4.0f, 2.0f));
    actor->setAABB(AABB(Vec2d(10.0f, 20.0f), Vec2d(10.0f, 20.0f)));
    fog->Update(0.1f);
    // The unit box: |scale| around the actor.
    EXPECT_EQ(actor->getAABB(), AABB(Vec2d(8.0f, 19.0f), Vec2d(12.0f, 21.0f)));

    FogManager& manager = adapter.getFogManager();
    manager.startFrame();
    fog->batchPrimitives(vector<View*>());
    ASSERT_EQ(manager.getBoxCount(), 1u);
    const FogParam& box = manager.getBox(0);
    EXPECT_EQ(box.m_box, actor->getAABB());
    EXPECT_EQ(box.m_fadeSize, Vec2d(1.0f, 0.5f));
    EXPECT_EQ(box.m_nearDepth, 2.0f);
    EXPECT_EQ(box.m_nearColor, X);
    EXPECT_EQ(box.m_farDepth, 12.0f);
    EXPECT_EQ(box.m_farColor, Y);
    EXPECT_TRUE(box.m_useDepthLimit);
    EXPECT_EQ(box.m_depthLimit, -3.0f);

    // The volume follows the current colours.
    show(colourShow(Color(0.0f, 1.0f, 0.0f, 1.0f), 0.0f));
    manager.startFrame();
    fog->batchPrimitives(vector<View*>());
    ASSERT_EQ(manager.getBoxCount(), 1u);
    EXPECT_EQ(manager.getBox(0).m_nearColor, Color(0.0f, 1.0f, 0.0f, 1.0f));

    // Edited values take effect through onPostPropertyChange.
    fog->m_fogColorA = Y;
    fog->onPostPropertyChange();
    EXPECT_EQ(fog->getCurrentColorA(), Y);
    EXPECT_EQ(fog->getBaseAlphaA(), 0.5f);
}
