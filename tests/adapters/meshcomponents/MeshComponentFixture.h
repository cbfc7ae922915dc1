#pragma once

// The mesh components' fixture: the recording adapter (its buffer locks hand
// out memory it keeps, so what a component wrote can be read back), one main
// view with this frame's lists, a bare actor to place components on, and a
// texture standing loaded with a given atlas.

#include "LogLineCapture.h"

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR::meshcomponentstest
{
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas, bool loaded = true) : Texture(Path("textures/sheet.tga"))
    {
        m_physicallyLoaded = loaded;
        m_uvAtlas = atlas;
    }
    void setLoaded(bool loaded) { m_physicallyLoaded = loaded; }
};

class MeshComponentTest : public ::testing::Test
{
protected:
    MeshComponentTest()
    {
        String8::createThreadsData();
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
        m_views.push_back(m_view);
        m_actor = std::make_unique<Actor>();
        m_log.emplace();
    }
    ~MeshComponentTest() override
    {
        m_log.reset();
        m_actor.reset();
        View::deleteAll();
        // Buffers removed with a delay go after a few frames' end.
        m_adapter.removeSpriteIndexBuffer();
        for (u32 frame = 0; frame < 4; ++frame)
            m_adapter.getVertexBufferManager().cleanEndOfFrame();
        String8::deleteThreadsData();
    }

    // Whether a warning or an error held the text.
    bool logged(const char* part) const { return m_log->contains(part, LogLevel::Warning); }

    const GFX_Zlist<GFXPrimitive>& mainList() { return m_adapter.getZlistManager().getNode(*m_view)->m_mainList; }
    // The next frame's lists.
    void nextFrame()
    {
        m_adapter.getZlistManager().reset(m_view->getZListViewID());
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
    }

    // What was written into a buffer (the adapter hands out the same memory
    // at every lock).
    static std::vector<u8> bytesOf(ZOR_VertexBuffer* buffer)
    {
        void* memory = nullptr;
        buffer->Lock(&memory);
        std::vector<u8> bytes;
        if (memory != nullptr)
            bytes.assign(static_cast<const u8*>(memory), static_cast<const u8*>(memory) + buffer->m_size);
        buffer->Unlock();
        return bytes;
    }
    static std::vector<u16> indicesOf(ZOR_IndexBuffer* buffer)
    {
        void* memory = nullptr;
        buffer->Lock(&memory);
        std::vector<u16> indices(buffer->m_nIndices);
        if (memory != nullptr)
            std::memcpy(indices.data(), memory, indices.size() * sizeof(u16));
        buffer->Unlock();
        return indices;
    }

    GFXAdapter_Recording m_adapter;
    View* m_view = nullptr;
    vector<View*> m_views;
    std::unique_ptr<Actor> m_actor;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};
} // namespace ZOR::meshcomponentstest
