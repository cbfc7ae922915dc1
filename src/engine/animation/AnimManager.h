#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/KeyArray.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Transform3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/scheduler/Scheduler.h"

// The 2D skeletal animation manager. It loads the cooked skeletons, patch
// banks and tracks for their resources, keeps the table from path ids to
// paths that track archives store paths by, publishes once per frame the
// skeletal frames built during the frame, and batches the anim-mesh-vertex
// (AMV) instances of every component: one AMV id per distinct material, one
// batch per distinct render setting, one dynamic vertex buffer per batch,
// queued into the views' z-lists.

namespace ZOR
{
class AnimInfo;
class AnimMeshVertex;
class AnimPatchBankResource;
class AnimSkeletonResource;
class AnimTrackResource;
class Platform;
class View;
struct SingleAnimDataRuntime;
struct VertexPCT;
class ZOR_IndexBuffer;
class ZOR_VertexBuffer;
struct AMVInfo;

// What decides whether AMV instances may share a batch, and how the batch
// draws.
struct AMVRenderData
{
    // The component's parameters: the colour factor travels with each
    // element; the fog colour, the static-fog flag and the flag after it
    // are part of the key.
    GFXPrimitiveParam m_param;
    u32 m_amvId = 0xFFFFFFFFu;
    f32 m_z = 0.0f;
    // One bit per view (View::getMaskView) in which the instances show.
    u64 m_viewMask = 0;
    // Empty until grown.
    AABB m_aabb = AABB(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    bool m_sortElements = true;

    // Depth tolerance of the key.
    static constexpr f32 DepthTolerance = 0.00001f;

    // Same id and view mask, depths closer than DepthTolerance, same
    // static-fog and shadow flags and, with static fog, the same fog colour.
    bool operator==(const AMVRenderData& other) const;
    bool operator!=(const AMVRenderData& other) const { return !(*this == other); }
    // An empty box is replaced, otherwise the union.
    void growAABB(const AABB& box);
    // m_viewMask = OR of the views' masks (0 for none).
    void computeMaskFromViews(const vector<View*>& views);
};

// One call of computeAnimMeshVertex: a run of a component's instances.
struct AMVInfoElement
{
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    const AnimMeshVertex* m_data = nullptr;
    const SingleAnimDataRuntime* m_begin = nullptr;
    const SingleAnimDataRuntime* m_end = nullptr;
    Transform3d m_placement = Transform3d::Identity();
    // Registration number of the element in its frame (counted across both
    // lists from animMeshVertexStart): the element order and the depth bias
    // are keyed on it, so that a frame depends on the order of the calls and
    // never on addresses.
    u32 m_key = 0;
};

// One vertex run of a batch: at most MaxRunVertices vertices, drawn by one
// mesh element.
struct AMVMeshEmelementInfo
{
    u32 m_element = 0;     // element where the run starts
    u32 m_instance = 0;    // instance within that element where it starts
    u32 m_vertexCount = 0; // vertices of the run
    u32 m_firstVertex = 0; // where the run starts in the vertex buffer
};

// Fills one run of a batch into the batch's locked vertex buffer. Jobs are
// owned by their batch and kept from frame to frame.
class JobUpdateAMV : public Job
{
public:
    static inline u32 _jobTag_UpdateAMV = 0xFFFFFFFFu;

    JobUpdateAMV() : Job(true) {}

    u32 getTag() const override { return _jobTag_UpdateAMV; }
    void execute(bool) override;

    AMVInfo* m_info = nullptr;
    u32 m_run = 0;
};

// The body of a fill job: writes run `run` of the batch. Never writes past
// the run's vertex count nor past the locked buffer; an instance whose
// animation is out of range or has no frames writes nothing.
void mainJobUpdateAMV(AMVInfo* info, u32 run);
// The vertices an instance takes in a batch: AnimMeshVertex::getVertexCount,
// or 0 for a frame too large for any run (it is never placed).
u32 getAMVInstanceVertexCount(const AnimMeshVertex& data, const SingleAnimDataRuntime& instance);

// One batch.
struct AMVInfo
{
    AMVInfo();

    // Key and drawing parameters; the colour factor is white (per-instance
    // colours travel in the elements).
    AMVRenderData m_renderData;
    vector<AMVInfoElement, MemoryId::mId_Animation> m_elements;
    f32 m_zBias = 0.0f;
    ZOR_Mesh m_mesh;
    // Vertices the mesh's buffers hold: 0 until the first fill, then a
    // multiple of MaxRunVertices.
    u32 m_vertexCapacity = 0;
    vector<AMVMeshEmelementInfo, MemoryId::mId_Animation> m_runs;
    // The locked buffer's write pointer during a fill, the vertices it may
    // receive, and that buffer (null once unlocked).
    VertexPCT* m_vertexWrite = nullptr;
    u32 m_vertexWriteCapacity = 0;
    ZOR_VertexBuffer* m_lockedBuffer = nullptr;
    vector<JobUpdateAMV*, MemoryId::mId_Animation> m_jobs;

    // Elements in ascending key order (a list of 0 or 1 element is left
    // alone).
    void sortElementList();
    // Lays the instances out in runs, grows and locks the vertex buffer,
    // rebuilds the mesh elements and runs one fill job per run.
    void computeMeshListJobbed();
};

class AnimManager : public TemplateSingleton<AnimManager>
{
public:
    // A skeletal frame built in a job, published by the next synchronize.
    struct AnimData
    {
        // 0 is the only kind that is published.
        u32 m_kind = 0;
        ObjectRef m_owner;
        AnimInfo* m_info = nullptr;
    };

