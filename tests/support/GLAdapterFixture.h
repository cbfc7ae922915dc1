#pragma once

// Fixture of the GL adapter tests: the headless context and its frame buffer
// standing for the screen, every packed shader group of data/shaders served
// from memory under the adapter's shader folder, and an initialised
// GFXAdapter_OpenGLES2 drawing into that frame buffer.

#include "GLTestFixture.h"
#include "MemoryFileManager.h"
#include "PackedShaders.h"
#include "TestData.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/string/String8.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"

#include <cstdio>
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

    // Unit 0 holds the white texture: textured programs draw the colours as given.
    void bindWhiteTexture() { m_adapter->SetTexture(0, m_adapter->getWhiteOpaqueTexture(), false); }

    // The rest of a frame begun with beginDisplay: `view` drawn through its
    // lists (primitives, after effects, 2D), the display ended and presented;
    // the screen read back.
    std::vector<u8> drawViewAndReadBack(View& view)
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
        m_adapter->endDisplay();
        m_adapter->present();
        return readBack();
    }

    InMemoryFileManager m_files;
    GFXAdapter_OpenGLES2* m_adapter = nullptr;
};
} // namespace ZOR::Test
