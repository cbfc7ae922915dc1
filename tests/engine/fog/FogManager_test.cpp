// Fog boxes: derived values, which boxes touch an object, the depth colour
// and the shader constants of at most two boxes.

#include "engine/display/Camera.h"
#include "engine/display/FogManager.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ZOR
{
namespace
{
const Color Red(1.0f, 0.0f, 0.0f, 0.8f);
const Color Blue(0.0f, 0.0f, 1.0f, 0.4f);

FogParam box(f32 minX, f32 minY, f32 maxX, f32 maxY, Vec2d fade = Vec2d(1.0f, 1.0f))
{
    return FogParam(AABB(Vec2d(minX, minY), Vec2d(maxX, maxY)), fade, 10.0f, Red, 30.0f, Blue, false, 0.0f);
}

void expectAABB(const AABB& b, f32 minX, f32 minY, f32 maxX, f32 maxY, const char* name)
{
    EXPECT_FLOAT_EQ(b.m_min.x, minX) << name;
    EXPECT_FLOAT_EQ(b.m_min.y, minY) << name;
    EXPECT_FLOAT_EQ(b.m_max.x, maxX) << name;
    EXPECT_FLOAT_EQ(b.m_max.y, maxY) << name;
}

TEST(FogParam, DerivedValuesFollowTheBoxAndMargins)
{
    struct Case
    {
        const char* name;
        Vec2d fade;
        Vec2d innerHalf;
        Vec2d invFade;
        f32 innerMinX, innerMinY, innerMaxX, innerMaxY;
    };
    // Box (0, 0)-(10, 4): centre (5, 2), half size (5, 2).
    const Case cases[] = {
        {"margins", Vec2d(1.0f, 0.5f), Vec2d(4.0f, 1.5f), Vec2d(1.0f, 2.0f), 1.0f, 0.5f, 9.0f, 3.5f},
        {"no margin", Vec2d(0.0f, 0.0f), Vec2d(5.0f, 2.0f), Vec2d(0.0f, 0.0f), 0.0f, 0.0f, 10.0f, 4.0f},
        // One margin 0, the other not: no infinite reciprocal on that axis.
        {"no x margin", Vec2d(0.0f, 0.5f), Vec2d(5.0f, 1.5f), Vec2d(0.0f, 2.0f), 0.0f, 0.5f, 10.0f, 3.5f},
        {"no y margin", Vec2d(1.0f, 0.0f), Vec2d(4.0f, 2.0f), Vec2d(1.0f, 0.0f), 1.0f, 0.0f, 9.0f, 4.0f},
        // Wider than half the box: the inner half width is |5 - 7| = 2.
        {"wide margin", Vec2d(7.0f, 1.0f), Vec2d(-2.0f, 1.0f), Vec2d(1.0f / 7.0f, 1.0f), 3.0f, 1.0f, 7.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        const FogParam p = box(0.0f, 0.0f, 10.0f, 4.0f, c.fade);
        EXPECT_FLOAT_EQ(p.m_innerHalfSize.x, c.innerHalf.x) << c.name;
        EXPECT_FLOAT_EQ(p.m_innerHalfSize.y, c.innerHalf.y) << c.name;
        EXPECT_FLOAT_EQ(p.m_invFadeSize.x, c.invFade.x) << c.name;
        EXPECT_FLOAT_EQ(p.m_invFadeSize.y, c.invFade.y) << c.name;
        expectAABB(p.m_innerBox, c.innerMinX, c.innerMinY, c.innerMaxX, c.innerMaxY, c.name);
        EXPECT_FLOAT_EQ(p.m_invDepthRange, 1.0f / 20.0f) << c.name;
    }

    // Assignment recomputes from the given fields.
    FogParam assigned;
    assigned = box(0.0f, 0.0f, 10.0f, 4.0f, Vec2d(1.0f, 0.5f));
    expectAABB(assigned.m_innerBox, 1.0f, 0.5f, 9.0f, 3.5f, "assigned");
}

TEST(FogParam, ObjectFogBlendsFromNearToFarColour)
{
    const FogParam p = box(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case
    {
        f32 depth;
        Color expected;
    };
    const Case cases[] = {
        {0.0f, Red}, {10.0f, Red}, {20.0f, Color(0.5f, 0.0f, 0.5f, 0.6f)}, {30.0f, Blue}, {99.0f, Blue},
    };
    for (const Case& c : cases)
    {
        Color out;
        FogManager::computeObjectFog(out, p, c.depth);
        EXPECT_FLOAT_EQ(out.m_r, c.expected.m_r) << c.depth;
        EXPECT_FLOAT_EQ(out.m_b, c.expected.m_b) << c.depth;
        EXPECT_FLOAT_EQ(out.m_a, c.expected.m_a) << c.depth;
    }
    // Equal near and far depths: the near colour at every depth, nothing
    // infinite in the constants.
    const FogParam flat(AABB(Vec2d(0, 0), Vec2d(1, 1)), Vec2d(0, 0), 5.0f, Red, 5.0f, Blue, false, 0.0f);
    EXPECT_EQ(flat.m_invDepthRange, 0.0f);
    for (f32 depth : {0.0f, 5.0f, 50.0f})
    {
        Color out;
        FogManager::computeObjectFog(out, flat, depth);
        EXPECT_FLOAT_EQ(out.m_r, Red.m_r) << depth;
        EXPECT_FLOAT_EQ(out.m_a, Red.m_a) << depth;
    }
}

TEST(FogManager, VisibilityCountsTouchingEdgesAndInnerBoxes)
{
    FogManager fog;
    EXPECT_TRUE(fog.isEnabled());
    fog.startFrame();
    fog.addFogBox(box(0.0f, 0.0f, 10.0f, 10.0f));  // inner box 1..9
    fog.addFogBox(box(20.0f, 0.0f, 30.0f, 10.0f)); // apart
    fog.addFogBox(box(-10.0f, 0.0f, 0.0f, 10.0f)); // shares the edge x = 0
    ASSERT_EQ(fog.getBoxCount(), 3u);

    EXPECT_TRUE(fog.computeBVVisibility(AABB(Vec2d(2.0f, 2.0f), Vec2d(3.0f, 3.0f))));
    ASSERT_EQ(fog.getVisibleBoxCount(), 1u);
    EXPECT_EQ(fog.getVisibleBox(0), 0u);
    EXPECT_TRUE(fog.isInsideInner(0));

    // Touches box 0 at its left edge and box 2 at its right edge.
    EXPECT_TRUE(fog.computeBVVisibility(AABB(Vec2d(0.0f, 5.0f), Vec2d(0.0f, 6.0f))));
    ASSERT_EQ(fog.getVisibleBoxCount(), 2u);
    EXPECT_EQ(fog.getVisibleBox(0), 0u);
    EXPECT_EQ(fog.getVisibleBox(1), 2u);
    EXPECT_FALSE(fog.isInsideInner(0));

    EXPECT_FALSE(fog.computeBVVisibility(AABB(Vec2d(11.0f, 0.0f), Vec2d(19.0f, 1.0f))));
    EXPECT_EQ(fog.getVisibleBoxCount(), 0u);

    fog.startFrame();
    EXPECT_EQ(fog.getBoxCount(), 0u);
    EXPECT_FALSE(fog.computeBVVisibility(AABB(Vec2d(2.0f, 2.0f), Vec2d(3.0f, 3.0f))));
}

class FogConstantsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view = View::createView("fog", View::MASK_MAIN, true, 0, nullptr);
        ASSERT_NE(m_view, nullptr);
        m_view->createCamera();
        m_view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 50.0f));
        m_view->getCamera()->setDeltaFogZ(4.0f);
        View::m_currentView = m_view;
    }
    void TearDown() override { View::deleteAll(); }

    View* m_view = nullptr;
    vector<ShaderFogParamVS> m_vs;
    vector<ShaderFogParamPS> m_ps;
    vector<u32> m_slots;
};

