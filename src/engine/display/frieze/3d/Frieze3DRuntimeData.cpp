#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/frieze/3d/Frieze3DBuildData.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/resources/ResourceContainer.h"

namespace ZOR
{
namespace
{
// Frames a released vertex buffer stays alive for the frames in flight.
constexpr u32 ReleaseDelay = 1;

AABB3d emptyBox()
{
    return AABB3d(Vec3d(FLT_MAX, FLT_MAX, FLT_MAX), Vec3d(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

} // namespace

const Mesh3DResource* Frieze3DRuntimeData::findMeshResource(const ResourceContainer& resources, const Path& path)
{
    if (path.isEmpty())
        return nullptr;
    for (const ResourceID& id : resources.getResources())
    {
        const Resource* resource = id.getResource();
        if (resource != nullptr && resource->getType() == Resource::ResourceType_Mesh3D &&
            resource->isPhysicallyLoaded() && resource->getPath() == path)
            return static_cast<const Mesh3DResource*>(resource);
    }
    return nullptr;
}

// ---------------------------------------------------------------- source mesh

void Frieze3DRuntimeData::RefMesh::reset()
{
    m_vertices.clear();
    m_bvMin = Vec3d(0.0f, 0.0f, 0.0f);
    m_bvMax = Vec3d(0.0f, 0.0f, 0.0f);
    m_scaledLength = 1.0f;
    m_isValid = false;
    m_resource = nullptr;
}

void Frieze3DRuntimeData::RefMesh::generate(const Mesh3D* mesh)
{
    reset();
    if (mesh == nullptr || mesh->m_vertices.empty())
        return;
    AABB3d box(mesh->m_vertices[0].m_position);
    for (const Mesh3D::UniqueVertex& source : mesh->m_vertices)
    {
        VertexPNCT vertex;
        vertex.m_pos = source.m_position;
        vertex.m_normal = source.m_packedNormal;
        vertex.m_secondary = source.m_packedSecondary;
        vertex.m_color = ColorInteger(0xFFFFFFFFu);
        vertex.m_uv = Vec2d(source.m_u, source.m_v);
        m_vertices.push_back(vertex);
        box.grow(source.m_position);
    }
    m_bvMin = mesh->m_bvComputed ? mesh->getBVMin() : box.getMin();
    m_bvMax = mesh->m_bvComputed ? mesh->getBVMax() : box.getMax();
    m_isValid = true;
}

// ---------------------------------------------------------------- placed piece

bool Frieze3DRuntimeData::Frieze3DMesh::initIndexBuffer(
    const Mesh3DResource& resource, const vector<FriseTextureConfig, MemoryId::mId_Vector>& textures)
{
    const Mesh3D* mesh = resource.getMesh();
    if (mesh == nullptr)
        return false;
    ZOR_Mesh& target = m_prim.m_mesh;
    for (u32 i = 0; i < mesh->m_elements.size(); ++i)
    {
        const Mesh3D::Element& element = mesh->m_elements[i];
        if (element.m_materialIndex >= textures.size())
        {
            ZOR_LOG_ERROR("3D frieze: mesh element %u names texture configuration %u of %u; the frieze is not drawn", i,
                          element.m_materialIndex, textures.size());
            return false;
        }
        // Indices cut into bone palettes address copies of the vertices
        // that the pieces do not have.
        if (resource.getPaletteCount(i) != 0)
        {
            ZOR_LOG_ERROR("3D frieze: mesh element %u is cut into bone palettes; the frieze is not drawn", i);
            return false;
        }
        const u32 before = target.m_elements.size();
        target.addElementAndMaterial(textures[element.m_materialIndex].m_gfxMaterial);
        if (target.m_elements.size() == before)
            return false;
        ZOR_MeshElement& out = target.m_elements.back();
        out.m_indexBuffer = i < resource.getIndexBufferCount() ? resource.getIndexBuffer(i) : nullptr;
        out.m_count = out.m_indexBuffer != nullptr ? 3 * element.m_triangles.size() : 0;
        if (out.m_indexBuffer != nullptr && out.m_indexBuffer->m_nIndices < out.m_count)
            out.m_count = out.m_indexBuffer->m_nIndices;
        out.m_startIndex = 0;
        out.m_vertexCount = mesh->m_vertices.size();
    }
    target.updatePassFilterFlag();
    return true;
}

bool Frieze3DRuntimeData::Frieze3DMesh::update(const vector<const Camera*, MemoryId::mId_Frieze>& cameras,
                                               const Frieze3DBuildData& build, Frieze3DRuntimeData& runtime)
{
    if (!isInFrustum(m_aabbWorld, cameras))
    {
        if (m_isGenerated)
            disposeMesh();
        return false;
    }
    if (m_isGenerated)
        return true;
    if (m_needsRefine)
    {
        refineAABB(build, runtime);
        if (!isInFrustum(m_aabbWorld, cameras))
            return false;
    }
    generateMesh(build, runtime);
    return m_isGenerated;
}

void Frieze3DRuntimeData::Frieze3DMesh::render(const vector<View*>& views, f32 z, const ObjectRef& owner,
                                               const GFXPrimitiveParam& param)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    m_prim.setCommonParam(param);
    m_prim.adjustZPassFilterFlag(param.m_occludeInfo);
    m_prim.m_mesh.setCommonParam(param);
    m_prim.m_mesh.adjustZPassFilterFlag(param.m_occludeInfo);
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_prim, z, owner);
}

void Frieze3DRuntimeData::Frieze3DMesh::refineAABB(const Frieze3DBuildData& build, Frieze3DRuntimeData& runtime)
{
    m_aabbLocal = emptyBox();
    for (const VertexPNCT& vertex : m_ref->m_vertices)
        m_aabbLocal.grow(runtime.bendVertex(build, *this, vertex.m_pos));
    computeWorldBB();
    runtime.m_boxChanged = true;
    m_needsRefine = false;
}

void Frieze3DRuntimeData::Frieze3DMesh::generateMesh(const Frieze3DBuildData& build, const Frieze3DRuntimeData& runtime)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const u32 count = m_ref->m_vertices.size();
    if (adapter == nullptr || count == 0)
        return;
    ZOR_Mesh& mesh = m_prim.m_mesh;
    mesh.createVertexBuffer(count, VertexFormat_PNCT, VertexStride, VB_LOCK_STATIC,
                            static_cast<dbEnumType>(VertexBufferKind));
    if (mesh.m_vertexBuffer == nullptr)
        return;
    void* memory = nullptr;
    adapter->getVertexBufferManager().LockVertexBuffer(mesh.m_vertexBuffer, &memory);
    if (memory == nullptr)
    {
        mesh.removeVertexBuffer(0);
        return;
    }
    VertexPNCT* out = static_cast<VertexPNCT*>(memory);
    for (u32 i = 0; i < count; ++i)
    {
        VertexPNCT vertex = m_ref->m_vertices[i];
        vertex.m_pos = runtime.bendVertex(build, *this, vertex.m_pos);
        std::memcpy(&out[i], &vertex, sizeof(VertexPNCT));
    }
    adapter->getVertexBufferManager().UnlockVertexBuffer(mesh.m_vertexBuffer);
    m_isGenerated = true;
}

void Frieze3DRuntimeData::Frieze3DMesh::computeWorldBB()
{
    const Matrix44& matrix = m_prim.m_mesh.m_2DTransform;
    const Vec3d& lo = m_aabbLocal.getMin();
    const Vec3d& hi = m_aabbLocal.getMax();
    AABB3d box(matrix.transformPoint(lo));
    box.grow(matrix.transformPoint(Vec3d(hi.x, lo.y, 0.0f)));
    box.grow(matrix.transformPoint(Vec3d(lo.x, hi.y, 0.0f)));
    box.grow(matrix.transformPoint(hi));
    m_aabbWorld = box;
}

void Frieze3DRuntimeData::Frieze3DMesh::disposeMesh()
{
    if (m_prim.m_mesh.m_vertexBuffer != nullptr && GFXAdapter::getptr() != nullptr)
        m_prim.m_mesh.removeVertexBuffer(ReleaseDelay);
    m_prim.m_mesh.m_vertexBuffer = nullptr;
    m_isGenerated = false;
}

// ---------------------------------------------------------------- runtime record

Frieze3DRuntimeData::~Frieze3DRuntimeData()
{
    reset();
}

void Frieze3DRuntimeData::reset()
{
    for (Frieze3DMesh& piece : m_meshes)
        piece.disposeMesh();
    m_meshes.clear();
    m_refMiddle.reset();
    m_refStart.reset();
    m_refStop.reset();
    m_aabbLocal = AABB();
    m_aabbWorld = AABB();
    m_zMin = 0.0f;
    m_zMax = 0.0f;
    m_stretch = 1.0f;
    m_boxChanged = true;
}

void Frieze3DRuntimeData::generate(const Frieze3DBuildData& build, const Frieze3DConfig& config,
                                   const vector<FriseTextureConfig, MemoryId::mId_Vector>& textures,
                                   bool orientAlongCurve, const ResourceContainer& resources)
{
    reset();
    m_orientAlongCurve = orientAlongCurve;
    const Mesh3DResource* middle = findMeshResource(resources, config.m_meshMiddle);
    if (middle == nullptr)
        return;
    m_refMiddle.generate(middle->getMesh());
    m_refMiddle.m_resource = middle;
    if (!m_refMiddle.m_isValid)
        return;
    if (const Mesh3DResource* start = findMeshResource(resources, config.m_meshStart))
    {
        m_refStart.generate(start->getMesh());
        m_refStart.m_resource = start;
    }
    if (const Mesh3DResource* stop = findMeshResource(resources, config.m_meshStop))
    {
        m_refStop.generate(stop->getMesh());
        m_refStop.m_resource = stop;
    }
    const bool useStart = !build.m_isLooping && m_refStart.m_isValid;
    const bool useStop = !build.m_isLooping && m_refStop.m_isValid;
    const f32 total = build.m_totalLength;
    if (!(total > 0.0f) || build.m_curves.empty())
        return;
    const f32 middleLength = m_refMiddle.getLength();

    u32 count = 0;
    f32 sum = 0.0f;
    f32 before = 0.0f;
    const auto add = [&](f32 length)
    {
        before = sum;
        sum += length;
        ++count;
    };
    if (useStart)
        add(m_refStart.getLength());
    if (useStop && sum < total)
        add(m_refStop.getLength());
    if (sum < total && !(middleLength > 0.0f))
    {
        // Middle pieces of no length would never reach the curve's end.
        ZOR_LOG_ERROR("3D frieze: the middle piece has no length; the frieze is not drawn");
        return;
    }
    while (sum < total && count < MaxPieces)
        add(middleLength);
    bool capped = false;
    if (sum < total)
    {
        // At the most pieces a frieze may have, those pieces are stretched
        // to cover the whole curve.
        ZOR_LOG_WARNING("3D frieze: more than %u pieces along a curve of length %f; %u pieces are stretched over it",
                        MaxPieces, double(total), MaxPieces);
        capped = true;
    }
    f32 kept = sum;
    if (!capped && count != 0 && std::fabs(total - before) <= std::fabs(total - sum))
    {
        --count;
        kept = before;
    }
    // Past this test the start and end pieces in use were both counted and
    // kept: what was dropped, if anything, was a middle piece.
    const u32 endsUsed = (useStart ? 1u : 0u) + (useStop ? 1u : 0u);
    if (count < std::max(endsUsed, 1u) || !(kept > 0.0f))
        return;
    m_stretch = total / kept;
    m_refMiddle.m_scaledLength = m_stretch * middleLength;
    if (useStart)
        m_refStart.m_scaledLength = m_stretch * m_refStart.getLength();
    if (useStop)
        m_refStop.m_scaledLength = m_stretch * m_refStop.getLength();
    m_zMin = m_refMiddle.m_bvMin.z;
    m_zMax = m_refMiddle.m_bvMax.z;
    for (const RefMesh* ref : {useStart ? &m_refStart : nullptr, useStop ? &m_refStop : nullptr})
    {
        if (ref == nullptr)
            continue;
        m_zMin = std::min(m_zMin, ref->m_bvMin.z);
        m_zMax = std::max(m_zMax, ref->m_bvMax.z);
    }

    const u32 middleCount = count - endsUsed;
    if (!m_meshes.reserve(count))
        return;
    bool ok = true;
    const auto place = [&](RefMesh& ref)
    {
        Frieze3DMesh* piece = m_meshes.emplace_back(&ref);
        ok = ok && piece != nullptr && piece->initIndexBuffer(*ref.m_resource, textures);
    };
    if (useStart)
        place(m_refStart);
    for (u32 i = 0; i < middleCount && ok; ++i)
        place(m_refMiddle);
    if (useStop && ok)
        place(m_refStop);
    if (!ok)
    {
        reset();
        return;
    }
    layoutCoarseBoxes(build);
}

void Frieze3DRuntimeData::layoutCoarseBoxes(const Frieze3DBuildData& build)
{
    const u32 curveCount = build.m_curves.size();
    m_aabbLocal = AABB();
    bool first = true;
    u32 curve = 0;
    f32 distance = 0.0f;
    for (Frieze3DMesh& piece : m_meshes)
    {
        // Rounding may leave the cursor past the last curve: the rest of the
        // pieces start at its end.
        if (curve >= curveCount)
        {
            curve = curveCount - 1;
            distance = build.m_curves[curve].m_length;
        }
        piece.m_firstCurve = curve;
        piece.m_startDistance = distance;
        const RefMesh& ref = *piece.m_ref;
        const f32 h = ref.m_bvMax.y - ref.m_bvMin.y;
        const f32 side = m_orientAlongCurve ? h : 0.0f;
        AABB3d box = emptyBox();
        f32 rest = ref.m_scaledLength;
        do
        {
            const BezierCurveFrieze3D& c = build.m_curves[curve];
            const f32 t0 = c.getTforDist(distance);
            f32 t1;
            if (c.m_length - distance <= rest)
            {
                rest -= c.m_length - distance;
                ++curve;
                distance = 0.0f;
                t1 = 1.0f;
            }
            else
            {
                distance += rest;
                t1 = c.getTforDist(distance);
                rest = 0.0f;
            }
            const AABB part = c.getBoundingBox(t0, t1);
            box.grow(Vec3d(part.m_min.x - side, part.m_min.y - h, m_refMiddle.m_bvMin.z));
            box.grow(Vec3d(part.m_max.x + side, part.m_max.y + h, m_refMiddle.m_bvMax.z));
        } while (rest > 0.0f && curve < curveCount);
        piece.m_aabbLocal = box;
        piece.m_needsRefine = true;
        const AABB flat = box.get2D();
        if (first)
            m_aabbLocal = flat;
        else
            m_aabbLocal.grow(flat);
        first = false;
        piece.m_prim.m_mesh.m_2DTransform = m_matrix;
        piece.computeWorldBB();
    }
}

Vec3d Frieze3DRuntimeData::bendVertex(const Frieze3DBuildData& build, const Frieze3DMesh& piece,
                                      const Vec3d& vertex) const
{
    const u32 curveCount = build.m_curves.size();
    u32 curve = piece.m_firstCurve < curveCount ? piece.m_firstCurve : curveCount - 1;
    f32 u = m_stretch * (vertex.x - piece.m_ref->m_bvMin.x) + piece.m_startDistance;
    while (u >= build.m_curves[curve].m_length && curve + 1 < curveCount)
    {
        u -= build.m_curves[curve].m_length;
        ++curve;
    }
    const BezierCurveFrieze3D& c = build.m_curves[curve];
    const f32 t = c.getTforDist(u);
    const Vec2d p = c.getPointAtT(t);
    const Vec2d d = c.getTangentAtT(t);
    if (m_orientAlongCurve)
        return Vec3d(p.x - vertex.y * d.y, p.y + vertex.y * d.x, vertex.z);
    return Vec3d(p.x, p.y + vertex.y * (d.x >= 0.0f ? 1.0f : -1.0f), vertex.z);
}

void Frieze3DRuntimeData::computeLocalAabb()
{
    m_aabbLocal = AABB();
    for (u32 i = 0; i < m_meshes.size(); ++i)
    {
        const AABB flat = m_meshes[i].m_aabbLocal.get2D();
        if (i == 0)
            m_aabbLocal = flat;
        else
            m_aabbLocal.grow(flat);
    }
}

bool Frieze3DRuntimeData::isInFrustum(const AABB3d& box, const vector<const Camera*, MemoryId::mId_Frieze>& cameras)
{
    for (const Camera* camera : cameras)
    {
        if (camera->getViewFrustum().isBoxInside(box.getMin(), box.getMax()))
            return true;
    }
    return false;
}

void Frieze3DRuntimeData::render(const Frieze3DBuildData& build, const vector<View*>& views, f32 z,
                                 const ObjectRef& owner, const GFXPrimitiveParam& param)
{
    vector<const Camera*, MemoryId::mId_Frieze> cameras;
    for (View* view : views)
    {
        if (view != nullptr && view->isActive() && view->getCamera() != nullptr)
            cameras.push_back(view->getCamera());
    }
    m_boxChanged = false;
    if (build.m_curves.empty())
        return;
    for (Frieze3DMesh& piece : m_meshes)
    {
        if (piece.update(cameras, build, *this))
            piece.render(views, z, owner, param);
    }
    if (m_boxChanged)
        computeLocalAabb();
}

void Frieze3DRuntimeData::updateMeshesMatrices()
{
    for (Frieze3DMesh& piece : m_meshes)
    {
        piece.m_prim.m_mesh.m_2DTransform = m_matrix;
        piece.computeWorldBB();
    }
}
} // namespace ZOR
