// A reused fire patch drawn by the GL adapter: its flame ribbons read back
// while the front spreads and once the whole curve is lit.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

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

class QD2FirePatchDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        viewScreenPixels(m_pass);
        Seeder::getSharedSeeder().setSeed(11);
        // White ribbons 8 pixels high and long, one every 8 pixels along a
        // straight curve of 48 pixels from (8, 16), lit in one second.
        m_template.m_fireMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_template.m_patchLength = 8.0f;
        m_template.m_patchHeight = 8.0f;
        m_template.m_patchStep = 8.0f;
        m_template.m_spreadSpeed = 48.0f;
        m_template.m_tessellationStep = 1.0f;
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(8.0f, 16.0f, 0.0f));

        auto* path = new BezierCurveComponent();
        path->setActor(m_actor.get());
        m_actor->addComponent(path);
        const Vec3d handle(16.0f, 0.0f, 0.0f);
        for (const Vec3d& pos : {Vec3d(0.0f, 0.0f, 0.0f), Vec3d(48.0f, 0.0f, 0.0f)})
        {
            BezierCurve::Point p;
            p.m_pos = pos;
            p.m_inCtrl = pos - handle;
            p.m_outCtrl = pos + handle;
            path->getCurve().addPoint(p);
        }
        path->onActorLoaded(Pickable::HotReloadType_None);

        m_fire = new QD2_FirePatchAIComponent();
        m_fire->setActor(m_actor.get());
        m_fire->setTemplate(&m_template);
        m_actor->addComponent(m_fire);
        m_fire->onActorLoaded(Pickable::HotReloadType_None);
        m_fire->onBecomeActive();
    }
    void TearDown() override
    {
        m_actor.reset();
        m_template.m_fireMaterial.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    // One frame: the update, the drawing and the pixels read back.
    std::vector<u8> frame()
    {
        m_fire->Update(1.0f / 60.0f);
        m_fire->batchPrimitives(m_noViews);
        clearToBlue();
        m_fire->getFirePatches().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    RenderPassContext m_pass;
    QD2_FirePatchAIComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    QD2_FirePatchAIComponent* m_fire = nullptr;
    vector<View*> m_noViews;
};

TEST_F(QD2FirePatchDrawTest, TheFlamesShowBehindTheFrontThenAlongTheWholeCurve)
{
    ASSERT_EQ(m_fire->getFireSubPatches().size(), 6u);
    std::vector<u8> pixels = frame();
    for (u32 x : {12u, 32u, 52u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "out: nothing drawn at " << x;

    m_fire->receiveEvent(true);
    // Half a second on the front is at 24 pixels: three ribbons lit.
    for (u32 i = 0; i < 30; ++i)
        pixels = frame();
    ASSERT_NEAR(m_fire->getFront(), 24.0f, 1.0f);
    for (u32 x : {10u, 20u, 30u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kWhite) << "lit at " << x;
    for (u32 x : {44u, 52u})
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "not reached at " << x;

    for (u32 i = 0; i < 40; ++i)
        pixels = frame();
    ASSERT_EQ(m_fire->getState(), static_cast<u32>(QD2_FirePatchAIComponent::State_Lit));
    for (u32 x : {10u, 20u, 30u, 44u, 54u})
    {
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kWhite) << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 18), kWhite) << "within the ribbon's height at " << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 24), kBlue) << "above the ribbons at " << x;
        EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 8), kBlue) << "below the ribbons at " << x;
    }
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 4, 16), kBlue) << "before the curve";
    EXPECT_EQ(pixelAt(pixels, kScreenWidth, 60, 16), kBlue) << "past its end";
}
} // namespace
} // namespace ZOR