TEST_F(FogConstantsTest, AtMostTwoBoxesAndADepthLimitKeepsItsPlace)
{
    FogManager fog;
    fog.startFrame();
    fog.addFogBox(box(0.0f, 0.0f, 10.0f, 4.0f, Vec2d(1.0f, 0.5f)));
    fog.addFogBox(box(-2.0f, -2.0f, 6.0f, 6.0f));
    fog.addFogBox(box(-4.0f, -4.0f, 8.0f, 8.0f));
    ASSERT_TRUE(fog.computeBVVisibility(AABB(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 2.0f))));
    ASSERT_EQ(fog.getVisibleBoxCount(), 3u);

    // Alpha scale 2: near alpha 0.8 x 2 is clamped to 1, far alpha 0.8.
    fog.computeShaderFogConstant(m_vs, m_ps, m_slots, 2.0f, -5.0f, 20.0f);
    ASSERT_EQ(m_vs.size(), 2u);
    ASSERT_EQ(m_ps.size(), 2u);
    ASSERT_EQ(m_slots.size(), 2u);
    EXPECT_EQ(m_slots[0], 0u);
    EXPECT_EQ(m_slots[1], 1u);
    const f32 vs0[3][4] = {{5.0f, 2.0f, 0.0f, 0.0f}, {46.0f, 30.0f, 0.05f, 1.0f}, {1.0f, 0.8f, 1.0f, 1.0f}};
    const f32 ps0[2][4] = {{1.0f, 2.0f, 4.0f, 1.5f}, {0.5f, 0.0f, 0.5f, 0.6f}};
    for (u32 r = 0; r < 3; ++r)
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(m_vs[0].m_registers[r][i], vs0[r][i]) << "vertex register " << r << "." << i;
    for (u32 r = 0; r < 2; ++r)
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(m_ps[0].m_registers[r][i], ps0[r][i]) << "pixel register " << r << "." << i;
    EXPECT_FLOAT_EQ(m_vs[1].m_registers[0][0], 2.0f);

    // The first box ignores objects closer than |depth limit|: it still
    // takes one of the two places, so only the second box produces values.
    FogManager limited;
    limited.startFrame();
    FogParam near = box(0.0f, 0.0f, 10.0f, 4.0f);
    near.m_useDepthLimit = true;
    near.m_depthLimit = -8.0f;
    limited.addFogBox(near);
    limited.addFogBox(box(-2.0f, -2.0f, 6.0f, 6.0f));
    limited.addFogBox(box(-4.0f, -4.0f, 8.0f, 8.0f));
    ASSERT_TRUE(limited.computeBVVisibility(AABB(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 2.0f))));
    limited.computeShaderFogConstant(m_vs, m_ps, m_slots, 1.0f, -5.0f, 20.0f);
    ASSERT_EQ(m_vs.size(), 1u);
    EXPECT_EQ(m_slots[0], 1u);
    EXPECT_FLOAT_EQ(m_vs[0].m_registers[0][0], 2.0f);
    // Far enough, the limited box counts again.
    limited.computeShaderFogConstant(m_vs, m_ps, m_slots, 1.0f, 9.0f, 20.0f);
    EXPECT_EQ(m_vs.size(), 2u);
}

