// The gameplay layer's bezier curve renderer: its ribbon read back from the
// GL adapter, colours running from the fade-in through the middle to the
// fade-out, and a transform moving the ribbon; the curve renderer component
// drawing its actor's curve where the actor stands.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/math/MathTools.h"
#include "core/math/Transform3d.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"
#include "gameplay/Components/Misc/BezierCurveRendererComponent.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class BezierCurveRendererDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        clearToBlue();
        viewScreenPixels(m_pass);
        // A flat material: white texture, the patch colours as drawn; red
        // ends fading to a green middle, 12 pixels wide.
        m_template.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_template.m_startLength = 8.0f;
        m_template.m_endLength = 8.0f;
        m_template.m_startWidth = m_template.m_midWidth = m_template.m_endWidth = 12.0f;
        m_template.m_startColor = m_template.m_endColor = Color(1, 0, 0, 1);
        m_template.m_midColor = Color(0, 1, 0, 1);
        m_renderer.onLoaded(m_template);
    }
    void TearDown() override
    {
        m_template.m_material.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    // From x 8 to 56 at height y, in two edges.
    static BezierCurve4<Vec3d> line(f32 y)
    {
        BezierCurve4<Vec3d> curve;
        for (f32 x0 : {8.0f, 32.0f})
        {
            BezierEdge4<Vec3d> edge;
            edge.m_p0 = Vec3d(x0, y, 0);
            edge.m_p1 = Vec3d(x0 + 8, y, 0);
            edge.m_p2 = Vec3d(x0 + 16, y, 0);
            edge.m_p3 = Vec3d(x0 + 24, y, 0);
            curve.m_edges.push_back(edge);
        }
        curve.buildEdges(16);
        return curve;
    }

    std::vector<u8> drawn(const BezierCurve4<Vec3d>& curve, const Transform3d* transform)
    {
        m_renderer.prepareDraw();
        m_renderer.addCurve(curve, transform, false, 0.0f, 0.0f, 1.0f);
        m_renderer.getPatches().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    RenderPassContext m_pass;
    BezierCurveRenderer_Template m_template;
    BezierCurveRenderer m_renderer;
};

TEST_F(BezierCurveRendererDrawTest, TheRibbonFadesFromItsEndsToItsMiddle)
{
    const std::vector<u8> pixels = drawn(line(16), nullptr);
    for (u32 x : {20u, 32u, 44u})
    {
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, 16), ZOR::Test::kGreen) << x;
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, 12), ZOR::Test::kGreen) << x;
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, 4), ZOR::Test::kBlue) << x;
    }
    // Near the ends the colour is mostly red.
    for (u32 x : {9u, 54u})
    {
        const u32 p = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, 16);
        EXPECT_GT(p >> 24, (p >> 16) & 0xFF) << x;
    }
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, 4, 16), ZOR::Test::kBlue);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, 60, 16), ZOR::Test::kBlue);
}

TEST_F(BezierCurveRendererDrawTest, ATransformMovesTheRibbon)
{
    Transform3d down;
    down.setIdentity();
    down.m_pos = Vec3d(0, 10, 0);
    const std::vector<u8> pixels = drawn(line(6), &down);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, 32, 16), ZOR::Test::kGreen);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, 32, 2), ZOR::Test::kBlue);
}

// A green band 8 pixels wide along a local curve from (0, 0) to (24, 0),
// drawn by the renderer component from its actor's placement.
TEST_F(BezierCurveRendererDrawTest, TheCurveComponentIsDrawnWhereItsActorStands)
{
    BezierCurveRendererComponent_Template look;
    look.m_renderer.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    look.m_renderer.m_startWidth = look.m_renderer.m_midWidth = look.m_renderer.m_endWidth = 8.0f;
    look.m_renderer.m_startColor = look.m_renderer.m_midColor = look.m_renderer.m_endColor = Color(0, 1, 0, 1);

    struct Case
    {
        const char* name;
        Vec3d pos;
        f32 angle;
        bool flip;
        std::vector<std::pair<u32, u32>> green;
        std::vector<std::pair<u32, u32>> blue;
    };
    const Case cases[] = {
        {"plain", Vec3d(20, 16, 0), 0.0f, false, {{24, 16}, {40, 16}, {32, 13}}, {{16, 16}, {48, 16}, {32, 8}}},
        {"flipped", Vec3d(44, 16, 0), 0.0f, true, {{24, 16}, {40, 16}}, {{16, 16}, {48, 16}}},
        {"turned", Vec3d(32, 4, 0), MTH_PIBY2, false, {{32, 8}, {32, 24}}, {{24, 16}, {40, 16}, {32, 30}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto actor = std::make_unique<Actor>();
        actor->setPos(c.pos);
        actor->setAngle(c.angle);
        actor->setIsFlipped(c.flip);
        auto* curve = new BezierCurveComponent();
        for (f32 x : {0.0f, 24.0f})
        {
            BezierCurve::Point point;
            point.m_pos = Vec3d(x, 0, 0);
            point.m_inCtrl = Vec3d(x - 8, 0, 0);
            point.m_outCtrl = Vec3d(x + 8, 0, 0);
            curve->getCurve().addPoint(point);
        }
        auto* renderer = new BezierCurveRendererComponent();
        for (ActorComponent* component : {static_cast<ActorComponent*>(curve), static_cast<ActorComponent*>(renderer)})
        {
            actor->addComponent(component);
            component->setActor(actor.get());
        }
        renderer->setTemplate(&look);
        curve->onActorLoaded(Pickable::HotReloadType_None);
        renderer->onActorLoaded(Pickable::HotReloadType_None);

        clearToBlue();
        renderer->batchPrimitives(vector<View*>());
        renderer->getRenderer().getPatches().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<u8> pixels = readBack();
        for (const auto& [x, y] : c.green)
            EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, y), ZOR::Test::kGreen) << x << ", " << y;
        for (const auto& [x, y] : c.blue)
            EXPECT_EQ(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, y), ZOR::Test::kBlue) << x << ", " << y;
    }
    look.m_renderer.m_material.getTextureSet().clean();
}
} // namespace
} // namespace ZOR
