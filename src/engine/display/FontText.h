#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/display/Primitives/GFXPrimitive.h"

#include <cfloat>

// One run of text in one font, size and colour: per texture page of the font
// a vertex buffer of textured quads (six vertices a character), rebuilt when
// a setter changed something or while moving effects run, and drawn with
// the font shader, an optional drop shadow and an optional scissor clip.
// GFXAdapter::drawFontText queues it (screen-space text in the 2D list).

namespace ZOR
{
class FontTemplate;
class GFXAdapter;
class ZOR_VertexBuffer;
struct FontEffectChain;

// The text vertex (format 0x8017, 36 bytes): position, colour (red in the low
// byte), a float kept 0, texture coordinates, corner coordinates.
struct VertexPCB2T
{
    f32 x, y, z;
    u32 color;
    f32 blend;
    f32 u, v;
    f32 cornerU, cornerV;
};
static_assert(sizeof(VertexPCB2T) == 36, "VertexPCB2T layout");

class FontText : public GFXPrimitive
{
public:
    static constexpr u32 VertexFormat = 0x8017;
    static constexpr u32 VerticesPerChar = 6;

    FontText() = default;
    FontText(const FontText& other);
    FontText& operator=(const FontText& other);
    ~FontText();

    // Rebuilds the quads when needed, then draws every page whose texture is
    // loaded.
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    // Setters mark the quads for rebuilding only on a change.
    void setText(const String8& text);
    void appendText(const String8& text);
    void setFontTemplate(const FontTemplate* font);
    void setLocalPivot(const Vec2d& pivot);
    void setCharSpacing(f32 spacing);
    void setAdvanceCharSize(i8 c);
    void setAdvanceCharMin(i8 c);
    void setAdvanceCharMax(i8 c);
    void setSize(f32 size);
    // The chain forces rebuilding by itself.
    void setEffectChain(FontEffectChain* chain) { m_effectChain = chain; }

    const String8& getText() const { return m_text; }
    const FontTemplate* getFontTemplate() const { return m_font; }
    bool isDirty() const { return m_dirty; }
    bool isScreenSpace() const { return m_screenSpace; }
    // Vertex buffers held (one per page with characters) and their vertices.
    u32 getPageBufferCount() const;
    u32 getPageVertexCount(u32 page) const;
    // The vertices of a page as last built (empty when none).
    const vector<VertexPCB2T>& getPageVertices(u32 page) const;

    // Builds the quads of every page (a no-op when clean and without chain).
    void computeMeshByPage(GFXAdapter* adapter);
    // Rotation by the angle with the scale on its rows, then the position
    // plus scroll (z 0 in screen space).
    void computeFinalMatrix(Matrix44& out) const;
    void setupScissor(GFXAdapter* adapter, const Vec2d& pixelShift);
    void freeMesh();

    f32 m_size = -1.0f;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Vec2d m_shadowOffset = Vec2d(0.0f, 0.0f);
    Color m_shadowColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    bool m_screenSpace = true;
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Vec3d m_scroll = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_angle = 0.0f;
    bool m_fontShaderEnabled = false;
    f32 m_fontShaderParamA = 1.0f;
    f32 m_fontShaderParamB = 0.5f;
    Color m_fontShaderColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    Vec2d m_areaSize = Vec2d(0.0f, 0.0f);
    // Empty (min > max): no clipping.
    AABB m_clipBox = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    u32 m_viewMask = 0xFFFFu;

private:
    struct PageMesh
    {
        ZOR_VertexBuffer* buffer = nullptr;
        vector<VertexPCB2T> vertices;
    };

    bool hasShadow() const;
    bool clipBoxEmpty() const { return m_clipBox.m_min.x > m_clipBox.m_max.x || m_clipBox.m_min.y > m_clipBox.m_max.y; }
    void drawMesh(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth, f32 absDepthDelta);
    void copySettings(const FontText& other);

    String8 m_text;
    const FontTemplate* m_font = nullptr;
    Vec2d m_localPivot = Vec2d(0.0f, 0.0f);
    i8 m_advanceChar = 0;
    i8 m_advanceCharMin = 0;
    i8 m_advanceCharMax = 0;
    f32 m_charSpacing = 0.0f;
    FontEffectChain* m_effectChain = nullptr;
    bool m_dirty = true;
    vector<PageMesh> m_meshes;
    GFXAdapter* m_bufferAdapter = nullptr;
};
} // namespace ZOR
