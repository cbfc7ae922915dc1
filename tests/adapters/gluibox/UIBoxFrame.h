#pragma once

// Frames of the UI box drawing tests: a 256 x 64 screen with one list view
// over it, object slots for the actors, and a frame that updates one
// component, queues its 2D primitives and reads the screen back (cleared to
// blue).

#include "GLAdapterFixture.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/View.h"

#include <memory>
#include <vector>

namespace ZOR::Test
{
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
