#include "BufferTestAdapter.h"
#include "LogLineCapture.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/VertexFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
u32 countOf(const std::vector<std::string>& calls, const char* name)
{
    return static_cast<u32>(std::count(calls.begin(), calls.end(), std::string(name)));
}

TEST(VertexBuffer, CreationLockAndRelease)
{
    BufferTestAdapter adapter;
    struct Case
    {
        u32 count;
        u32 stride;
        bool device;
    };
    const Case cases[] = {{4, 24, true}, {0, 24, false}, {4, 0, false}};
    for (const Case& c : cases)
    {
        adapter.m_calls.clear();
        ZOR_VertexBuffer* vb = adapter.createVertexBuffer(c.count, VertexFormat_PCT, c.stride, true, VB_T_NONE);
        ASSERT_NE(vb, nullptr);
        EXPECT_EQ(vb->m_size, c.count * c.stride);
        EXPECT_EQ(vb->m_notInitialised, 0u);
        EXPECT_EQ(vb->m_vertexFormat, VertexFormat_PCT);
        EXPECT_TRUE(vb->m_dynamic);
        EXPECT_EQ(countOf(adapter.m_calls, "createVB"), c.device ? 1u : 0u) << c.count << " x " << c.stride;
        adapter.removeVertexBuffer(vb);
        EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), c.device ? 1u : 0u);
    }

    ZOR_VertexBuffer* vb = adapter.createVertexBuffer(3, VertexFormat_PCT, 24, false, VB_T_NONE);
    void* mapped = nullptr;
    vb->Lock(&mapped);
    EXPECT_EQ(mapped, vb->m_cpuData);
    EXPECT_EQ(vb->m_mapped, mapped);
    EXPECT_EQ(vb->m_lockedOffset, 0u);
    EXPECT_EQ(vb->m_lockedSize, 72u);
    vb->Unlock();
    EXPECT_EQ(vb->m_mapped, nullptr);
    EXPECT_EQ(vb->m_lockValue, 0u);
    adapter.removeVertexBuffer(vb);

    // A creation still queued by the platform is dropped, not released.
    adapter.m_calls.clear();
    ZOR_VertexBuffer queued;
    queued.m_pendingCreation = ZOR_VertexBuffer::PendingCreation;
    queued.release();
    EXPECT_EQ(queued.m_pendingCreation, 0u);
    EXPECT_EQ(adapter.m_calls, std::vector<std::string>{"dropPendingVB"});

    // Removing an index buffer always hands it to the platform first, even
    // when nothing in the buffer shows what the platform holds for it (a
    // creation or an upload queued for the render thread), and only once.
    ZOR_IndexBuffer* ib = adapter.createIndexBuffer(6, false);
    ASSERT_NE(ib, nullptr);
    std::free(ib->m_platformData);
    ib->m_platformData = nullptr;
    ib->m_deviceHandle = 0;
    adapter.m_calls.clear();
    adapter.removeIndexBuffer(ib);
    EXPECT_EQ(adapter.m_calls, std::vector<std::string>{"releaseIB"});
    adapter.m_calls.clear();
    adapter.removeIndexBuffer(adapter.createIndexBuffer(6, false));
    EXPECT_EQ(adapter.m_calls, (std::vector<std::string>{"createIB", "releaseIB"}));

    // Null removals are ignored.
    adapter.removeVertexBuffer(nullptr);
    adapter.removeIndexBuffer(nullptr);
    adapter.removeVertexBufferDelay(nullptr, 0);
    adapter.removeIndexBufferDelay(nullptr, 0);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingVertexRemovals(), 0u);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingIndexRemovals(), 0u);
}

