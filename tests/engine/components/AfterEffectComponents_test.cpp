// The after-effect components, loaded from cooked templates: the post-process
// component's activity and fade inputs and what it queues into the views;
// the after-effect component's colour and parameter inputs, its record, and
// the timed fade it applies to the actors its link component names.

#include "ColorExpect.h"
#include "ComponentTestSupport.h"
#include "PlainGFXAdapter.h"

#include "core/object/ObjectPath.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceManager.h"

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include <cmath>

using namespace ZOR;
using namespace ZOR::componentstest;
using ZOR::Test::expectColor;

namespace
{
// Stands for the gameplay link component (same class id): its children are
// named by paths relative to the actor, reached through the hooks.
class TestLink : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(TestLink, ActorComponent, LinkComponentHooks::LinkComponentClassId)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    std::vector<ObjectPath> m_children;
};

class TestLink_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestLink_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TestLink)
};

struct AlphaCall
{
    Pickable* object;
    f32 alpha;
};
struct RadialCall
{
    Pickable* object;
    Vec2d centre;
    f32 spread, elapsed, duration;
    bool fadeIn;
};
std::vector<AlphaCall>* g_alphaCalls = nullptr;
std::vector<RadialCall>* g_radialCalls = nullptr;

void recordAlpha(Pickable* object, f32 alpha)
{
    g_alphaCalls->push_back({object, alpha});
}
bool recordRadial(Pickable* object, const Vec2d& centre, f32 spread, f32 elapsed, f32 duration, bool fadeIn)
{
    g_radialCalls->push_back({object, centre, spread, elapsed, duration, fadeIn});
    return true;
}

void setFloatId(Actor* actor, u32 id, f32 value)
{
    EventSetFloatInput event;
    event.setInputId(StringID(id));
    event.setValue(value);
    actor->onEvent(&event);
}

void trigger(Actor* actor, bool on)
{
    EventTrigger event;
    event.setActivated(on);
    actor->onEvent(&event);
}

ProceduralInputData binding(const char* input, f32 minOutput, f32 maxOutput)
{
    ProceduralInputData data;
    data.setInputName(StringID(input));
    data.setInputRange(0.0f, 1.0f);
    data.setOutputRange(minOutput, maxOutput);
    return data;
}
} // namespace

class AfterEffectTest : public ComponentWorld
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    AfterEffectTest()
    {
        m_components.RegisterObject<TestLink>(TestLink::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TestLink_Template>(TestLink_Template::GetClassCRCStatic());
        LinkComponentHooks hooks;
        hooks.getChildCount = [](const ActorComponent* link)
        { return static_cast<u32>(static_cast<const TestLink*>(link)->m_children.size()); };
        hooks.getChildPath = [](const ActorComponent* link, u32 index) -> const ObjectPath*
        {
            const TestLink* test = static_cast<const TestLink*>(link);
            return index < test->m_children.size() ? &test->m_children[index] : nullptr;
        };
        setLinkComponentHooks(hooks);
        g_alphaCalls = &m_alphaCalls;
        g_radialCalls = &m_radialCalls;
        ZOR::Test::setEngineHookEntry(&ActorComponentHooks::setAlpha, &recordAlpha);
        ZOR::Test::setEngineHookEntry(&ActorComponentHooks::setRadialAlpha, &recordRadial);
    }
    ~AfterEffectTest() override
    {
        g_alphaCalls = nullptr;
        g_radialCalls = nullptr;
    }

    // A post-process actor.
    TestActor* postProcessActor(const InputDesc& fade, const InputDesc& scale, AFXPostProcessComponent* instance)
    {
        const std::string path = freshTemplatePath("afx");
        AFXPostProcessComponent_Template* tpl = new AFXPostProcessComponent_Template();
        tpl->m_fadeInput = fade;
        tpl->m_fadeScaleInput = scale;
        cookTemplate(path.c_str(), {tpl});
        return loadActor(path.c_str(), {instance});
    }

    // An after-effect actor with a link naming two children in the scene.
    TestActor* afterFxActor(AfterFxComponent_Template* tpl)
    {
        const std::string path = freshTemplatePath("afterfx");
        cookTemplate(path.c_str(), {new TestLink_Template(), tpl});
        // Names of their own: the scene holds the children of earlier set-ups.
        const std::string a = "childA" + std::to_string(m_templateCount);
        const std::string b = "childB" + std::to_string(m_templateCount);
        m_children[0] = named(a.c_str());
        m_children[1] = named(b.c_str());
        TestActor* actor = loadActor(path.c_str());
        TestLink* link = actor->GetComponent<TestLink>();
        link->m_children = {ObjectPath(String8(a.c_str())), ObjectPath(String8(b.c_str()))};
        return actor;
    }

    TestActor* named(const char* name)
    {
        cookTemplate((std::string("world/") + name + ".tpl").c_str(), {});
        TestActor* actor = loadActor((std::string("world/") + name + ".tpl").c_str(), {}, false);
        actor->setUserFriendly(String8(name));
        // Found by name in the owner's scene.
        m_scene.registerPickable(actor);
        return actor;
    }

    TestActor* m_children[2] = {};
    std::vector<AlphaCall> m_alphaCalls;
    std::vector<RadialCall> m_radialCalls;
};

