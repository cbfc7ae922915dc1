// The dig region: the fills of its islets, the two meshes it draws in turn
// and their placement and drawing.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "core/log/Log.h"
#include "core/math/Matrix44.h"
#include "core/math/Triangulate.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace DigMeshDetail
{
constexpr u32 k_white = 0xFFFFFFFFu;
// Material slots of a normal region's meshes (an extremity region's only
// material is its border).
constexpr u32 k_solidMaterial = 0;
constexpr u32 k_holeMaterial = 1;
constexpr u32 k_borderMaterial = 2;

const QD2_DigRegionComponent::IndexList& noIndices()
{
    static const QD2_DigRegionComponent::IndexList empty;
    return empty;
}

// At least 'count' lists, all empty (lists past the count keep their
// storage for the next builds).
void prepareLists(vector<QD2_DigRegionComponent::IndexList, MemoryId::mId_Vector>& lists, u32 count)
{
    if (lists.size() < count)
        lists.resize(count);
    for (QD2_DigRegionComponent::IndexList& list : lists)
        list.clear();
}
} // namespace DigMeshDetail

// ---- fills

void QD2_DigRegionComponent::buildMeshFillingBuffer()
{
    using DigMeshDetail::prepareLists;
    m_vertices.reserve(m_edges.size());
    prepareLists(m_solidIndexLists, m_levelCount);
    prepareLists(m_holeIndexLists, m_levelCount);
    for (Islet& islet : m_islets)
    {
        if (islet.valid == 0)
            continue;
        const bool hole = islet.isHole();
        auto& lists = hole ? m_holeIndexLists : m_solidIndexLists;
        if (islet.level >= lists.size())
            continue;
        const u32 base = m_vertices.size();
        const u32 n = islet.count;
        if (n > k_maxMeshVertices - base)
        {
            // Past the reach of 16-bit indices: the islet is not drawn.
            islet.flags |= Islet::Flag_NoFill | Islet::Flag_NoBand;
            ++m_meshDroppedIslets;
            continue;
        }
        if (m_fillPoints.size() < n && !m_fillPoints.resize(n))
            continue;
        if (m_triangulationScratch.size() < n && !m_triangulationScratch.resize(n))
            continue;
        const ParamUV& uv = hole ? m_holeUV : m_solidUV;
        u32 written = 0;
        u32 v = islet.start;
        do
        {
            const Vec2d& pos = m_edges[v].pos;
            VertexPCT vertex;
            vertex.setData(Vec3d(pos.x, pos.y, 0.0f),
                           Vec2d((uv.uOrigin + pos.x) * uv.invScaleX, (uv.vOrigin - pos.y) * uv.invScaleY),
                           DigMeshDetail::k_white);
            if (!m_vertices.push_back(vertex))
                break;
            m_fillPoints[written++] = pos;
            v = m_edges[v].next;
        } while (v != islet.start && v < m_edges.size() && written < n);
        IndexList& list = lists[islet.level];
        // Room for this islet's triangles, grown by halves: a list that
        // takes many islets is not copied at each one.
        const u32 needed = list.size() + 4 * written;
        if (needed > list.capacity())
            list.reserve(std::max(needed, list.capacity() + list.capacity() / 2));
        Triangulate::ProcessIndexes(m_fillPoints.data(), written, m_triangulationScratch.data(), list, base);
    }
}

const QD2_DigRegionComponent::IndexList& QD2_DigRegionComponent::getSolidIndexList(u32 level) const
{
    return level < m_levelCount && level < m_solidIndexLists.size() ? m_solidIndexLists[level]
                                                                    : DigMeshDetail::noIndices();
}

const QD2_DigRegionComponent::IndexList& QD2_DigRegionComponent::getHoleIndexList(u32 level) const
{
    return level < m_levelCount && level < m_holeIndexLists.size() ? m_holeIndexLists[level]
                                                                   : DigMeshDetail::noIndices();
}

void QD2_DigRegionComponent::rebuildMesh(const QD2_DigBorder& border)
{
    m_vertices.clear();
    m_borderIndices.clear();
    for (IndexList& list : m_solidIndexLists)
        list.clear();
    for (IndexList& list : m_holeIndexLists)
        list.clear();
    m_meshDroppedIslets = 0;
    for (Islet& islet : m_islets)
        islet.flags &= static_cast<u8>(~(Islet::Flag_NoFill | Islet::Flag_NoBand));
    if (!m_islets.empty())
    {
        const QD2_DigRegionComponent_Template* tpl = getTemplate();
        if (tpl != nullptr && tpl->m_extremityMode)
        {
            buildMeshExtremityBuffer(border);
        }
        else
        {
            buildMeshFillingBuffer();
            buildMeshBorderBuffer(border);
        }
    }
    if (m_meshDroppedIslets != 0)
        ZOR_LOG_WARNING("QD2_DigRegionComponent: %u islet(s) left out of the mesh: their vertices lie past the %u "
                        "that 16-bit indices reach",
                        m_meshDroppedIslets, k_maxMeshVertices);
    recycleMesh();
    m_vertices.clear();
    m_borderIndices.clear();
}

