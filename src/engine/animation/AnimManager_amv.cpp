// The anim-mesh-vertex batches: their layout in runs, the fill jobs, the
// vertex buffers and the queueing into the views' z-lists.
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"

namespace ZOR
{
namespace
{
constexpr u32 AMVVertexStride = 24;
// Buffer kind of the batches' vertex buffers.
constexpr dbEnumType AMVBufferKind = static_cast<dbEnumType>(6);

void lockBuffer(ZOR_VertexBuffer* buffer, void** out)
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->getVertexBufferManager().LockVertexBuffer(buffer, out);
    else
        buffer->Lock(out);
}

void unlockBuffer(ZOR_VertexBuffer* buffer)
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->getVertexBufferManager().UnlockVertexBuffer(buffer);
    else
        buffer->Unlock();
}

void unlockBatch(AMVInfo& batch)
{
    if (batch.m_lockedBuffer != nullptr)
        unlockBuffer(batch.m_lockedBuffer);
    batch.m_lockedBuffer = nullptr;
    batch.m_vertexWrite = nullptr;
    batch.m_vertexWriteCapacity = 0;
}
} // namespace

u32 getAMVInstanceVertexCount(const AnimMeshVertex& data, const SingleAnimDataRuntime& instance)
{
    const u32 count = data.getVertexCount(instance.m_anim, instance.m_frame);
    return count <= AnimManager::MaxRunVertices ? count : 0;
}

// The job has nothing to publish afterwards (jobs here have no synchronize
// step): the batch unlocks its buffer once every run has been filled.
void JobUpdateAMV::execute(bool)
{
    mainJobUpdateAMV(m_info, m_run);
}

void mainJobUpdateAMV(AMVInfo* info, u32 runIndex)
{
    if (info == nullptr || runIndex >= info->m_runs.size() || info->m_vertexWrite == nullptr)
        return;
    const AMVMeshEmelementInfo& run = info->m_runs[runIndex];
    const u32 elementCount = info->m_elements.size();
    if (run.m_element >= elementCount || run.m_firstVertex >= info->m_vertexWriteCapacity)
        return;
    // What the run may write: its own count, cut to the locked buffer.
    const u32 room = run.m_vertexCount < info->m_vertexWriteCapacity - run.m_firstVertex
                         ? run.m_vertexCount
                         : info->m_vertexWriteCapacity - run.m_firstVertex;
    VertexPCT* out = info->m_vertexWrite + run.m_firstVertex;
    u32 written = 0;
    for (u32 e = run.m_element; e < elementCount; ++e)
    {
        const AMVInfoElement& element = info->m_elements[e];
        if (element.m_data == nullptr || element.m_begin == nullptr || element.m_end < element.m_begin)
            continue;
        const SingleAnimDataRuntime* instance = element.m_begin;
        if (e == run.m_element)
        {
            if (run.m_instance > static_cast<u32>(element.m_end - element.m_begin))
                continue;
            instance += run.m_instance;
        }
        for (; instance != element.m_end; ++instance)
        {
            if (written >= room)
                return;
            const u32 count = getAMVInstanceVertexCount(*element.m_data, *instance);
            if (count == 0)
                continue;
            if (count > room - written)
                return;
            element.m_data->fillVertexPCT(out, *instance, element.m_placement, element.m_color);
            written += count;
            out += count;
        }
    }
}

void AMVInfo::sortElementList()
{
    // Insertion sort on the registration key: stable, allocates nothing, and
    // a single pass for the usual list that is already in order.
    const u32 count = m_elements.size();
    for (u32 i = 1; i < count; ++i)
    {
        if (m_elements[i - 1].m_key <= m_elements[i].m_key)
            continue;
        const AMVInfoElement moved = m_elements[i];
        u32 j = i;
        for (; j > 0 && m_elements[j - 1].m_key > moved.m_key; --j)
            m_elements[j] = m_elements[j - 1];
        m_elements[j] = moved;
    }
}

