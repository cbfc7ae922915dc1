// Bezier patches on the CPU side: curve subdivision, UVs and chord-length
// placement, packing into 24-patch shader buffers, fades split into pieces,
// division modes.

#include "engine/display/Primitives/BezierPatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
// A straight patch along x from x0 to x3 at height y.
BezierPatchParams straightPatch(f32 x0, f32 x3, f32 y = 0.0f)
{
    BezierPatchParams p;
    for (u32 i = 0; i < 4; ++i)
        p.m_points[i].m_pos = Vec2d(x0 + (x3 - x0) * f32(i) / 3.0f, y);
    return p;
}

std::vector<f32> geometryOf(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_first + (patch % BezierPatchContainer::PatchesPerBuffer) * 20;
    return std::vector<f32>(g, g + 20);
}

std::vector<f32> colorsOf(const BezierPatchContainer& c, u32 patch)
{
    const GFXAdapter_shaderBuffer& b = c.getBuffer(patch / BezierPatchContainer::PatchesPerBuffer);
    const f32* g = b.m_second + (patch % BezierPatchContainer::PatchesPerBuffer) * 8;
    return std::vector<f32>(g, g + 8);
}

TEST(Bezier4, SplitSharesTheCurvePointAndKeepsTheCurve)
{
    const Bezier4<f32> line(0.0f, 1.0f, 2.0f, 3.0f);
    Bezier4<f32> left;
    Bezier4<f32> right;
    line.split(0.5f, left, right);
    EXPECT_EQ(std::vector<f32>({left.m_p0, left.m_p1, left.m_p2, left.m_p3}), std::vector<f32>({0, 0.5f, 1, 1.5f}));
    EXPECT_EQ(std::vector<f32>({right.m_p0, right.m_p1, right.m_p2, right.m_p3}), std::vector<f32>({1.5f, 2, 2.5f, 3}));

    // A curved Vec2d curve split off-centre: both halves retrace it.
    const Bezier4<Vec2d> curve(Vec2d(0, 0), Vec2d(1, 4), Vec2d(3, -2), Vec2d(6, 1));
    Bezier4<Vec2d> l;
    Bezier4<Vec2d> r;
    curve.split(0.3f, l, r);
    EXPECT_EQ(l.m_p3, r.m_p0);
    EXPECT_EQ(l.m_p0, curve.m_p0);
    EXPECT_EQ(r.m_p3, curve.m_p3);
    for (f32 s : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        const Vec2d onLeft = l.getPos(s);
        const Vec2d whole = curve.getPos(0.3f * s);
        EXPECT_NEAR(onLeft.x, whole.x, 1e-5f) << s;
        EXPECT_NEAR(onLeft.y, whole.y, 1e-5f) << s;
        const Vec2d onRight = r.getPos(s);
        const Vec2d whole2 = curve.getPos(0.3f + 0.7f * s);
        EXPECT_NEAR(onRight.x, whole2.x, 1e-5f) << s;
        EXPECT_NEAR(onRight.y, whole2.y, 1e-5f) << s;
    }
}

TEST(Bezier4, SegmentRightIsTheCurveFromT)
{
    // Hand-computed de Casteljau: (0, 3, 6, 9) at 1/3 -> (3, 5, 7, 9);
    // (0, 0, 0, 8) at 1/2 -> (1, 2, 4, 8).
    const Bezier4<f32> even = Bezier4<f32>(0.0f, 3.0f, 6.0f, 9.0f).getSegmentRight(1.0f / 3.0f);
    EXPECT_NEAR(even.m_p0, 3.0f, 1e-5f);
    EXPECT_NEAR(even.m_p1, 5.0f, 1e-5f);
    EXPECT_NEAR(even.m_p2, 7.0f, 1e-5f);
    EXPECT_EQ(even.m_p3, 9.0f);
    const Bezier4<f32> bent = Bezier4<f32>(0.0f, 0.0f, 0.0f, 8.0f).getSegmentRight(0.5f);
    EXPECT_EQ(std::vector<f32>({bent.m_p0, bent.m_p1, bent.m_p2, bent.m_p3}), std::vector<f32>({1, 2, 4, 8}));
    // t = 0 keeps the whole curve.
    const Bezier4<Vec2d> curve(Vec2d(0, 0), Vec2d(1, 4), Vec2d(3, -2), Vec2d(6, 1));
    const Bezier4<Vec2d> whole = curve.getSegmentRight(0.0f);
    EXPECT_EQ(whole.m_p1, curve.m_p1);
    EXPECT_EQ(whole.m_p2, curve.m_p2);
}

