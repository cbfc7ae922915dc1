#include "PlainGFXAdapter.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u8 Untouched = 0xCD;

// Hands out CPU memory for every vertex buffer lock, with guard bytes after
// the buffer, and counts locks and unlocks per buffer.
class MemoryGFXAdapter : public Test::PlainGFXAdapter
{
public:
    static constexpr u32 GuardBytes = 256;

    using GFXAdapter::createVertexBuffer;
    using GFXAdapter::UnlockVertexBuffer;

    void createVertexBuffer(ZOR_VertexBuffer* buffer) override { buffer->m_deviceHandle = ++m_nextHandle; }
    void releaseVertexBuffer(ZOR_VertexBuffer* buffer) override { m_memory.erase(buffer); }
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32, u32, u32) override
    {
        std::vector<u8>& memory = m_memory[buffer];
        if (memory.empty())
            memory.assign(buffer->m_size + GuardBytes, Untouched);
        ++m_locks[buffer];
        *out = memory.data();
    }
    void UnlockVertexBuffer(ZOR_VertexBuffer* buffer) override { ++m_unlocks[buffer]; }

    // The buffer's vertices as last written.
    const VertexPCT* vertices(const ZOR_VertexBuffer* buffer) const
    {
        const auto found = m_memory.find(const_cast<ZOR_VertexBuffer*>(buffer));
        return found != m_memory.end() ? reinterpret_cast<const VertexPCT*>(found->second.data()) : nullptr;
    }
    // Every byte from `from` (in bytes) to the end of the guard is untouched.
    bool untouchedFrom(const ZOR_VertexBuffer* buffer, u32 from) const
    {
        const std::vector<u8>& memory = m_memory.at(const_cast<ZOR_VertexBuffer*>(buffer));
        for (u32 i = from; i < memory.size(); ++i)
            if (memory[i] != Untouched)
                return false;
        return true;
    }

    std::map<ZOR_VertexBuffer*, std::vector<u8>> m_memory;
    std::map<ZOR_VertexBuffer*, int> m_locks;
    std::map<ZOR_VertexBuffer*, int> m_unlocks;
    u64 m_nextHandle = 0;
};

// Animation a has frames[a] frames; frame f of animation a is one patch
// (patchesPerFrame of them) whose corner k sits at (100 a + 10 f + k, k) and
// uses texture coordinates 4 p .. 4 p + 3; coordinate i is (i, -i).
struct Flipbook
{
    AnimMeshVertex data;

    Flipbook(std::initializer_list<u32> frames, u32 patchesPerFrame = 1)
    {
        data.m_animFrames.resize(static_cast<u32>(frames.size()));
        u32 a = 0;
        for (u32 frameCount : frames)
        {
            for (u32 f = 0; f < frameCount; ++f)
            {
                AnimMeshVertex::FrameMeshInfo frame;
                frame.m_firstPatch = data.m_patches.size();
                frame.m_patchCount = patchesPerFrame;
                data.m_animFrames[a].push_back(frame);
                for (u32 p = 0; p < patchesPerFrame; ++p)
                {
                    AnimMeshVertex::PatchData patch;
                    patch.m_uvIndex = static_cast<u16>(4 * (data.m_patches.size() % 8));
                    patch.m_alphaIndices = 0xFFFF;
                    for (u32 k = 0; k < 4; ++k)
                        patch.m_corners[k] = Vec2d(static_cast<f32>(100 * a + 10 * f + k), static_cast<f32>(k));
                    data.m_patches.push_back(patch);
                }
            }
            data.m_animBounds.push_back(AABB(Vec2d(0, 0), Vec2d(1, 1)));
            ++a;
        }
        for (u32 i = 0; i < 64; ++i)
            data.m_uvs.push_back(Vec2d(static_cast<f32>(i), -static_cast<f32>(i)));
    }
};

SingleAnimDataRuntime instanceOf(u32 anim, u32 frame)
{
    SingleAnimDataRuntime instance;
    instance.m_anim = anim;
    instance.m_frame = frame;
    return instance;
}

Transform3d placementAt(f32 x, f32 y, f32 depth, Vec2d xAxis = Vec2d(1, 0), Vec2d yAxis = Vec2d(0, 1))
{
    return Transform3d(matrix2d(xAxis, yAxis), Vec3d(x, y, depth));
}

