// The bezier curve renderer: patch points over the fade-in, middle and
// fade-out zones, the patches it queues (texture u, v band, widths, colours,
// per-patch steps), its cooked template, and the draw calls its container
// makes on the recording adapter.

#include "../../engine/components/ComponentTestSupport.h"

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/math/Transform3d.h"
#include "engine/display/RenderPass.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

#include <cstring>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Straight edges along x from 0, of the given lengths, with evenly spaced
// handles (so t runs linearly with the distance).
BezierCurve4<Vec3d> straightCurve(std::initializer_list<f32> lengths)
{
    BezierCurve4<Vec3d> curve;
    f32 x = 0.0f;
    for (f32 length : lengths)
    {
        BezierEdge4<Vec3d> edge;
        edge.m_p0 = Vec3d(x, 0, 0);
        edge.m_p1 = Vec3d(x + length / 3.0f, 0, 0);
        edge.m_p2 = Vec3d(x + 2.0f * length / 3.0f, 0, 0);
        edge.m_p3 = Vec3d(x + length, 0, 0);
        curve.m_edges.push_back(edge);
        x += length;
    }
    curve.buildEdges(32);
    return curve;
}

// Patch i's packed geometry: x, y, u, width for each of the four points,
// then the v centre and span.
std::vector<f32> geometryOf(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_first + (patch % BezierPatchContainer::PatchesPerBuffer) * BezierPatchParams::GeometryFloats;
    return std::vector<f32>(g, g + BezierPatchParams::GeometryFloats);
}

// Start colour then end colour, r g b a.
std::vector<f32> colorsOf(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_second + (patch % BezierPatchContainer::PatchesPerBuffer) * BezierPatchParams::ColorFloats;
    return std::vector<f32>(g, g + BezierPatchParams::ColorFloats);
}

void expectNear(const std::vector<f32>& actual, const std::vector<f32>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "value " << i;
}

struct Expected
{
    f32 dist;
    u32 edge;
    f32 t;
    f32 alpha;
};

void expectPoints(const BezierCurveRenderer& renderer, const std::vector<Expected>& expected, const char* what)
{
    const auto& points = renderer.getPoints();
    ASSERT_EQ(points.size(), expected.size()) << what;
    for (u32 i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR(points[i].m_dist, expected[i].dist, 1e-4f) << what << " point " << i;
        EXPECT_EQ(points[i].m_edge, expected[i].edge) << what << " point " << i;
        EXPECT_NEAR(points[i].m_t, expected[i].t, 1e-4f) << what << " point " << i;
        EXPECT_NEAR(points[i].m_color.m_a, expected[i].alpha, 1e-5f) << what << " point " << i;
    }
}

class BezierCurveRendererTest : public ::testing::Test
{
protected:
    BezierCurveRendererTest() { String8::createThreadsData(); }
    ~BezierCurveRendererTest() override { String8::deleteThreadsData(); }

    // Loads the template into the renderer and draws the curve from u 0,
    // v 0 to 1.
    void draw(const BezierCurve4<Vec3d>& curve, const Transform3d* transform = nullptr, bool flipV = false)
    {
        m_renderer.onLoaded(m_template);
        m_renderer.prepareDraw();
        m_renderer.addCurve(curve, transform, flipV, 0.0f, 0.0f, 1.0f);
    }

    BezierCurveRenderer_Template m_template;
    BezierCurveRenderer m_renderer;
};