// ---- meshes

void QD2_DigRegionComponent::initMeshList()
{
    using namespace DigMeshDetail;
    clearComputedMesh();
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    const bool extremity = tpl != nullptr && tpl->m_extremityMode;
    const bool stencil = tpl != nullptr && !tpl->m_drawLevelsOutward && !extremity;
    m_meshZPassMode = stencil ? GFX_OCCLUDE_INFO_NOT_OCCLUDER : GFX_OCCLUDE_INFO_FROM_TEXTURE;
    for (ZOR_Mesh& mesh : m_meshes)
    {
        mesh.m_materials.clear();
        mesh.m_elements.clear();
        mesh.createVertexBuffer(k_initialMeshVertices, VertexFormat_PCT, sizeof(VertexPCT), VB_LOCK_STATIC, VB_T_NONE);
        const GFXOccludeInfo occlusion = mesh.getCommonParam().m_occludeInfo;
        const auto addMaterial = [&](const GFX_MATERIAL& material)
        {
            mesh.addPassFilterFlag(material, occlusion);
            mesh.m_materials.push_back(material);
        };
        if (tpl == nullptr)
        {
            for (u32 i = 0; i < 3; ++i)
                addMaterial(GFX_MATERIAL());
        }
        else if (extremity)
        {
            addMaterial(tpl->m_borderMaterial);
        }
        else
        {
            addMaterial(tpl->m_solidMaterial);
            addMaterial(tpl->m_holeMaterial);
            addMaterial(tpl->m_borderMaterial);
        }
        if (stencil && mesh.m_materials.size() > k_holeMaterial)
        {
            // Drawn inward, a hole marks the stencil without colour and the
            // earth of its level, drawn after it, shows only where nothing is
            // marked (clearing the mark): the earth keeps its holes open.
            mesh.m_materials[k_solidMaterial].setStencilMode(GFX_MATERIAL::StencilMode_Test);
            mesh.m_materials[k_holeMaterial].setStencilMode(GFX_MATERIAL::StencilMode_Write);
        }
        mesh.updatePassFilterFlag();
        mesh.adjustZPassFilterFlag(m_meshZPassMode);
    }
    m_meshCount = 2;
    m_currentMesh = 1;
}

void QD2_DigRegionComponent::fillMeshElement(ZOR_Mesh& mesh, u32& element, u32 material, const IndexList& indices)
{
    if (indices.empty())
        return;
    if (element >= mesh.m_elements.size())
    {
        mesh.addElement(material);
        if (element >= mesh.m_elements.size())
            return;
    }
    ZOR_MeshElement& slot = mesh.m_elements[element++];
    slot.m_materialIndex = material;
    slot.m_startIndex = 0;
    slot.m_startVertex = 0;
    slot.m_count = 0;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    if (slot.m_indexBuffer != nullptr && slot.m_indexBuffer->m_nIndices < indices.size())
    {
        // The renderer may still read the old buffer for the frame before.
        adapter->removeIndexBufferDelay(slot.m_indexBuffer, static_cast<i32>(k_bufferReleaseDelay));
        slot.m_indexBuffer = nullptr;
    }
    if (slot.m_indexBuffer == nullptr)
        slot.m_indexBuffer = adapter->createIndexBuffer(indices.size(), false);
    if (slot.m_indexBuffer == nullptr)
        return;
    void* mapped = nullptr;
    slot.m_indexBuffer->Lock(&mapped);
    if (mapped != nullptr)
    {
        std::memcpy(mapped, indices.data(), static_cast<size_t>(indices.size()) * sizeof(u16));
        slot.m_count = indices.size();
    }
    slot.m_indexBuffer->Unlock();
}