AMVRenderData renderKeyOf(u32 amvId, f32 z = 0.0f, u64 viewMask = 1)
{
    AMVRenderData key;
    key.m_amvId = amvId;
    key.m_z = z;
    key.m_viewMask = viewMask;
    return key;
}

// Vertices filled directly, with room checked by a guard of untouched ones.
struct Filled
{
    std::vector<VertexPCT> vertices;
    bool result = false;

    Filled(const AnimMeshVertex& data, const SingleAnimDataRuntime& instance, u32 room,
           const Transform3d& placement = Transform3d::Identity(), const Color& colour = Color(1, 1, 1, 1))
        : vertices(room + 4)
    {
        std::memset(static_cast<void*>(vertices.data()), Untouched, vertices.size() * sizeof(VertexPCT));
        result = data.fillVertexPCT(vertices.data(), instance, placement, colour);
    }
    bool untouchedFrom(u32 vertex) const
    {
        const u8* bytes = reinterpret_cast<const u8*>(vertices.data());
        for (size_t i = vertex * sizeof(VertexPCT); i < vertices.size() * sizeof(VertexPCT); ++i)
            if (bytes[i] != Untouched)
                return false;
        return true;
    }
};

class AnimMeshVertexBatchTest : public ::testing::Test
{
protected:
    AnimMeshVertexBatchTest()
    {
        m_adapter.postInitDriver();
        m_materialId = m_anims->getAnimMeshVertexIdFromMaterial(m_material);
    }
    ~AnimMeshVertexBatchTest() override
    {
        m_anims.reset();
        View::deleteAll();
    }

    const AMVInfo& batch(u32 list = AnimManager::List3D, u32 index = 0) const
    {
        return m_anims->getBatchList(list).m_batches[index];
    }

    MemoryGFXAdapter m_adapter;
    std::unique_ptr<AnimManager> m_anims = std::make_unique<AnimManager>();
    GFX_MATERIAL m_material;
    u32 m_materialId = 0;
};
} // namespace

TEST(AnimMeshVertexFill, FrameWrapsAndFramelessOrUnknownAnimationsWriteNothing)
{
    Flipbook book({5, 0});
    EXPECT_EQ(book.data.getVertexCount(0, 7), 4u);

    SingleAnimDataRuntime wrapped = instanceOf(0, 7);
    const Filled frame2(book.data, wrapped, 4);
    ASSERT_TRUE(frame2.result);
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(frame2.vertices[k].m_pos.x, 20.0f + k) << "frame 7 of 5 draws frame 2";
    EXPECT_TRUE(frame2.untouchedFrom(4));

    // No frames: no vertex counted, none written, and the frame is kept.
    for (u32 frame : {0u, 5u})
    {
        SingleAnimDataRuntime frameless = instanceOf(1, frame);
        EXPECT_EQ(book.data.getVertexCount(1, frame), 0u);
        const Filled none(book.data, frameless, 0);
        EXPECT_FALSE(none.result);
        EXPECT_TRUE(none.untouchedFrom(0));
        EXPECT_EQ(frameless.m_frame, frame);
    }
    const Filled unknown(book.data, instanceOf(2, 0), 0);
    EXPECT_FALSE(unknown.result);
    EXPECT_TRUE(unknown.untouchedFrom(0));
}

TEST(AnimMeshVertexFill, OpacityStepsAndClampedColourProducts)
{
    Flipbook book({1});
    book.data.m_patches[0].m_alphaIndices = 0x00FF;
    SingleAnimDataRuntime instance;
    instance.m_color = Color(2.0f, 0.5f, -1.0f, 1.0f);
    const Filled out(book.data, instance, 4, Transform3d::Identity(), Color(1.0f, 1.0f, 1.0f, 4.0f));
    const u8 expectedAlpha[4] = {255, 0, 255, 0};
    for (u32 k = 0; k < 4; ++k)
    {
        const ColorInteger c = out.vertices[k].m_color;
        EXPECT_EQ(c.getRed(), 255) << "a product above 1 is clamped before the byte conversion";
        EXPECT_EQ(c.getGreen(), 127) << "0.5 x 255 converted toward zero";
        EXPECT_EQ(c.getBlue(), 0) << "a negative product is clamped to 0";
        EXPECT_EQ(c.getAlpha(), expectedAlpha[k]) << "corner " << k;
    }

    // A middle opacity step scales the alpha: 0x80 / 255 x 0.5.
    book.data.m_patches[0].m_alphaIndices = 0x8080;
    instance.m_color = Color(1, 1, 1, 0.5f);
    const Filled half(book.data, instance, 4);
    EXPECT_EQ(half.vertices[0].m_color.getAlpha(), 64);
    EXPECT_EQ(half.vertices[1].m_color.getAlpha(), 64);
}