void AMVInfo::computeMeshListJobbed()
{
    constexpr u32 MaxRun = AnimManager::MaxRunVertices;
    // A buffer still locked from an unfinished fill is given back first.
    unlockBatch(*this);
    GFXAdapter* adapter = GFXAdapter::getptr();
    ZOR_IndexBuffer* indices = nullptr;
    if (adapter != nullptr)
    {
        // Every four vertices make two triangles.
        u32 w = 1;
        u32 h = 1;
        indices = adapter->getPatchGridIndexBuffer(w, h);
    }
    if (m_vertexCapacity == 0)
    {
        m_vertexCapacity = MaxRun;
        m_mesh.initStaticIndexMesh(VertexFormat_PCT, indices, MaxRun, VB_LOCK_DYNAMIC_PAIR);
    }

    m_zBias = 0.0f;
    m_runs.clear();
    m_runs.push_back(AMVMeshEmelementInfo{});
    u32 total = 0;
    u32 current = 0;
    for (u32 e = 0; e < m_elements.size(); ++e)
    {
        const AMVInfoElement& element = m_elements[e];
        m_zBias += static_cast<f32>(element.m_key & 0xFFFFu) * AnimManager::ZBiasStep;
        if (element.m_data == nullptr || element.m_begin == nullptr || element.m_end < element.m_begin)
            continue;
        const u32 instanceCount = static_cast<u32>(element.m_end - element.m_begin);
        for (u32 i = 0; i < instanceCount; ++i)
        {
            const u32 count = getAMVInstanceVertexCount(*element.m_data, element.m_begin[i]);
            if (count == 0)
                continue;
            if (m_runs[current].m_vertexCount + count > MaxRun)
            {
                if (!m_runs.push_back(AMVMeshEmelementInfo{e, i, 0, total}))
                    break;
                ++current;
            }
            m_runs[current].m_vertexCount += count;
            total += count;
        }
    }

    if (m_vertexCapacity < total)
    {
        while (m_vertexCapacity < total)
            m_vertexCapacity += MaxRun;
        m_mesh.removeVertexBuffer(1);
        m_mesh.createVertexBuffer(m_vertexCapacity, VertexFormat_PCT, AMVVertexStride, VB_LOCK_DYNAMIC_PAIR,
                                  AMVBufferKind);
    }
    // The two buffers alternate from fill to fill: the GPU may still read
    // the previous frame's.
    if (m_mesh.m_vertexBufferPair[0] != nullptr && m_mesh.m_vertexBufferPair[1] != nullptr)
        m_mesh.m_vertexBuffer = m_mesh.m_vertexBuffer == m_mesh.m_vertexBufferPair[0] ? m_mesh.m_vertexBufferPair[1]
                                                                                      : m_mesh.m_vertexBufferPair[0];
    if (total != 0 && m_mesh.m_vertexBuffer != nullptr)
    {
        void* write = nullptr;
        m_lockedBuffer = m_mesh.m_vertexBuffer;
        lockBuffer(m_lockedBuffer, &write);
        m_vertexWrite = static_cast<VertexPCT*>(write);
        m_vertexWriteCapacity = write != nullptr ? m_lockedBuffer->m_nVertex : 0;
    }

    while (m_jobs.size() < m_runs.size())
    {
        JobUpdateAMV* job = new (MemoryId::mId_Animation) JobUpdateAMV();
        if (job == nullptr || !m_jobs.push_back(job))
        {
            delete job;
            break;
        }
    }

    m_mesh.m_elements.clear();
    Scheduler* scheduler = Scheduler::getSingleton();
    for (u32 k = 0; k < m_runs.size(); ++k)
    {
        const AMVMeshEmelementInfo& run = m_runs[k];
        ZOR_MeshElement meshElement;
        meshElement.m_indexBuffer = indices;
        meshElement.m_materialIndex = 0;
        meshElement.m_count = run.m_vertexCount * 6 / 4;
        meshElement.m_startVertex = run.m_firstVertex;
        meshElement.m_vertexCount = run.m_vertexCount;
        m_mesh.m_elements.push_back(meshElement);
        if (k >= m_jobs.size())
            continue;
        JobUpdateAMV* job = m_jobs[k];
        job->m_info = this;
        job->m_run = k;
        if (scheduler != nullptr)
            scheduler->pushJob(job);
        else
            job->execute(true);
    }
}

void AnimManager::fillAnimMeshVertex()
{
    for (AMVData& list : m_batchLists)
    {
        for (u32 b = 0; b < list.m_used && b < list.m_batches.size(); ++b)
        {
            AMVInfo& batch = list.m_batches[b];
            const u32 materialIndex = getMaterialIndexFromId(batch.m_renderData.m_amvId);
            if (materialIndex == 0xFFFFFFFFu)
                continue;
            if (batch.m_renderData.m_sortElements)
                batch.sortElementList();
            batch.computeMeshListJobbed();

            const GFX_MATERIAL& material = m_materials[materialIndex].m_material;
            const GFXOccludeInfo occlusion = batch.m_renderData.m_param.m_occludeInfo;
            ZOR_Mesh& mesh = batch.m_mesh;
            if (mesh.m_materials.empty())
                mesh.m_materials.push_back(material);
            else
                mesh.m_materials[0] = material;
            mesh.addPassFilterFlag(material, occlusion);
            GFXPrimitiveParam& param = mesh.getCommonParam();
            param = batch.m_renderData.m_param;
            param.m_fogVolume = batch.m_renderData.m_aabb;
            mesh.adjustZPassFilterFlag(occlusion);
        }
    }
    unlockAnimMeshVertexBuffers();
}

void AnimManager::unlockAnimMeshVertexBuffers()
{
    for (AMVData& list : m_batchLists)
        for (AMVInfo& batch : list.m_batches)
            unlockBatch(batch);
}

void AnimManager::drawView(const View& view)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const u64 mask = view.getMaskView();
    AMVData& list = m_batchLists[List3D];
    for (u32 b = 0; b < list.m_used && b < list.m_batches.size(); ++b)
    {
        AMVInfo& batch = list.m_batches[b];
        if ((batch.m_renderData.m_viewMask & mask) != 0)
            adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(
                view, &batch.m_mesh, batch.m_zBias + batch.m_renderData.m_z, ObjectRef::InvalidRef);
    }
}

void AnimManager::AnimMeshVertexDraw(const View& view)
{
    drawView(view);
    for (const View* child : View::m_views)
        if (child != nullptr && child != &view && child->isActive() && child->getParentView() == &view)
            drawView(*child);
    m_drawnSinceStart = true;
}

void AnimManager::AnimMeshVertexDraw2D(const View& view)
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
    {
        const u64 mask = static_cast<u32>(view.getMaskId());
        AMVData& list = m_batchLists[List2D];
        for (u32 b = 0; b < list.m_used && b < list.m_batches.size(); ++b)
        {
            AMVInfo& batch = list.m_batches[b];
            if ((batch.m_renderData.m_viewMask & mask) != 0)
                adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(
                    view, &batch.m_mesh, batch.m_renderData.m_z, ObjectRef::InvalidRef);
        }
    }
    m_drawnSinceStart = true;
}
} // namespace ZOR
