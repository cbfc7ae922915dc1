// Post-effect values: the activity test and the merge a view performs over
// every queued post-process (copy with the fade as weight, blending by
// weights, the per-block weight rules, the running fade average).

#include "engine/display/AFXPostProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ZOR
{
namespace
{
AFXPostProcess withBlur(f32 size, u32 quality, f32 fade)
{
    AFXPostProcess p;
    AFX_BlurParam blur;
    blur.m_use = true;
    blur.m_size = size;
    blur.m_quality = quality;
    p.setBlurParam(blur);
    p.setFadeFactor(fade);
    return p;
}
} // namespace

TEST(AFXPostProcessTest, DefaultsMatchTheCookedDefaults)
{
    const AFXPostProcess p;
    EXPECT_EQ(p.m_mask, 0xFFFFu);
    EXPECT_EQ(p.m_fadeFactor, 0.0f);
    EXPECT_EQ(p.m_blur.m_size, 8.0f);
    EXPECT_EQ(p.m_blur.m_quality, 1u);
    EXPECT_EQ(p.m_glow.m_size, 8u);
    EXPECT_EQ(p.m_glow.m_rangeEnd, 1.0f);
    EXPECT_EQ(p.m_colorSetting.m_tint, Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(p.m_colorSetting.m_contrast, 1.0f);
    EXPECT_EQ(p.m_kalei.m_pointA.y, 1.0f);
    EXPECT_EQ(p.m_kalei.m_pointC.x, 1.0f);
    EXPECT_EQ(p.m_oldTV.m_period, 2.0f);
    EXPECT_EQ(p.m_oldTV.m_grain, 0.2f);
    EXPECT_EQ(p.m_oldTV.m_texture, nullptr);
    EXPECT_EQ(p.m_radial.m_radius, 10.0f);
    EXPECT_EQ(p.m_radial.m_strength, 1.0f);
}

TEST(AFXPostProcessTest, ActiveOnlyWithANonZeroFadeAndABlockOn)
{
    AFXPostProcess p;
    EXPECT_FALSE(p.isActived());
    p.setFadeFactor(0.5f);
    EXPECT_FALSE(p.isActived()) << "no block on";
    AFX_RadialParam radial;
    radial.m_use = true;
    p.setRadialParam(radial);
    EXPECT_TRUE(p.isActived());
    p.setFadeFactor(0.0f);
    EXPECT_FALSE(p.isActived());
    p.setFadeFactor(-0.25f);
    EXPECT_TRUE(p.isActived()) << "only a fade of exactly 0 switches it off";
}

TEST(AFXPostProcessTest, FadeOfZeroNegativeOrNaNChangesNeitherSide)
{
    for (const f32 fade : {0.0f, -1.0f, std::numeric_limits<f32>::quiet_NaN()})
    {
        SCOPED_TRACE(fade);
        AFXPostProcess merged = withBlur(4.0f, 3, 0.5f);
        AFXPostProcess other = withBlur(16.0f, 1, fade);
        merged.mergePostProcess(other);
        EXPECT_EQ(merged.m_blur.m_size, 4.0f);
        EXPECT_EQ(merged.m_blur.m_weight, 0.0f);
        EXPECT_EQ(merged.m_fadeFactor, 0.5f);
        EXPECT_EQ(other.m_blur.m_weight, 0.0f);
    }
}

TEST(AFXPostProcessTest, TwoBlursMergeIntoTheWeightedMeanAndTheFadeAverage)
{
    AFXPostProcess merged;
    AFXPostProcess a = withBlur(8.0f, 1, 1.0f);
    AFXPostProcess b = withBlur(16.0f, 2, 1.0f);

    merged.mergePostProcess(a);
    EXPECT_TRUE(merged.m_blur.m_use);
    EXPECT_EQ(merged.m_blur.m_size, 8.0f);
    EXPECT_EQ(merged.m_blur.m_weight, 1.0f);
    EXPECT_EQ(merged.m_fadeFactor, 0.5f);
    EXPECT_EQ(a.m_blur.m_weight, 0.0f) << "a copied block leaves the source as it is";

    merged.mergePostProcess(b);
    EXPECT_EQ(merged.m_blur.m_size, 12.0f);
    EXPECT_EQ(merged.m_blur.m_quality, 1u) << "1.5 truncated";
    EXPECT_EQ(merged.m_blur.m_weight, 1.0f);
    EXPECT_EQ(b.m_blur.m_weight, 1.0f) << "the merged-in block takes the fade as weight";
    EXPECT_EQ(merged.m_fadeFactor, 0.75f);
    EXPECT_TRUE(merged.isActived());
}

TEST(AFXPostProcessTest, FirstMergeCopiesTheBlockWithTheFadeAsWeight)
{
    AFXPostProcess merged;
    AFXPostProcess other = withBlur(20.0f, 4, 0.25f);
    other.m_blur.m_weight = 7.0f;
    merged.mergePostProcess(other);
    EXPECT_EQ(merged.m_blur.m_size, 20.0f);
    EXPECT_EQ(merged.m_blur.m_quality, 4u);
    EXPECT_EQ(merged.m_blur.m_weight, 0.25f);
    EXPECT_EQ(merged.m_fadeFactor, 0.125f);

    // A second merge with fade 0.75 weighs the running result by 0.25.
    AFXPostProcess next = withBlur(4.0f, 0, 0.75f);
    merged.mergePostProcess(next);
    EXPECT_FLOAT_EQ(merged.m_blur.m_size, (0.25f * 20.0f + 0.75f * 4.0f) / 1.0f);
    EXPECT_EQ(merged.m_blur.m_quality, 1u);
    EXPECT_EQ(merged.m_blur.m_weight, 1.0f);
}

// Unsigned fields blend in float: a blend that rounds past the largest
// unsigned value (2^32 - 1 is not a float) keeps the largest value.
TEST(AFXPostProcessTest, UnsignedFieldsAtTheirLargestValueStayThere)
{
    constexpr u32 Largest = std::numeric_limits<u32>::max();
    AFXPostProcess merged;
    AFXPostProcess a = withBlur(8.0f, Largest, 1.0f);
    AFXPostProcess b = withBlur(8.0f, Largest, 1.0f);
    a.m_glow.m_use = true;
    a.m_glow.m_size = Largest;
    b.m_glow = a.m_glow;
    merged.mergePostProcess(a);
    merged.mergePostProcess(b);
    EXPECT_EQ(merged.m_blur.m_quality, Largest);
    EXPECT_EQ(merged.m_glow.m_size, Largest);
}

// Blocks on in both sides: which fields blend and the weight each block
// keeps afterwards (w = 0.5 here, f = 1.5).
TEST(AFXPostProcessTest, EachBlockBlendsItsFieldsAndKeepsItsWeightRule)
{
    AFXPostProcess merged;
    AFXPostProcess first;
    first.setFadeFactor(0.5f);
    AFXPostProcess second;
    second.setFadeFactor(1.5f);

    auto glow = [](f32 intensity, u32 size, bool useRange, f32 start, f32 end)
    {
        AFX_GlowParam g;
        g.m_use = true;
        g.m_intensity = intensity;
        g.m_size = size;
        g.m_useRange = useRange;
        g.m_rangeStart = start;
        g.m_rangeEnd = end;
        return g;
    };
    first.setGlowParam(glow(2.0f, 4, false, 0.2f, 0.8f));
    second.setGlowParam(glow(9.0f, 8, true, 0.6f, 3.0f));

    AFX_ColorSettingParam c1, c2;
    c1.m_use = c2.m_use = true;
    c1.m_saturation = 0.0f;
    c2.m_saturation = 2.0f;
    c1.m_tint = Color(1.0f, 0.0f, 0.0f, 1.0f);
    c2.m_tint = Color(0.0f, 1.0f, 0.0f, 0.0f);
    first.setColorSettingParam(c1);
    second.setColorSettingParam(c2);

    AFX_RefractionParam r;
    r.m_use = true;
    first.setRefraction(r);
    second.setRefraction(r);
    AFX_NegatifParam n;
    n.m_use = true;
    first.setNegatifParam(n);
    second.setNegatifParam(n);

    AFX_EyeFishParam e1, e2;
    e1.m_use = e2.m_use = true;
    e1.m_strength = 2.0f;
    e2.m_strength = 6.0f;
    first.setEyeFishParam(e1);
    second.setEyeFishParam(e2);

    AFX_KaleiParam k1, k2;
    k1.m_use = k2.m_use = true;
    k1.m_amount = 0.0f;
    k2.m_amount = 4.0f;
    k2.m_pointA = Vec2d(5.0f, 5.0f);
    first.setKaleiParam(k1);
    second.setKaleiParam(k2);

    AFX_RadialParam rad1, rad2;
    rad1.m_use = rad2.m_use = true;
    rad1.m_center = Vec2d(0.0f, 4.0f);
    rad2.m_center = Vec2d(4.0f, 0.0f);
    rad1.m_radius = 2.0f;
    rad2.m_radius = 10.0f;
    rad1.m_strength = 0.0f;
    rad2.m_strength = 8.0f;
    first.setRadialParam(rad1);
    second.setRadialParam(rad2);

    AFX_OldTVParam tv1, tv2;
    tv1.m_use = tv2.m_use = true;
    tv1.m_period = 2.0f;
    tv2.m_period = 6.0f;
    tv2.m_option = true;
    first.setOldTVParam(tv1);
    second.setOldTVParam(tv2);

    merged.mergePostProcess(first);
    merged.mergePostProcess(second);

    // (0.5·p + 1.5·q)/2
    const auto mix = [](f32 p, f32 q) { return (0.5f * p + 1.5f * q) / 2.0f; };

    EXPECT_EQ(merged.m_glow.m_intensity, 2.0f) << "intensity is never blended";
    EXPECT_EQ(merged.m_glow.m_size, 7u) << "(0.5·4 + 1.5·8)/2";
    EXPECT_FALSE(merged.m_glow.m_useRange);
    EXPECT_EQ(merged.m_glow.m_rangeStart, 0.2f) << "range kept while this block's range is off";
    EXPECT_EQ(merged.m_glow.m_rangeEnd, 0.8f);
    EXPECT_EQ(merged.m_glow.m_weight, 1.0f);

    EXPECT_FLOAT_EQ(merged.m_colorSetting.m_saturation, mix(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(merged.m_colorSetting.m_tint.m_r, mix(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(merged.m_colorSetting.m_tint.m_g, mix(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(merged.m_colorSetting.m_tint.m_a, mix(1.0f, 0.0f));
    EXPECT_EQ(merged.m_colorSetting.m_weight, 1.0f);

    EXPECT_EQ(merged.m_refraction.m_weight, 1.0f) << "(w + f)/2";
    EXPECT_EQ(merged.m_negatif.m_weight, 1.0f) << "(w + f)/2";

    EXPECT_FLOAT_EQ(merged.m_eyeFish.m_strength, mix(2.0f, 6.0f));
    EXPECT_EQ(merged.m_eyeFish.m_weight, 1.5f) << "max(w, f)";

    EXPECT_FLOAT_EQ(merged.m_kalei.m_amount, mix(0.0f, 4.0f));
    EXPECT_EQ(merged.m_kalei.m_pointA.x, 0.0f) << "points are not blended";

    EXPECT_FLOAT_EQ(merged.m_radial.m_center.x, mix(0.0f, 4.0f));
    EXPECT_FLOAT_EQ(merged.m_radial.m_center.y, mix(4.0f, 0.0f));
    EXPECT_FLOAT_EQ(merged.m_radial.m_radius, mix(2.0f, 10.0f));
    EXPECT_FLOAT_EQ(merged.m_radial.m_strength, mix(0.0f, 8.0f));

    EXPECT_FLOAT_EQ(merged.m_oldTV.m_period, mix(2.0f, 6.0f));
    EXPECT_FALSE(merged.m_oldTV.m_option) << "option is not blended";

    EXPECT_EQ(merged.m_fadeFactor, (0.25f + 1.5f) / 2.0f);

    // The merged-in blocks that were blended carry the fade as weight.
    EXPECT_EQ(second.m_glow.m_weight, 1.5f);
    EXPECT_EQ(second.m_eyeFish.m_weight, 1.5f);
}

TEST(AFXPostProcessTest, GlowRangeBlendsWhenThisBlockUsesItsRange)
{
    AFXPostProcess merged;
    AFXPostProcess a, b;
    AFX_GlowParam g;
    g.m_use = true;
    g.m_useRange = true;
    g.m_rangeStart = 0.0f;
    g.m_rangeEnd = 2.0f;
    a.setGlowParam(g);
    a.setFadeFactor(1.0f);
    g.m_useRange = false;
    g.m_rangeStart = 1.0f;
    g.m_rangeEnd = 4.0f;
    b.setGlowParam(g);
    b.setFadeFactor(1.0f);
    merged.mergePostProcess(a);
    merged.mergePostProcess(b);
    EXPECT_EQ(merged.m_glow.m_rangeStart, 0.5f);
    EXPECT_EQ(merged.m_glow.m_rangeEnd, 3.0f);
}

TEST(AFXPostProcessTest, BlocksOffInTheMergedInValueAreLeftAlone)
{
    AFXPostProcess merged = withBlur(6.0f, 2, 1.0f);
    merged.m_blur.m_weight = 1.0f;
    AFXPostProcess other;
    AFX_TileParam tile;
    tile.m_use = true;
    tile.m_count = 5.0f;
    other.setTileParam(tile);
    other.setFadeFactor(0.5f);
    merged.mergePostProcess(other);
    EXPECT_EQ(merged.m_blur.m_size, 6.0f);
    EXPECT_EQ(merged.m_blur.m_weight, 1.0f);
    EXPECT_TRUE(merged.m_tile.m_use);
    EXPECT_EQ(merged.m_tile.m_count, 5.0f);
    EXPECT_EQ(merged.m_tile.m_weight, 0.5f);
    EXPECT_EQ(merged.m_fadeFactor, 0.75f);
}
} // namespace ZOR