TEST_F(AfterEffectTest, ClassIdsAreThoseOfTheirNames)
{
    // Cooked data names the classes by these ids: a wrong constant would make
    // the factories miss every cooked component.
    EXPECT_EQ(AFXPostProcessComponent::GetClassCRCStatic(), 0x2B349E69u);
    EXPECT_EQ(classIdOf("AFXPostProcessComponent"), 0x2B349E69u);
    EXPECT_EQ(classIdOf("AFXPostProcessComponent_Template"), 0xDBC40194u);
    EXPECT_EQ(AFXPostProcessComponent_Template::GetClassCRCStatic(), 0xDBC40194u);
    EXPECT_EQ(classIdOf("AfterFxComponent"), 0x721E1295u);
    EXPECT_EQ(AfterFxComponent::GetClassCRCStatic(), 0x721E1295u);
    EXPECT_EQ(classIdOf("AfterFxComponent_Template"), 0x98781A09u);
    EXPECT_EQ(AfterFxComponent_Template::GetClassCRCStatic(), 0x98781A09u);
    EXPECT_NE(m_components.getClassInfo(0x2B349E69u), nullptr);
    EXPECT_NE(m_componentTemplates.getClassInfo(0x98781A09u), nullptr);
}

// ---- Post-process component -------------------------------------------------

TEST_F(AfterEffectTest, PostProcessInstanceIsTheThirteenBlocksInOrder)
{
    AFXPostProcessComponent source;
    source.m_blur = {true, 0.0f, 3.0f, 2};
    source.m_negatif = {true, 0.0f};
    source.m_radial.m_use = true;
    source.m_radial.m_center = Vec2d(0.25f, 0.75f);
    const std::string bytes = writeFields(source, ESerialize_Data_Load);

    // The blocks written one after the other by their own writers.
    std::string expected = writeFields(source, ESerialize_Data_Load).substr(0, 4);
    auto block = [&](auto& b) { expected += writeFields(b, ESerialize_Data_Load).substr(4); };
    block(source.m_blur);
    block(source.m_glow);
    block(source.m_colorSetting);
    block(source.m_refraction);
    block(source.m_tile);
    block(source.m_mosaic);
    block(source.m_negatif);
    block(source.m_kalei);
    block(source.m_eyeFish);
    block(source.m_mirror);
    block(source.m_oldTV);
    block(source.m_noise);
    block(source.m_radial);
    EXPECT_EQ(bytes, expected);

    AFXPostProcessComponent read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_TRUE(read.m_blur.m_use);
    EXPECT_EQ(read.m_blur.m_size, 3.0f);
    EXPECT_TRUE(read.m_negatif.m_use);
    EXPECT_EQ(read.m_radial.m_center, Vec2d(0.25f, 0.75f));
    EXPECT_FALSE(readFields(read, bytes.substr(0, bytes.size() - 3), ESerialize_Data_Load));
}