TEST(AnimMeshVertexFill, RedirectTableReplacesTheTextureIndex)
{
    Flipbook book({1});
    book.data.m_patches[0].m_uvIndex = 12;
    book.data.m_quadValues.resize(4); // tables of 16 entries
    std::vector<u32> table(16);
    for (u32 i = 0; i < table.size(); ++i)
        table[i] = i;
    table[12] = 40;
    SingleAnimDataRuntime instance;
    instance.m_uvRedirect = table.data();
    const Filled redirected(book.data, instance, 4);
    for (u32 k = 0; k < 4; ++k)
        EXPECT_EQ(redirected.vertices[k].m_uv, Vec2d(40.0f + k, -40.0f - k));

    instance.m_uvRedirect = nullptr;
    const Filled own(book.data, instance, 4);
    EXPECT_EQ(own.vertices[0].m_uv, Vec2d(12, -12));

    // A redirect whose four coordinates leave the list keeps the patch's own.
    table[12] = 62;
    instance.m_uvRedirect = table.data();
    const Filled kept(book.data, instance, 4);
    EXPECT_EQ(kept.vertices[3].m_uv, Vec2d(15, -15));

    // An index past the table is not looked up.
    table[12] = 40;
    book.data.m_patches[0].m_uvIndex = 16;
    const Filled pastTable(book.data, instance, 4);
    EXPECT_EQ(pastTable.vertices[0].m_uv, Vec2d(16, -16));
}

TEST(AnimMeshVertexFill, PlacementThenInstanceTransformAndSummedDepth)
{
    Flipbook book({1});
    SingleAnimDataRuntime instance;
    instance.m_transform = placementAt(1.0f, 2.0f, 0.5f);

    // Mirrored placement: x negated, texture coordinates unchanged.
    const Filled mirrored(book.data, instance, 4, placementAt(10.0f, 0.0f, 2.0f, Vec2d(-1, 0)));
    for (u32 k = 0; k < 4; ++k)
    {
        const VertexPCT& v = mirrored.vertices[k];
        EXPECT_EQ(v.m_pos.x, 10.0f - (1.0f + k)) << k;
        EXPECT_EQ(v.m_pos.y, 2.0f + k) << k;
        EXPECT_EQ(v.m_pos.z, 2.5f) << "placement depth + instance depth";
        EXPECT_EQ(v.m_uv, Vec2d(static_cast<f32>(k), -static_cast<f32>(k)));
    }

    // A rotated placement turns the instance's offset too (b first, then a).
    const Transform3d quarter = placementAt(0.0f, 0.0f, 0.0f, Vec2d(0, 1), Vec2d(-1, 0));
    const Transform3d combined = quarter * instance.m_transform;
    EXPECT_EQ(combined.m_pos, Vec3d(-2.0f, 1.0f, 0.5f));
    EXPECT_EQ(combined.m_rot.m_xAxis, Vec2d(0, 1));
    const Filled rotated(book.data, instance, 4, quarter);
    EXPECT_EQ(rotated.vertices[1].m_pos, Vec3d(-2.0f - 1.0f, 1.0f + 1.0f, 0.5f)) << "corner (1, 1)";
}