TEST(BezierPatchParams, DefaultsAndUVs)
{
    BezierPatchParams p;
    EXPECT_EQ(p.m_points[1].m_u, 0.25f);
    EXPECT_EQ(p.m_points[2].m_u, 0.75f);
    EXPECT_EQ(p.m_points[3].m_width, 1.0f);
    EXPECT_EQ(p.m_vCenter, 0.5f);
    EXPECT_EQ(p.m_vSize, 1.0f);
    EXPECT_EQ(p.m_segmentCount, 0xFFFFFFFFu);
    EXPECT_EQ(p.m_endColor, Color(1, 1, 1, 1));

    p.setUVs(Vec2d(0.1f, 0.2f), Vec2d(0.5f, 0.6f), false);
    EXPECT_EQ(p.m_points[0].m_u, 0.1f);
    EXPECT_EQ(p.m_points[3].m_u, 0.5f);
    EXPECT_FLOAT_EQ(p.m_vCenter, 0.4f);
    EXPECT_FLOAT_EQ(p.m_vSize, 0.4f);

    p.setUVs(Vec2d(0.1f, 0.2f), Vec2d(0.5f, 0.9f), true);
    EXPECT_EQ(p.m_points[0].m_u, 0.9f);
    EXPECT_EQ(p.m_points[3].m_u, 0.2f);
    EXPECT_FLOAT_EQ(p.m_vCenter, 0.3f);
    EXPECT_FLOAT_EQ(p.m_vSize, 0.4f);
}

TEST(BezierPatchParams, InnerValuesFollowTheChordLength)
{
    // Chords 1, 2, 3 (length 6): u from 0 to 12, width from 2 to 8.
    BezierPatchParams p;
    const f32 xs[4] = {0, 1, 3, 6};
    for (u32 i = 0; i < 4; ++i)
        p.m_points[i].m_pos = Vec2d(xs[i], 5.0f);
    p.m_points[0].m_u = 0.0f;
    p.m_points[3].m_u = 12.0f;
    p.m_points[0].m_width = 2.0f;
    p.m_points[3].m_width = 8.0f;
    ASSERT_TRUE(p.computeMidUvWidthValues());
    EXPECT_FLOAT_EQ(p.m_points[1].m_u, 2.0f);
    EXPECT_FLOAT_EQ(p.m_points[2].m_u, 6.0f);
    EXPECT_FLOAT_EQ(p.m_points[1].m_width, 3.0f);
    EXPECT_FLOAT_EQ(p.m_points[2].m_width, 5.0f);

    // Coinciding points: refused, nothing changed.
    BezierPatchParams flat;
    flat.m_points[1].m_width = 7.0f;
    EXPECT_FALSE(flat.computeMidUvWidthValues());
    EXPECT_EQ(flat.m_points[1].m_u, 0.25f);
    EXPECT_EQ(flat.m_points[1].m_width, 7.0f);
}

