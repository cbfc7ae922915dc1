// Floats from level data that become integers in the display code: each row
// gives one place a hostile value (NaN, +/-3e9, 1e30, or 1e-30 where it
// divides) and checks the integer it ends as; the same row with an ordinary
// value keeps its usual result.

#include "PlainGFXAdapter.h"

#include "engine/display/FontText.h"
#include "engine/display/View.h"
#include "engine/display/WorldViewProj.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/FriseBuildData.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace ZOR
{
namespace
{
const f32 kNaN = std::numeric_limits<f32>::quiet_NaN();

// A 1024 x 768 screen whose projection keeps x and y, and the scissor
// rectangle last asked for.
class ScissorAdapter : public Test::PlainGFXAdapter
{
public:
    ScissorAdapter() { setResolution(1024, 768, false); }
    void compute3DTo2D(const Vec3d& in, Vec3d& out) override { out = in; }
    void getViewport(GFX_Viewport& viewport) override
    {
        viewport.m_x = 0;
        viewport.m_y = 0;
        viewport.m_width = 1024;
        viewport.m_height = 768;
    }
    void setScissorRect(GFX_RECT* rect) override { scissor = *rect; }
    GFX_RECT scissor;
};

void expectRect(const GFX_RECT& rect, i32 left, i32 top, i32 right, i32 bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

// A screen-space text clipped to the box from (x0, y0) to (x1, y1), drawn
// with that pixel shift: the scissor rectangle it sets.
GFX_RECT textScissor(f32 x0, f32 y0, f32 x1, f32 y1, Vec2d shift = Vec2d(0.0f, 0.0f))
{
    ScissorAdapter adapter;
    FontText text;
    text.m_clipBox = AABB(Vec2d(x0, y0), Vec2d(x1, y1));
    text.setupScissor(&adapter, shift);
    return adapter.scissor;
}

// A view on a 1136 x 640 screen spanning those screen fractions: its
// unclamped corner and size in pixels, and its clamped size.
struct ViewPixels
{
    u32 x, y, width, height, clampedWidth, clampedHeight;
};
ViewPixels viewPixels(f32 left, f32 top, f32 right, f32 bottom)
{
    Test::PlainGFXAdapter adapter;
    adapter.setResolution(1136, 640, false);
    View* view = View::createView("hostile", View::MASK_MAIN, true, 0, nullptr);
    view->setViewportDefinition(left, top, right, bottom, 0.0f, 1.0f);
    const ViewPixels pixels = {view->getUnclampedX(),      view->getUnclampedY(),    view->getUnclampedWidth(),
                               view->getUnclampedHeight(), view->getViewportWidth(), view->getViewportHeight()};
    View::deleteAll();
    return pixels;
}

// Gives the water one edge ten segments long along the unit line y = 0, one
// unit high, and lays out its heights.
void layUnitWater(DataFluid& fluid, const FluidConfig& config)
{
    EdgeFluid edge;
    edge.m_corners[0] = Vec2d(0.0f, 0.0f);
    edge.m_corners[1] = Vec2d(0.0f, 1.0f);
    edge.m_corners[2] = Vec2d(1.0f, 0.0f);
    edge.m_corners[3] = Vec2d(1.0f, 1.0f);
    edge.m_pointCount = 10;
    fluid.m_edgeFluids.push_back(edge);
    fluid.checkElevationMapInitialization(config);
}

// A string of that water, every height one above the rest, damped at its
// start over that length: the points the damping moved.
u32 dampedPoints(f32 absorptionLength)
{
    FluidConfig config;
    config.m_absorptionStart = 0.5f;
    config.m_absorptionStop = 0.0f;
    config.m_absorptionLength = absorptionLength;
    DataFluid fluid;
    layUnitWater(fluid, config);
    auto& points = fluid.m_edgeFluids[0].points(0, 0);
    for (FluidPoint& point : points)
        point.m_height = config.m_restHeight + 1.0f;
    fluid.handleAbsorptionAtEdgeStartEnd_String(config);
    u32 moved = 0;
    for (const FluidPoint& point : points)
        moved += point.m_height != config.m_restHeight + 1.0f ? 1u : 0u;
    return moved;
}

// That water with a collision surface that is not level, touched at that
// position: the point touched (-1 for none).
i32 touchedPoint(const Vec2d& position)
{
    FriseConfig config;
    DataFluid fluid;
    layUnitWater(fluid, config.m_fluid);
    fluid.m_hasCollision = true;
    FluidFrame frame;
    frame.m_config = &config;
    frame.m_horizontal = false;
    f32 proximity = 1.0f;
    i32 edge = -1;
    i32 point = -1;
    fluid.computeInfluence(frame, position, 1.0f, 0.1f, &proximity, 1.0f, false, 1.0f, edge, point);
    return point;
}

// A water edge whose lower border runs from `from` to `to`, subdivided
// every `spacing`: its subdivision count.
u32 waterSubdivisions(Vec2d from, Vec2d to, f32 spacing)
{
    FriseBuildSettings settings;
    settings.m_fluidSubdivisionLength = spacing;
    const FriseBuilder builder(settings, FriseBuildShape());
    FriseFluidEdge edge;
    edge.m_pos[0] = from;
    edge.m_pos[1] = from + Vec2d(0.0f, 1.0f);
    edge.m_pos[2] = to;
    edge.m_pos[3] = to + Vec2d(0.0f, 1.0f);
    builder.updateFluidEdgeData(edge, 1);
    return edge.m_subdivisionCount;
}

TEST(HostileDisplayFloats, EachRowEndsAsItsStatedIntegerAndOrdinaryValuesKeepTheirResults)
{
    struct Row
    {
        const char* what;
        std::function<void()> hostile;
        std::function<void()> ordinary;
    };
    const Row rows[] = {
        // Pixels beyond the integers are held at their ends, then clamped
        // to the viewport like any other.
        {"text scissor: a clip box from -3e9 to 3e9",
         [] { expectRect(textScissor(-3e9f, -3e9f, 3e9f, 3e9f), 0, 0, 1024, 768); },
         // y is measured down from the top in screen space: 768 - 220, 768 - 20.
         [] { expectRect(textScissor(10.0f, 20.0f, 110.0f, 220.0f), 10, 548, 110, 748); }},
        {"text scissor: a shadow shift of 1e30 pushes the box off the viewport's right",
         [] { expectRect(textScissor(10.0f, 20.0f, 110.0f, 220.0f, Vec2d(1e30f, 0.0f)), INT_MAX, 548, 1024, 748); },
         [] { expectRect(textScissor(10.0f, 20.0f, 110.0f, 220.0f, Vec2d(4.0f, -4.0f)), 14, 544, 114, 744); }},
        {"text scissor: a NaN clip box clips everything",
         [] { expectRect(textScissor(kNaN, kNaN, kNaN, kNaN), 0, 0, 0, 0); },
         [] { expectRect(textScissor(0.0f, 0.0f, 1024.0f, 768.0f), 0, 0, 1024, 768); }},
        {"view: screen fractions from -3e9 to 3e9",
         []
         {
             const ViewPixels p = viewPixels(-3e9f, -3e9f, 3e9f, 3e9f);
             EXPECT_EQ(p.x, 0u);
             EXPECT_EQ(p.y, 0u);
             EXPECT_EQ(p.width, UINT_MAX);
             EXPECT_EQ(p.height, UINT_MAX);
             EXPECT_EQ(p.clampedWidth, 1136u);
             EXPECT_EQ(p.clampedHeight, 640u);
         },
         []
         {
             // 0.25 x 1136 = 284, 0.5 x 640 = 320; 0.5 x 1136 wide, 640 high.
             const ViewPixels p = viewPixels(0.25f, 0.5f, 0.75f, 1.5f);
             EXPECT_EQ(p.x, 284u);
             EXPECT_EQ(p.y, 320u);
             EXPECT_EQ(p.width, 568u);
             EXPECT_EQ(p.height, 640u);
             EXPECT_EQ(p.clampedHeight, 320u);
         }},
        {"view: a corner at 1e30 on the right, NaN at the bottom",
         []
         {
             const ViewPixels p = viewPixels(1e30f, 0.0f, 1e30f, kNaN);
             EXPECT_EQ(p.x, UINT_MAX);
             EXPECT_EQ(p.width, 0u);
             EXPECT_EQ(p.height, 0u);
         },
         []
         {
             const ViewPixels p = viewPixels(0.5f, 0.0f, 1.0f, 0.5f);
             EXPECT_EQ(p.x, 568u);
             EXPECT_EQ(p.width, 568u);
             EXPECT_EQ(p.height, 320u);
         }},
        // n = the integer part of 10 x min(length / 1, 1); the points 0 to n
        // are damped.
        {"water damping: a NaN length damps the first point only", [] { EXPECT_EQ(dampedPoints(kNaN), 1u); },
         [] { EXPECT_EQ(dampedPoints(0.3f), 4u); }},
        {"water damping: a length of 1e30 damps the whole edge", [] { EXPECT_EQ(dampedPoints(1e30f), 11u); },
         [] { EXPECT_EQ(dampedPoints(0.55f), 6u); }},
        // The point is the integer part of 10 x the distance along the edge.
        {"water touch: a NaN position passes the edge tests and touches the first point",
         []
         {
             EXPECT_EQ(touchedPoint(Vec2d(kNaN, kNaN)), 0);
             EXPECT_EQ(touchedPoint(Vec2d(3e9f, 0.5f)), -1) << "beyond the edge";
         },
         [] { EXPECT_EQ(touchedPoint(Vec2d(0.55f, 0.5f)), 5); }},
        // ceil(length / spacing) held within 1 .. 128.
        {"water subdivisions: a border with NaN ends",
         [] { EXPECT_EQ(waterSubdivisions(Vec2d(kNaN, 0.0f), Vec2d(kNaN, 0.0f), 0.5f), 1u); },
         [] { EXPECT_EQ(waterSubdivisions(Vec2d(0.0f, 0.0f), Vec2d(3.2f, 0.0f), 0.5f), 7u); }},
        {"water subdivisions: a spacing of 1e-30 and a border 6e9 long",
         []
         {
             EXPECT_EQ(waterSubdivisions(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 0.0f), 1e-30f), 128u);
             EXPECT_EQ(waterSubdivisions(Vec2d(-3e9f, 0.0f), Vec2d(3e9f, 0.0f), 0.5f), 128u);
         },
         [] { EXPECT_EQ(waterSubdivisions(Vec2d(0.0f, 0.0f), Vec2d(0.1f, 0.0f), 0.5f), 1u); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.hostile();
        row.ordinary();
    }
}
} // namespace
} // namespace ZOR
