// The small render components: the camera's near, far and fade steered by
// targets and one-shot inputs, the reflection plane, the queued clear colour
// render parameter, the mask-resolve primitive's settings, the colour
// computer's kept values, and their registration and boxes.

#include "GraphicBaseFixture.h"

#include "BigEndianBytes.h"

#include "engine/actors/components/CameraNearFarFadeComponent.h"
#include "engine/actors/components/ClearColorComponent.h"
#include "engine/actors/components/MaskResolverComponent.h"
#include "engine/actors/components/ReflectionComponent.h"
#include "engine/actors/components/colorComputerComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/RenderParam.h"
#include "engine/display/RenderPass.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR::graphictest
{
namespace
{
using componentstest::readFields;
using componentstest::TestActor;
using componentstest::writeFields;

class RenderComponentsTest : public GraphicWorld
{
protected:
    template <typename C>
    C* load(ActorComponent_Template* tpl, C* instance = nullptr, const Vec3d& pos = Vec3d(0, 0, 0))
    {
        const std::string path = "world/render" + std::to_string(m_actors.size()) + ".tpl";
        cookTemplate(path.c_str(), {tpl});
        std::vector<ActorComponent*> components;
        if (instance != nullptr)
            components.push_back(instance);
        TestActor* actor = loadActor(path.c_str(), components);
        actor->setPos(pos);
        return actor->GetComponent<C>();
    }

    static void sendInput(Actor* actor, const StringID& name, f32 value)
    {
        EventSetFloatInput input;
        input.setInputId(name);
        input.setValue(value);
        actor->onEvent(&input);
    }
};

TEST_F(RenderComponentsTest, EveryPairIsRegisteredWithItsBehaviourFlags)
{
    struct Case
    {
        const char* component;
        bool update, draw;
    };
    const Case cases[] = {
        {"ReflectionComponent", true, true},     {"CameraNearFarFadeComponent", false, true},
        {"ClearColorComponent", true, true},     {"colorComputerComponent", false, false},
        {"MaskResolverComponent", true, true},   {"GraphicComponent", true, false},
        {"TextureGraphicComponent", true, true}, {"TextureGraphicComponent2D", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.component);
        ActorComponent_Template* tpl = m_componentTemplates.CreateObject<ActorComponent_Template>(
            classIdOf((std::string(c.component) + "_Template").c_str()));
        ASSERT_NE(tpl, nullptr);
        ActorComponent* made = tpl->createComponent();
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), c.component);
        EXPECT_EQ(made->needsUpdate(), c.update);
        EXPECT_EQ(made->needsDraw(), c.draw);
        EXPECT_FALSE(made->needsDraw2DNoScreenRatio());
        bool ok = false;
        made->validate(ok);
        EXPECT_TRUE(ok);
        delete made;
        delete tpl;
    }
    EXPECT_EQ(classIdOf("TextureGraphicComponent"), 0x7B48A9AEu);
}