TEST(BezierPatchContainer, PacksPatchesIntoBuffersOf24AndReusesThemAfterClear)
{
    BezierPatchContainer c;
    BezierPatchParams p = straightPatch(0, 3, 2);
    p.m_vCenter = 0.3f;
    p.m_vSize = 0.6f;
    p.m_startColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    p.m_endColor = Color(0.5f, 0.6f, 0.7f, 0.8f);
    for (u32 i = 0; i < 25; ++i)
    {
        p.m_segmentCount = i;
        p.m_points[0].m_u = f32(i);
        ASSERT_TRUE(c.addBezierPatchToList(p));
        ASSERT_EQ(c.getBufferCount(), i < 24 ? 1u : 2u) << "after patch " << i;
    }
    const GFXAdapter_shaderBuffer& first = c.getBuffer(0);
    EXPECT_EQ(first.m_firstFloatCount, 480u);
    EXPECT_EQ(first.m_secondFloatCount, 192u);
    EXPECT_EQ(first.m_firstRegisterCount, 120u);
    EXPECT_EQ(first.m_secondRegisterCount, 48u);
    const GFXAdapter_shaderBuffer& second = c.getBuffer(1);
    EXPECT_EQ(second.m_firstFloatCount, 20u);
    EXPECT_EQ(second.m_secondFloatCount, 8u);
    EXPECT_EQ(second.m_firstRegisterCount, 5u);
    EXPECT_EQ(second.m_secondRegisterCount, 2u);

    const std::vector<f32> expected = {0, 2, 5, 1, 1, 2, 0.25f, 1, 2, 2, 0.75f, 1, 3, 2, 1, 1, 0.3f, 0.6f, 0, 0};
    std::vector<f32> got = geometryOf(c, 5);
    for (u32 i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(got[i], expected[i]) << "float " << i;
    EXPECT_EQ(geometryOf(c, 24)[2], 24.0f);
    EXPECT_EQ(colorsOf(c, 24), std::vector<f32>({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}));
    ASSERT_EQ(c.getSegmentCounts().size(), 25u);
    EXPECT_EQ(c.getSegmentCounts()[24], 24u);

    c.clearList();
    EXPECT_EQ(c.getPatchCount(), 0u);
    EXPECT_EQ(c.getBufferCount(), 0u);
    p.m_points[0].m_u = 99.0f;
    ASSERT_TRUE(c.addBezierPatchToList(p));
    EXPECT_EQ(c.getBufferCount(), 1u);
    EXPECT_EQ(c.getBuffer(0).m_firstFloatCount, 20u);
    EXPECT_EQ(geometryOf(c, 0)[2], 99.0f);

    c.onUnloadResources();
    EXPECT_EQ(c.getBufferCount(), 0u);
    ASSERT_TRUE(c.addBezierPatchToList(p));
    EXPECT_EQ(c.getBufferCount(), 1u);
    EXPECT_EQ(c.getPatchCount(), 1u);
}

TEST(BezierPatchContainer, DivModes)
{
    struct Case
    {
        u32 mode;
        u32 hDiv;
        u32 vDiv;
    };
    // Unknown modes (0, 3, 8) keep the previous divisions.
    const Case cases[] = {{1, 2, 8},   {2, 2, 2},   {3, 2, 2},   {4, 4, 4},  {5, 1, 128},
                          {0, 1, 128}, {6, 2, 128}, {7, 4, 128}, {8, 4, 128}};
    BezierPatchContainer c;
    for (const Case& k : cases)
    {
        c.setDivMode(static_cast<BezierDivMode>(k.mode));
        EXPECT_EQ(c.getHDiv(), k.hDiv) << "mode " << k.mode;
        EXPECT_EQ(c.getVDiv(), k.vDiv) << "mode " << k.mode;
    }
}

// A fade on a straight patch from x 0 to 30 (uv 0..1, widths 4 and 4).
BezierPatchFadeParams straightFade(f32 fadeInEnd, f32 fadeOutStart, u32 segments)
{
    BezierPatchFadeParams f;
    f.m_params = straightPatch(0, 30);
    f.m_params.m_segmentCount = segments;
    f.m_params.m_startColor = Color(0, 1, 0, 1);
    f.m_params.m_endColor = Color(0, 0, 1, 1);
    f.m_startWidth = 4.0f;
    f.m_endWidth = 4.0f;
    f.m_uvMin = Vec2d(0, 0);
    f.m_uvMax = Vec2d(1, 1);
    f.m_fadeInEnd = fadeInEnd;
    f.m_fadeInAlpha = 0.0f;
    f.m_fadeInWidth = 1.0f;
    f.m_fadeOutStart = fadeOutStart;
    f.m_fadeOutAlpha = 0.25f;
    f.m_fadeOutWidth = 2.0f;
    return f;
}

TEST(BezierPatchContainer, FadesSplitIntoPiecesWithScaledSegmentCounts)
{
    // (fadeInEnd, fadeOutStart, segmentCount) -> counts of the patches added,
    // in order fade-in, fade-out, middle.
    struct Case
    {
        f32 in;
        f32 out;
        u32 segments;
        std::vector<u32> counts;
    };
    const Case cases[] = {
        {0.25f, 0.75f, 8, {3, 3, 5}},
        {0.0f, 1.0f, 8, {8}},
        {0.5f, 1.0f, 8, {5, 5}},
        {0.0f, 0.5f, 8, {5, 5}},
        {0.25f, 0.75f, 0xFFFFFFFFu, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
        {1.0f, 1.0f, 8, {9, 1}},
        // A fade-in ending just short of the end still leaves room for a
        // fade-out halfway through what is left: e = 0.0000025 / 0.000005.
        {0.999995f, 0.9999975f, 8, {8, 1, 1}},
    };
    for (const Case& k : cases)
    {
        BezierPatchContainer c;
        BezierPatchFadeParams f = straightFade(k.in, k.out, k.segments);
        c.addBezierPatchFadeToList(f);
        const SafeArray<u32>& counts = c.getSegmentCounts();
        std::vector<u32> got(counts.begin(), counts.end());
        EXPECT_EQ(got, k.counts) << k.in << " " << k.out;
    }
}

TEST(BezierPatchContainer, FadePiecesCoverTheCurveWithTheirColoursAndWidths)
{
    BezierPatchContainer c;
    BezierPatchFadeParams f = straightFade(0.25f, 0.75f, 8);
    c.addBezierPatchFadeToList(f);
    ASSERT_EQ(c.getPatchCount(), 3u);
    const std::vector<f32> in = geometryOf(c, 0);
    const std::vector<f32> out = geometryOf(c, 1);
    const std::vector<f32> mid = geometryOf(c, 2);
    // x of the end points: fade-in 0..7.5, middle 7.5..22.5, fade-out 22.5..30.
    EXPECT_FLOAT_EQ(in[0], 0.0f);
    EXPECT_FLOAT_EQ(in[12], 7.5f);
    EXPECT_FLOAT_EQ(mid[0], 7.5f);
    EXPECT_NEAR(mid[12], 22.5f, 1e-4f);
    EXPECT_NEAR(out[0], 22.5f, 1e-4f);
    EXPECT_FLOAT_EQ(out[12], 30.0f);
    // u runs with x (uniform chords): 0.25 and 0.75 at the cuts.
    EXPECT_FLOAT_EQ(in[14], 0.25f);
    EXPECT_NEAR(out[2], 0.75f, 1e-6f);
    // Widths: fade-in 1, 2.5, 2.5, 4; fade-out 4, 3, 3, 2; middle untouched 4.
    EXPECT_EQ(std::vector<f32>({in[3], in[7], in[11], in[15]}), std::vector<f32>({1, 2.5f, 2.5f, 4}));
    EXPECT_EQ(std::vector<f32>({out[3], out[7], out[11], out[15]}), std::vector<f32>({4, 3, 3, 2}));
    EXPECT_EQ(std::vector<f32>({mid[3], mid[7], mid[11], mid[15]}), std::vector<f32>({4, 4, 4, 4}));
    // Colours: start colour faded in from alpha 0, end colour out to 0.25.
    EXPECT_EQ(colorsOf(c, 0), std::vector<f32>({0, 1, 0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(colorsOf(c, 1), std::vector<f32>({0, 0, 1, 1, 0, 0, 1, 0.25f}));
    EXPECT_EQ(colorsOf(c, 2), std::vector<f32>({0, 1, 0, 1, 0, 0, 1, 1}));
    // The band from the UV rectangle.
    EXPECT_EQ(mid[16], 0.5f);
    EXPECT_EQ(mid[17], 1.0f);
}

TEST(BezierPatchContainer, CrossedFadesDrawRedAndDegeneratePatchesAreSkipped)
{
    BezierPatchContainer c;
    BezierPatchFadeParams crossed = straightFade(0.8f, 0.3f, 8);
    c.addBezierPatchFadeToList(crossed);
    ASSERT_EQ(c.getPatchCount(), 1u);
    EXPECT_EQ(c.getSegmentCounts()[0], 8u);
    EXPECT_EQ(colorsOf(c, 0), std::vector<f32>({1, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(geometryOf(c, 0)[12], 30.0f);

    BezierPatchFadeParams point = straightFade(0.25f, 0.75f, 8);
    point.m_params = straightPatch(5, 5);
    c.addBezierPatchFadeToList(point);
    EXPECT_EQ(c.getPatchCount(), 1u);
}
} // namespace
} // namespace ZOR
