#include "engine/actors/components/StaticMeshVertexComponent.h"

#include "core/log/Log.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 PCTStride = 24;
constexpr u32 PNC3TStride = 64;
static_assert(sizeof(VertexPNC3T) == PNC3TStride, "elements hold packed 64-byte vertices");
constexpr dbEnumType StaticMeshKind = static_cast<dbEnumType>(6);
constexpr f32 FloatMax = 3.4028235e38f;
// Buffers of a mesh that may still be queued this frame go after a frame.
constexpr u32 RemoveDelay = 1;

// Sorting key: a depth that is not a number sorts last.
f32 sortDepth(const StaticMeshElement& element)
{
    const f32 depth = element.getDepth();
    return std::isnan(depth) ? FloatMax : depth;
}
} // namespace

void StaticMeshElement::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("color", m_color);
    serializer->Serialize("fullVertexFormat", m_fullVertexFormat);
    serializer->Serialize("sourcePath", m_sourcePath);
    serializer->Serialize("indices", m_indices, flags);
    serializer->Serialize("vertices", m_vertices, flags);
}

StaticMeshVertexComponent::~StaticMeshVertexComponent()
{
    clearStaticMesh();
    if (m_materialLoaded)
        m_material.onUnLoaded(nullptr);
}

void StaticMeshVertexComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    serializer->Serialize("elements", m_elements, flags);
    serializer->Serialize("elementOrder", m_elementOrder, flags);
    m_material.Serialize(serializer, flags);
    m_localBox.Serialize(serializer, flags);
    serializer->Serialize("depthTolerance", m_depthTolerance);
    serializer->Serialize("sourcePath", m_sourcePath);
    serializer->Serialize("followActor", m_followActor);
}

void StaticMeshVertexComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    loadActorMaterial(m_material, m_materialLoaded);
    fillStaticMeshFromData();
    computeLocalAABB();
    updateAABB();
}

void StaticMeshVertexComponent::onActorClearComponents()
{
    unloadActorMaterial(m_material, m_materialLoaded);
    clearStaticMesh();
}

bool StaticMeshVertexComponent::isElementDrawable(const StaticMeshElement& element)
{
    // Triangles only: a partial triangle would shift those of the next
    // element in the same mesh.
    if (element.m_indices.size() % 3 != 0)
        return false;
    const u32 vertexCount = element.m_vertices.size();
    for (u32 i = 0; i < element.m_indices.size(); ++i)
        if (element.m_indices[i] >= vertexCount)
            return false;
    return true;
}

void StaticMeshVertexComponent::sortElements()
{
    m_elementOrder.clear();
    m_elementOrder.reserve(m_elements.size());
    for (u32 i = 0; i < m_elements.size(); ++i)
    {
        const StaticMeshElement& element = m_elements[i];
        if (!isElementDrawable(element))
        {
            ZOR_LOG_ERROR("StaticMeshVertexComponent: element %u (%u indices) names vertices past its %u or "
                          "holds a partial triangle and is left out",
                          i, element.m_indices.size(), element.m_vertices.size());
            continue;
        }
        m_elementOrder.push_back(i);
    }
    // A stable sort: elements of equal depth keep their stored order.
    std::stable_sort(m_elementOrder.begin(), m_elementOrder.end(),
                     [this](u32 a, u32 b) { return sortDepth(m_elements[a]) < sortDepth(m_elements[b]); });
}