TEST_F(AfterEffectTest, PostProcessIsActiveOnlyWithAnEffectOnAndAPositiveFloatFade)
{
    const InputDesc fade(StringID("fade"), InputType_Float);
    const InputDesc scale(StringID("scale"), InputType_Float);
    const InputDesc none;
    struct Case
    {
        const char* name;
        InputDesc fade, scale;
        bool blurOn;
        std::vector<std::pair<const char*, f32>> events;
        bool active;
        f32 fadeFactor;
    };
    const Case cases[] = {
        {"fade never set", fade, none, true, {}, false, 0.0f},
        {"fade set", fade, none, true, {{"fade", 0.5f}}, true, 0.5f},
        {"fade set, no effect on", fade, none, false, {{"fade", 0.5f}}, false, 0.0f},
        {"fade back to 0", fade, none, true, {{"fade", 0.5f}, {"fade", 0.0f}}, false, 0.0f},
        {"negative fade", fade, none, true, {{"fade", -1.0f}}, false, 0.0f},
        {"unsigned fade input", InputDesc(StringID("fade"), InputType_U32), none, true, {{"fade", 1.0f}}, false, 0.0f},
        {"scale bound: 1 until set", fade, scale, true, {{"fade", 0.5f}}, true, 0.5f},
        {"fade times scale", fade, scale, true, {{"fade", 0.5f}, {"scale", 0.5f}}, true, 0.25f},
        {"only the scale bound", none, scale, true, {{"scale", 1.0f}, {"fade", 1.0f}}, false, 0.0f},
        {"an unbound fade is not set by an unnamed input", none, none, true, {{nullptr, 1.0f}}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AFXPostProcessComponent* instance = new AFXPostProcessComponent();
        instance->m_blur.m_use = c.blurOn;
        TestActor* actor = postProcessActor(c.fade, c.scale, instance);
        AFXPostProcessComponent* component = actor->GetComponent<AFXPostProcessComponent>();
        ASSERT_EQ(component, instance);
        for (const auto& [name, value] : c.events)
        {
            if (name != nullptr)
                setFloat(actor, name, value);
            else
                setFloatId(actor, StringID::InvalidId, value);
        }
        component->Update(1.0f / 30.0f);
        EXPECT_EQ(component->isActive(), c.active);
        if (c.active)
        {
            EXPECT_FLOAT_EQ(component->getPostProcess().getFadeFactor(), c.fadeFactor);
        }
    }
}

TEST_F(AfterEffectTest, FixedInputIdsDriveBlurSizeAndGlowIntensity)
{
    AFXPostProcessComponent* instance = new AFXPostProcessComponent();
    instance->m_blur.m_use = true;
    instance->m_glow.m_use = true;
    // Whatever the template binds, even the same name for its fade.
    TestActor* actor =
        postProcessActor(InputDesc(StringID(AFXPostProcessComponent::BlurSizeInputId), InputType_Float), {}, instance);
    setFloatId(actor, AFXPostProcessComponent::BlurSizeInputId, 4.0f);
    setFloatId(actor, AFXPostProcessComponent::GlowIntensityInputId, 0.25f);
    instance->Update(0.0f);
    ASSERT_TRUE(instance->isActive());
    EXPECT_EQ(instance->getPostProcess().m_blur.m_size, 4.0f);
    EXPECT_EQ(instance->getPostProcess().m_glow.m_intensity, 0.25f);
    EXPECT_EQ(instance->getPostProcess().getFadeFactor(), 4.0f);
}

TEST_F(AfterEffectTest, PostProcessQueuesItsRecordWhileActiveIntoViewsItsMaskFits)
{
    ZOR::Test::PlainGFXAdapter adapter;
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->setZListViewID(adapter.getZlistManager().getUnusedZListView());
    vector<View*> views;
    views.push_back(view);
    ZListViewNode& node = *adapter.getZlistManager().getNode(*view);

    AFXPostProcessComponent* instance = new AFXPostProcessComponent();
    instance->m_negatif.m_use = true;
    TestActor* actor = postProcessActor(InputDesc(StringID("fade"), InputType_Float), {}, instance);
    actor->setPos(Vec3d(3.0f, 4.0f, 2.5f));
    actor->setScale(Vec2d(2.0f, -6.0f));
    EXPECT_TRUE(instance->needsDraw());
    EXPECT_FALSE(instance->needsDraw2D());

    instance->Update(0.1f);
    instance->batchPrimitives(views);
    EXPECT_EQ(node.m_afterFxList.getCount(), 0u) << "inactive: nothing queued";

    setFloat(actor, "fade", 1.0f);
    instance->Update(0.1f);
    instance->batchPrimitives(views);
    instance->batchPrimitives2D(views);
    ASSERT_EQ(node.m_afterFxList.getCount(), 2u);
    EXPECT_EQ(node.m_afterFxList[0].m_element, &instance->getPostProcess());
    EXPECT_EQ(node.m_afterFxList[0].m_depth, 2.5f);
    // The box of the actor's scale (mirrored in y) around the actor.
    EXPECT_LE(actor->getAABB().m_min.x, 2.0f);
    EXPECT_LE(actor->getAABB().m_min.y, 1.0f);
    EXPECT_GE(actor->getAABB().m_max.x, 4.0f);
    EXPECT_GE(actor->getAABB().m_max.y, 7.0f);

    // A view that excludes the record's mask takes nothing.
    node.reset();
    view->setExclusionMask(0x1);
    instance->Update(0.1f);
    instance->batchPrimitives(views);
    EXPECT_EQ(node.m_afterFxList.getCount(), 0u);
    instance->setViewMask(0x2);
    instance->Update(0.1f);
    instance->batchPrimitives(views);
    EXPECT_EQ(node.m_afterFxList.getCount(), 1u);
    EXPECT_EQ(instance->getPostProcess().m_mask, 0x2u);
    View::deleteAll();
}

// ---- After-effect component -------------------------------------------------

TEST_F(AfterEffectTest, AfterFxTemplateRoundTripsWithItsDefaults)
{
    AfterFxComponent_Template defaults;
    EXPECT_EQ(defaults.m_floatParams.size(), 8u);
    EXPECT_EQ(defaults.m_floatParams[7], 1.0f);
    EXPECT_EQ(defaults.m_intParams.size(), 8u);
    EXPECT_EQ(defaults.m_vectorParams.size(), 8u);
    EXPECT_EQ(defaults.m_colorParams.size(), 2u);

    AfterFxComponent_Template source;
    source.m_effectType = 9;
    source.m_blendMode = 21;
    source.m_depthNear = -2.0f;
    source.m_colorMode = 1;
    source.m_floatParams.resize(3);
    source.m_floatParams[2] = 0.5f;
    source.m_intParams[1] = -7;
    source.m_vectorParams[3] = Vec3d(1.0f, 2.0f, 3.0f);
    source.m_colorParams[1] = Color(0.1f, 0.2f, 0.3f, 0.4f);
    source.m_inputList.push_back(InputDesc(StringID("speed"), InputType_U32));
    source.m_floatParamInputs.push_back(binding("speed", 1.0f, 2.0f));
    source.m_colorInput = binding("level", 0.0f, 1.0f);
    source.m_alphaMode = AfterFxComponent_Template::AlphaMode_Radial;
    source.m_localBox = AABB(Vec2d(-1.0f, -2.0f), Vec2d(3.0f, 4.0f));
    source.m_stopAtEnd = true;
    const std::string bytes = writeFields(source, ESerialize_Data_Load);

    AfterFxComponent_Template read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_EQ(read.m_effectType, 9u);
    EXPECT_EQ(read.m_blendMode, 21u);
    EXPECT_EQ(read.m_depthNear, -2.0f);
    EXPECT_EQ(read.m_colorMode, 1u);
    ASSERT_EQ(read.m_floatParams.size(), 3u);
    EXPECT_EQ(read.m_floatParams[2], 0.5f);
    EXPECT_EQ(read.m_intParams[1], -7);
    EXPECT_EQ(read.m_vectorParams[3], Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(read.m_colorParams[1], Color(0.1f, 0.2f, 0.3f, 0.4f));
    ASSERT_EQ(read.m_inputList.size(), 1u);
    EXPECT_EQ(read.m_inputList[0].getId(), StringID("speed"));
    EXPECT_EQ(read.m_inputList[0].getType(), InputType_U32);
    ASSERT_EQ(read.m_floatParamInputs.size(), 1u);
    EXPECT_EQ(read.m_floatParamInputs[0].getMaxOutput(), 2.0f);
    EXPECT_EQ(read.m_colorInput.getInputName(), StringID("level"));
    EXPECT_EQ(read.m_alphaMode, 2u);
    EXPECT_EQ(read.m_localBox, AABB(Vec2d(-1.0f, -2.0f), Vec2d(3.0f, 4.0f)));
    EXPECT_TRUE(read.m_stopAtEnd);
    EXPECT_EQ(writeFields(read, ESerialize_Data_Load), bytes);
    // A count that runs past the data fails the read.
    EXPECT_FALSE(readFields(read, bytes.substr(0, bytes.size() / 2), ESerialize_Data_Load));
}

TEST_F(AfterEffectTest, ColourInputBlendsAndSnapsAtTheEnds)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_inputList.push_back(InputDesc(StringID("level"), InputType_Float));
    tpl->m_colorInput = binding("level", 0.0f, 1.0f);
    tpl->m_colorFrom = Color(1.0f, 0.0f, 0.0f, 1.0f);
    tpl->m_colorTo = Color(0.0f, 0.0f, 1.0f, 0.5f);
    TestActor* actor = afterFxActor(tpl);
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    ASSERT_NE(fx, nullptr);
    struct Case
    {
        f32 level;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, Color(1.0f, 0.0f, 0.0f, 1.0f)},          {0.02f, Color(1.0f, 0.0f, 0.0f, 1.0f)},
        {0.03f, Color(0.97f, 0.0f, 0.03f, 0.985f)},     {0.5f, Color(0.5f, 0.0f, 0.5f, 0.75f)},
        {0.975f, Color(0.025f, 0.0f, 0.975f, 0.5125f)}, {0.98f, Color(0.0f, 0.0f, 1.0f, 0.5f)},
        {1.0f, Color(0.0f, 0.0f, 1.0f, 0.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        setFloat(actor, "level", c.level);
        fx->Update(0.1f);
        expectColor(fx->getColor(), c.expected, "colour");
    }
    // The snapped ends are exact.
    setFloat(actor, "level", 0.99f);
    fx->Update(0.1f);
    EXPECT_EQ(fx->getColor(), Color(0.0f, 0.0f, 1.0f, 0.5f));
}

TEST_F(AfterEffectTest, RecordTakesItsParametersFromTemplateAndInputs)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_effectType = 9;
    tpl->m_blendMode = 5;
    tpl->m_colorMode = 1;
    tpl->m_color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    tpl->m_depthNear = -10.0f;
    tpl->m_depthFar = 20.0f;
    tpl->m_floatParams[0] = 3.0f;
    tpl->m_floatParams.resize(6);
    tpl->m_intParams[2] = 42;
    tpl->m_inputList.push_back(InputDesc(StringID("speed"), InputType_Float));
    tpl->m_inputList.push_back(InputDesc(StringID(AfterFxComponent::ElapsedInputId), InputType_Float));
    // Binding 0 unbound (the template value stays), binding 1 fed by "speed".
    tpl->m_floatParamInputs.push_back(ProceduralInputData());
    tpl->m_floatParamInputs.push_back(binding("speed", 0.0f, 10.0f));
    TestActor* actor = afterFxActor(tpl);
    actor->setDepth(2.0f);
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getAfterFx().m_effectType, 9u);
    EXPECT_EQ(fx->getAfterFx().m_blendMode, 5u);
    EXPECT_EQ(fx->getColorMode(), 1u);
    ASSERT_EQ(fx->getInputs().size(), 2u);
    EXPECT_EQ(fx->getInputs()[0].getValueF32(), 0.0f);

    setFloat(actor, "speed", 0.5f);
    EventSetUintInput unsignedInput;
    unsignedInput.setInputId(StringID("speed"));
    unsignedInput.setValue(7u);
    fx->Update(0.1f);
    const AFTERFX& record = fx->getAfterFx();
    EXPECT_EQ(record.m_floatParams[0], 3.0f);
    EXPECT_EQ(record.m_floatParams[1], 5.0f);
    EXPECT_EQ(record.m_floatParams[5], 1.0f);
    // Past the template's six values the record keeps its own.
    EXPECT_EQ(record.m_floatParams[7], 1.0f);
    ASSERT_EQ(record.m_intParams.size(), 8u);
    EXPECT_EQ(record.m_intParams[2], 42);
    // Effect kind 9 drops the colour mode.
    EXPECT_EQ(fx->getColorMode(), 0u);
    actor->onEvent(&unsignedInput);
    EXPECT_EQ(fx->getInputs()[0].getValueU32(), 7u);

    // Depths move with the actor's depth times 5; the near depth and the
    // colour only in colour mode 1 (now 0: near depth 0).
    fx->batchPrimitives(vector<View*>());
    EXPECT_EQ(record.m_colorMode, 0u);
    EXPECT_EQ(record.m_depthFar, 30.0f);
    EXPECT_EQ(record.m_depthNear, 0.0f);
}

