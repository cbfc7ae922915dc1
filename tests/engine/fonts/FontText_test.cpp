#include "FontTestSupport.h"
#include "LogLineCapture.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/UI/FontEffect_Template.h"
#include "engine/display/FontEffect.h"
#include "engine/display/FontText.h"

using namespace ZOR;
using ZOR::Test::loadFontFixture;

namespace
{
void expectCorner(const VertexPCB2T& v, f32 x, f32 y, f32 u, f32 vv, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, vv) << what;
    EXPECT_EQ(v.color, 0xFFFFFFFFu) << what;
}
} // namespace

TEST(FontText, QuadsGoToTheBufferOfTheirPageWithTheirTexelRectangle)
{
    ZOR::Test::LogLineCapture log;
    auto font = loadFontFixture("twopage.tfn");
    ASSERT_NE(font, nullptr);
    FontText text;
    text.setFontTemplate(font.get());
    text.setSize(32.0f); // scale 2
    text.setText(String8("Hi"));
    text.computeMeshByPage(nullptr);
    EXPECT_FALSE(text.isDirty());
    EXPECT_EQ(text.getPageBufferCount(), 2u);
    ASSERT_EQ(text.getPageVertexCount(0), 6u); // "i"
    ASSERT_EQ(text.getPageVertexCount(1), 6u); // "H"

    // Reference y = (16 + 16) / 2 x 2 = 32; glyphs hang 2 x 2 below it and
    // are 24 high; "H" advances 28.
    const f32 u0 = 0.5f / 16.0f, u1 = u0 + 12.0f / 16.0f;
    const vector<VertexPCB2T>& h = text.getPageVertices(1);
    expectCorner(h[0], 0.0f, 28.0f, u0, u0, "H top left");
    expectCorner(h[1], 24.0f, 28.0f, u1, u0, "H top right");
    expectCorner(h[2], 24.0f, 4.0f, u1, u1, "H bottom right");
    expectCorner(h[3], 0.0f, 4.0f, u0, u1, "H bottom left");
    expectCorner(h[4], 0.0f, 28.0f, u0, u0, "H second top left");
    expectCorner(h[5], 24.0f, 4.0f, u1, u1, "H second bottom right");
    EXPECT_FLOAT_EQ(text.getPageVertices(0)[0].x, 28.0f);

    // Setters mark the quads only on a change.
    text.setText(String8("Hi"));
    text.setSize(32.0f);
    EXPECT_FALSE(text.isDirty());
    text.appendText(String8());
    EXPECT_FALSE(text.isDirty());
    text.appendText(String8("!"));
    EXPECT_TRUE(text.isDirty());
    text.computeMeshByPage(nullptr);
    EXPECT_EQ(text.getPageVertexCount(0), 12u);
}

TEST(FontText, FixedDigitCellsCentreTheNarrowDigits)
{
    FontTemplate font;
    font.m_info.outline = 0;
    font.m_info.size = 10;
    font.m_common.lineHeight = 10;
    // A page 100 texels wide and high: texture coordinates are the texel
    // centre divided by it, which multiplying by 1/100 misses by a bit.
    font.m_common.scaleW = font.m_common.scaleH = 100;
    font.m_pages.push_back(FontTemplate::Page{0, Path("p.png")});
    for (const auto& g : {std::pair<i32, i32>{'0', 10}, {'1', 4}, {'8', 9}})
        font.m_chars.push_back(FontTemplate::Char{g.first, 2, 4, g.second, 8, 0, 0, g.second, 0, 0});
    font.buildCharMap();

    FontText text;
    text.setFontTemplate(&font);
    text.setText(String8("181"));
    text.setAdvanceCharSize('0');
    text.setAdvanceCharMin('0');
    text.setAdvanceCharMax('9');
    text.computeMeshByPage(nullptr);
    const vector<VertexPCB2T>& v = text.getPageVertices(0);
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[0].x, 3.0f);   // "1": (10 - 4) / 2 into its cell
    EXPECT_FLOAT_EQ(v[6].x, 10.5f);  // "8": (10 - 9) / 2 into the second cell
    EXPECT_FLOAT_EQ(v[12].x, 23.0f); // the third cell starts at 20
    EXPECT_EQ(v[0].u, 2.5f / 100.0f);
    EXPECT_EQ(v[0].v, 4.5f / 100.0f);
    EXPECT_EQ(v[2].u, 2.5f / 100.0f + 4.0f / 100.0f);
    EXPECT_EQ(v[2].v, 4.5f / 100.0f + 8.0f / 100.0f);
}

