// A fire patch drawn by the GL adapter: its flame row read back while the
// burn front spreads and once the whole length burns.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "LKF/GPE/FirePatchAIComponent.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Test::kBlue;
using Test::kScreenWidth;
using Test::kWhite;
using Test::pixelAt;

class FirePatchDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        viewScreenPixels(m_pass);
        Seeder::getSharedSeeder().setSeed(7);
        // White flames 8 pixels high, one every 8 pixels along a curve of 48
        // pixels from (8, 16), lit from start to end in one second.
        m_template.m_fireMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_template.m_patchLength = 8.0f;
        m_template.m_patchHeight = 8.0f;
        m_template.m_patchSpacing = 8.0f;
        m_template.m_scaleGrowth = 0.0f;
        m_template.m_spreadSpeed = 48.0f;
        m_template.m_tessellationLength = 1.0f;
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(8.0f, 16.0f, 0.0f));
        m_fire = new LKF_FirePatchAIComponent();
        m_fire->setActor(m_actor.get());
        m_fire->setTemplate(&m_template);
        m_actor->addComponent(m_fire);
        m_fire->m_maxLength = 48.0f;
        m_fire->onActorLoaded(Pickable::HotReloadType_None);
        m_fire->onBecomeActive();
    }
    void TearDown() override
    {
        m_actor.reset();
        m_template.m_fireMaterial.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    // One frame: the update, the drawing and the flame row read back.
    std::vector<u8> frame()
    {
        m_fire->Update(1.0f / 60.0f);
        m_fire->batchPrimitives(m_noViews);
        clearToBlue();
        m_fire->getFireContainer().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    RenderPassContext m_pass;
    LKF_FirePatchAIComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    LKF_FirePatchAIComponent* m_fire = nullptr;
    vector<View*> m_noViews;
};

TEST_F(FirePatchDrawTest, TheFlamesShowBehindTheBurnFrontThenAlongTheWholeCurve)
{
    ASSERT_EQ(m_fire->getFireSubPatches().size(), 6u);
    std::vector<u8> pixels = frame();
    for (u32 x : {12u, 32u, 52u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "out: nothing drawn at " << x;

    m_fire->receiveEvent(true);
    // A front half a second on, at 24 pixels: the first three flames.
    for (u32 i = 0; i < 31; ++i)
        pixels = frame();
    ASSERT_NEAR(m_fire->getBurnFront(), 24.0f, 1.0f);
    for (u32 x : {10u, 20u, 30u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kWhite) << "lit at " << x;
    for (u32 x : {44u, 52u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "not reached at " << x;

    for (u32 i = 0; i < 40; ++i)
        pixels = frame();
    ASSERT_EQ(m_fire->getState(), static_cast<u32>(LKF_FirePatchAIComponent::State_Burning));
    for (u32 x : {10u, 20u, 30u, 44u, 54u})
    {
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kWhite) << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 18), kWhite) << "within the flame's height at " << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 24), kBlue) << "above the flames at " << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 8), kBlue) << "below the flames at " << x;
    }
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 4, 16), kBlue) << "before the curve";
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 60, 16), kBlue) << "past its end";
}
} // namespace
} // namespace ZOR