TEST_F(AfterEffectTest, ColourModeOneGivesTheRecordItsColourAndNearDepth)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_effectType = 3;
    tpl->m_colorMode = 1;
    tpl->m_color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    tpl->m_depthNear = -10.0f;
    tpl->m_depthFar = 20.0f;
    TestActor* actor = afterFxActor(tpl);
    actor->setDepth(-1.0f);
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    fx->Update(0.1f);
    fx->batchPrimitives(vector<View*>());
    EXPECT_EQ(fx->getAfterFx().m_colorMode, 1u);
    EXPECT_EQ(fx->getAfterFx().m_color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(fx->getAfterFx().m_depthNear, -15.0f);
    EXPECT_EQ(fx->getAfterFx().m_depthFar, 15.0f);
}

TEST_F(AfterEffectTest, LinearFadeOfTheLinkedActorsUntilTheEndTime)
{
    // Fade out over 2 s, applied until 5 s after the trigger; frames of 0.5 s.
    for (const bool stopAtEnd : {false, true})
    {
        SCOPED_TRACE(stopAtEnd ? "stop at end" : "keeps updating");
        m_alphaCalls.clear();
        AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
        tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Linear;
        tpl->m_fadeIn = false;
        tpl->m_alphaDuration = 2.0f;
        tpl->m_alphaEndTime = 5.0f;
        tpl->m_stopAtEnd = stopAtEnd;
        tpl->m_inputList.push_back(InputDesc(StringID(AfterFxComponent::ElapsedInputId), InputType_Float));
        TestActor* actor = afterFxActor(tpl);
        AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();

        fx->Update(0.5f);
        EXPECT_TRUE(m_alphaCalls.empty()) << "nothing before the trigger";
        trigger(actor, true);
        std::vector<f32> applied;
        for (int frame = 0; frame < 14; ++frame)
        {
            const size_t before = m_alphaCalls.size();
            fx->Update(0.5f);
            if (m_alphaCalls.size() == before)
                continue;
            ASSERT_EQ(m_alphaCalls.size(), before + 2) << "one call per linked actor";
            EXPECT_EQ(m_alphaCalls[before].object, m_children[0]);
            EXPECT_EQ(m_alphaCalls[before + 1].object, m_children[1]);
            EXPECT_EQ(m_alphaCalls[before].alpha, m_alphaCalls[before + 1].alpha);
            applied.push_back(m_alphaCalls[before].alpha);
        }
        // Frames starting at 0, 0.5, ..., 4.5 end at or before 5 s.
        const std::vector<f32> expected = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        EXPECT_EQ(applied, expected);
        EXPECT_EQ(fx->isUpdating(), !stopAtEnd);
        // The elapsed input follows the timer, which stops with the updates.
        EXPECT_EQ(fx->getInputs()[0].getValueF32(), stopAtEnd ? 5.0f : 6.5f);
    }
}

