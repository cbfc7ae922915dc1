#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "engine/display/frieze/FriseBuilder.h"

// Vertex emission shared by the build methods: colours, one vertex, free
// quads, quad indices with the alpha-border diagonal rule, and the depth ramp
// of an open frieze's ends.

namespace ZOR
{
namespace
{
ColorInteger withAlpha(ColorInteger color, u8 alpha)
{
    return ColorInteger((color.getAsU32() & 0x00FFFFFFu) | (u32(alpha) << 24));
}
} // namespace

void FriseBuilder::setVtxColor(const FriseBuildTexture& texture, ColorInteger& up, ColorInteger& down) const
{
    down = texture.m_color;
    up = withAlpha(texture.m_color, texture.m_alphaUp);
}

void FriseBuilder::setVtxColorWithExtrem(const FriseBuildTexture& texture, ColorInteger& up, ColorInteger& down,
                                         ColorInteger& upExtremity, ColorInteger& downExtremity,
                                         bool forceExtremity) const
{
    setVtxColor(texture, up, down);
    if (m_shape.m_loop && !forceExtremity)
    {
        upExtremity = up;
        downExtremity = down;
        return;
    }
    const u8 own = texture.m_color.getAlpha();
    downExtremity = withAlpha(texture.m_color, texture.m_alphaBorder);
    u8 alpha;
    if (texture.m_alphaUp == own)
        alpha = texture.m_alphaBorder;
    else if (texture.m_alphaBorder == own)
        alpha = texture.m_alphaUp;
    else
        alpha = u8((f32(texture.m_alphaUp) + f32(texture.m_alphaBorder)) * 0.5f);
    upExtremity = withAlpha(texture.m_color, alpha);
}

bool FriseBuilder::hasVertexRoom(u32 count)
{
    // An animated strip is laid out alone in the static vertex list, then
    // moved behind the animated vertices: it needs room in the animated
    // buffer. Each buffer stops at its own limit; the other one goes on.
    bool& full = m_animRun ? m_animBufferFull : m_staticBufferFull;
    const size_t used = m_mesh.m_staticVertices.size() + (m_animRun ? m_mesh.m_animVertices.size() : size_t(0));
    if (!full && used + count <= FriseMeshBuildData::MaxVertices)
        return true;
    if (!m_mesh.m_vertexLimitReached)
        ZOR_LOG_WARNING("Frieze build: more than %u %s vertices in one buffer; the rest of them is not drawn",
                        FriseMeshBuildData::MaxVertices, m_animRun ? "animated" : "static");
    full = true;
    m_mesh.m_vertexLimitReached = true;
    return false;
}

bool FriseBuilder::addStaticVertex(const Vec2d& pos, f32 z, ColorInteger color, const Vec2d& uv)
{
    if (!hasVertexRoom(1))
        return false;
    VertexPCT vertex;
    vertex.m_pos = Vec3d(pos.x, pos.y, z);
    vertex.m_color = color;
    vertex.m_uv = uv;
    m_mesh.m_staticVertices.push_back(vertex);
    if (m_animRun)
        m_animTags.push_back(AnimTag());
    return true;
}

void FriseBuilder::tagLastVertex(AnimTag::Kind kind, f32 angle, u32 source)
{
    if (!m_animRun || m_animTags.empty())
        return;
    m_animTags.back().m_kind = kind;
    m_animTags.back().m_angle = angle;
    m_animTags.back().m_source = source;
}

f32 FriseBuilder::animAngleOnEdge(const edgeFrieze& edge) const
{
    return m_settings.m_vtxAnimUseAngle ? m_settings.m_vtxAnimAngle
                                        : std::atan2(edge.m_direction.y, edge.m_direction.x);
}

f32 FriseBuilder::animAngleOnCorner(const edgeFrieze& edge) const
{
    return m_settings.m_vtxAnimUseAngle ? m_settings.m_vtxAnimAngle
                                        : std::atan2(-edge.m_cornerNormal.x, edge.m_cornerNormal.y);
}

void FriseBuilder::setVtxAnim(VertexPNC3T& vertex, f32 angle)
{
    // The three running phases: x, y and the common one.
    vertex.m_uv2 =
        GFX_Vector4{m_settings.m_vtxAnimSpeedX, m_settings.m_vtxAnimSpeedY, m_rd.m_vtxAnimAccum0, m_rd.m_vtxAnimAccum1};
    vertex.m_uv3 =
        GFX_Vector4{m_settings.m_vtxAnimAmplitudeX, m_settings.m_vtxAnimAmplitudeY, m_rd.m_vtxAnimAccum2, angle};
    vertex.m_uv4 = Vec2d(0.0f, 0.0f);
    m_rd.m_vtxAnimAccum2 += m_settings.m_vtxAnimSync;
    m_rd.m_vtxAnimAccum0 += m_settings.m_vtxAnimSyncX;
    m_rd.m_vtxAnimAccum1 += m_settings.m_vtxAnimSyncY;
}

void FriseBuilder::buildVB_Static_Quad(FriseIndexList& list, const Vec2d* pos, const Vec2d* uv,
                                       const ColorInteger* color, bool flip, const f32* zOffsets)
{
    if (buildVB_Static_QuadMeshAlone(pos, uv))
        return;
    if (!hasVertexRoom(4))
        return;
    const u16 first = u16(m_mesh.m_staticVertices.size());
    for (u32 k = 0; k < 4; ++k)
    {
        const f32 z = ((k & 1u) != 0 ? m_rd.m_zUp : m_rd.m_zDown) + (zOffsets != nullptr ? zOffsets[k] : 0.0f);
        addStaticVertex(pos[k], z, color[k], uv[k]);
    }
    u16 indexDown = first;
    u16 indexUp = u16(first + 1);
    addIndex_Static_Quad(list, indexDown, indexUp, flip);
}

void FriseBuilder::setFlipQuadWithAlphaBorder(bool& flip, ColorInteger a, ColorInteger b)
{
    const f32 alphaA = f32(a.getAlpha()) / 255.0f;
    const f32 alphaB = f32(b.getAlpha()) / 255.0f;
    if (alphaA < alphaB)
        flip = true;
    else if (alphaA > alphaB)
        flip = false;
}

void FriseBuilder::addIndex_Static_Quad(FriseIndexList& list, u16& indexDown, u16& indexUp, bool flip)
{
    const u32 count = u32(m_mesh.m_staticVertices.size());
    if (count < 2)
        return;
    const u16 down = u16(count - 2);
    const u16 up = u16(count - 1);
    setFlipQuadWithAlphaBorder(flip, m_mesh.m_staticVertices[indexDown].m_color, m_mesh.m_staticVertices[down].m_color);
    std::vector<u16>& indices = list.m_indices;
    if (flip)
        indices.insert(indices.end(), {indexDown, indexUp, down, indexUp, up, down});
    else
        indices.insert(indices.end(), {indexDown, indexUp, up, indexDown, up, down});
    indexDown = down;
    indexUp = up;
}

void FriseBuilder::setExtrudeExtremityZ()
{
    const f32 a = m_settings.m_zVtxExtrudeStart;
    const f32 b = m_settings.m_zVtxExtrudeStop;
    if ((a == 0.0f && b == 0.0f) || m_shape.m_loop || m_shape.m_points.size() < 2 ||
        m_rd.hasFlag(RecomputeData::FlagAtlasPoints))
        return;
    const Vec2d p0 = m_shape.m_points.front().m_pos;
    const Vec2d p1 = m_shape.m_points.back().m_pos;
    const f32 length = (p1 - p0).norm();
    if (length < 0.00001f)
        return;
    const Vec2d direction = (p1 - p0) / length;
    auto ramp = [&](Vec3d& pos)
    {
        const f32 t = std::clamp(direction.dot(Vec2d(pos.x, pos.y) - p0) / length, 0.0f, 1.0f);
        pos.z += a + (b - a) * t;
    };
    for (VertexPCT& vertex : m_mesh.m_staticVertices)
        ramp(vertex.m_pos);
    for (VertexPNC3T& vertex : m_mesh.m_animVertices)
        ramp(vertex.m_pos);
}
} // namespace ZOR
