#pragma once

// Frames of the UI drawing tests (the UI box tests of the adapters and the
// UI control tests of the application): the fixture font, and a 256 x 64
// screen with one list view over it, object slots for the actors, and a
// frame that updates one component, queues its 2D primitives and reads the
// screen back (cleared to blue).

#include "GLAdapterFixture.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR::Test
{
// The two-page fixture font (tests/data/fonts/make_fonts.py: every glyph a
// 12 x 12 block of its page, upper-case letters on page 1), its pages
// uploaded through the adapter: page 0 opaque white, page 1 the same or,
// with `clearPage1`, transparent, so that upper-case letters leave gaps.
struct TwoPageFont
{
    // False when the font file cannot be read.
    bool load(GFXAdapter_OpenGLES2& adapter, bool clearPage1 = false)
    {
        std::ifstream in(testDataFolder() + "/fonts/twopage.tfn", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string file = bytes.str();
        if (!m_font.readFile(reinterpret_cast<const u8*>(file.data()), static_cast<u32>(file.size()), "twopage.tfn"))
            return false;
        m_font.buildCharMap();
        const std::vector<u8> white(16 * 16 * 4, 0xFF);
        std::vector<u8> second(white);
        if (clearPage1)
            for (u32 texel = 0; texel < 16 * 16; ++texel)
                second[texel * 4 + 3] = 0;
        for (u32 page = 0; page < 2; ++page)
        {
            m_pages[page] = std::make_unique<Texture>(Path(page == 0 ? "page0.png" : "page1.png"));
            adapter.loadFromMemory(page == 0 ? white.data() : second.data(), Size(16.0f, 16.0f), m_pages[page].get(),
                                   Texture::PF_RGBA, false, 1);
            m_font.setPageTexture(page, ResourceID(m_pages[page].get()));
        }
        return true;
    }
    // The pages go before the adapter.
    void release()
    {
        for (auto& page : m_pages)
            page.reset();
    }

    FontTemplate m_font;
    std::unique_ptr<Texture> m_pages[2];
};

class UIBoxFrameTest : public GLAdapterTest
{
protected:
    static constexpr u32 W = 256;
    static constexpr u32 H = 64;

    UIBoxFrameTest() : GLAdapterTest(W, H) {}

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_view = createListView();
        ASSERT_NE(m_view, nullptr);
        m_view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        m_view->setActive(true);
        m_view->setWaitUntilReady(false);
    }

    // Subclasses release their components and actors first.
    void TearDown() override
    {
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        if (m_idServer)
        {
            m_idServer.reset();
            ThreadInfo::unregisterThreadEngineIndex();
        }
        GLAdapterTest::TearDown();
    }

    std::vector<u8> drawFrame(ActorComponent& component)
    {
        m_adapter->beginDisplay(1.0f / 30.0f);
        m_adapter->setClearColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
        vector<View*> views;
        views.push_back(m_view);
        component.Update(0.0f);
        component.batchPrimitives2D(views);
        return drawViewAndReadBack(*m_view);
    }

    // The pixel counted from the top of the screen, as 0xRRGGBB00.
    static u32 rgbAt(const std::vector<u8>& pixels, u32 x, u32 yFromTop)
    {
        return pixelAt(pixels, W, x, H - 1 - yFromTop) & 0xFFFFFF00u;
    }

    std::unique_ptr<IdServer> m_idServer;
    View* m_view = nullptr;
};
} // namespace ZOR::Test