TEST_F(BezierCurveRendererTest, ZonesPlacePointsAtZoneEndsAndEdgeEnds)
{
    // Defaults: fade-in and fade-out 2 long, alpha 0 at both ends.
    draw(straightCurve({5, 5}));
    expectPoints(m_renderer, {{0, 0, 0, 0}, {2, 0, 0.4f, 1}, {5, 0, 1, 1}, {8, 1, 0.6f, 1}, {10, 1, 1, 0}}, "10 long");
    EXPECT_EQ(m_renderer.getPatches().getPatchCount(), 4u);

    // 2 long: zones of 1 and 1, mid colour only at the mid-point.
    draw(straightCurve({2}));
    expectPoints(m_renderer, {{0, 0, 0, 0}, {1, 0, 0.5f, 1}, {2, 0, 1, 0}}, "2 long");

    // Edge ends inside a fade take the mixed colour of their ratio, snapped
    // near the zone's ends.
    m_template.m_startLength = 4.0f;
    m_template.m_endLength = 0.0f;
    draw(straightCurve({1, 1.99f, 1.02f, 2}));
    expectPoints(m_renderer,
                 {{0, 0, 0, 0},
                  {1, 0, 1, 0.25f},
                  {2.99f, 1, 1, 0.7475f},
                  {4, 2, 1.01f / 1.02f, 1},
                  {4.01f, 2, 1, 1},
                  {6.01f, 3, 1, 1}},
                 "edge ends in the fade");
    // Ratios 0.01 and 0.99 snap to the zone's start and end colours.
    m_template.m_startLength = 0.08f;
    draw(straightCurve({0.0008f, 0.0784f, 1}));
    expectPoints(m_renderer,
                 {{0, 0, 0, 0}, {0.0008f, 0, 1, 0}, {0.0792f, 1, 1, 1}, {0.08f, 2, 0.0008f, 1}, {1.0792f, 2, 1, 1}},
                 "snapped near the zone's ends");

    // A curve shorter than 0.00001 adds nothing.
    draw(straightCurve({0.000005f}));
    EXPECT_EQ(m_renderer.getPatches().getPatchCount(), 0u);
}

TEST_F(BezierCurveRendererTest, APointNextToAnEdgeEndMovesOntoIt)
{
    // The fade-in would close 0.000004 before the first edge's end: the
    // closing point is the edge end, and no sliver patch is made.
    m_template.m_startLength = 4.999996f;
    m_template.m_endLength = 0.0f;
    draw(straightCurve({5, 5}));
    expectPoints(m_renderer, {{0, 0, 0, 0}, {5, 0, 1, 1}, {10, 1, 1, 1}}, "snapped");
    EXPECT_EQ(m_renderer.getPatches().getPatchCount(), 2u);
}

TEST_F(BezierCurveRendererTest, PatchesCarryTheCurveTextureWidthsAndColours)
{
    m_template.m_startWidth = 0.5f;
    m_template.m_midWidth = 2.0f;
    m_template.m_endWidth = 1.0f;
    m_template.m_tileLength = 2.0f;
    m_template.m_primitiveParam.m_colorFactor = Color(0.5f, 1.0f, 1.0f, 1.0f);
    draw(straightCurve({5, 5}));
    const BezierPatchContainer& patches = m_renderer.getPatches();
    ASSERT_EQ(patches.getPatchCount(), 4u);
    // First patch: x 0 to 2, u 0 to 1 (tiles of 2), width 0.5 to 2, inner
    // values by chord length; v band centre 0.5, span 1.
    expectNear(geometryOf(patches, 0),
               {0, 0, 0, 0.5f, 2.0f / 3, 0, 1.0f / 3, 1, 4.0f / 3, 0, 2.0f / 3, 1.5f, 2, 0, 1, 2, 0.5f, 1, 0, 0});
    // The colour factor multiplies the points' colours.
    EXPECT_EQ(colorsOf(patches, 0), std::vector<f32>({0.5f, 1, 1, 0, 0.5f, 1, 1, 1}));
    // The second patch starts where the first ended, on the first edge.
    const std::vector<f32> second = geometryOf(patches, 1);
    EXPECT_NEAR(second[0], 2.0f, 1e-5f);
    EXPECT_NEAR(second[12], 5.0f, 1e-5f);
    // The last ends at u 5.
    EXPECT_NEAR(geometryOf(patches, 3)[14], 5.0f, 1e-5f);

    // A stretched texture runs once over the curve whatever its length.
    m_template.m_stretchTexture = true;
    draw(straightCurve({5, 5}));
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 3)[14], 1.0f, 1e-5f);

    // flipV reverses the band; a transform moves the control points.
    Transform3d shift;
    shift.setIdentity();
    shift.m_pos = Vec3d(1, 2, 0);
    draw(straightCurve({5, 5}), &shift, true);
    const std::vector<f32> flipped = geometryOf(m_renderer.getPatches(), 0);
    EXPECT_EQ(flipped[17], -1.0f);
    EXPECT_EQ(flipped[0], 1.0f);
    EXPECT_EQ(flipped[1], 2.0f);

    // A negative tile length runs the texture backwards (10 / -2: u ends at
    // -5); a tile length of 0 spreads it once, as a stretched one.
    m_template.m_stretchTexture = false;
    m_template.m_tileLength = -2.0f;
    draw(straightCurve({5, 5}));
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 3)[14], -5.0f, 1e-5f);
    m_template.m_tileLength = 0.0f;
    draw(straightCurve({5, 5}));
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 3)[14], 1.0f, 1e-5f);
}

