#pragma once

// Fixture of the GL adapter tests: the headless context and its frame buffer
// standing for the screen, every packed shader group of data/shaders served
// from memory under the adapter's shader folder, and an initialised
// GFXAdapter_OpenGLES2 drawing into that frame buffer. GLScreenPassTest adds
// a pass that covers the screen's pixels.

#include "GLTestFixture.h"
#include "MemoryFileManager.h"
#include "PackedShaders.h"
#include "PixelColours.h"
#include "TestData.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace ZOR::Test
{
// A colour packed as 0xRRGGBBAA in eight hex digits, for failure messages.
inline std::string hex(u32 v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// The colour expected at pixel (x, y) of a read-back, y from the bottom.
struct PixelProbe
{
    u32 x, y;
    u32 colour;
};

// Each probe checked against `pixels`, a read-back `width` pixels wide.
inline void expectPixels(const std::vector<u8>& pixels, u32 width, std::span<const PixelProbe> probes)
{
    for (const PixelProbe& p : probes)
    {
        const u32 got = pixelAt(pixels, width, p.x, p.y);
        EXPECT_EQ(got, p.colour) << "pixel (" << p.x << ", " << p.y << "): " << hex(got) << ", expected "
                                 << hex(p.colour);
    }
}

// 4 x 4 texels as the BGRA bytes the adapter uploads: red, green on the
// first two rows (v near 0), yellow, white on the last two.
inline std::vector<u8> quadrantTexels()
{
    std::vector<u8> texels;
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
        {
            const u32 rgba = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kYellow : kWhite);
            for (const u32 shift : {8u, 16u, 24u, 0u})
                texels.push_back(static_cast<u8>(rgba >> shift));
        }
    return texels;
}

// The packed test folder's groups served from `files`.
inline bool serveTestShaders(InMemoryFileManager& files)
{
    return servePackedShaders(files, packedShaderFolder());
}

class GLAdapterTest : public GLTest
{
protected:
    explicit GLAdapterTest(u32 width = 64, u32 height = 32) : GLTest(width, height) { String8::createThreadsData(); }
    ~GLAdapterTest() override { String8::deleteThreadsData(); }

    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(serveTestShaders(m_files)) << "no packed shaders in " << packedShaderFolder();
        // The frame buffer stands for the screen.
        gDefaultFrameBuffer = static_cast<i32>(m_frameBuffer.handle());
        m_adapter = new GFXAdapter_OpenGLES2();
        ASSERT_TRUE(m_adapter->init());
    }

    void TearDown() override
    {
        View::deleteAll();
        // GL objects go while the context is still current.
        delete m_adapter;
        m_adapter = nullptr;
        gDefaultFrameBuffer = 0;
        GLTest::TearDown();
    }

    // Clears colour and depth, the screen opaque blue: the background the
    // drawing tests read their pixels against.
    void clearToBlue()
    {
        m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    // Screen pixels as coordinates, y up: the pass viewport and the ortho view
    // cover the whole frame buffer, with the default primitive parameters.
    void viewScreenPixels(RenderPassContext& pass)
    {
        pass.m_viewport[0] = static_cast<f32>(m_width);
        pass.m_viewport[1] = static_cast<f32>(m_height);
        m_adapter->setOrthoView(0.0f, static_cast<f32>(m_width), 0.0f, static_cast<f32>(m_height));
        m_adapter->setDefaultGFXPrimitiveParam();
    }

    // A "main" view queuing into a z-list view of its own; deleted with the
    // other views at tear-down.
    View* createListView()
    {
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        if (view != nullptr)
            view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
        return view;
    }

    // A list view over the whole frame buffer whose camera looks at the
    // origin from 10 units in front (far plane at 100), active and drawn
    // without waiting for resources.
    View* createCameraView()
    {
        View* view = createListView();
        if (view == nullptr)
            return nullptr;
        view->createCamera();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));
        view->getCamera()->setFar(100.0f);
        view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        view->setActive(true);
        view->setWaitUntilReady(false);
        return view;
    }

    // Unit 0 holds the white texture: textured programs draw the colours as given.
    void bindWhiteTexture() { m_adapter->SetTexture(0, m_adapter->getWhiteOpaqueTexture(), false); }

    // `texture` given quadrantTexels().
    void loadQuadrantTexture(Texture& texture)
    {
        const std::vector<u8> texels = quadrantTexels();
        m_adapter->loadFromMemory(texels.data(), Size(4.0f, 4.0f), &texture, Texture::PF_RGBA, false, 1);
    }

    // `view` drawn through its lists (primitives, after effects, 2D) inside
    // a frame begun with beginDisplay.
    void drawView(View& view)
    {
        view.setCurrentView();
        m_adapter->beginViewDisplay();
        m_adapter->preRenderViews(view);
        m_adapter->beginViewportRendering(view);
        view.apply();
        m_adapter->drawPrimitives(view);
        m_adapter->drawAfterFX(view);
        m_adapter->draw2DPrimitives(view);
        m_adapter->endViewportRendering(view);
        m_adapter->endViewDisplay();
    }

    // The rest of a frame begun with beginDisplay: `view` drawn, the display
    // ended and presented; the screen read back.
    std::vector<u8> drawViewAndReadBack(View& view)
    {
        drawView(view);
        m_adapter->endDisplay();
        m_adapter->present();
        return readBack();
    }

    InMemoryFileManager m_files;
    GFXAdapter_OpenGLES2* m_adapter = nullptr;
};

// The GL adapter with m_view, a camera view made at set-up
// (createCameraView).
class GLCameraViewTest : public GLAdapterTest
{
protected:
    using GLAdapterTest::GLAdapterTest;

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createCameraView();
        ASSERT_NE(m_view, nullptr);
    }

    View* m_view = nullptr;
};

// The GL adapter drawing in screen pixels: m_pass covers the frame buffer
// (viewScreenPixels, at set-up) and m_primitive draws through it with
// m_param.
class GLScreenPassTest : public GLAdapterTest
{
protected:
    using GLAdapterTest::GLAdapterTest;

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        viewScreenPixels(m_pass);
    }

    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};
} // namespace ZOR::Test
