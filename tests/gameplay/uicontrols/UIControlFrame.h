#pragma once

// GL frames of the UI controls: the UI test scene (2D actors carrying UI
// components, a menu manager, a frame step) drawn through the GL adapter on
// a 320 x 180 screen (16:9, so 2D actors keep their authored places) cleared
// to blue. A frame batches every enabled actor's drawing components as the
// world does (a component drawn in the world pass there, else in the 2D
// pass), draws the views and reads the screen back. What the controls show
// is written by UI text boxes in the two-page fixture font, whose glyphs are
// solid blocks in the label's colour (the space too), upper-case letters
// leaving gaps, so ink is easy to find. 2D actors are placed in screen
// pixels and scaled by the screen's factor to the 1280-wide reference
// (0.25): steps and offsets authored in reference units come out a quarter
// as long, and a label of size 64 draws 12 x 12 pixel glyphs 14 pixels
// apart, 2 pixels below the label's actor.

#include "PixelColours.h"
#include "UIBoxFrame.h"

#include "gameplay/Components/UI/TextBoxComponents.h"

#include "../../gameplay/support/UIScene.h"

#include <string>
#include <vector>

namespace ZOR::Test
{
class UIControlFrame : public GLAdapterTest, public UIScene
{
protected:
    static constexpr u32 W = 320;
    static constexpr u32 H = 180;

    UIControlFrame() : GLAdapterTest(W, H) {}

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_font.load(*m_adapter, true));
        FontTextArea::Style style;
        style.m_font = &m_font.m_font;
        style.m_size = 64.0f;
        style.m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        style.m_shadowOffset = Vec2d(0.0f, 0.0f);
        m_labelTemplate.m_styles.clear();
        m_labelTemplate.m_styles.push_back(style);
        m_view = createListView();
        ASSERT_NE(m_view, nullptr);
        m_view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        m_view->setActive(true);
        m_view->setWaitUntilReady(false);
    }

    // The actors go while the adapter and the font pages still exist.
    void TearDown() override
    {
        m_manager.removeUIMenu(m_menu);
        m_manager.unregisterUIMenu(m_menu);
        m_menu = nullptr;
        for (auto it = m_actors.rbegin(); it != m_actors.rend(); ++it)
            delete *it;
        m_actors.clear();
        releaseResources();
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        m_font.release();
        GLAdapterTest::TearDown();
    }

    // What a test holds beyond the scene's actors goes here: after the
    // actors, before the adapter.
    virtual void releaseResources() {}

    // A UI text box on `actor` writing `text` at the actor in `color` (in
    // a box of `area` text units when given), loaded; it draws while the
    // actor is enabled.
    UITextBox* addLabel(Actor* actor, const char* text, const Color& color, const Vec2d& area = Vec2d(-1.0f, -1.0f))
    {
        auto* box = new UITextBox();
        box->m_text = String8(text);
        box->m_area = area;
        box->m_colorOverride = color;
        actor->addComponent(box);
        box->setActor(actor);
        box->setTemplate(&m_labelTemplate);
        box->onActorLoaded(Pickable::HotReloadType_None);
        box->onFinalizeLoad();
        if (actor->hasStatus(Pickable::Status_Active))
            box->onBecomeActive();
        return box;
    }

    // Batches the enabled actors' drawing components as the world does.
    void batch(const std::vector<Actor*>& actors)
    {
        vector<View*> views;
        views.push_back(m_view);
        for (Actor* actor : actors)
        {
            if (!actor->isEnabled())
                continue;
            for (ActorComponent* component : actor->getComponents())
            {
                if (component->needsDraw())
                    component->batchPrimitives(views);
                else if (component->needsDraw2D())
                    component->batchPrimitives2D(views);
            }
        }
    }

    // One frame of the scene's actors and `extra` ones.
    std::vector<u8> drawFrame(const std::vector<Actor*>& extra = {})
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        batch(m_actors);
        batch(extra);
        return drawViewAndReadBack(*m_view);
    }

    // The pixel counted from the top of the screen, as 0xRRGGBB00.
    static u32 rgbAt(const std::vector<u8>& pixels, u32 x, u32 yFromTop)
    {
        return pixelAt(pixels, W, x, H - 1 - yFromTop) & 0xFFFFFF00u;
    }

    // The colour in the middle of the k-th glyph of a label at `pos`.
    static u32 glyphAt(const std::vector<u8>& pixels, const Vec2d& pos, u32 k = 0)
    {
        return rgbAt(pixels, static_cast<u32>(pos.x) + 14 * k + 6, static_cast<u32>(pos.y) + 8);
    }

    // The first `count` glyphs of a label at `pos`, one letter each: r, g, w
    // for red, green and white ink, '.' for none, '?' for anything else.
    static std::string glyphsAt(const std::vector<u8>& pixels, const Vec2d& pos, u32 count)
    {
        std::string out;
        for (u32 k = 0; k < count; ++k)
        {
            const u32 c = glyphAt(pixels, pos, k);
            out += c == kRedRgb ? 'r' : c == kGreenRgb ? 'g' : c == kWhiteRgb ? 'w' : c == kBlueRgb ? '.' : '?';
        }
        return out;
    }

    // Pixels of colour `rgb` in the rectangle [x0, x1) x [y0, y1) (y from
    // the top).
    static u32 countRgb(const std::vector<u8>& pixels, u32 rgb, u32 x0, u32 y0, u32 x1, u32 y1)
    {
        u32 count = 0;
        for (u32 y = y0; y < y1 && y < H; ++y)
            for (u32 x = x0; x < x1 && x < W; ++x)
                count += rgbAt(pixels, x, y) == rgb ? 1u : 0u;
        return count;
    }

    // Rows (from the top) holding a pixel of colour `rgb`, first and last;
    // (-1, -1) when there is none.
    static std::pair<i32, i32> rowsOf(const std::vector<u8>& pixels, u32 rgb)
    {
        i32 first = -1;
        i32 last = -1;
        for (u32 y = 0; y < H; ++y)
            for (u32 x = 0; x < W; ++x)
                if (rgbAt(pixels, x, y) == rgb)
                {
                    if (first < 0)
                        first = static_cast<i32>(y);
                    last = static_cast<i32>(y);
                    break;
                }
        return {first, last};
    }

    // The frame as text, one character per 2 x 2 pixels (debugging aid).
    static std::string sketch(const std::vector<u8>& pixels)
    {
        std::string out;
        for (u32 y = 0; y < H; y += 2)
        {
            for (u32 x = 0; x < W; x += 2)
            {
                const u32 c = rgbAt(pixels, x, y);
                out += c == kBlueRgb ? '.' : c == kRedRgb ? 'R' : c == kGreenRgb ? 'G' : c == kWhiteRgb ? 'W' : '?';
            }
            out += '\n';
        }
        return out;
    }

    TwoPageFont m_font;
    UITextBox_Template m_labelTemplate;
    View* m_view = nullptr;
};
} // namespace ZOR::Test