TEST(VertexBuffer, DelayedRemovalsRunOnTheirFrame)
{
    BufferTestAdapter adapter;
    GFXAdapter_VertexBufferManager& manager = adapter.getVertexBufferManager();

    // A request made with N frames is carried out by the (N + 1)-th end of frame.
    for (i32 frames : {0, 1, 3})
    {
        adapter.m_calls.clear();
        adapter.removeVertexBufferDelay(adapter.createVertexBuffer(1, 7, 24, false, VB_T_NONE), frames);
        adapter.removeIndexBufferDelay(adapter.createIndexBuffer(6, false), frames);
        for (i32 call = 1; call <= frames + 1; ++call)
        {
            EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 0u) << frames << " frames, call " << call;
            EXPECT_EQ(countOf(adapter.m_calls, "releaseIB"), 0u) << frames << " frames, call " << call;
            adapter.cleanBufferEndOfFrame();
        }
        EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 1u) << frames << " frames";
        EXPECT_EQ(countOf(adapter.m_calls, "releaseIB"), 1u) << frames << " frames";
        EXPECT_EQ(manager.getPendingVertexRemovals(), 0u);
        EXPECT_EQ(manager.getPendingIndexRemovals(), 0u);
    }

    // The first request is due: the last one moves into its slot and is
    // counted down in the same call.
    ZOR_VertexBuffer* due = adapter.createVertexBuffer(1, 7, 24, false, VB_T_NONE);
    ZOR_VertexBuffer* later = adapter.createVertexBuffer(1, 7, 24, false, VB_T_NONE);
    adapter.removeVertexBufferDelay(due, 0);
    adapter.removeVertexBufferDelay(later, 2);
    adapter.m_calls.clear();
    adapter.cleanBufferEndOfFrame();
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 1u);
    EXPECT_EQ(manager.getPendingVertexRemovals(), 1u);
    adapter.cleanBufferEndOfFrame();
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 1u);
    adapter.cleanBufferEndOfFrame();
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 2u);
    EXPECT_EQ(manager.getPendingVertexRemovals(), 0u);
}

TEST(VertexBuffer, DestroyResourcesCarriesOutEveryPendingRemoval)
{
    // However far off: nothing is left for a frame that never comes.
    BufferTestAdapter adapter;
    adapter.removeVertexBufferDelay(adapter.createVertexBuffer(1, 7, 24, false, VB_T_NONE), 1000);
    adapter.removeIndexBufferDelay(adapter.createIndexBuffer(6, false), 1000);
    adapter.m_calls.clear();
    adapter.destroyResources();
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 1u);
    EXPECT_EQ(countOf(adapter.m_calls, "releaseIB"), 1u);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingVertexRemovals(), 0u);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingIndexRemovals(), 0u);
}

TEST(VertexBuffer, RingBufferKeepsItsDeviceBuffer)
{
    BufferTestAdapter adapter;
    GFXAdapter_VertexBufferManager& manager = adapter.getVertexBufferManager();
    manager.createDynamicRingVB(0x200000, 4);
    ZOR_VertexBuffer* ring = manager.getDynamicRingVB();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->m_size, 0x200000u);
    EXPECT_EQ(ring->m_nVertex, 0u);
    EXPECT_EQ(ring->m_stride, 0u);
    EXPECT_TRUE(ring->m_dynamic);
    EXPECT_EQ(manager.getDynamicRingValue(), 4u);
    ASSERT_NE(ring->m_deviceHandle, 0u);

    // A buffer drawn from the ring shares its device buffer.
    ZOR_VertexBuffer* view = adapter.createVertexBuffer(0, 7, 24, true, VB_T_NONE);
    view->m_deviceHandle = ring->m_deviceHandle;
    adapter.m_calls.clear();
    adapter.removeVertexBuffer(view);
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 0u);
    EXPECT_NE(ring->m_deviceHandle, 0u);

    manager.deleteDynamicRingVB();
    EXPECT_EQ(manager.getDynamicRingVB(), nullptr);
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), 1u);
}

