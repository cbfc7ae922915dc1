#include "engine/display/AtlasDynamicObject.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 PCTStride = 24;
static_assert(sizeof(VertexPCT) == PCTStride, "the dynamic buffers hold packed 24-byte PCT vertices");
// Frames the adapter waits before deleting a removed buffer pair (plus one).
constexpr u32 RemoveDelay = 1;
} // namespace

AtlasDynamicObject::~AtlasDynamicObject()
{
    clear();
}

void AtlasDynamicObject::initialize(const GFX_MATERIAL& material, u32 maxQuadCount)
{
    // Every draw indexes through the shared sprite buffer: more quads than it
    // describes would read indices past its end.
    if (maxQuadCount > GFXAdapter::SpriteMaxQuads)
    {
        ZOR_LOG_WARNING("AtlasDynamicObject: %u quads cut to the %u the sprite index buffer describes", maxQuadCount,
                        GFXAdapter::SpriteMaxQuads);
        maxQuadCount = GFXAdapter::SpriteMaxQuads;
    }
    m_maxQuadCount = maxQuadCount;
    createMeshVertexBuffer();
    m_mesh.addElementAndMaterial(material);
    GFXAdapter* adapter = GFXAdapter::getptr();
    m_mesh.m_elements.back().m_indexBuffer =
        adapter != nullptr ? adapter->needSpriteIndexBuffer(maxQuadCount) : nullptr;
}

const Texture* AtlasDynamicObject::getTexture() const
{
    if (m_mesh.m_elements.empty())
        return nullptr;
    const u32 materialIndex = m_mesh.m_elements[0].m_materialIndex;
    if (materialIndex >= m_mesh.m_materials.size())
        return nullptr;
    const Texture* texture = m_mesh.m_materials[materialIndex].getTexture(TEXSET_ID_DIFFUSE);
    if (texture == nullptr || !texture->isPhysicallyLoaded())
        return nullptr;
    return texture;
}

bool AtlasDynamicObject::getUVAt(i32 atlasIndex, Vec2d* uv) const
{
    const Texture* texture = getTexture();
    if (texture == nullptr)
        return false;
    if (const UVAtlas* atlas = texture->getUVAtlas())
    {
        atlas->get4UVAt(atlasIndex, uv);
        return true;
    }
    const f32 du = 0.5f / static_cast<f32>(texture->getWidth());
    const f32 dv = 0.5f / static_cast<f32>(texture->getHeight());
    uv[0] = Vec2d(du, dv);
    uv[1] = Vec2d(du, 1.0f - dv);
    uv[2] = Vec2d(1.0f - du, 1.0f - dv);
    uv[3] = Vec2d(1.0f - du, dv);
    return true;
}

u32 AtlasDynamicObject::getNumIndices() const
{
    const Texture* texture = getTexture();
    if (texture == nullptr)
        return NoIndices;
    const UVAtlas* atlas = texture->getUVAtlas();
    return atlas != nullptr ? atlas->getEntryCount() : 1;
}

VertexPCT* AtlasDynamicObject::addQuad(i32 atlasIndex, const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& d,
                                       f32 z, u32 colour)
{
    if (getQuadCount() >= m_maxQuadCount)
        return nullptr;
    Vec2d uv[4];
    if (!getUVAt(atlasIndex, uv))
        return nullptr;
    const u32 size = m_vertices.size();
    if (m_vertices.capacity() < size + 4 && !m_vertices.reserve(m_vertices.capacity() + VertexGrowth))
        return nullptr;
    VertexPCT* out = m_vertices.incrSize(4);
    if (out == nullptr)
        return nullptr;
    out[0].setData(Vec3d(a.x, a.y, z), uv[0], colour);
    out[1].setData(Vec3d(d.x, d.y, z), uv[3], colour);
    out[2].setData(Vec3d(c.x, c.y, z), uv[2], colour);
    out[3].setData(Vec3d(b.x, b.y, z), uv[1], colour);
    return out;
}