// A fade of no length is over at once: the linked actors take the end alpha
// from the trigger on, never 0 / 0.
TEST_F(AfterEffectTest, AFadeOfNoLengthEndsAtTheTrigger)
{
    m_alphaCalls.clear();
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Linear;
    tpl->m_fadeIn = false;
    tpl->m_alphaDuration = 0.0f;
    tpl->m_alphaEndTime = 5.0f;
    TestActor* actor = afterFxActor(tpl);
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    trigger(actor, true);
    fx->Update(0.5f);
    ASSERT_FALSE(m_alphaCalls.empty());
    EXPECT_EQ(m_alphaCalls.front().alpha, 0.0f);
}

TEST_F(AfterEffectTest, TriggerPausesAndResetRestartsTheFade)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Linear;
    tpl->m_fadeIn = true;
    tpl->m_alphaDuration = 1.0f;
    TestActor* actor = afterFxActor(tpl);
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    trigger(actor, true);
    fx->Update(0.25f);
    fx->Update(0.25f);
    ASSERT_EQ(m_alphaCalls.size(), 4u);
    EXPECT_EQ(m_alphaCalls.back().alpha, 0.25f);
    trigger(actor, false);
    const size_t paused = m_alphaCalls.size();
    fx->Update(0.25f);
    EXPECT_EQ(m_alphaCalls.size(), paused) << "a deactivating trigger stops the timer";
    EXPECT_EQ(fx->getElapsed(), 0.5f);
    trigger(actor, true);
    fx->Update(0.25f);
    EXPECT_EQ(m_alphaCalls.back().alpha, 0.5f) << "the timer goes on where it stopped";

    EventResetAfterFxAlpha reset;
    actor->onEvent(&reset);
    EXPECT_EQ(fx->getElapsed(), 0.0f);
    EXPECT_EQ(m_alphaCalls.back().alpha, 0.0f) << "the reset applies the start at once";
}

