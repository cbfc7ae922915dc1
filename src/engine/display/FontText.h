#pragma once

#include "core/container/SafeArray.h"
#include "core/types.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/VertexFormat.h"

// A run of text as the font system lays it out: its glyphs as textured,
// coloured triangles (three vertices each) in screen space for 2D text or in
// world space otherwise, drawn as one primitive from the z-lists. The
// adapter's drawFontText queues it at its own depth plus the caller's.

namespace ZOR
{
class Texture;

class FontText : public GFXPrimitive
{
public:
    FontText() = default;
    ~FontText() = default;

    // Sets the glyph page texture, then draws the triangles with the
    // pass's state; nothing when there are no triangles.
    void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override;

    bool is2D() const { return m_is2D; }
    void set2D(bool is2D) { m_is2D = is2D; }
    f32 getDepth() const { return m_depth; }
    void setDepth(f32 depth) { m_depth = depth; }
    const Texture* getTexture() const { return m_texture; }
    void setTexture(const Texture* texture) { m_texture = texture; }

    // Glyph triangles, three vertices each; a partial triangle at the end is
    // not drawn.
    SafeArray<VertexPCT, 6> m_vertices;

private:
    const Texture* m_texture = nullptr;
    f32 m_depth = 0.0f;
    bool m_is2D = false;
};
} // namespace ZOR
