#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"

// A batch of textured quads, each cut from an entry of its texture's UV atlas,
// drawn with one material in one draw. Owners add quads during the frame; a
// draw copies them into the other buffer of a dynamic vertex buffer pair (the
// renderer may still read the one used last) and queues the mesh, which
// shares the adapter's sprite index buffer, in the views' main lists.

namespace ZOR
{
class GFX_MATERIAL;
class ObjectRef;
class Texture;
class View;

class AtlasDynamicObject
{
public:
    // The vertex array grows by this many vertices at a time.
    static constexpr u32 VertexGrowth = 1024;
    static constexpr u32 NoIndices = 0xFFFFFFFFu;

    AtlasDynamicObject() = default;
    ~AtlasDynamicObject();
    AtlasDynamicObject(const AtlasDynamicObject&) = delete;
    AtlasDynamicObject& operator=(const AtlasDynamicObject&) = delete;

    // Keeps the quad count (at most the quads the shared sprite index buffer
    // describes; a larger count is cut with a log line), creates the vertex
    // buffer pair when there is none and adds an element drawing the
    // material with the sprite index buffer.
    void initialize(const GFX_MATERIAL& material, u32 maxQuadCount);

    // Appends a quad with the atlas entry's UVs: the vertices go in the order
    // a, d, c, b, each at depth z with the colour; a takes UV 0, b UV 1, c UV 2
    // and d UV 3. Null (nothing added) when the quads are at the maximum or
    // the texture gives no UVs.
    VertexPCT* addQuad(i32 atlasIndex, const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& d, f32 z,
                       u32 colour);
    // The entry's four corners, or the whole texture inset by half a texel
    // when it has no atlas; false without an element or a loaded texture.
    bool getUVAt(i32 atlasIndex, Vec2d* uv) const;
    // Entries of the texture's atlas, 1 without atlas, NoIndices while the
    // texture is missing or not loaded.
    u32 getNumIndices() const;

    // Copies the quads into the next vertex buffer and queues the mesh at
    // depth + depthOffset; the quads are dropped when 'clear' is set, and at
    // once while the device is lost.
    void draw(const vector<View*>& views, f32 depth, f32 depthOffset, bool clear, const ObjectRef& owner);

    // For callers that write the vertices themselves: switches to the next
    // buffer and locks it (null when there is none), then unlocks it.
    VertexPCT* startFillVertexBuffer();
    void endFillVertexBuffer();
    // Queues 'quadCount' quads of what was written.
    void drawVertexBuffer(const vector<View*>& views, f32 depth, u32 quadCount, const ObjectRef& owner);
    ZOR_VertexBuffer* getCurrentVertexBuffer() const { return m_mesh.m_vertexBuffer; }

    // The pair of dynamic buffers of maximum quad count x 4 PCT vertices,
    // when the mesh has none.
    void createMeshVertexBuffer();
    // Removes the vertex buffers (deletion delayed by the adapter) and the
    // mesh's elements and materials.
    void clear();

    u32 getMaxQuadCount() const { return m_maxQuadCount; }
    u32 getQuadCount() const { return m_vertices.size() / 4; }
    const SafeArray<VertexPCT, VertexGrowth>& getVertices() const { return m_vertices; }
    void dropQuads() { m_vertices.clear(); }
    ZOR_Mesh& getMesh() { return m_mesh; }
    const ZOR_Mesh& getMesh() const { return m_mesh; }
    GFXPrimitiveParam& getPrimitiveParam() { return m_primitiveParam; }
    void setPrimitiveParam(const GFXPrimitiveParam& param) { m_primitiveParam = param; }

private:
    const Texture* getTexture() const;
    // Makes the other buffer of the pair current; false without a pair.
    bool switchVertexBuffer();
    // Parameters, pass flags, index count and depth, then into the lists.
    void queueMesh(const vector<View*>& views, f32 depth, f32 listDepth, u32 quadCount, const ObjectRef& owner);

    u32 m_maxQuadCount = 0;
    ZOR_Mesh m_mesh;
    SafeArray<VertexPCT, VertexGrowth> m_vertices;
    GFXPrimitiveParam m_primitiveParam;
};
} // namespace ZOR