void StaticMeshVertexComponent::fillStaticMeshFromData()
{
    clearStaticMesh();
    sortElements();
    for (u32 position = 0; position < m_elementOrder.size(); ++position)
    {
        const StaticMeshElement& element = m_elements[m_elementOrder[position]];
        const u32 vertexCount = element.m_vertices.size();
        const u32 indexCount = element.m_indices.size();
        f32 depth = element.getDepth();
        if (!m_groups.empty())
        {
            MeshZData& group = m_groups.back();
            if (!(depth - group.m_depth > m_depthTolerance))
            {
                if (static_cast<u64>(group.m_vertexCount) + vertexCount <= MaxGroupVertices)
                {
                    ++group.m_count;
                    group.m_indexCount += indexCount;
                    group.m_vertexCount += vertexCount;
                    group.m_fullVertexFormat = group.m_fullVertexFormat || element.m_fullVertexFormat;
                    continue;
                }
                // The group is full for 16-bit indices: a further mesh at
                // the same depth takes the element.
                depth = group.m_depth;
            }
        }
        MeshZData group;
        group.m_first = position;
        group.m_count = 1;
        group.m_indexCount = indexCount;
        group.m_vertexCount = vertexCount;
        group.m_depth = depth;
        group.m_fullVertexFormat = element.m_fullVertexFormat;
        m_groups.push_back(group);
    }
    if (m_meshes.resize(m_groups.size()))
        for (u32 g = 0; g < m_groups.size(); ++g)
            buildGroupMesh(m_groups[g], m_meshes[g]);
    computeLocalAABB();
    m_rebuildPending = true;
}

u32 StaticMeshVertexComponent::tintFactor(f32 component)
{
    const f32 scaled = component * 256.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled > 255.0f ? 255 : static_cast<u32>(scaled);
}

ColorInteger StaticMeshVertexComponent::tint(ColorInteger colour, const u32 (&factors)[4])
{
    const u32 bytes[4] = {colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha()};
    u8 out[4];
    for (u32 i = 0; i < 4; ++i)
        out[i] = static_cast<u8>((bytes[i] * factors[i]) >> 8);
    return ColorInteger(out[0], out[1], out[2], out[3]);
}

void StaticMeshVertexComponent::buildGroupMesh(const MeshZData& group, ZOR_Mesh& mesh)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const bool full = group.m_fullVertexFormat;
    const u32 stride = full ? PNC3TStride : PCTStride;
    mesh.createVertexBuffer(group.m_vertexCount, full ? VertexFormat_PNC3T : VertexFormat_PCT, stride, VB_LOCK_STATIC,
                            StaticMeshKind);
    if (mesh.m_vertexBuffer == nullptr)
        return;
    GFXAdapter_VertexBufferManager& buffers = adapter->getVertexBufferManager();
    void* vertexMemory = nullptr;
    buffers.LockVertexBuffer(mesh.m_vertexBuffer, &vertexMemory);
    if (vertexMemory != nullptr)
    {
        u8* out = static_cast<u8*>(vertexMemory);
        for (u32 k = 0; k < group.m_count; ++k)
        {
            const StaticMeshElement& element = m_elements[m_elementOrder[group.m_first + k]];
            const u32 factors[4] = {tintFactor(element.m_color.m_r), tintFactor(element.m_color.m_g),
                                    tintFactor(element.m_color.m_b), tintFactor(element.m_color.m_a)};
            for (u32 v = 0; v < element.m_vertices.size(); ++v)
            {
                // The 24-byte layout is the first 24 bytes of the full one.
                VertexPNC3T vertex = element.m_vertices[v];
                vertex.m_color = tint(vertex.m_color, factors);
                std::memcpy(out, &vertex, stride);
                out += stride;
            }
        }
        buffers.UnlockVertexBuffer(mesh.m_vertexBuffer);
    }

    mesh.addElementAndMaterial(m_material);
    ZOR_IndexBuffer* indices = adapter->createIndexBuffer(group.m_indexCount, false);
    ZOR_MeshElement& meshElement = mesh.m_elements.back();
    meshElement.m_indexBuffer = indices;
    meshElement.m_startIndex = 0;
    meshElement.m_count = indices != nullptr ? group.m_indexCount : 0;
    if (indices == nullptr)
        return;
    void* indexMemory = nullptr;
    indices->Lock(&indexMemory);
    if (indexMemory == nullptr)
        return;
    u16* out = static_cast<u16*>(indexMemory);
    // Each element's indices follow the vertices written before it.
    u16 base = 0;
    for (u32 k = 0; k < group.m_count; ++k)
    {
        const StaticMeshElement& element = m_elements[m_elementOrder[group.m_first + k]];
        for (u32 i = 0; i < element.m_indices.size(); ++i)
            *out++ = static_cast<u16>(element.m_indices[i] + base);
        base = static_cast<u16>(base + element.m_vertices.size());
    }
    indices->Unlock();
}

