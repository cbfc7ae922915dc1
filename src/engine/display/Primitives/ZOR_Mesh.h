#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/Primitives/ZOR_MeshBonePalette.h"
#include "engine/display/ZOR_VertexBuffer.h"

// An indexed mesh: one vertex buffer (or a pair, swapped by its owner when
// it rewrites the vertices every frame) and elements that each draw an index
// buffer with one of the mesh's own materials. Drawn by the adapter's
// drawMesh; in the 2D pass it is placed by its 2D position, scale and angle.

namespace ZOR
{
class ZOR_IndexBuffer;

// How a mesh's vertex buffer is written: 0 and 1 static, 2 and 3 dynamic;
// 1 and 2 keep a pair of buffers.
enum VBLockType : u32
{
    VB_LOCK_STATIC = 0,
    VB_LOCK_STATIC_PAIR = 1,
    VB_LOCK_DYNAMIC_PAIR = 2,
    VB_LOCK_DYNAMIC = 3,
};

struct ZOR_MeshElement
{
    ZOR_IndexBuffer* m_indexBuffer = nullptr;
    u32 m_materialIndex = 0;
    // Drawing values read by the adapter's mesh drawing (first index, index
    // count, first vertex, vertex count).
    u32 m_startIndex = 0;
    u32 m_count = 0;
    u32 m_startVertex = 0;
    u32 m_vertexCount = 0;
    // Palettes of an indexed element whose mesh names more bones than one
    // draw can use (owned by whoever owns the index buffer); none: one draw
    // with the bones as given.
    const ZOR_MeshBonePalette* m_palettes = nullptr;
    u32 m_paletteCount = 0;
};

class ZOR_Mesh final : public GFXPrimitive
{
public:
    ZOR_Mesh() = default;
    ~ZOR_Mesh() = default;
    ZOR_Mesh(const ZOR_Mesh&) = default;
    ZOR_Mesh& operator=(const ZOR_Mesh&) = default;

    // Vertex count of initStaticIndexMesh when none is given.
    static constexpr u32 DefaultStaticVertexCount = 2048;

    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;
    // Applies the parameters and draws the mesh whatever the pass.
    void directDrawRegular(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                           f32 absDepthDelta);

    // A default material and an element using it.
    void addElementAndMaterial();
    // The material's passes are added first, then a copy of it and an
    // element using it.
    void addElementAndMaterial(const GFX_MATERIAL& material);
    // An element drawing with an existing material.
    void addElement(u32 materialIndex);

    // Creates the vertex buffer through the adapter (dynamic for lock types
    // above 1) and, for lock types 1 and 2, a second one: both form the pair
    // and the first is current.
    void createVertexBuffer(u32 count, i32 vertexFormat, u32 stride, VBLockType lockType, dbEnumType kind);
    // Releases the buffers: a pair at once for delay 0xFFFFFFFF, else after
    // delay + 1 frames; a single buffer at once for delay 0, else after delay
    // frames. Nothing without a current buffer.
    void removeVertexBuffer(u32 delay);
    // A vertex buffer of vertexCount vertices (2048 for 0), PCT vertices for
    // format 7 else PTa ones, one default material and an element drawing
    // 'indices'.
    void initStaticIndexMesh(i32 vertexFormat, ZOR_IndexBuffer* indices, u32 vertexCount, VBLockType lockType);
    void emptyIndexedMesh() { removeVertexBuffer(1); }
    // Shares the other mesh's buffers; that mesh keeps removing them.
    void copyVBFromMesh(const ZOR_Mesh& other);
    void set2DPosAndScale(const Vec2d& pos, const Vec2d& scale)
    {
        m_2DPos = pos;
        m_2DScale = scale;
    }
    void set2DAngle(f32 angle) { m_2DAngle = angle; }
    // The passes of every material, from no flags.
    void updatePassFilterFlag();

    // The 2D transform for a viewport of the given height: scale (with y
    // flipped), rotation about z by the 2D angle, then the position measured
    // from the top of the viewport.
    void compute2DTransform(f32 viewportHeight);

    // The optional block of four vertex registers the mesh's shader reads:
    // drawMesh sends it to registers 30 to 33 before each element it draws.
    // A mesh carries none until it is set.
    void setExtraRegisters(const f32 (&registers)[4][4]);
    void clearExtraRegisters() { m_hasExtraRegisters = false; }
    bool hasExtraRegisters() const { return m_hasExtraRegisters; }
    const f32* getExtraRegisters() const { return &m_extraRegisters[0][0]; }

    vector<ZOR_MeshElement, MemoryId::mId_GfxAdapter> m_elements;
    vector<GFX_MATERIAL, MemoryId::mId_GfxAdapter> m_materials;
    ZOR_VertexBuffer* m_vertexBuffer = nullptr;
    ZOR_VertexBuffer* m_vertexBufferPair[2] = {nullptr, nullptr};
    Matrix44 m_2DTransform = Matrix44::Identity();
    Vec2d m_2DPos = Vec2d(0.0f, 0.0f);
    Vec2d m_2DScale = Vec2d(1.0f, 1.0f);
    f32 m_2DAngle = 0.0f;
    f32 m_extraRegisters[4][4] = {};
    bool m_hasExtraRegisters = false;
};
} // namespace ZOR