void QD2_DigRegionComponent::recycleMesh()
{
    using namespace DigMeshDetail;
    const u32 target = m_currentMesh != 1 ? 1 : 0;
    ZOR_Mesh& mesh = m_meshes[target];
    const u32 n = m_vertices.size();
    ZOR_VertexBuffer* buffer = mesh.m_vertexBuffer;
    const u32 capacity = buffer != nullptr && buffer->m_stride != 0 ? buffer->m_size / buffer->m_stride : 0;
    if (capacity < n)
    {
        mesh.removeVertexBuffer(k_bufferReleaseDelay);
        mesh.createVertexBuffer(n, VertexFormat_PCT, sizeof(VertexPCT), VB_LOCK_STATIC, VB_T_NONE);
    }
    else if (buffer != nullptr)
    {
        buffer->m_nVertex = n;
    }

    u32 element = 0;
    if (n > 0)
    {
        if (mesh.m_vertexBuffer != nullptr)
        {
            void* mapped = nullptr;
            mesh.m_vertexBuffer->Lock(&mapped);
            if (mapped != nullptr)
                std::memcpy(mapped, m_vertices.data(), static_cast<size_t>(n) * sizeof(VertexPCT));
            mesh.m_vertexBuffer->Unlock();
        }
        const QD2_DigRegionComponent_Template* tpl = getTemplate();
        if (tpl != nullptr && tpl->m_extremityMode)
        {
            fillMeshElement(mesh, element, 0, m_borderIndices);
        }
        else
        {
            const u32 levels = std::min<u32>(m_levelCount, std::min(m_solidIndexLists.size(), m_holeIndexLists.size()));
            if (tpl == nullptr || tpl->m_drawLevelsOutward)
            {
                for (u32 level = 0; level < levels; ++level)
                {
                    fillMeshElement(mesh, element, k_solidMaterial, m_solidIndexLists[level]);
                    fillMeshElement(mesh, element, k_holeMaterial, m_holeIndexLists[level]);
                }
            }
            else
            {
                for (u32 level = levels; level-- > 0;)
                {
                    fillMeshElement(mesh, element, k_holeMaterial, m_holeIndexLists[level]);
                    fillMeshElement(mesh, element, k_solidMaterial, m_solidIndexLists[level]);
                }
            }
            fillMeshElement(mesh, element, k_borderMaterial, m_borderIndices);
        }
    }
    for (u32 k = element; k < mesh.m_elements.size(); ++k)
        mesh.m_elements[k].m_count = 0;
    m_currentMesh = target;
}

void QD2_DigRegionComponent::clearMesh(ZOR_Mesh& mesh)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (mesh.m_vertexBuffer != nullptr)
    {
        if (adapter != nullptr)
            mesh.removeVertexBuffer(k_bufferReleaseDelay);
        else
            delete mesh.m_vertexBuffer;
        mesh.m_vertexBuffer = nullptr;
    }
    for (ZOR_MeshElement& element : mesh.m_elements)
    {
        if (element.m_indexBuffer == nullptr)
            continue;
        if (adapter != nullptr)
            adapter->removeIndexBufferDelay(element.m_indexBuffer, static_cast<i32>(k_bufferReleaseDelay));
        else
            delete element.m_indexBuffer;
        element.m_indexBuffer = nullptr;
    }
    mesh.m_elements.clear();
}

void QD2_DigRegionComponent::clearComputedMesh()
{
    for (ZOR_Mesh& mesh : m_meshes)
        clearMesh(mesh);
}

void QD2_DigRegionComponent::applyGFXPrimitiveParam()
{
    for (ZOR_Mesh& mesh : m_meshes)
    {
        mesh.setCommonParam(m_primitiveParam);
        mesh.adjustZPassFilterFlag(m_meshZPassMode);
    }
}

void QD2_DigRegionComponent::transformMesh()
{
    if (m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    const f32 sx = m_actor->isFlipped() ? -scale.x : scale.x;
    Matrix44 world;
    world.setRotationZ(m_actor->getAngle());
    for (u32 c = 0; c < 4; ++c)
    {
        world.m[0][c] *= sx;
        world.m[1][c] *= scale.y;
        world.m[2][c] = 0.0f;
    }
    const Vec3d pos = m_actor->getPos();
    world.setRow(3, pos.x, pos.y, pos.z, 1.0f);
    for (ZOR_Mesh& mesh : m_meshes)
        mesh.m_2DTransform = world;
}

void QD2_DigRegionComponent::initUvParams()
{
    if (m_actor == nullptr)
        return;
    m_solidUV.init(m_actor->get2DPos());
    m_holeUV.init(m_actor->get2DPos());
}

void QD2_DigRegionComponent::batchPrimitives(const vector<View*>& views)
{
    ZOR_Mesh& mesh = m_meshes[m_currentMesh < 2 ? m_currentMesh : 1];
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_actor == nullptr || adapter == nullptr || mesh.m_vertexBuffer == nullptr ||
        mesh.m_vertexBuffer->m_nVertex == 0)
        return;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &mesh, m_actor->getDepth(),
                                                                   m_actor->getRef());
}
} // namespace ZOR