void StaticMeshVertexComponent::clearStaticMesh()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    for (ZOR_Mesh& mesh : m_meshes)
    {
        for (ZOR_MeshElement& element : mesh.m_elements)
        {
            if (element.m_indexBuffer == nullptr)
                continue;
            if (adapter != nullptr)
                adapter->removeIndexBuffer(element.m_indexBuffer);
            else
                delete element.m_indexBuffer;
            element.m_indexBuffer = nullptr;
        }
        mesh.removeVertexBuffer(RemoveDelay);
    }
    m_meshes.clear();
    m_groups.clear();
}

void StaticMeshVertexComponent::computeLocalAABB()
{
    // Every element's vertices, drawn or left out.
    m_localBox = AABB(Vec2d(FloatMax, FloatMax), Vec2d(-FloatMax, -FloatMax));
    for (const StaticMeshElement& element : m_elements)
    {
        for (u32 v = 0; v < element.m_vertices.size(); ++v)
        {
            const Vec3d& p = element.m_vertices[v].m_pos;
            m_localBox.m_min = Vec2d(std::min(m_localBox.m_min.x, p.x), std::min(m_localBox.m_min.y, p.y));
            m_localBox.m_max = Vec2d(std::max(m_localBox.m_max.x, p.x), std::max(m_localBox.m_max.y, p.y));
        }
    }
}

void StaticMeshVertexComponent::updateAABB()
{
    // Nothing drawn, nothing to grow by.
    if (m_actor == nullptr || !m_localBox.isValid())
        return;
    const Vec2d scale = m_actor->getScale();
    const f32 x0 = m_localBox.m_min.x * scale.x;
    const f32 x1 = m_localBox.m_max.x * scale.x;
    const f32 y0 = m_localBox.m_min.y * scale.y;
    const f32 y1 = m_localBox.m_max.y * scale.y;
    AABB box(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    if (m_actor->isFlipped())
        box = AABB(Vec2d(-box.m_max.x, box.m_min.y), Vec2d(-box.m_min.x, box.m_max.y));
    box.Rotate(m_actor->getAngle());
    box.Translate(m_actor->get2DPos());
    m_actor->growAABB(box);
}

void StaticMeshVertexComponent::updateMesh()
{
    if (m_actor == nullptr || (!m_rebuildPending && !m_followActor))
        return;
    // Rotation, its first two rows scaled, then the position; the flip is
    // not applied to the meshes.
    const Vec2d scale = m_actor->getScale();
    Matrix44 world;
    world.setRotationZ(m_actor->getAngle());
    for (u32 c = 0; c < 4; ++c)
    {
        world.m[0][c] *= scale.x;
        world.m[1][c] *= scale.y;
    }
    const Vec3d pos = m_actor->getPos();
    world.setRow(3, pos.x, pos.y, pos.z, 1.0f);
    for (ZOR_Mesh& mesh : m_meshes)
    {
        if (m_rebuildPending)
        {
            if (mesh.m_materials.empty())
                mesh.m_materials.push_back(m_material);
            else
                mesh.m_materials[0] = m_material;
            mesh.addPassFilterFlag(m_material, m_primitiveParam.m_occludeInfo);
            m_primitiveParam.m_fogVolume = m_localBox;
            mesh.setCommonParam(m_primitiveParam);
            mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
        }
        mesh.m_2DTransform = world;
    }
    m_rebuildPending = false;
}

void StaticMeshVertexComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    updateMesh();
    updateAABB();
}

void StaticMeshVertexComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_actor == nullptr || m_elements.empty() || m_meshes.empty())
        return;
    const f32 depth = m_actor->getDepth() + getDepthOffset();
    for (u32 i = 0; i < m_meshes.size() && i < m_groups.size(); ++i)
    {
        ZOR_Mesh& mesh = m_meshes[i];
        if (mesh.m_vertexBuffer == nullptr)
            continue;
        mesh.getCommonParam().m_colorFactor.m_a = m_alpha;
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, depth + m_groups[i].m_depth,
                                                                       m_actor->getRef());
    }
}

void StaticMeshVertexComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
}
} // namespace ZOR