TEST(PatchGrid, IndexBuffersDescribeTheirCells)
{
    BufferTestAdapter adapter;
    adapter.postInitDriver();
    for (u32 i = 0; i < GFXAdapter::PatchGridCount; ++i)
    {
        u32 w = GFXAdapter::PatchGridSizes[i][0];
        u32 h = GFXAdapter::PatchGridSizes[i][1];
        const u32 patches = (w < 3 && h < 3) ? 1024 : 24;
        ZOR_IndexBuffer* ib = adapter.getPatchGridIndexBuffer(w, h);
        ASSERT_NE(ib, nullptr);
        ASSERT_EQ(ib->m_nIndices, w * h * patches * 6) << w << " x " << h;
        const u16* idx = BufferTestAdapter::indices(ib);
        // Last cell of the last patch.
        const u32 v = (patches - 1) * (w + 1) * (h + 1) + (h - 1) * (w + 1) + (w - 1);
        const u16* last = idx + ib->m_nIndices - 6;
        const u16 expected[6] = {u16(v), u16(v + 1), u16(v + w + 2), u16(v), u16(v + w + 2), u16(v + w + 1)};
        EXPECT_EQ(std::memcmp(last, expected, sizeof expected), 0) << w << " x " << h;
    }
    u32 w = 2;
    u32 h = 2;
    EXPECT_EQ(adapter.getPatchGridIndexBuffer(w, h)->m_nIndices, 24576u);
    w = 4;
    h = 4;
    EXPECT_EQ(adapter.getPatchGridIndexBuffer(w, h)->m_nIndices, 2304u);
    const u16* first = BufferTestAdapter::indices(adapter.getPatchGridIndexBuffer(w, h));
    const u16 firstCell[6] = {0, 1, 6, 0, 6, 5};
    EXPECT_EQ(std::memcmp(first, firstCell, sizeof firstCell), 0);

    // An unknown size falls back to 1 x 1 and says so through the arguments.
    w = 3;
    h = 3;
    ZOR_IndexBuffer* ib = adapter.getPatchGridIndexBuffer(w, h);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
    u32 w1 = 1;
    u32 h1 = 1;
    EXPECT_EQ(ib, adapter.getPatchGridIndexBuffer(w1, h1));
    w = 128;
    h = 128;
    ZOR_VertexBuffer* vb = adapter.getPatchGridVertexBuffer(w, h);
    EXPECT_EQ(vb, adapter.getPatchGridVertexBuffer(w1, h1));
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);

    adapter.m_calls.clear();
    adapter.removePatchGridInternalBuffers();
    EXPECT_EQ(countOf(adapter.m_calls, "releaseIB"), GFXAdapter::PatchGridCount);
    EXPECT_EQ(countOf(adapter.m_calls, "releaseVB"), GFXAdapter::PatchGridCount);
    w = 1;
    h = 1;
    EXPECT_EQ(adapter.getPatchGridVertexBuffer(w, h), nullptr);
}

TEST(PatchGrid, VertexBuffersHoldTwentyFourPatches)
{
    BufferTestAdapter adapter;
    adapter.createPatchGridInternalBuffers();
    for (u32 i = 0; i < GFXAdapter::PatchGridCount; ++i)
    {
        u32 w = GFXAdapter::PatchGridSizes[i][0];
        u32 h = GFXAdapter::PatchGridSizes[i][1];
        const ZOR_VertexBuffer* vb = adapter.getPatchGridVertexBuffer(w, h);
        ASSERT_NE(vb, nullptr);
        const u32 perPatch = (w + 1) * (h + 1);
        EXPECT_EQ(vb->m_nVertex, perPatch * 24);
        EXPECT_EQ(vb->m_stride, 20u);
        EXPECT_EQ(vb->m_vertexFormat, 5);
        EXPECT_EQ(vb->m_type, VB_T_PATCHGRID);
        EXPECT_FALSE(vb->m_dynamic);
        const f32* f = static_cast<const f32*>(vb->m_cpuData);
        // Each vertex is (u, v, patch, u, v), u and v summed step by step.
        for (u32 patch : {0u, 23u})
        {
            f32 v = 0.0f;
            for (u32 j = 0; j <= h; ++j)
            {
                f32 u = 0.0f;
                for (u32 k = 0; k <= w; ++k)
                {
                    const f32* vertex = f + 5 * (patch * perPatch + j * (w + 1) + k);
                    const f32 expected[5] = {u, v, f32(patch), u, v};
                    ASSERT_EQ(std::memcmp(vertex, expected, sizeof expected), 0)
                        << w << " x " << h << " patch " << patch << " (" << k << ", " << j << ")";
                    u += 1.0f / f32(w);
                }
                v += 1.0f / f32(h);
            }
        }
    }
}

