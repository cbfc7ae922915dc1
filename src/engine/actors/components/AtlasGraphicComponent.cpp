#include "engine/actors/components/AtlasGraphicComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB3d.h"
#include "core/math/FillNgon.h"
#include "core/math/Matrix44.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 PCTStride = 24;
constexpr dbEnumType StaticMeshKind = static_cast<dbEnumType>(6);
constexpr u32 White = 0xFFFFFFFFu;
// 16-bit indices address this many vertices.
constexpr u32 MaxIndexedVertices = 65536;
constexpr f32 FloatMax = 3.4028235e38f;
} // namespace

AtlasGraphicComponent::~AtlasGraphicComponent()
{
    releaseMesh();
    if (m_instanceMaterialLoaded)
        m_instanceMaterial.onUnLoaded(nullptr);
}

void AtlasGraphicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    m_instanceMaterial.serializeWithLegacyTexture(serializer, flags);
    serializer->SerializeEnum("atlasTextureSlot", m_instanceTextureSlot);
    serializer->Serialize("atlasIndex", m_atlasIndex);
    serializer->Serialize("depthScale", m_depthScale);
    serializer->Serialize("meshOffset", m_meshOffset);
}

void AtlasGraphicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (!m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
    {
        loadActorMaterial(m_instanceMaterial, m_instanceMaterialLoaded);
        m_drawMaterial = m_instanceMaterial;
        m_atlasTextureSlot = m_instanceTextureSlot;
        return;
    }
    if (const AtlasGraphicComponent_Template* tpl = getAtlasTemplate())
    {
        m_drawMaterial = tpl->m_atlasMaterial;
        m_atlasTextureSlot = tpl->m_atlasTextureSlot;
    }
}

void AtlasGraphicComponent::onActorClearComponents()
{
    unloadActorMaterial(m_instanceMaterial, m_instanceMaterialLoaded);
}

void AtlasGraphicComponent::onUnloadResources()
{
    releaseMesh();
}

void AtlasGraphicComponent::onResourceLoaded()
{
    createMesh();
}

void AtlasGraphicComponent::onPostPropertyChange()
{
    createMesh();
}

void AtlasGraphicComponent::releaseMesh()
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_indexBuffer != nullptr)
    {
        if (adapter != nullptr)
            adapter->removeIndexBuffer(m_indexBuffer);
        else
            delete m_indexBuffer;
        m_indexBuffer = nullptr;
    }
    for (ZOR_MeshElement& element : m_mesh.m_elements)
    {
        element.m_indexBuffer = nullptr;
        element.m_count = 0;
    }
    m_mesh.removeVertexBuffer(0);
}

void AtlasGraphicComponent::createMesh()
{
    releaseMesh();
    m_vertices.clear();
    m_indices.clear();

    const Texture* texture = m_atlasTextureSlot < SlotCount
                                 ? m_drawMaterial.getTexture(static_cast<TextureSetSubID>(m_atlasTextureSlot))
                                 : nullptr;
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    if (atlas == nullptr || atlas->getEntryCount() == 0)
        return;

    // The index is clamped by the entry count; an index the atlas has no
    // entry for draws its lowest entry.
    const u32 last = atlas->getEntryCount() - 1;
    if (m_atlasIndex > last)
        m_atlasIndex = last;
    const i32 index = static_cast<i32>(m_atlasIndex);
    const UVdata& entry = atlas->getUVDatabyIndex(index);
    const u32 pointCount = entry.getUVs().size();
    if (pointCount == 0)
        return;
    if (pointCount > MaxIndexedVertices)
    {
        ZOR_LOG_ERROR("AtlasGraphicComponent: entry %d has %u points, more than 16-bit indices address", index,
                      pointCount);
        return;
    }

    // Per-point depths, when the shape gives one per point. A shape filed
    // under an index without entry describes other points than the lowest
    // entry drawn in its place (its triangles could name points it lacks),
    // so it is not used.
    const UVparameters* shape = atlas->isIndexValid(index) ? atlas->getUvParameterByIndex(index) : nullptr;
    vector<f32> depths;
    if (!depths.resize(pointCount, 0.0f))
        return;
    if (shape != nullptr)
        if (const UVparameters::Parameters* params = shape->getParametersFor(pointCount))
            for (u32 i = 0; i < pointCount; ++i)
                depths[i] = params[i].depth;

    bool filled = true;
    if (pointCount == 2)
        fillRectangle(entry, depths.data());
    else if (shape != nullptr && !shape->m_triangles.empty())
        filled = fillTriangles(entry, *shape, depths.data());
    else
        filled = fillPointList(entry, depths.data());
    if (!filled || m_indices.empty())
    {
        ZOR_LOG_WARNING("AtlasGraphicComponent: entry %d of atlas \"%s\" gives no triangle; nothing is drawn", index,
                        atlas->getName().cStr());
        m_vertices.clear();
        m_indices.clear();
        return;
    }

    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    m_indexBuffer = adapter->createIndexBuffer(m_indices.size(), false);
    if (m_indexBuffer == nullptr)
        return;
    void* indexMemory = nullptr;
    m_indexBuffer->Lock(&indexMemory);
    if (indexMemory != nullptr)
    {
        std::memcpy(indexMemory, m_indices.data(), static_cast<size_t>(m_indices.size()) * sizeof(u16));
        m_indexBuffer->Unlock();
    }
    m_mesh.createVertexBuffer(m_vertices.size(), VertexFormat_PCT, PCTStride, VB_LOCK_STATIC, StaticMeshKind);
    if (m_mesh.m_vertexBuffer != nullptr)
    {
        void* vertexMemory = nullptr;
        adapter->getVertexBufferManager().LockVertexBuffer(m_mesh.m_vertexBuffer, &vertexMemory);
        if (vertexMemory != nullptr)
        {
            std::memcpy(vertexMemory, m_vertices.data(), static_cast<size_t>(m_vertices.size()) * PCTStride);
            adapter->getVertexBufferManager().UnlockVertexBuffer(m_mesh.m_vertexBuffer);
        }
    }
    if (m_mesh.m_elements.empty())
    {
        m_mesh.addElementAndMaterial(m_drawMaterial);
    }
    else if (m_mesh.m_elements[0].m_materialIndex < m_mesh.m_materials.size())
    {
        // A rebuild after a property change draws with the current material.
        m_mesh.m_materials[m_mesh.m_elements[0].m_materialIndex] = m_drawMaterial;
        m_mesh.updatePassFilterFlag();
    }
    ZOR_MeshElement& element = m_mesh.m_elements[0];
    element.m_indexBuffer = m_indexBuffer;
    element.m_startIndex = 0;
    element.m_count = m_indices.size();
}

