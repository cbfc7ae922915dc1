#pragma once

// A fire patch drawn by the GL adapter, for both fire patch classes: white
// flames 8 pixels high and long, one every 8 pixels along a straight curve of
// 48 pixels from (8, 16), lit from start to end in one second. Each test
// lays its own curve, reads its own front and names its own burning state.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/display/Primitives/BezierPatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR::Test
{
template <typename Fire, typename FireTemplate>
class FirePatchDrawFixture : public GLAdapterTest
{
protected:
    // The adapter readied and the template's common look set; false when the
    // test cannot run.
    bool setUpDrawing(u32 seed)
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return false;
        m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
        viewScreenPixels(m_pass);
        Seeder::getSharedSeeder().setSeed(seed);
        m_template.m_fireMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        m_template.m_patchLength = 8.0f;
        m_template.m_patchHeight = 8.0f;
        m_template.m_spreadSpeed = 48.0f;
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(8.0f, 16.0f, 0.0f));
        return true;
    }
    // The fire put on the actor, not loaded yet.
    void addFire()
    {
        m_fire = new Fire();
        m_fire->setActor(m_actor.get());
        m_fire->setTemplate(&m_template);
        m_actor->addComponent(m_fire);
    }
    void loadFire()
    {
        m_fire->onActorLoaded(Pickable::HotReloadType_None);
        m_fire->onBecomeActive();
    }
    void TearDown() override
    {
        m_actor.reset();
        m_template.m_fireMaterial.getTextureSet().clean();
        GLAdapterTest::TearDown();
    }

    virtual BezierPatchContainer& fireRow() = 0;
    virtual f32 front() const = 0;

    // One frame: the update, the drawing and the flame row read back.
    std::vector<u8> frame()
    {
        m_fire->Update(1.0f / 60.0f);
        m_fire->batchPrimitives(m_noViews);
        clearToBlue();
        fireRow().directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(gGL.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBack();
    }

    // Nothing drawn while out; lit, the flames behind a front half a second
    // on (after framesToHalf frames) and none past it; then, burning, flames
    // 8 pixels high along the whole curve and nothing beyond its ends.
    void expectFlamesBehindTheFrontThenAlongTheWholeCurve(u32 framesToHalf, u32 burningState)
    {
        ASSERT_EQ(m_fire->getFireSubPatches().size(), 6u);
        std::vector<u8> pixels = frame();
        for (u32 x : {12u, 32u, 52u})
            EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "out: nothing drawn at " << x;

        m_fire->receiveEvent(true);
        for (u32 i = 0; i < framesToHalf; ++i)
            pixels = frame();
        ASSERT_NEAR(front(), 24.0f, 1.0f);
        for (u32 x : {10u, 20u, 30u})
            EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kWhite) << "lit at " << x;
        for (u32 x : {44u, 52u})
            EXPECT_EQ(pixelAt(pixels, kScreenWidth, x, 16), kBlue) << "not reached at " << x;

        for (u32 i = 0; i < 40; ++i)
            pixels = frame();
        ASSERT_EQ(m_fire->getState(), burningState);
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

    RenderPassContext m_pass;
    FireTemplate m_template;
    std::unique_ptr<Actor> m_actor;
    Fire* m_fire = nullptr;
    vector<View*> m_noViews;
};
} // namespace ZOR::Test
