// The fluid component's particles drawn through the GL adapter under a
// perspective camera: each particle is a square of half-size radius x atlas
// scale around its position, at its actor's depth, where the rest of the
// actor draws.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulationComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 Width = 128;
constexpr u32 Height = 64;

class FluidParticlesDrawTest : public Test::GLCameraViewTest
{
protected:
    FluidParticlesDrawTest() : GLCameraViewTest(Width, Height) {}

    void SetUp() override
    {
        GLCameraViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_template.m_material.setShaderTemplate(&m_shader);
        m_template.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    }
    void TearDown() override
    {
        m_template.m_material.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    // The colour (alpha left out) of `pixels` where world point p shows.
    u32 colourAt(const std::vector<u8>& pixels, const Vec3d& p)
    {
        m_view->apply();
        Vec3d out;
        m_adapter->compute3DTo2D(p, out);
        const u32 y = static_cast<u32>(static_cast<f32>(Height) - out.y);
        return ZOR::Test::pixelAt(pixels, Width, static_cast<u32>(out.x), y) & 0xFFFFFF00u;
    }

    GFXMaterialShader_Template m_shader;
    QD2_FluidSimulationComponent_Template m_template;
};

// One white particle at (3, 1) of a fluid of unit cells (radius 0.5, atlas
// scale 4: half-size 2), its actor at depth 0 or 10 units behind it. The
// camera stands 10 units in front of depth 0: the particle shows around its
// position at the actor's depth. Drawn at depth 0 instead, the particle of the
// actor at -10 would show twice as far from the screen's centre and twice
// as large.
TEST_F(FluidParticlesDrawTest, AParticleShowsAtItsActorsDepthWithItsHalfSize)
{
    for (const f32 depth : {0.0f, -10.0f})
    {
        SCOPED_TRACE(depth);
        Actor actor;
        actor.setPos(Vec3d(0.0f, 0.0f, depth));
        QD2_FluidSimulationComponent fluid;
        fluid.setActor(&actor);
        fluid.setTemplate(&m_template);
        fluid.m_particleCapacity = 4;
        QD2_FluidSimulation& simulation = fluid.getSimulation();
        ASSERT_TRUE(simulation.initSimulation(&actor, 1.0f));
        simulation.initFluidSimulationData(4, 0.0f, 1.0f, 0.5f, 0.5f, false);
        simulation.m_atlasScale = 4.0f;
        simulation.addFluidParticle(Vec2d(3.0f, 1.0f), 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
        // Where the grid's border zone put it.
        const Vec2d centre = simulation.getParticle(0)->m_pos;
        fluid.createFluidMesh();

        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        vector<View*> views;
        views.push_back(m_view);
        fluid.batchPrimitives(views);
        const std::vector<u8> pixels = drawViewAndReadBack(*m_view);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Inside: 1.5 units from the centre; outside: 2.5 units.
        for (const Vec2d& offset : {Vec2d(0.0f, 0.0f), Vec2d(1.5f, 1.5f), Vec2d(-1.5f, -1.5f), Vec2d(1.5f, -1.5f)})
            EXPECT_EQ(colourAt(pixels, Vec3d(centre.x + offset.x, centre.y + offset.y, depth)),
                      ZOR::Test::kWhite & 0xFFFFFF00u)
                << "inside, " << offset.x << ", " << offset.y;
        for (const Vec2d& offset : {Vec2d(2.5f, 0.0f), Vec2d(-2.5f, 0.0f), Vec2d(0.0f, 2.5f), Vec2d(0.0f, -2.5f)})
            EXPECT_EQ(colourAt(pixels, Vec3d(centre.x + offset.x, centre.y + offset.y, depth)),
                      ZOR::Test::kBlue & 0xFFFFFF00u)
                << "outside, " << offset.x << ", " << offset.y;
        fluid.onStartDestroy(false);
    }
}
} // namespace
} // namespace ZOR