const AtlasGraphicComponent_Template* AtlasGraphicComponent::getAtlasTemplate() const
{
    return getTemplateAs<AtlasGraphicComponent_Template>();
}

Vec2d AtlasGraphicComponent::getAtlasScale() const
{
    const AtlasGraphicComponent_Template* tpl = getAtlasTemplate();
    return tpl != nullptr ? tpl->m_atlasScale : Vec2d(1.0f, 1.0f);
}

void AtlasGraphicComponent::fillRectangle(const UVdata& entry, const f32* depths)
{
    const Vec2d scale = getAtlasScale();
    const Vec2d& a = entry.getUVs()[0];
    const Vec2d& b = entry.getUVs()[1];
    const f32 da = depths[0];
    const f32 db = depths[1];
    const f32 dm = (da + db) * 0.5f;
    const f32 cx = scale.x * (a.x + b.x) * 0.5f;
    const f32 cy = scale.y * (a.y + b.y) * 0.5f;
    const f32 x0 = scale.x * a.x - cx;
    const f32 x1 = scale.x * b.x - cx;
    const f32 y0 = scale.y * a.y - cy;
    const f32 y1 = scale.y * b.y - cy;
    if (!m_vertices.resize(4) || !m_indices.resize(6))
    {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    m_vertices[0].setData(Vec3d(x0, y0, da), Vec2d(a.x, a.y), White);
    m_vertices[1].setData(Vec3d(x0, y1, dm), Vec2d(a.x, b.y), White);
    m_vertices[2].setData(Vec3d(x1, y0, dm), Vec2d(b.x, a.y), White);
    m_vertices[3].setData(Vec3d(x1, y1, db), Vec2d(b.x, b.y), White);
    const u16 order[6] = {0, 1, 2, 3, 2, 1};
    for (u32 i = 0; i < 6; ++i)
        m_indices[i] = order[i];
    m_localBox = AABB(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    m_localMinDepth = std::min(da, db);
    m_localMaxDepth = std::max(da, db);
}

void AtlasGraphicComponent::fillVertex(const UVdata& entry, const f32* depths)
{
    const Vec2d scale = getAtlasScale();
    const vector<Vec2d>& uvs = entry.getUVs();
    const u32 count = uvs.size();
    if (count == 0 || !m_vertices.resize(count))
    {
        m_vertices.clear();
        return;
    }
    f32 cx = 0.0f;
    f32 cy = 0.0f;
    f32 cz = 0.0f;
    for (u32 i = 0; i < count; ++i)
    {
        cx += scale.x * uvs[i].x;
        cy += scale.y * uvs[i].y;
        cz += depths[i];
    }
    const f32 inv = 1.0f / static_cast<f32>(count);
    cx *= inv;
    cy *= inv;
    cz *= inv;
    m_localBox = AABB(Vec2d(FloatMax, FloatMax), Vec2d(-FloatMax, -FloatMax));
    m_localMinDepth = FloatMax;
    m_localMaxDepth = -FloatMax;
    for (u32 i = 0; i < count; ++i)
    {
        const Vec3d pos(scale.x * uvs[i].x - cx, scale.y * uvs[i].y - cy, depths[i] - cz);
        m_vertices[i].setData(pos, uvs[i], White);
        m_localBox.m_min = Vec2d(std::min(m_localBox.m_min.x, pos.x), std::min(m_localBox.m_min.y, pos.y));
        m_localBox.m_max = Vec2d(std::max(m_localBox.m_max.x, pos.x), std::max(m_localBox.m_max.y, pos.y));
        m_localMinDepth = std::min(m_localMinDepth, pos.z);
        m_localMaxDepth = std::max(m_localMaxDepth, pos.z);
    }
}

bool AtlasGraphicComponent::fillTriangles(const UVdata& entry, const UVparameters& shape, const f32* depths)
{
    fillVertex(entry, depths);
    if (m_vertices.empty())
        return false;
    // The atlas reader keeps no shape whose triangles name a point the entry
    // lacks, so every corner is one of the vertices.
    const u32 triangles = shape.m_triangles.size();
    if (!m_indices.resize(triangles * 3))
        return false;
    for (u32 t = 0; t < triangles; ++t)
        for (u32 c = 0; c < 3; ++c)
            m_indices[t * 3 + c] = static_cast<u16>(shape.m_triangles[t].index[c]);
    return true;
}

bool AtlasGraphicComponent::fillPointList(const UVdata& entry, const f32* depths)
{
    fillVertex(entry, depths);
    const u32 count = m_vertices.size();
    if (count < 3 || count > Space_HACH_2DLInes::MaxPoints)
        return false;
    vector<Vec2d> outline;
    if (!outline.resize(count) || !m_indices.resize((count - 2) * 3))
        return false;
    for (u32 i = 0; i < count; ++i)
        outline[i] = Vec2d(m_vertices[i].m_pos.x, m_vertices[i].m_pos.y);
    const u32 triangles = FillNgon(outline.data(), count, m_indices.data());
    return m_indices.resize(triangles * 3) && triangles != 0;
}

void AtlasGraphicComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    updateAABB();
}

void AtlasGraphicComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    f32 x0 = m_localBox.m_min.x * scale.x;
    f32 x1 = m_localBox.m_max.x * scale.x;
    f32 y0 = m_localBox.m_min.y * scale.y;
    f32 y1 = m_localBox.m_max.y * scale.y;
    AABB box(Vec2d(std::min(x0, x1), std::min(y0, y1)), Vec2d(std::max(x0, x1), std::max(y0, y1)));
    box.Rotate(m_actor->getAngle());
    const Vec3d pos = m_actor->getPos();
    box.Translate(Vec2d(pos.x + m_meshOffset.x, pos.y + m_meshOffset.y));
    const f32 z = m_actor->getDepth() + m_meshOffset.z;
    const f32 z0 = z + m_depthScale * m_localMinDepth;
    const f32 z1 = z + m_depthScale * m_localMaxDepth;
    m_actor->growAABB3d(
        AABB3d(Vec3d(box.m_min.x, box.m_min.y, std::min(z0, z1)), Vec3d(box.m_max.x, box.m_max.y, std::max(z0, z1))));
}

void AtlasGraphicComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (m_indexBuffer == nullptr || m_actor == nullptr || adapter == nullptr)
        return;
    // Scale (x, y and the depth scale), then the actor's angle, then its
    // position plus the offset; the flip is not applied.
    const Vec2d scale = m_actor->getScale();
    Matrix44 world;
    world.setRotationZ(m_actor->getAngle());
    const f32 rowScale[3] = {scale.x, scale.y, m_depthScale};
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 3; ++c)
            world.m[r][c] *= rowScale[r];
    const Vec3d pos = m_actor->getPos();
    world.setRow(3, pos.x + m_meshOffset.x, pos.y + m_meshOffset.y, pos.z + m_meshOffset.z, 1.0f);
    m_mesh.m_2DTransform = world;
    m_mesh.setCommonParam(m_primitiveParam);
    m_mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(
        views, &m_mesh, m_actor->getDepth() + getDepthOffset(), m_actor->getRef());
}

void AtlasGraphicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    m_atlasMaterial.serializeWithLegacyTexture(serializer, flags);
    serializer->SerializeEnum("atlasTextureSlot", m_atlasTextureSlot);
    serializer->Serialize("atlasScale", m_atlasScale);
}

void AtlasGraphicComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    if (!m_atlasMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
        loadTemplateMaterial(m_atlasMaterial, m_materialLoaded);
}

void AtlasGraphicComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_atlasMaterial, m_materialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}
} // namespace ZOR