TEST_F(BezierCurveRendererTest, StepsAlongAPatchFollowTheSubdivisionLength)
{
    m_template.m_startLength = 0.0f;
    m_template.m_endLength = 0.0f;
    // (edge length, subdivision length) -> steps of the one patch.
    struct Case
    {
        f32 length;
        f32 subdivision;
        u32 steps;
    };
    const Case cases[] = {{0.05f, 0.1f, 1}, {20.0f, 0.1f, 128}, {2.05f, 0.1f, 20}, {3.0f, 0.0f, 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        m_template.m_subdivisionLength = c.subdivision;
        draw(straightCurve({c.length}));
        ASSERT_EQ(m_renderer.getPatches().getPatchCount(), 1u) << c.length;
        EXPECT_EQ(m_renderer.getPatches().getSegmentCounts()[0], c.steps) << c.length;
    }
}

TEST_F(BezierCurveRendererTest, PartOfACurveSplitsItsEdgesWhereThePointsLie)
{
    // A bent edge drawn from distance 1 to 3 with no fades: the patch's end
    // points lie on the curve at those distances.
    m_template.m_startLength = 0.0f;
    m_template.m_endLength = 0.0f;
    BezierCurve4<Vec3d> curve;
    BezierEdge4<Vec3d> edge;
    edge.m_p0 = Vec3d(0, 0, 0);
    edge.m_p1 = Vec3d(1, 3, 0);
    edge.m_p2 = Vec3d(3, 3, 0);
    edge.m_p3 = Vec3d(4, 0, 0);
    curve.m_edges.push_back(edge);
    curve.buildEdges(64);
    m_renderer.onLoaded(m_template);
    m_renderer.addCurve(curve, nullptr, 1.0f, 3.0f, Vec2d(0, 0), Vec2d(1, 1), false,
                        [](f32 w, f32 d) { return w * d; });
    const auto& points = m_renderer.getPoints();
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(m_renderer.getPatches().getPatchCount(), 1u);
    const std::vector<f32> g = geometryOf(m_renderer.getPatches(), 0);
    const Vec3d start = edge.getPos(points[0].m_t);
    const Vec3d end = edge.getPos(points[1].m_t);
    EXPECT_NEAR(g[0], start.x, 1e-4f);
    EXPECT_NEAR(g[1], start.y, 1e-4f);
    EXPECT_NEAR(g[12], end.x, 1e-4f);
    EXPECT_NEAR(g[13], end.y, 1e-4f);
    // The width function sees each point's distance.
    EXPECT_NEAR(g[3], 1.0f, 1e-5f);
    EXPECT_NEAR(g[15], 3.0f, 1e-5f);
}

TEST_F(BezierCurveRendererTest, CookedTemplateAndDivisionModes)
{
    m_template.m_startLength = 3.0f;
    m_template.m_midWidth = 0.25f;
    m_template.m_divMode = BezierDiv_2x8;
    m_template.m_midColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    const std::string bytes = writeFields(m_template, ESerialize_Data_Save);
    // Size record, then the five lengths and widths as big-endian floats;
    // the division mode closes the record.
    ASSERT_GT(bytes.size(), 28u);
    const u8 lengths[] = {0x40, 0x40, 0, 0, 0x40, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x3E, 0x80, 0, 0, 0x3F, 0x80, 0, 0};
    EXPECT_EQ(bytes.substr(4, 20), std::string(reinterpret_cast<const char*>(lengths), sizeof lengths));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\0\0\0\1", 4));

    BezierCurveRenderer_Template read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_EQ(read.m_startLength, 3.0f);
    EXPECT_EQ(read.m_midWidth, 0.25f);
    EXPECT_EQ(read.m_midColor, m_template.m_midColor);
    EXPECT_EQ(read.m_divMode, BezierDiv_2x8);
    EXPECT_EQ(writeFields(read, ESerialize_Data_Save), bytes);

    // The renderer's container takes the mode; the template refuses modes
    // the container does not know.
    m_renderer.onLoaded(read);
    EXPECT_EQ(m_renderer.getPatches().getHDiv(), 2u);
    EXPECT_EQ(m_renderer.getPatches().getVDiv(), 8u);
    for (u32 mode : {1u, 2u, 4u, 5u, 6u, 7u, 0u, 3u, 8u})
    {
        read.m_divMode = static_cast<BezierDivMode>(mode);
        EXPECT_EQ(read.onTemplateLoaded(nullptr), mode != 0 && mode != 3 && mode != 8) << mode;
        read.onTemplateDelete(nullptr);
    }
    // A truncated record fails the read.
    BezierCurveRenderer_Template cut;
    EXPECT_FALSE(readFields(cut, bytes.substr(0, bytes.size() - 2), ESerialize_Data_Load));
}

TEST_F(BezierCurveRendererTest, DrawsOneBufferSendPerTwentyFourPatches)
{
    // Thirty one-unit edges with no fades: thirty patches, two buffers.
    m_template.m_startLength = 0.0f;
    m_template.m_endLength = 0.0f;
    BezierCurve4<Vec3d> curve =
        straightCurve({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    draw(curve);
    ASSERT_EQ(m_renderer.getPatches().getPatchCount(), 30u);
    GFXAdapter_Recording adapter;
    adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    RenderPassContext pass;
    m_renderer.getPatches().directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(adapter.count(GFXAdapter_Recording::Call_ShaderBezierPatchSendBuffer), 2u);

    // The next frame starts empty.
    m_renderer.prepareDraw();
    EXPECT_EQ(m_renderer.getPatches().getPatchCount(), 0u);
}
} // namespace

namespace
{
// A UV curve of one straight edge per curve edge, its values running from
// the given start over each edge by the given advances.
BezierCurve4<f32> uvCurve(f32 start, std::initializer_list<f32> advances)
{
    BezierCurve4<f32> curve;
    f32 u = start;
    for (f32 a : advances)
    {
        BezierEdge4<f32> edge;
        edge.m_p0 = u;
        edge.m_p1 = u + a / 3.0f;
        edge.m_p2 = u + 2.0f * a / 3.0f;
        edge.m_p3 = u + a;
        curve.m_edges.push_back(edge);
        u += a;
    }
    curve.buildEdges(32);
    return curve;
}

f32 unitWidth(f32 w, f32)
{
    return w;
}

f32 plainWidth(const void*, f32 w, f32)
{
    return w;
}
} // namespace

// The adaptive builder: the points it places (zone limits on the visible
// length, edge ends, and the points whose UV lies at a UV edge's end when
// the texture is shifted), the u each patch takes from the UV curve, and
// its widths, colours and degenerate patches.
TEST_F(BezierCurveRendererTest, AdaptiveCurvesTakeTheirUFromTheUvCurve)
{
    const BezierCurve4<Vec3d> curve = straightCurve({2, 2});
    struct Case
    {
        const char* name;
        f32 start, end, shift, visible, startLength, endLength;
        std::vector<f32> dists;
    };
    const Case cases[] = {
        // Unshifted: each edge end adds one point, the zone limits one each.
        {"whole", 0.0f, 4.0f, 0.0f, 4.0f, 1.0f, 1.0f, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}},
        // Zones 2 and 2 on a visible length of 3 shrink to 1.5 each (one
        // point for both limits); shifted by 1, the first edge end also
        // shows at 1, where its UV lies.
        {"shrunk zones", 0.0f, 3.0f, 1.0f, 3.0f, 2.0f, 2.0f, {0.0f, 1.0f, 1.5f, 2.0f, 3.0f}},
        // A stretch keeps to itself: the start zone's limit at 1.5 lies
        // outside [2, 3] and is not added.
        {"second stretch", 2.0f, 3.0f, 1.0f, 3.0f, 2.0f, 2.0f, {2.0f, 3.0f}},
        // Shifted by 1.5 the curve has no UV for the stretch's end (4 < 3 +
        // 1.5), so no point there; the start zone ends on it, at 3, and that
        // limit, inside the stretch, closes the last patch. The edge ends
        // show at 2 and, where their UV lies, at 0.5 and 2.5.
        {"zone limit at the end", 0.0f, 3.0f, 1.5f, 10.0f, 3.0f, 0.0f, {0.0f, 0.5f, 2.0f, 2.5f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_template.m_startLength = c.startLength;
        m_template.m_endLength = c.endLength;
        m_renderer.onLoaded(m_template);
        m_renderer.prepareDraw();
        m_renderer.addCurveAdaptive(curve, uvCurve(0.0f, {2, 2}), c.start, c.end, c.shift, 0.0f, 1.0f, 0.5f, 1.0f,
                                    c.visible, &unitWidth);
        const auto& points = m_renderer.getPoints();
        ASSERT_EQ(points.size(), c.dists.size());
        for (u32 i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].m_dist, c.dists[i], 1e-4f) << i;
        EXPECT_EQ(m_renderer.getPatches().getPatchCount(), c.dists.size() - 1);
    }

    // Zone ratios on a visible length of 3 with zones of 2: a point at 1.2
    // lies in the start zone (ratio 0.8), one at 1.8 in the end zone (0.2).
    m_template.m_startLength = 2.0f;
    m_template.m_endLength = 2.0f;
    m_template.m_startWidth = 0.0f;
    m_template.m_endWidth = 0.0f;
    m_renderer.onLoaded(m_template);
    m_renderer.prepareDraw();
    m_renderer.addPointAdaptive(curve, 1.2f, 0xFFFFFFFFu, 1.2f, 0xFFFFFFFFu, 1.5f, 1.5f, 3.0f, &plainWidth, nullptr);
    m_renderer.addPointAdaptive(curve, 1.8f, 0xFFFFFFFFu, 1.8f, 0xFFFFFFFFu, 1.5f, 1.5f, 3.0f, &plainWidth, nullptr);
    m_renderer.addPointAdaptive(curve, 1.8f + 5e-6f, 0xFFFFFFFFu, 1.8f, 0xFFFFFFFFu, 1.5f, 1.5f, 3.0f, &plainWidth,
                                nullptr);
    ASSERT_EQ(m_renderer.getPoints().size(), 2u);
    EXPECT_NEAR(m_renderer.getPoints()[0].m_width, 0.8f, 1e-5f);
    EXPECT_NEAR(m_renderer.getPoints()[0].m_color.m_a, 0.8f, 1e-5f);
    EXPECT_NEAR(m_renderer.getPoints()[1].m_width, 0.8f, 1e-5f);
    EXPECT_NEAR(m_renderer.getPoints()[1].m_color.m_a, 0.8f, 1e-5f);
    // The weight of a thin point is at least 0.1.
    m_renderer.prepareDraw();
    m_renderer.addPointAdaptive(curve, 0.01f, 0xFFFFFFFFu, 0.01f, 0xFFFFFFFFu, 1.5f, 1.5f, 3.0f, &plainWidth, nullptr);
    EXPECT_NEAR(m_renderer.getPoints()[0].m_uvWeight, 0.1f, 1e-6f);

    // u: (offset + U(point) - U(first)) x scale, on a UV curve running twice
    // as fast as the distance, from 5; v band from the arguments; widths in
    // thirds; the end widths scaled by the width function.
    m_template.m_startLength = 0.0f;
    m_template.m_endLength = 0.0f;
    m_template.m_startWidth = m_template.m_midWidth = m_template.m_endWidth = 1.0f;
    m_renderer.onLoaded(m_template);
    m_renderer.prepareDraw();
    const auto taper = [](f32 w, f32 d) { return w * (4.0f - d) / 4.0f; };
    m_renderer.addCurveAdaptive(curve, uvCurve(5.0f, {4, 4}), 0.0f, 4.0f, 0.0f, -8.0f, 0.5f, 0.25f, -0.5f, 4.0f, taper);
    ASSERT_EQ(m_renderer.getPatches().getPatchCount(), 2u);
    const std::vector<f32> first = geometryOf(m_renderer.getPatches(), 0);
    const std::vector<f32> second = geometryOf(m_renderer.getPatches(), 1);
    EXPECT_NEAR(first[2], -4.0f, 1e-4f);
    EXPECT_NEAR(first[14], -2.0f, 1e-4f);
    EXPECT_NEAR(second[14], 0.0f, 1e-4f);
    EXPECT_NEAR(first[3], 1.0f, 1e-5f);
    EXPECT_NEAR(first[7], 1.0f - 0.5f / 3.0f, 1e-5f);
    EXPECT_NEAR(first[15], 0.5f, 1e-5f);
    EXPECT_NEAR(second[15], 0.0f, 1e-5f);
    EXPECT_NEAR(first[16], 0.25f, 1e-6f);
    EXPECT_NEAR(first[17], -0.5f, 1e-6f);

    // Nothing for a stretch shorter than 0.00001 or a curve without edges.
    m_renderer.prepareDraw();
    m_renderer.addCurveAdaptive(curve, uvCurve(0.0f, {2, 2}), 1.0f, 1.000001f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f, 4.0f,
                                &unitWidth);
    m_renderer.addCurveAdaptive(BezierCurve4<Vec3d>(), uvCurve(0.0f, {2, 2}), 0.0f, 4.0f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f,
                                4.0f, &unitWidth);
    EXPECT_EQ(m_renderer.getPatches().getPatchCount(), 0u);
}

// Shifted by 1 (a branch grown 3 of its 4): the visible point at distance 1
// takes the UV of the first edge's end, at distance 2 of the curve.
TEST_F(BezierCurveRendererTest, AShiftedAdaptiveCurveShowsTheTipEndOfItsTexture)
{
    const BezierCurve4<Vec3d> curve = straightCurve({2, 2});
    m_template.m_startLength = 0.0f;
    m_template.m_endLength = 0.0f;
    m_renderer.onLoaded(m_template);
    m_renderer.prepareDraw();
    m_renderer.addCurveAdaptive(curve, uvCurve(0.0f, {2, 2}), 0.0f, 3.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 3.0f,
                                &unitWidth);
    const auto& points = m_renderer.getPoints();
    ASSERT_EQ(points.size(), 4u);
    const f32 dists[] = {0.0f, 1.0f, 2.0f, 3.0f};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(points[i].m_dist, dists[i], 1e-4f) << i;
    EXPECT_EQ(points[1].m_uvEdge, 0u);
    EXPECT_NEAR(points[1].m_uvT, 1.0f, 1e-6f);
    // u runs over UV 1 .. 4 less the first point's 1: 0 .. 3.
    ASSERT_EQ(m_renderer.getPatches().getPatchCount(), 3u);
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 0)[2], 0.0f, 1e-3f);
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 0)[14], 1.0f, 1e-3f);
    EXPECT_NEAR(geometryOf(m_renderer.getPatches(), 2)[14], 3.0f, 1e-3f);
}