TEST_F(AfterEffectTest, RadialFadeIsHandedTheActorsPlaceAndTheTemplateSettings)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_alphaMode = AfterFxComponent_Template::AlphaMode_Radial;
    tpl->m_radialSpread = 3.0f;
    tpl->m_alphaDuration = 2.0f;
    tpl->m_fadeIn = true;
    TestActor* actor = afterFxActor(tpl);
    actor->set2DPos(Vec2d(7.0f, -2.0f));
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    trigger(actor, true);
    fx->Update(0.5f);
    fx->Update(0.5f);
    EXPECT_TRUE(m_alphaCalls.empty());
    ASSERT_EQ(m_radialCalls.size(), 4u);
    const RadialCall& last = m_radialCalls.back();
    EXPECT_EQ(last.object, m_children[1]);
    EXPECT_EQ(last.centre, Vec2d(7.0f, -2.0f));
    EXPECT_EQ(last.spread, 3.0f);
    EXPECT_EQ(last.elapsed, 0.5f);
    EXPECT_EQ(last.duration, 2.0f);
    EXPECT_TRUE(last.fadeIn);
}

TEST_F(AfterEffectTest, LocalBoxIsScaledPlacedAndHoldsTheActor)
{
    AfterFxComponent_Template* tpl = new AfterFxComponent_Template();
    tpl->m_localBox = AABB(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 3.0f));
    TestActor* actor = afterFxActor(tpl);
    actor->set2DPos(Vec2d(5.0f, 5.0f));
    actor->setScale(Vec2d(2.0f, -1.0f));
    actor->setAABB(AABB(Vec2d(5.0f, 5.0f), Vec2d(5.0f, 5.0f)));
    AfterFxComponent* fx = actor->GetComponent<AfterFxComponent>();
    fx->updateAABB();
    // Corners (2, -1) and (4, -3), ordered, moved by (5, 5), then grown to
    // hold (5, 5).
    EXPECT_EQ(actor->getAABB(), AABB(Vec2d(5.0f, 2.0f), Vec2d(9.0f, 5.0f)));
}