TEST_F(FogConstantsTest, EqualDepthsAndZeroMarginsGiveFiniteConstants)
{
    FogManager fog;
    fog.startFrame();
    fog.addFogBox(FogParam(AABB(Vec2d(0, 0), Vec2d(10, 4)), Vec2d(0.0f, 1.0f), 5.0f, Red, 5.0f, Blue, false, 0.0f));
    ASSERT_TRUE(fog.computeBVVisibility(AABB(Vec2d(1.0f, 1.0f), Vec2d(2.0f, 2.0f))));
    for (f32 depth : {0.0f, 5.0f, 40.0f})
    {
        fog.computeShaderFogConstant(m_vs, m_ps, m_slots, 1.0f, 0.0f, depth);
        ASSERT_EQ(m_vs.size(), 1u);
        for (u32 r = 0; r < 3; ++r)
            for (u32 i = 0; i < 4; ++i)
                EXPECT_TRUE(std::isfinite(m_vs[0].m_registers[r][i])) << depth << " vertex " << r << "." << i;
        EXPECT_EQ(m_vs[0].m_registers[1][2], 0.0f) << "1 / depth range";
        EXPECT_EQ(m_ps[0].m_registers[0][0], 0.0f) << "1 / x margin";
        EXPECT_EQ(m_ps[0].m_registers[0][1], 1.0f) << "1 / y margin";
        const f32 nearColour[4] = {Red.m_r, Red.m_g, Red.m_b, Red.m_a};
        for (u32 i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(m_ps[0].m_registers[1][i], nearColour[i]) << depth << " colour " << i;
    }
}
} // namespace
} // namespace ZOR
