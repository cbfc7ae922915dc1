#include "engine/animation/AnimManager.h"

#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchBankResource.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/display/View.h"

namespace ZOR
{
bool AMVRenderData::operator==(const AMVRenderData& other) const
{
    if (m_amvId != other.m_amvId || m_viewMask != other.m_viewMask)
        return false;
    const f32 dz = m_z - other.m_z;
    if (!(dz < DepthTolerance && dz > -DepthTolerance))
        return false;
    if (m_param.m_useShadow != other.m_param.m_useShadow || m_param.m_useStaticFog != other.m_param.m_useStaticFog)
        return false;
    return !m_param.m_useStaticFog || m_param.m_colorFog == other.m_param.m_colorFog;
}

void AMVRenderData::growAABB(const AABB& box)
{
    if (!m_aabb.isValid())
        m_aabb = box;
    else if (box.isValid())
        m_aabb.grow(box);
}

void AMVRenderData::computeMaskFromViews(const vector<View*>& views)
{
    m_viewMask = 0;
    for (const View* view : views)
        if (view != nullptr)
            m_viewMask |= view->getMaskView();
}

AMVInfo::AMVInfo()
{
    // Drawn in no pass until a fill gives it a registered material.
    m_mesh.setPassFilterFlag(0);
}

AnimManager::AnimManager()
{
    _instance = this;
}

AnimManager::~AnimManager()
{
    unlockAnimMeshVertexBuffers();
    for (AMVData& list : m_batchLists)
    {
        for (AMVInfo& batch : list.m_batches)
        {
            batch.m_mesh.emptyIndexedMesh();
            for (JobUpdateAMV*& job : batch.m_jobs)
            {
                delete job;
                job = nullptr;
            }
            batch.m_jobs.clear();
        }
    }
    if (_instance == this)
        _instance = nullptr;
}

void AnimManager::synchronize()
{
    u32 i = 0;
    while (i < m_pendingFrames.size())
    {
        AnimData& entry = m_pendingFrames[i];
        if (entry.m_kind == 0)
        {
            if (entry.m_info != nullptr)
                entry.m_info->copyWorkingToCurrent();
            m_pendingFrames.removeAtUnordered(i);
        }
        else
        {
            ++i;
        }
    }
    m_pendingFrames.clear();
}

u32 AnimManager::getAnimMeshVertexIdFromMaterial(const GFX_MATERIAL& material)
{
    for (MaterialData& entry : m_materials)
    {
        if (entry.m_material == material)
        {
            ++entry.m_refCount;
            return entry.m_id;
        }
    }
    MaterialData entry;
    entry.m_id = m_nextAmvId;
    entry.m_refCount = 1;
    entry.m_material = material;
    if (!m_materials.push_back(entry))
    {
        ZOR_LOG_ERROR("AnimManager: no memory for anim-mesh-vertex material %u", m_nextAmvId);
        return 0xFFFFFFFFu;
    }
    return m_nextAmvId++;
}

u32 AnimManager::getMaterialIndexFromId(u32 id) const
{
    const u32 count = m_materials.size();
    if (count == 0)
        return 0xFFFFFFFFu;
    if (count <= LinearSearchMax)
    {
        for (u32 i = 0; i < count; ++i)
            if (m_materials[i].m_id == id)
                return i;
        return 0xFFFFFFFFu;
    }
    u32 lo = 0;
    u32 hi = count - 1;
    while (lo != hi && hi - lo != 1)
    {
        const u32 mid = (lo + hi) / 2;
        if (m_materials[mid].m_id < id)
            lo = mid;
        else
            hi = mid;
    }
    if (m_materials[lo].m_id == id)
        return lo;
    if (m_materials[hi].m_id == id)
        return hi;
    return 0xFFFFFFFFu;
}

void AnimManager::releaseAnimMeshVertexId(u32 id)
{
    const u32 index = getMaterialIndexFromId(id);
    if (index == 0xFFFFFFFFu)
        return;
    MaterialData& entry = m_materials[index];
    if (entry.m_refCount > 0)
        --entry.m_refCount;
    if (entry.m_refCount > 0)
        return;
    for (AMVData& list : m_batchLists)
    {
        for (AMVInfo& batch : list.m_batches)
        {
            ZOR_Mesh& mesh = batch.m_mesh;
            if (!mesh.m_materials.empty() && mesh.m_materials[0] == entry.m_material)
            {
                mesh.m_materials.clear();
                mesh.setPassFilterFlag(0);
            }
        }
    }
    m_materials.erase(m_materials.begin() + index);
}

void AnimManager::animMeshVertexStart(bool force)
{
    if (!m_drawnSinceStart && !force)
        return;
    for (AMVData& list : m_batchLists)
        list.m_used = 0;
    m_drawnSinceStart = false;
    m_elementKey = 0;
}

void AnimManager::computeAnimMeshVertex(const AnimMeshVertex& data, const SingleAnimDataRuntime* begin,
                                        const SingleAnimDataRuntime* end, const AMVRenderData& renderData,
                                        const Transform3d& placement, bool is2D)
{
    AMVData& list = m_batchLists[is2D ? List2D : List3D];
    AMVInfo* batch = nullptr;
    for (u32 i = 0; i < list.m_used && i < list.m_batches.size(); ++i)
    {
        if (list.m_batches[i].m_renderData == renderData)
        {
            batch = &list.m_batches[i];
            break;
        }
    }
    if (batch == nullptr)
    {
        if (list.m_used >= list.m_batches.size() && !list.m_batches.resize(list.m_used + 1))
        {
            ZOR_LOG_ERROR("AnimManager: no memory for anim-mesh-vertex batch %u", list.m_used);
            return;
        }
        batch = &list.m_batches[list.m_used++];
        AMVRenderData& key = batch->m_renderData;
        key.m_param = renderData.m_param;
        key.m_amvId = renderData.m_amvId;
        key.m_z = renderData.m_z;
        key.m_viewMask = renderData.m_viewMask;
        key.m_aabb = renderData.m_aabb;
        key.m_sortElements = renderData.m_sortElements;
        key.m_param.m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        batch->m_elements.clear();
        batch->m_runs.clear();
    }
    else
    {
        batch->m_renderData.growAABB(renderData.m_aabb);
    }
    AMVInfoElement element;
    element.m_color = renderData.m_param.m_colorFactor;
    element.m_data = &data;
    element.m_begin = begin;
    element.m_end = end;
    element.m_placement = placement;
    element.m_key = m_elementKey++;
    if (!batch->m_elements.push_back(element))
        ZOR_LOG_ERROR("AnimManager: no memory for an anim-mesh-vertex element");
}

bool AnimManager::loadAnimSkeleton(AnimSkeletonResource* resource, const Path& path, const Platform& platform,
                                   bool flag)
{
    if (resource == nullptr)
        return false;
    AnimSkeleton* skeleton = new (MemoryId::mId_Animation) AnimSkeleton();
    if (skeleton == nullptr)
        return false;
    if (!skeleton->loadFile(path, platform, flag))
    {
        delete skeleton;
        return false;
    }
    resource->setSkeleton(skeleton);
    return true;
}

bool AnimManager::loadAnimPatchBank(AnimPatchBankResource* resource, const Path& path, bool flag)
{
    if (resource == nullptr)
        return false;
    AnimPatchBank* bank = new (MemoryId::mId_Animation) AnimPatchBank();
    if (bank == nullptr)
        return false;
    const FileServer* server = FileServer::getptr();
    if (!bank->loadFile(path, server != nullptr ? server->getPlatform() : Platform(), flag))
    {
        delete bank;
        return false;
    }
    resource->setPatchBank(bank);
    return true;
}

void AnimManager::setPathStringID(const Path& path, StringID id)
{
    m_pathById.set(id.getId(), path);
}

const Path& AnimManager::getPath(StringID id) const
{
    const Path* path = m_pathById.get(id.getId());
    return path != nullptr ? *path : Path::EmptyPath;
}
} // namespace ZOR
