#pragma once

// The mesh drawing tests' fixture: the GL adapter with its view covering the
// screen's pixels, and the dynamic buffers of the last frames released before
// the adapter goes.

#include "GLAdapterFixture.h"

namespace ZOR::Test
{
class MeshDrawFixture : public GLScreenPassTest
{
protected:
    void TearDown() override
    {
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }
};
} // namespace ZOR::Test
