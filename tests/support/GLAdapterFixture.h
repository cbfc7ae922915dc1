#pragma once

// Fixture of the GL adapter tests: the headless context and its frame buffer
// standing for the screen, every packed shader group of data/shaders served
// from memory under the adapter's shader folder, and an initialised
// GFXAdapter_OpenGLES2 drawing into that frame buffer.

#include "GLTestFixture.h"
#include "MemoryFileManager.h"
#include "PackedShaders.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "core/string/String8.h"
#include "engine/display/View.h"

namespace ZOR::Test
{
#ifdef ZOR_TEST_SHADER_FOLDER
// The packed test folder's groups served from `files`.
inline bool serveTestShaders(InMemoryFileManager& files)
{
    return servePackedShaders(files, ZOR_TEST_SHADER_FOLDER);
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
        ASSERT_TRUE(serveTestShaders(m_files)) << "no packed shaders in " << ZOR_TEST_SHADER_FOLDER;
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

    InMemoryFileManager m_files;
    GFXAdapter_OpenGLES2* m_adapter = nullptr;
};
#endif
} // namespace ZOR::Test