    struct MaterialData
    {
        u32 m_id = 0;
        u32 m_refCount = 0;
        GFX_MATERIAL m_material;
    };

    struct AMVData
    {
        // Allocated batches are kept from frame to frame.
        vector<AMVInfo, MemoryId::mId_Animation> m_batches;
        // Batches in use this frame (the first m_used).
        u32 m_used = 0;
    };

    enum : u32
    {
        List3D = 0,
        List2D = 1,
        ListCount = 2,
    };

    // Vertices of one run at most, and the capacity step of the buffers.
    static constexpr u32 MaxRunVertices = 1365;
    // Depth bias per step of an element key.
    static constexpr f32 ZBiasStep = 0.000000001f;
    // Id lookups search binary above this many materials.
    static constexpr u32 LinearSearchMax = 8;

    // Becomes the singleton instance; the destructor forgets it and empties
    // every batch's mesh and jobs.
    AnimManager();
    ~AnimManager();
    AnimManager(const AnimManager&) = delete;
    AnimManager& operator=(const AnimManager&) = delete;

    // Publishes the pending frames of kind 0 (AnimInfo::copyWorkingToCurrent)
    // and drops the others; the list ends empty.
    void synchronize();

    // AMV ids: one per distinct material (GFX_MATERIAL::operator==), counted
    // by reference, handed out in increasing order and never reused.
    u32 getAnimMeshVertexIdFromMaterial(const GFX_MATERIAL& material);
    // Index of the id in m_materials, or 0xFFFFFFFF.
    u32 getMaterialIndexFromId(u32 id) const;
    // Drops one reference; the last one clears the material of every batch
    // that drew with it and forgets it. An unknown id does nothing.
    void releaseAnimMeshVertexId(u32 id);

    // Resets both batch lists when a draw happened since the last start, or
    // when forced.
    void animMeshVertexStart(bool force);
    // Adds the instances [begin, end) of one component to the matching batch
    // of the 3D or the 2D list (a new batch when none matches).
    void computeAnimMeshVertex(const AnimMeshVertex& data, const SingleAnimDataRuntime* begin,
                               const SingleAnimDataRuntime* end, const AMVRenderData& renderData,
                               const Transform3d& placement, bool is2D);
    template <MemoryId::ZOR_ALLOCATOR_IDS Category>
    void computeAnimMeshVertex(const AnimMeshVertex& data, const vector<SingleAnimDataRuntime, Category>& instances,
                               const AMVRenderData& renderData, const Transform3d& placement, bool is2D)
    {
        computeAnimMeshVertex(data, instances.begin(), instances.end(), renderData, placement, is2D);
    }
    // Fills the vertex buffers of every batch in use (3D list, then 2D),
    // then unlocks them.
    void fillAnimMeshVertex();
    // Unlocks every buffer a fill locked and has not unlocked yet: each
    // locked buffer is unlocked exactly once, so calling it again is
    // harmless.
    void unlockAnimMeshVertexBuffers();
    // Queues the 3D batches into the main z-list of the view and of its
    // active child views, with depth m_z + m_zBias.
    void AnimMeshVertexDraw(const View& view);
    // Queues the 2D batches whose mask meets the view's mask id into the
    // view's 2D list, with depth m_z.
    void AnimMeshVertexDraw2D(const View& view);

    // Each creates its data object, loads it from path for the platform
    // (the file server's current one for banks and tracks) and on success
    // hands it to the resource and returns true; otherwise deletes it and
    // returns false.
    [[nodiscard]] bool loadAnimSkeleton(AnimSkeletonResource* resource, const Path& path, const Platform& platform,
                                        bool flag);
    [[nodiscard]] bool loadAnimPatchBank(AnimPatchBankResource* resource, const Path& path, bool flag);
    [[nodiscard]] bool loadAnimTrack(AnimTrackResource* resource, const Path& path, bool flag);

    // Records or replaces the path of an id (no lock: written while tracks
    // load on the loading thread).
    void setPathStringID(const Path& path, StringID id);
    // The recorded path, or the empty path.
    const Path& getPath(StringID id) const;

    const AMVData& getBatchList(u32 list) const { return m_batchLists[list < ListCount ? list : List2D]; }
    AMVData& getBatchList(u32 list) { return m_batchLists[list < ListCount ? list : List2D]; }
    const vector<MaterialData, MemoryId::mId_Animation>& getMaterials() const { return m_materials; }
    u32 getNextAmvId() const { return m_nextAmvId; }
    bool hasDrawnSinceStart() const { return m_drawnSinceStart; }

    // Appended to by the skeletal animation component when it starts a
    // frame job.
    SafeArray<AnimData, 8, MemoryId::mId_Animation> m_pendingFrames;

private:
    void drawView(const View& view);

    KeyArray<Path> m_pathById;
    u32 m_nextAmvId = 0;
    vector<MaterialData, MemoryId::mId_Animation> m_materials;
    AMVData m_batchLists[ListCount];
    bool m_drawnSinceStart = false;
    // Registration counter of this frame's elements.
    u32 m_elementKey = 0;
};
} // namespace ZOR