TEST_F(AnimMeshVertexBatchTest, InstancesSplitIntoRunsOfAtMost1365Vertices)
{
    Flipbook book({3});
    std::vector<SingleAnimDataRuntime> first(200);
    std::vector<SingleAnimDataRuntime> second(200);
    for (u32 i = 0; i < 200; ++i)
    {
        first[i] = instanceOf(0, i);
        second[i] = instanceOf(0, i + 1);
    }
    m_anims->computeAnimMeshVertex(book.data, first.data(), first.data() + 200, renderKeyOf(m_materialId),
                                   placementAt(0, 0, 0), false);
    m_anims->computeAnimMeshVertex(book.data, second.data(), second.data() + 200, renderKeyOf(m_materialId),
                                   placementAt(1000, 0, 0), false);
    m_anims->fillAnimMeshVertex();

    const AMVInfo& info = batch();
    ASSERT_EQ(info.m_runs.size(), 2u);
    EXPECT_EQ(info.m_runs[0].m_element, 0u);
    EXPECT_EQ(info.m_runs[0].m_instance, 0u);
    EXPECT_EQ(info.m_runs[0].m_vertexCount, 1364u) << "341 instances";
    EXPECT_EQ(info.m_runs[0].m_firstVertex, 0u);
    EXPECT_EQ(info.m_runs[1].m_element, 1u);
    EXPECT_EQ(info.m_runs[1].m_instance, 141u);
    EXPECT_EQ(info.m_runs[1].m_vertexCount, 236u) << "59 instances";
    EXPECT_EQ(info.m_runs[1].m_firstVertex, 1364u);
    EXPECT_EQ(info.m_vertexCapacity, 2730u);

    const ZOR_Mesh& mesh = info.m_mesh;
    ASSERT_EQ(mesh.m_elements.size(), 2u);
    EXPECT_EQ(mesh.m_elements[0].m_count, 2046u);
    EXPECT_EQ(mesh.m_elements[1].m_count, 354u);
    EXPECT_EQ(mesh.m_elements[1].m_startVertex, 1364u);
    EXPECT_NE(mesh.m_elements[1].m_indexBuffer, nullptr);
    ASSERT_EQ(mesh.m_materials.size(), 1u);
    EXPECT_TRUE(mesh.m_materials[0] == m_material);
    EXPECT_NE(mesh.getPassFilterFlag(), 0u);

    // Every instance is in the buffer, in order; nothing past the last one.
    const VertexPCT* v = m_adapter.vertices(mesh.m_vertexBuffer);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[0].m_pos.x, 0.0f);
    EXPECT_EQ(v[4 * 199].m_pos.x, 10.0f * (199 % 3));
    EXPECT_EQ(v[4 * 200].m_pos.x, 1000.0f + 10.0f * 1);
    EXPECT_EQ(v[4 * 341].m_pos.x, 1000.0f + 10.0f * (142 % 3)) << "first vertex of the second run";
    EXPECT_EQ(v[4 * 399 + 3].m_pos.x, 1000.0f + 10.0f * (200 % 3) + 3);
    EXPECT_TRUE(m_adapter.untouchedFrom(mesh.m_vertexBuffer, 1600 * sizeof(VertexPCT)));
}

TEST_F(AnimMeshVertexBatchTest, FramelessInstancesTakeNoRoomAndKeepTheirFrame)
{
    Flipbook book({2, 0});
    std::vector<SingleAnimDataRuntime> instances = {instanceOf(1, 3), instanceOf(0, 1), instanceOf(1, 0),
                                                    instanceOf(7, 0), instanceOf(0, 2)};
    m_anims->computeAnimMeshVertex(book.data, instances.data(), instances.data() + instances.size(),
                                   renderKeyOf(m_materialId), Transform3d::Identity(), false);
    m_anims->fillAnimMeshVertex();

    const AMVInfo& info = batch();
    ASSERT_EQ(info.m_runs.size(), 1u);
    EXPECT_EQ(info.m_runs[0].m_vertexCount, 8u);
    const VertexPCT* v = m_adapter.vertices(info.m_mesh.m_vertexBuffer);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v[0].m_pos.x, 10.0f) << "animation 0 frame 1";
    EXPECT_EQ(v[4].m_pos.x, 0.0f) << "animation 0 frame 2 wraps to 0";
    EXPECT_TRUE(m_adapter.untouchedFrom(info.m_mesh.m_vertexBuffer, 8 * sizeof(VertexPCT)));
    EXPECT_EQ(instances[0].m_frame, 3u);

    // A batch of frameless instances only: no vertex, no lock.
    m_anims->animMeshVertexStart(true);
    m_anims->computeAnimMeshVertex(book.data, instances.data(), instances.data() + 1, renderKeyOf(m_materialId),
                                   Transform3d::Identity(), false);
    m_anims->fillAnimMeshVertex();
    EXPECT_EQ(batch().m_runs[0].m_vertexCount, 0u);
    EXPECT_EQ(batch().m_mesh.m_elements[0].m_count, 0u);
}