// The resource manager outlives the world, whose templates give their
// resources back when they go.
struct ResourceManagerFirst
{
    ResourceManager m_resources;
};

class AfterEffectResourcesTest : public ResourceManagerFirst, public AfterEffectTest
{
};

TEST_F(AfterEffectResourcesTest, TemplateTexturesReachTheRecords)
{
    AFXPostProcessComponent_Template* afxTemplate = new AFXPostProcessComponent_Template();
    afxTemplate->m_fadeInput = InputDesc(StringID("fade"), InputType_Float);
    afxTemplate->m_oldTVTexture = Path("textures/oldtv.tga");
    cookTemplate("world/oldtv.tpl", {afxTemplate});
    AFXPostProcessComponent* oldTV = new AFXPostProcessComponent();
    oldTV->m_oldTV.m_use = true;
    TestActor* tv = loadActor("world/oldtv.tpl", {oldTV});
    setFloat(tv, "fade", 1.0f);
    oldTV->Update(0.1f);
    const Texture* texture = oldTV->getPostProcess().m_oldTV.m_texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getType(), Resource::ResourceType_Texture);
    EXPECT_EQ(texture->getPath(), Path("textures/oldtv.tga"));

    AfterFxComponent_Template* fxTemplate = new AfterFxComponent_Template();
    fxTemplate->m_texture = Path("textures/fx.tga");
    AfterFxComponent* fx = afterFxActor(fxTemplate)->GetComponent<AfterFxComponent>();
    const Resource* slot = fx->getAfterFx().getTexture(0).getResource();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getType(), Resource::ResourceType_Texture);
    EXPECT_EQ(slot->getPath(), Path("textures/fx.tga"));
}
