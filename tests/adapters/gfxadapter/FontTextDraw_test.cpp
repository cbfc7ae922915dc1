#include <gtest/gtest.h>

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/string/String8.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/FontText.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialParams.h"

#include <memory>
#include <vector>

using namespace ZOR;
using Rec = GFXAdapter_Recording;

namespace
{
// Two pages with one glyph each ("A" on page 1, "a" on page 0) whose
// textures are loaded when `loaded`.
struct TwoPageFont
{
    explicit TwoPageFont(bool loaded)
    {
        font.m_info.outline = 0;
        font.m_common.lineHeight = 10;
        font.m_common.scaleW = font.m_common.scaleH = 16;
        for (i32 page = 0; page < 2; ++page)
        {
            font.m_pages.push_back(FontTemplate::Page{page, Path("p.png")});
            pages[page] = std::make_unique<Texture>(Path(page == 0 ? "p0.png" : "p1.png"));
            if (loaded)
                pages[page]->setPlatformTexture(new BasePlatformTexture());
            font.setPageTexture(static_cast<u32>(page), ResourceID(pages[page].get()));
        }
        font.m_chars.push_back(FontTemplate::Char{'a', 0, 0, 4, 4, 0, 0, 5, 0, 0});
        font.m_chars.push_back(FontTemplate::Char{'A', 0, 0, 4, 4, 0, 0, 5, 1, 0});
        font.buildCharMap();
    }
    FontTemplate font;
    std::unique_ptr<Texture> pages[2];
};
} // namespace

TEST(FontTextDraw, OneDrawPerPageAndTwoWithAShadowAndTinyShadowsDrawNone)
{
    String8::createThreadsData();
    const struct
    {
        Vec2d shadow;
        bool loaded;
        u32 draws;
    } cases[] = {
        {Vec2d(0.0f, 0.0f), true, 2},
        {Vec2d(2.0f, 2.0f), true, 4},
        {Vec2d(0.000001f, 0.0f), true, 2},
        // Pages not loaded yet are skipped until they are.
        {Vec2d(2.0f, 2.0f), false, 0},
    };
    for (const auto& c : cases)
    {
        Rec adapter;
        TwoPageFont fixture(c.loaded);
        {
            FontText text;
            text.setFontTemplate(&fixture.font);
            text.setText(String8("aA"));
            text.m_shadowOffset = c.shadow;
            RenderPassContext pass;
            text.directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(adapter.count(Rec::Call_CreateVertexBuffer), 2u);
            EXPECT_EQ(adapter.count(Rec::Call_DrawVertexBuffer), c.draws) << c.shadow.x;
            // A second frame without change builds nothing new.
            text.directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);
            EXPECT_EQ(adapter.count(Rec::Call_CreateVertexBuffer), 2u);
        }
        EXPECT_EQ(adapter.count(Rec::Call_ReleaseVertexBuffer), 2u);
    }
    String8::deleteThreadsData();
}

namespace
{
// Keeps the parameters of every font program set up with the gradient on.
struct FontProgramRecording : Rec
{
    void setShaderForFont(bool outline, bool gradient, GFX_Vector4& params, const Color& color) override
    {
        if (gradient)
            gradients.push_back(params);
        Rec::setShaderForFont(outline, gradient, params, color);
    }
    std::vector<GFX_Vector4> gradients;
};
} // namespace

// The gradient reaches the font program as 1 / A, 1 / B and 1 / (1 - B); a
// middle B of 0 hands it 0 for 1 / B, not an infinity that the program's
// arithmetic would turn into undefined pixels where v is at the start.
TEST(FontTextDraw, AGradientMiddleOfZeroReachesTheProgramAsZero)
{
    String8::createThreadsData();
    const struct
    {
        f32 a, b;
        f32 x, y, z;
    } cases[] = {
        {0.5f, 0.25f, 2.0f, 4.0f, 1.0f / 0.75f},
        {0.5f, 0.0f, 2.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        FontProgramRecording adapter;
        TwoPageFont fixture(true);
        FontText text;
        text.setFontTemplate(&fixture.font);
        text.setText(String8("a"));
        text.m_fontShaderEnabled = true;
        text.m_fontShaderParamA = c.a;
        text.m_fontShaderParamB = c.b;
        RenderPassContext pass;
        text.directDraw(pass, &adapter, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(adapter.gradients.size(), 1u) << c.b;
        EXPECT_FLOAT_EQ(adapter.gradients[0].m_x, c.x) << c.b;
        EXPECT_FLOAT_EQ(adapter.gradients[0].m_y, c.y) << c.b;
        EXPECT_FLOAT_EQ(adapter.gradients[0].m_z, c.z) << c.b;
    }
    String8::deleteThreadsData();
}