TEST(AnimMeshVertexJob, ARunNeverWritesPastItsCountOrTheLockedBuffer)
{
    Flipbook book({1});
    std::vector<SingleAnimDataRuntime> instances(3);
    struct Case
    {
        const char* name;
        AMVMeshEmelementInfo run;
        u32 capacity;
        u32 expectedWritten;
    };
    const Case cases[] = {
        {"whole run", {0, 0, 12, 0}, 16, 12},
        {"run of 0 vertices", {0, 0, 0, 0}, 16, 0},
        {"run ending inside an element", {0, 0, 4, 0}, 16, 4},
        {"run starting at an instance", {0, 2, 4, 4}, 16, 4},
        {"run longer than the buffer", {0, 0, 12, 4}, 10, 4},
        {"run starting past the buffer", {0, 0, 4, 16}, 16, 0},
        {"first element past the list", {1, 0, 4, 0}, 16, 0},
        {"first instance past the element", {0, 9, 4, 0}, 16, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<VertexPCT> buffer(24);
        std::memset(static_cast<void*>(buffer.data()), Untouched, buffer.size() * sizeof(VertexPCT));
        AMVInfo info;
        AMVInfoElement element;
        element.m_data = &book.data;
        element.m_begin = instances.data();
        element.m_end = instances.data() + instances.size();
        info.m_elements.push_back(element);
        info.m_runs.push_back(c.run);
        info.m_vertexWrite = buffer.data();
        info.m_vertexWriteCapacity = c.capacity;
        mainJobUpdateAMV(&info, 0);

        u32 written = 0;
        const u8* bytes = reinterpret_cast<const u8*>(buffer.data());
        for (u32 i = 0; i < buffer.size() * sizeof(VertexPCT); ++i)
            if (bytes[i] != Untouched)
                written = i / sizeof(VertexPCT) + 1;
        EXPECT_EQ(written, c.expectedWritten == 0 ? 0 : c.run.m_firstVertex + c.expectedWritten) << c.name;
    }
}

TEST_F(AnimMeshVertexBatchTest, BuffersAlternateAndEachLockIsUnlockedOnce)
{
    Flipbook book({1});
    const SingleAnimDataRuntime instance;
    ZOR_VertexBuffer* used[3] = {};
    for (ZOR_VertexBuffer*& buffer : used)
    {
        m_anims->animMeshVertexStart(true);
        m_anims->computeAnimMeshVertex(book.data, &instance, &instance + 1, renderKeyOf(m_materialId),
                                       Transform3d::Identity(), false);
        m_anims->fillAnimMeshVertex();
        // The world update's draw step unlocks again after the fill.
        m_anims->unlockAnimMeshVertexBuffers();
        buffer = batch().m_mesh.m_vertexBuffer;
    }
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(used[0], used[2]);
    EXPECT_EQ(m_adapter.m_locks[used[0]], 2);
    EXPECT_EQ(m_adapter.m_locks[used[1]], 1);
    EXPECT_EQ(m_adapter.m_unlocks[used[0]], 2);
    EXPECT_EQ(m_adapter.m_unlocks[used[1]], 1);
    EXPECT_EQ(batch().m_vertexWrite, nullptr);
}

TEST_F(AnimMeshVertexBatchTest, ReleasedMaterialsLeaveTheirBatchesDrawnInNoPass)
{
    Flipbook book({1});
    const SingleAnimDataRuntime instance;
    GFX_MATERIAL other;
    other.setBlendMode(5);
    const u32 otherId = m_anims->getAnimMeshVertexIdFromMaterial(other);
    m_anims->computeAnimMeshVertex(book.data, &instance, &instance + 1, renderKeyOf(m_materialId),
                                   Transform3d::Identity(), false);
    m_anims->computeAnimMeshVertex(book.data, &instance, &instance + 1, renderKeyOf(otherId), Transform3d::Identity(),
                                   true);
    m_anims->computeAnimMeshVertex(book.data, &instance, &instance + 1, renderKeyOf(99), Transform3d::Identity(),
                                   false);
    m_anims->fillAnimMeshVertex();
    ASSERT_EQ(batch().m_mesh.m_materials.size(), 1u);
    EXPECT_NE(batch().m_mesh.getPassFilterFlag(), 0u);
    EXPECT_TRUE(batch(AnimManager::List2D).m_mesh.m_materials[0] == other);
    EXPECT_EQ(batch(AnimManager::List3D, 1).m_mesh.getPassFilterFlag(), 0u) << "unregistered id: skipped";
    EXPECT_TRUE(batch(AnimManager::List3D, 1).m_runs.empty());

    m_anims->releaseAnimMeshVertexId(m_materialId);
    EXPECT_TRUE(batch().m_mesh.m_materials.empty());
    EXPECT_EQ(batch().m_mesh.getPassFilterFlag(), 0u);
    EXPECT_FALSE(batch(AnimManager::List2D).m_mesh.m_materials.empty()) << "other materials stay";
}

TEST_F(AnimMeshVertexBatchTest, BatchesQueueIntoTheirViewsWithStableDepthBias)
{
    View* main = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    View* child = View::createView("child", 3, false, 1, "main");
    View* sleeping = View::createView("sleeping", 3, false, 2, "main");
    child->setActive(true);
    GFX_ZlistManager& zlists = m_adapter.getZlistManager();
    for (View* view : {main, child, sleeping})
        view->setZListViewID(zlists.getUnusedZListView());

    Flipbook book({1});
    const SingleAnimDataRuntime instances[3];
    const u64 mainAndChild = main->getMaskView() | child->getMaskView() | sleeping->getMaskView();
    m_anims->computeAnimMeshVertex(book.data, instances, instances + 1, renderKeyOf(m_materialId, 3.0f, mainAndChild),
                                   Transform3d::Identity(), false);
    m_anims->computeAnimMeshVertex(book.data, instances + 1, instances + 3,
                                   renderKeyOf(m_materialId, 3.0f, mainAndChild), Transform3d::Identity(), false);
    AMVRenderData key2D = renderKeyOf(m_materialId, 7.0f, static_cast<u64>(View::MASK_MAIN));
    m_anims->computeAnimMeshVertex(book.data, instances, instances + 1, key2D, Transform3d::Identity(), true);
    m_anims->fillAnimMeshVertex();
    // The element keys 0 and 1 give the bias, whatever the addresses.
    EXPECT_FLOAT_EQ(batch().m_zBias, 1.0f * AnimManager::ZBiasStep);

    EXPECT_FALSE(m_anims->hasDrawnSinceStart());
    m_anims->AnimMeshVertexDraw(*main);
    m_anims->AnimMeshVertexDraw2D(*main);
    EXPECT_TRUE(m_anims->hasDrawnSinceStart());

    const ZListViewNode& mainNode = *zlists.getNode(*main);
    ASSERT_EQ(mainNode.m_mainList.getCount(), 1u);
    EXPECT_EQ(mainNode.m_mainList[0].m_element, &batch().m_mesh);
    EXPECT_EQ(mainNode.m_mainList[0].m_depth, 3.0f + batch().m_zBias);
    EXPECT_EQ(zlists.getNode(*child)->m_mainList.getCount(), 1u) << "active child view";
    EXPECT_EQ(zlists.getNode(*sleeping)->m_mainList.getCount(), 0u) << "inactive child view";
    const GFX_Zlist<GFXPrimitive>& list2D = mainNode.m_2DLists[GFX_ZlistManager::get2DBucket(7.0f)];
    ASSERT_EQ(list2D.getCount(), 1u);
    EXPECT_EQ(list2D[0].m_element, &batch(AnimManager::List2D).m_mesh) << "bucket of depth 7, no bias";

    // The next display start empties the lists; an empty frame queues nothing.
    zlists.resetAll();
    for (View* view : {main, child, sleeping})
        view->setZListViewID(zlists.getUnusedZListView());
    m_anims->animMeshVertexStart(false);
    m_anims->fillAnimMeshVertex();
    m_anims->AnimMeshVertexDraw(*main);
    m_anims->AnimMeshVertexDraw2D(*main);
    EXPECT_EQ(zlists.getNode(*main)->m_mainList.getCount(), 0u);
    EXPECT_EQ(zlists.getNode(*child)->m_mainList.getCount(), 0u);
}
