#pragma once

// Pieces of the fire patch tests for both fire patch classes: a straight
// curve laid in a curve component, and a texture whose UV atlas holds two
// frames, its left and right halves.

#include "core/math/BezierCurve.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

namespace ZOR::FirePatchTestParts
{
// A straight curve from the actor to (length, 0), its handles a third of the
// length long, loaded.
inline void layStraightCurve(BezierCurveComponent& path, f32 length)
{
    const Vec3d handle(length / 3.0f, 0.0f, 0.0f);
    for (const Vec3d& pos : {Vec3d(0.0f, 0.0f, 0.0f), Vec3d(length, 0.0f, 0.0f)})
    {
        BezierCurve::Point p;
        p.m_pos = pos;
        p.m_inCtrl = pos - handle;
        p.m_outCtrl = pos + handle;
        path.getCurve().addPoint(p);
    }
}

class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("flames.tga")) { m_uvAtlas = atlas; }
};

// A texture whose atlas holds entry 0, the left half (0, 0)-(0.5, 1), and
// entry 1, the right half (0.5, 0)-(1, 1).
struct TwoFrameTexture
{
    TwoFrameTexture()
    {
        m_atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
        m_atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 1.0f));
        m_atlas.m_uvData[1].m_uvs.push_back(Vec2d(0.5f, 0.0f));
        m_atlas.m_uvData[1].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    }
    UVAtlas m_atlas;
    AtlasTexture m_texture{&m_atlas};
};
} // namespace ZOR::FirePatchTestParts