// Draws with the shared buffers never reach past what they describe: a quad
// draw is cut to the sprite quads, a patch draw to the patches the vertex
// buffer holds (the small grids' index buffers describe 1024).
TEST(PatchGrid, DrawCountsStayInsideTheSharedBuffers)
{
    BufferTestAdapter adapter;
    adapter.createPatchGridInternalBuffers();
    {
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(GFXAdapter::clampPatchGridDrawCount(24), 24u);
        EXPECT_EQ(GFXAdapter::clampPatchGridDrawCount(0), 0u);
        EXPECT_TRUE(log.lineList().empty());
        EXPECT_EQ(GFXAdapter::clampPatchGridDrawCount(25), 24u);
        EXPECT_EQ(GFXAdapter::clampPatchGridDrawCount(1024), 24u);
        EXPECT_EQ(log.lineList().size(), 2u);
    }
    for (u32 i = 0; i < GFXAdapter::PatchGridCount; ++i)
    {
        u32 w = GFXAdapter::PatchGridSizes[i][0];
        u32 h = GFXAdapter::PatchGridSizes[i][1];
        const ZOR_IndexBuffer* ib = adapter.getPatchGridIndexBuffer(w, h);
        const ZOR_VertexBuffer* vb = adapter.getPatchGridVertexBuffer(w, h);
        const u32 described = ib->m_nIndices / (w * h * 6);
        const u32 drawn = GFXAdapter::clampPatchGridDrawCount(described);
        const u16* idx = BufferTestAdapter::indices(ib);
        const u16 highest = *std::max_element(idx, idx + drawn * w * h * 6);
        EXPECT_LT(highest, vb->m_nVertex) << w << " x " << h;
    }

    ZOR_IndexBuffer* sprites = adapter.needSpriteIndexBuffer(10);
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->m_nIndices, 32768u);
    EXPECT_EQ(adapter.needSpriteIndexBuffer(70000), sprites);
    const u16* idx = BufferTestAdapter::indices(sprites);
    const u16 firstQuads[12] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    EXPECT_EQ(std::memcmp(idx, firstQuads, sizeof firstQuads), 0);
    const u32 b = 4 * 5460;
    const u16 lastQuad[6] = {u16(b), u16(b + 1), u16(b + 2), u16(b + 2), u16(b + 3), u16(b)};
    EXPECT_EQ(std::memcmp(idx + 6 * 5460, lastQuad, sizeof lastQuad), 0);
    EXPECT_EQ(idx[32766], 0u);
    EXPECT_EQ(idx[32767], 0u);

    ZOR::Test::LogLineCapture log;
    EXPECT_EQ(GFXAdapter::clampSpriteDrawCount(5461), 5461u);
    EXPECT_TRUE(log.lineList().empty());
    EXPECT_EQ(GFXAdapter::clampSpriteDrawCount(5462), 5461u);
    EXPECT_EQ(GFXAdapter::clampSpriteDrawCount(0xFFFFFFFF), 5461u);
    EXPECT_EQ(log.lineList().size(), 2u);

    // Filling never writes more quads than the buffer's indices hold.
    ZOR_IndexBuffer* small = adapter.createIndexBuffer(12, false);
    GFXAdapter::FillSpriteIndexBuffer(small, 5461);
    const u16* smallIdx = BufferTestAdapter::indices(small);
    EXPECT_EQ(std::memcmp(smallIdx, firstQuads, sizeof firstQuads), 0);
    EXPECT_EQ(smallIdx[12], 0u); // the adapter's guard element stays untouched
    adapter.removeIndexBuffer(small);
}
} // namespace
} // namespace ZOR
