// A post-process component on the GL adapter, judged by the pixels drawn: a
// white half screen next to a black one is a sharp edge; with the
// component's blur switched on and its fade input raised, the component's
// record goes through the view's post-effect list and the edge comes back
// softened, the flat areas away from it unchanged.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"

#include <vector>

namespace ZOR
{
namespace
{
using Test::kScreenHeight;
using Test::kScreenWidth;

u32 redAt(const std::vector<u8>& pixels, u32 x, u32 y)
{
    return Test::pixelAt(pixels, kScreenWidth, x, y) >> 24;
}

// Columns of one row that are neither black nor white (a tolerance of 8
// for rounding).
u32 greyColumns(const std::vector<u8>& pixels, u32 y)
{
    u32 count = 0;
    for (u32 x = 0; x < kScreenWidth; ++x)
    {
        const u32 red = redAt(pixels, x, y);
        if (red > 8 && red < 247)
            ++count;
    }
    return count;
}

class PostProcessComponentBlurTest : public Test::GLCameraViewTest
{
protected:
    void SetUp() override
    {
        GLCameraViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_views.push_back(m_view);

        // White over the whole left half of the view: its right edge is the
        // world's x = 0, the middle of the screen.
        m_half.m_pos = Vec3d(-50.0f, 0.0f, 0.0f);
        m_half.m_size = Vec2d(100.0f, 100.0f);
        m_half.m_color = 0xFFFFFFFFu;

        // The component as a level places it: blur on, faded by "fade".
        m_template.m_fadeInput = InputDesc(StringID("fade"), InputType_Float);
        m_component.setTemplate(&m_template);
        m_component.setActor(&m_actor);
        m_component.m_blur.m_use = true;
        m_component.m_blur.m_size = 8.0f;
        m_component.m_blur.m_quality = 2;
        m_component.onActorLoaded(Pickable::HotReloadType_None);
    }

    void setFade(f32 value)
    {
        EventSetFloatInput event;
        event.setInputId(StringID("fade"));
        event.setValue(value);
        m_component.onEvent(&event);
    }

    // One frame: the half-white scene over black, the component updated and
    // batched as the world does it; the screen read back.
    std::vector<u8> drawFrame()
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
        m_adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &m_half, 0.0f, m_owner);
        m_component.Update(1.0f / 30.0f);
        m_component.batchPrimitives(m_views);
        return drawViewAndReadBack(*m_view);
    }

    vector<View*> m_views;
    Quad3DPrim m_half;
    ObjectRef m_owner;
    Actor m_actor;
    AFXPostProcessComponent_Template m_template;
    AFXPostProcessComponent m_component;
};

TEST_F(PostProcessComponentBlurTest, TheComponentsBlurSoftensASharpEdge)
{
    // Fade input not set: the component is inactive and the edge sharp.
    const std::vector<u8> sharp = drawFrame();
    ASSERT_EQ(sharp.size(), size_t(kScreenWidth) * kScreenHeight * 4);
    ASSERT_FALSE(m_component.isActive());
    EXPECT_EQ(redAt(sharp, 2, kScreenHeight / 2), 255u) << "white on the left";
    EXPECT_EQ(redAt(sharp, kScreenWidth - 3, kScreenHeight / 2), 0u) << "black on the right";
    for (u32 y : {2u, kScreenHeight / 2, kScreenHeight - 3})
        EXPECT_LE(greyColumns(sharp, y), 1u) << "row " << y << ": a sharp edge";
    // The edge column: the last white one.
    u32 edge = 0;
    while (edge + 1 < kScreenWidth && redAt(sharp, edge + 1, kScreenHeight / 2) > 127)
        ++edge;
    ASSERT_GT(edge, 8u);
    ASSERT_LT(edge, kScreenWidth - 9);

    setFade(1.0f);
    const std::vector<u8> blurred = drawFrame();
    ASSERT_TRUE(m_component.isActive());
    for (u32 y : {2u, kScreenHeight / 2, kScreenHeight - 3})
    {
        SCOPED_TRACE(y);
        EXPECT_GE(greyColumns(blurred, y), 4u) << "the edge spreads over several columns";
        // Light bleeds into the black side and dark into the white side.
        EXPECT_GT(redAt(blurred, edge + 1, y), 8u);
        EXPECT_LT(redAt(blurred, edge, y), 247u);
        // Going right across the edge never gets lighter.
        for (u32 x = edge - 6; x < edge + 7; ++x)
            EXPECT_GE(redAt(blurred, x, y) + 2, redAt(blurred, x + 1, y)) << "x " << x;
    }
    // Far from the edge the flat colours stay.
    EXPECT_GE(redAt(blurred, 1, kScreenHeight / 2), 247u);
    EXPECT_LE(redAt(blurred, kScreenWidth - 2, kScreenHeight / 2), 8u);

    // The fade back to 0 switches the effect off: sharp again.
    setFade(0.0f);
    EXPECT_EQ(drawFrame(), sharp);
}
} // namespace
} // namespace ZOR