TEST(FontEffect, WeightsFollowFadeInFadeOutAndForcedFinish)
{
    FontEffect_Template fade;
    fade.effectType = FontEffect_Template::VerticalWave;
    fade.fadeInStart = 0.0f;
    fade.fadeInEnd = 0.5f;
    fade.fadeOutStart = -1.0f;
    FontEffect effect(&fade);
    effect.update(0.25f);
    EXPECT_EQ(effect.m_weight, 0.0f); // inactive: nothing moves
    effect.activate(true);
    effect.update(0.25f);
    EXPECT_FLOAT_EQ(effect.m_weight, 0.5f);
    effect.forceFinish();
    effect.update(0.05f);
    EXPECT_NEAR(effect.m_weight, 0.25f, 1e-5f);
    EXPECT_FALSE(effect.m_isFinished);
    effect.update(0.06f);
    EXPECT_TRUE(effect.m_isFinished);
    EXPECT_FALSE(effect.m_isActive);

    FontEffect forever(&fade);
    forever.activate(true);
    for (int i = 0; i < 100; ++i)
        forever.update(1.0f);
    EXPECT_EQ(forever.m_weight, 1.0f);

    FontEffect_Template out = fade;
    out.fadeOutStart = 1.0f;
    out.fadeOutEnd = 2.0f;
    FontEffect fading(&out);
    fading.activate(true);
    fading.update(1.5f);
    EXPECT_FLOAT_EQ(fading.m_weight, 0.5f);
    fading.update(1.0f);
    EXPECT_TRUE(fading.m_isFinished);

    // An appearance of duration 1 without delay ends after 1 s at normal
    // size and full alpha.
    FontEffect_Template zoom;
    zoom.effectType = FontEffect_Template::ZoomFadeAppearance;
    zoom.frequencyMin = zoom.frequencyMax = 1.0f;
    zoom.amplitudeMin = 0.5f;
    zoom.amplitudeMax = 2.0f;
    FontEffect appear(&zoom);
    appear.activate(true);
    appear.update(1.0f);
    Vec3d tl(0, 10, 0), tr(10, 10, 0), br(10, 0, 0), bl(0, 0, 0);
    u32 color = 0x00FFFFFFu;
    appear.apply(tl, tr, br, bl, color, 0.3f, Vec2d(0, 0));
    EXPECT_EQ(color, 0xFFFFFFFFu);
    EXPECT_NEAR(tr.x, 10.0f, 1e-4f);
    EXPECT_NEAR(bl.y, 0.0f, 1e-4f);
    EXPECT_FALSE(appear.m_isFinished);
    appear.update(0.01f);
    EXPECT_TRUE(appear.m_isFinished);

    // An endless appearance (a duration of data that is not finite) gives an
    // alpha that is not a number: the text stays transparent.
    FontEffect_Template endless = zoom;
    endless.frequencyMax = std::numeric_limits<f32>::infinity();
    FontEffect endlessAppear(&endless);
    endlessAppear.activate(true);
    endlessAppear.update(1.0f);
    color = 0x00FFFFFFu;
    endlessAppear.apply(tl, tr, br, bl, color, 0.3f, Vec2d(0, 0));
    EXPECT_EQ(color, 0x00FFFFFFu);
}