TEST_F(RenderComponentsTest, CameraPlanesApproachTheirTargetsAndTakeOneShotValues)
{
    CameraNearFarFadeComponent* source = new CameraNearFarFadeComponent();
    source->m_farTarget = 2000.0f;
    source->m_nearTarget = -5.0f; // not positive: the near plane is left alone
    CameraNearFarFadeComponent* fade = load(new CameraNearFarFadeComponent_Template(), source);
    Camera* camera = m_view->getCamera();
    camera->setNear(1.0f);
    camera->setFar(1000.0f);
    const CameraNearFarFadeComponent_Template defaults;
    sendInput(fade->GetActor(), defaults.m_blendInput, 0.5f);
    fade->batchPrimitives(m_views);
    EXPECT_FLOAT_EQ(camera->getFar(), 1500.0f);
    EXPECT_FLOAT_EQ(camera->getNear(), 1.0f);
    fade->batchPrimitives(m_views);
    EXPECT_FLOAT_EQ(camera->getFar(), 1750.0f);

    // A one-shot fade distance applies once, to the first view only.
    View* second = View::createView("second", View::MASK_MAIN, false, 1, nullptr);
    second->createCamera();
    vector<View*> views = m_views;
    views.push_back(second);
    sendInput(fade->GetActor(), defaults.m_fadeInput, 5.0f);
    sendInput(fade->GetActor(), defaults.m_nearInput, 2.0f);
    fade->batchPrimitives(views);
    EXPECT_FLOAT_EQ(camera->getNearFade(), 5.0f);
    EXPECT_FLOAT_EQ(camera->getNearFadeScale(), 0.2f);
    EXPECT_FLOAT_EQ(camera->getNear(), 2.0f);
    EXPECT_FLOAT_EQ(second->getCamera()->getNearFade(), 0.0f);
    EXPECT_FLOAT_EQ(second->getCamera()->getNear(), 1.0f);
    fade->batchPrimitives(m_views);
    EXPECT_FLOAT_EQ(camera->getNearFade(), 5.0f);
    EXPECT_FLOAT_EQ(camera->getNear(), 2.0f);

    // An input named like both the blend and the near input sets the blend
    // factor only; unknown names change nothing.
    CameraNearFarFadeComponent_Template* shared = new CameraNearFarFadeComponent_Template();
    shared->m_nearInput = shared->m_blendInput;
    const StringID both = shared->m_blendInput;
    CameraNearFarFadeComponent* other = load(shared, new CameraNearFarFadeComponent());
    sendInput(other->GetActor(), both, 0.25f);
    sendInput(other->GetActor(), StringID(0x12345678u), 9.0f);
    EXPECT_EQ(other->m_blendFactor, 0.25f);
    EXPECT_EQ(other->m_nearNow, 0.0f);

    // Cooked: the near, fade and far targets in that order.
    CameraNearFarFadeComponent cooked;
    cooked.m_nearTarget = 1.0f;
    cooked.m_fadeTarget = 2.0f;
    cooked.m_farTarget = 3.0f;
    BigEndianBytes expected;
    expected.u32be(1).f32be(1.0f).f32be(2.0f).f32be(3.0f);
    EXPECT_EQ(writeFields(cooked, ESerialize_Data_Load), expected.data);
}

TEST_F(RenderComponentsTest, ReflectionPlaneFollowsTheActor)
{
    ReflectionComponent* reflection =
        load(new ReflectionComponent_Template(), static_cast<ReflectionComponent*>(nullptr), Vec3d(4, 3, -2));
    const u32 frame = Singletons::m_this->m_frameNumber;
    reflection->batchPrimitives(m_views);
    EXPECT_EQ(m_view->getReflectionHeight(), 3.0f);
    EXPECT_EQ(m_view->getReflectionDepth(), -2.0f);
    EXPECT_EQ(m_view->getReflectionFrame(), frame);
    // The unit box follows the actor's scale.
    Actor* actor = reflection->GetActor();
    actor->setScale(Vec2d(-4, 2));
    actor->setAABB(AABB(Vec2d(4, 3)));
    reflection->Update(0.0f);
    EXPECT_EQ(actor->getAABB(), AABB(Vec2d(2, 2), Vec2d(6, 4)));
}

TEST_F(RenderComponentsTest, ClearColourIsQueuedAsARenderParameter)
{
    ClearColorComponent* source = new ClearColorComponent();
    source->m_clearColorParam.m_clearColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    source->m_clearColorParam.setEnabled(true);
    source->m_renderParam.m_weight = 0.5f;
    source->m_renderParam.m_priority = 3;
    // Through its cooked form: the sub-parameter, the weight, the priority.
    ClearColorComponent* copy = new ClearColorComponent();
    ASSERT_TRUE(readFields(*copy, writeFields(*source, ESerialize_Data_Load), ESerialize_Data_Load));
    delete source;
    ClearColorComponent* clear = load(new ClearColorComponent_Template(), copy, Vec3d(0, 0, 7));
    clear->batchPrimitives(m_views);
    const GFX_Zlist<GFX_RenderParam>& list = m_adapter.getZlistManager().getNode(*m_view)->m_renderParamList;
    ASSERT_EQ(list.getCount(), 1u);
    EXPECT_EQ(list[0].m_element, &clear->getRenderParam());
    const GFX_RenderParam& param = *list[0].m_element;
    EXPECT_EQ(param.m_weight, 0.5f);
    EXPECT_EQ(param.m_priority, 3u);
    ASSERT_EQ(param.m_subParams.size(), 1u);
    const auto* colour = static_cast<const SubRenderParam_ClearColor*>(param.m_subParams[0]);
    EXPECT_TRUE(colour->isEnabled());
    EXPECT_EQ(colour->m_clearColor, Color(0.25f, 0.5f, 0.75f, 1.0f));
    // The 2D-without-screen-ratio answer is the actor's.
    EXPECT_FALSE(clear->needsDraw2DNoScreenRatio());
    clear->GetActor()->setIs2DNoScreenRatio(true);
    EXPECT_TRUE(clear->needsDraw2DNoScreenRatio());
}