void AtlasDynamicObject::createMeshVertexBuffer()
{
    if (m_mesh.m_vertexBuffer != nullptr || m_maxQuadCount == 0)
        return;
    m_mesh.createVertexBuffer(m_maxQuadCount * 4, VertexFormat_PCT, PCTStride, VB_LOCK_DYNAMIC_PAIR, VB_T_NONE);
}

bool AtlasDynamicObject::switchVertexBuffer()
{
    ZOR_VertexBuffer* const* pair = m_mesh.m_vertexBufferPair;
    if (pair[0] == nullptr || pair[1] == nullptr)
        return m_mesh.m_vertexBuffer != nullptr;
    m_mesh.m_vertexBuffer = m_mesh.m_vertexBuffer == pair[0] ? pair[1] : pair[0];
    return true;
}

void AtlasDynamicObject::queueMesh(const vector<View*>& views, f32 depth, f32 listDepth, u32 quadCount,
                                   const ObjectRef& owner)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_mesh.m_elements.empty())
        return;
    m_mesh.setCommonParam(m_primitiveParam);
    m_mesh.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);
    m_mesh.m_elements[0].m_count = GFXAdapter::clampSpriteDrawCount(quadCount) * 6;
    Matrix44& matrix = m_mesh.m_2DTransform;
    const Vec3d translation = matrix.getTranslation();
    matrix.setTranslation(Vec3d(translation.x, translation.y, depth));
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_mesh, listDepth, owner);
}

void AtlasDynamicObject::draw(const vector<View*>& views, f32 depth, f32 depthOffset, bool clear,
                              const ObjectRef& owner)
{
    if (m_vertices.empty())
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || adapter->isDeviceLost())
    {
        m_vertices.clear();
        return;
    }
    createMeshVertexBuffer();
    if (!switchVertexBuffer())
        return;
    ZOR_VertexBuffer* buffer = m_mesh.m_vertexBuffer;
    // Never more than the buffer holds, whatever was added before a
    // re-initialisation with fewer quads.
    u32 vertexCount = m_vertices.size();
    if (vertexCount > buffer->m_nVertex)
        vertexCount = buffer->m_nVertex - buffer->m_nVertex % 4;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped != nullptr)
    {
        std::memcpy(mapped, m_vertices.data(), static_cast<size_t>(vertexCount) * PCTStride);
        buffer->Unlock();
        queueMesh(views, depth, depth + depthOffset, vertexCount / 4, owner);
    }
    if (clear)
        m_vertices.clear();
}

VertexPCT* AtlasDynamicObject::startFillVertexBuffer()
{
    createMeshVertexBuffer();
    if (!switchVertexBuffer())
        return nullptr;
    void* mapped = nullptr;
    m_mesh.m_vertexBuffer->Lock(&mapped);
    return static_cast<VertexPCT*>(mapped);
}

void AtlasDynamicObject::endFillVertexBuffer()
{
    if (m_mesh.m_vertexBuffer != nullptr)
        m_mesh.m_vertexBuffer->Unlock();
}

void AtlasDynamicObject::drawVertexBuffer(const vector<View*>& views, f32 depth, u32 quadCount, const ObjectRef& owner)
{
    if (m_mesh.m_vertexBuffer == nullptr)
        return;
    // The buffer holds no more quads than it was made for.
    const u32 held = m_mesh.m_vertexBuffer->m_nVertex / 4;
    if (quadCount > held)
    {
        ZOR_LOG_WARNING("AtlasDynamicObject: draw of %u quads cut to the %u its buffer holds", quadCount, held);
        quadCount = held;
    }
    queueMesh(views, depth, depth, quadCount, owner);
}

void AtlasDynamicObject::clear()
{
    m_mesh.removeVertexBuffer(RemoveDelay);
    m_mesh.m_elements.clear();
    m_mesh.m_materials.clear();
}
} // namespace ZOR