TEST_F(RenderComponentsTest, MaskResolvePrimitiveCarriesTheSettings)
{
    MaskResolverComponent_Template* tpl = new MaskResolverComponent_Template();
    tpl->m_flag1 = false;
    tpl->m_flag2 = true;
    tpl->m_flag3 = true;
    MaskResolverComponent* source = new MaskResolverComponent();
    source->m_flag1 = false;
    source->m_resolveColorA = Color(0.1f, 0.2f, 0.3f, 0.4f);
    source->m_flag4 = true;
    source->m_value2 = 16;
    MaskResolverComponent* resolver = load(tpl, source, Vec3d(0, 0, 1));
    // At load the template's first two switches only.
    EXPECT_FALSE(resolver->getPrimitive().m_templateFlag1);
    EXPECT_FALSE(resolver->getPrimitive().m_templateFlag3);
    resolver->batchPrimitives(m_views);
    const MaskResolvePrimitive& primitive = resolver->getPrimitive();
    EXPECT_TRUE(primitive.m_templateFlag3);
    EXPECT_TRUE(primitive.m_templateFlag2);
    EXPECT_FALSE(primitive.m_flag1);
    EXPECT_EQ(primitive.m_colorA, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(primitive.m_flag2);
    EXPECT_EQ(primitive.m_colorB, Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(primitive.m_flag4);
    EXPECT_EQ(primitive.m_value1, 1u);
    EXPECT_EQ(primitive.m_value2, 16u);
    EXPECT_EQ(primitive.getType(), GFXPrimitive::Type_MaskResolve);
    // Queued in the main view's list at the actor's depth.
    const GFX_Zlist<GFXPrimitive>& maskList = m_adapter.getZlistManager().getNode(*m_view)->m_maskList;
    const u32 queued = mainList().getCount() + maskList.getCount();
    EXPECT_EQ(queued, 1u);
    // Drawn, it changes nothing on the screen: the lighting model draws
    // nothing.
    m_adapter.clearRecords();
    const_cast<MaskResolvePrimitive&>(primitive).directDraw(RenderPassContext(), &m_adapter, 0, 0, 0);
    EXPECT_EQ(m_adapter.count(GFXAdapter_Recording::Call_DrawMesh), 0u);
}

TEST_F(RenderComponentsTest, ColourComputerKeepsItsValuesOnlyInSceneData)
{
    colorComputerComponent source;
    source.m_computerValueA = 1.5f;
    source.m_computerColorB = Color(0.5f, 0.25f, 0.0f, 1.0f);
    source.m_computerValueC = 9;
    colorComputerComponent copy;
    ASSERT_TRUE(readFields(copy, writeFields(source, ESerialize_Data_Load), ESerialize_Data_Load));
    EXPECT_EQ(copy.m_computerValueA, 1.5f);
    EXPECT_EQ(copy.m_computerValueB, -10.0f);
    EXPECT_EQ(copy.m_computerColorB, Color(0.5f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(copy.m_computerValueC, 9u);
    EXPECT_EQ(writeFields(source, ESerialize_Checkpoint_Save).size(), 4u); // the data version only
}
} // namespace
} // namespace ZOR::graphictest
