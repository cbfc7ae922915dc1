#include <algorithm>
#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Build methods 2 and 13 (extremity, half and quarter texture cells) and 6
// (simple extremity): one band along the whole point list, as the generic
// method lays it, closed at each end by a cap quad. The texture's upper half
// holds the band, its lower half the caps; both ends of the point list are
// first shortened by the cap length so that the caps take its place.

namespace ZOR
{
namespace
{
// V of the upper and lower border of the band and of the caps.
constexpr f32 BandVUp = 0.0f;
constexpr f32 BandVDown = 0.5f;
constexpr f32 CapVUp = 0.5f;
constexpr f32 CapVDown = 1.0f;
} // namespace

f32 FriseBuilder::getExtremityLong(f32 ratio) const
{
    return m_rd.m_width * ratio;
}

bool FriseBuilder::buildEdgeRunList_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    return buildEdgeRunList_InGeneric(edges, runs);
}

void FriseBuilder::buildFrieze_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                           f32 extremityRatio)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = extremityRatio;
    subtractOffsetExtremity(edges, m_rd.m_width * 0.25f, m_rd.m_width * 0.25f);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0 || !buildEdgeRunList_InExtremity(edges, runs))
        return;
    setEdgeRunCoeffUv(edges, runs[0]);
    Vec2d startCapU;
    Vec2d stopCapU;
    setUvXExtremity_InExtremity(startCapU, stopCapU);
    buildVB_InExtremity(edges, runs, 0.25f, startCapU, stopCapU);
}

void FriseBuilder::buildFrieze_InExtremitySimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    copyEdgeFromPolyline(edges);
    m_rd.m_edgeLengthFactor = 1.0f;
    const f32 capLength = getExtremityLong(0.5f);
    subtractOffsetExtremity(edges, capLength, capLength);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0 || !buildEdgeRunList_InExtremity(edges, runs))
        return;
    setEdgeRunCoeffUv(edges, runs[0]);
    const bool forward = m_rd.m_uvXSign >= 0.0f;
    const Vec2d startCapU = forward ? Vec2d(0.5f, 1.0f) : Vec2d(0.5f, 0.0f);
    const Vec2d stopCapU = forward ? Vec2d(0.0f, 0.5f) : Vec2d(1.0f, 0.5f);
    buildVB_InExtremity(edges, runs, 0.5f, startCapU, stopCapU);
}

void FriseBuilder::setUvXExtremity_InExtremity(Vec2d& startCapU, Vec2d& stopCapU) const
{
    if (m_rd.m_uvXSign >= 0.0f)
    {
        startCapU = Vec2d(0.25f, 0.5f);
        stopCapU = Vec2d(0.0f, 0.25f);
    }
    else
    {
        startCapU = Vec2d(0.25f, 0.0f);
        stopCapU = Vec2d(0.5f, 0.25f);
    }
    if (m_settings.m_extremityStartHalf)
        startCapU += Vec2d(0.5f, 0.5f);
    if (m_settings.m_extremityStopHalf)
        stopCapU += Vec2d(0.5f, 0.5f);
}

void FriseBuilder::subtractOffsetExtremity(std::vector<edgeFrieze>& edges, f32 startLength, f32 stopLength)
{
    if (m_rd.m_edgeCount == 0 || edges.empty())
        return;
    const f32 overhang = m_settings.m_extremityOverhang * m_rd.m_width;
    edgeFrieze& first = edges.front();
    const f32 length = first.m_sight.norm();
    f32 cut = (startLength - overhang) * first.m_scaleCur;
    if (m_rd.m_edgeCount == 1 && cut > length * 0.5f + 0.001f)
        cut = length * 0.5f - 0.001f;
    else if (length <= cut + 0.001f)
        cut = length - 0.001f;
    updateEdgeFriezePosition(first, first.m_pos + first.m_direction * cut);

    edgeFrieze& last = edges[m_rd.m_edgeCount - 1];
    const f32 back = (stopLength - overhang) * last.m_heightStop * m_rd.m_heightInv;
    if (last.m_sight.norm() > back + 0.001f)
        updateEdgeFriezeVector(last, last.m_sight - last.m_direction * back);
    else
        updateEdgeFriezeVector(last, last.m_direction * 0.001f);
}

void FriseBuilder::setQuadPos_StartExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                             f32* depths) const
{
    // The cap reaches length back from the edge's own start border; a single
    // snapped edge gives its inner side the height passed in.
    const Vec2d back = edge.m_direction * length;
    quad[0] = edge.m_points[0] - back;
    quad[1] = edge.m_points[1] - back;
    quad[2] = edge.m_points[0];
    quad[3] = edge.m_points[1];
    if (single)
    {
        quad[2] = edge.m_pos - edge.m_normal * (m_settings.m_visualOffset * height);
        quad[3] = quad[2] + edge.m_normal * height;
    }
    depths[0] = depths[1] = m_settings.m_zVtxExtremityStart;
    depths[2] = depths[3] = 0.0f;
}

void FriseBuilder::setQuadPos_StopExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                            f32* depths) const
{
    const Vec2d forward = edge.m_direction * length;
    if (single)
    {
        // A single snapped edge draws no band: the stop cap starts where the
        // start cap ends, at the edge's point, with the height passed in,
        // and its outer side takes the stop height.
        quad[0] = edge.m_pos - edge.m_normal * (m_settings.m_visualOffset * height);
        quad[1] = quad[0] + edge.m_normal * height;
        quad[2] = edge.m_pos + forward - edge.m_normal * (m_settings.m_visualOffset * edge.m_heightStop);
        quad[3] = quad[2] + edge.m_normal * edge.m_heightStop;
    }
    else
    {
        quad[0] = edge.m_points[2];
        quad[1] = edge.m_points[3];
        quad[2] = quad[0] + forward;
        quad[3] = quad[1] + forward;
    }
    depths[0] = depths[1] = 0.0f;
    depths[2] = depths[3] = m_settings.m_zVtxExtremityStop;
}

void FriseBuilder::setQuadColor_StartExtremity(ColorInteger* colors, ColorInteger down, ColorInteger up,
                                               ColorInteger downEnd, ColorInteger upEnd)
{
    colors[0] = downEnd;
    colors[1] = upEnd;
    colors[2] = down;
    colors[3] = up;
}

void FriseBuilder::setQuadColor_StopExtremity(ColorInteger* colors, ColorInteger down, ColorInteger up,
                                              ColorInteger downEnd, ColorInteger upEnd)
{
    colors[0] = down;
    colors[1] = up;
    colors[2] = downEnd;
    colors[3] = upEnd;
}

void FriseBuilder::copyVtxAnim(VertexPNC3T& target, const VertexPNC3T& source)
{
    target.m_uv2 = source.m_uv2;
    target.m_uv3 = source.m_uv3;
    target.m_uv4 = source.m_uv4;
}

i32 FriseBuilder::getIndexPreviousAnimVertex(i32 index) const
{
    if (index < 0)
        return -1;
    for (i32 j = std::min(index, i32(m_mesh.m_animVertices.size()) - 1); j >= 0; --j)
    {
        const VertexPNC3T& vertex = m_mesh.m_animVertices[u32(j)];
        if (vertex.m_uv3.m_x != 0.0f || vertex.m_uv3.m_y != 0.0f)
            return j;
    }
    return -1;
}

void FriseBuilder::buildVB_Anim_Quad(FriseIndexList& list, const Vec2d* pos, const Vec2d* uv, const ColorInteger* color,
                                     bool flip, bool animateFirstUpper, bool animateSecondUpper, const f32* zOffsets)
{
    if (buildVB_Static_QuadMeshAlone(pos, uv, -1, true))
        return;
    if (m_mesh.m_animVertices.size() + 4 > FriseMeshBuildData::MaxVertices)
    {
        m_mesh.m_vertexLimitReached = true;
        return;
    }
    const u16 first = u16(m_mesh.m_animVertices.size());
    const Vec2d along = pos[2] - pos[0];
    const f32 distance = along.norm();
    const f32 angle = m_settings.m_vtxAnimUseAngle ? m_settings.m_vtxAnimAngle
                      : distance > 1e-5f           ? std::atan2(along.y, along.x)
                                                   : 0.0f;
    for (u32 k = 0; k < 4; ++k)
    {
        VertexPNC3T vertex;
        const f32 z = ((k & 1u) != 0 ? m_rd.m_zUp : m_rd.m_zDown) + (zOffsets != nullptr ? zOffsets[k] : 0.0f);
        vertex.m_pos = Vec3d(pos[k].x, pos[k].y, z);
        vertex.m_color = color[k];
        vertex.m_uv = uv[k];
        vertex.m_uv2 = GFX_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        vertex.m_uv3 = GFX_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        vertex.m_uv4 = Vec2d(0.0f, 0.0f);
        if ((k == 1 && animateFirstUpper) || (k == 3 && animateSecondUpper))
            setVtxAnim(vertex, angle);
        m_mesh.m_animVertices.push_back(vertex);
    }
    // The diagonal as for static quads: towards the more opaque border.
    setFlipQuadWithAlphaBorder(flip, color[0], color[2]);
    const u16 down = u16(first + 2);
    const u16 up = u16(first + 3);
    if (flip)
        list.m_indices.insert(list.m_indices.end(), {first, u16(first + 1), down, u16(first + 1), up, down});
    else
        list.m_indices.insert(list.m_indices.end(), {first, u16(first + 1), up, first, up, down});
}

void FriseBuilder::buildVB_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs, f32 capLength,
                                       const Vec2d& startCapU, const Vec2d& stopCapU)
{
    if (runs.empty() || runs[0].m_idTex < 0 || u32(runs[0].m_idTex) >= m_settings.m_textures.size() ||
        m_rd.m_edgeCount == 0)
        return;
    const edgeRun& run = runs[0];
    const u32 texture = u32(run.m_idTex);
    ColorInteger up;
    ColorInteger down;
    ColorInteger upEnd;
    ColorInteger downEnd;
    setVtxColorWithExtrem(m_settings.m_textures[texture], up, down, upEnd, downEnd, false);

    const bool flipV = m_rd.hasFlag(RecomputeData::FlagUvYFlip);
    const f32 u0 = getUvX_Start();
    Vec2d uvUp(u0, flipV ? BandVDown : BandVUp);
    Vec2d uvDown(u0, flipV ? BandVUp : BandVDown);
    const f32 capUp = flipV ? CapVDown : CapVUp;
    const f32 capDown = flipV ? CapVUp : CapVDown;
    const bool fromBand = m_settings.m_extremityUvFromBand;
    const f32 sign = m_rd.m_uvXSign;

    const f32 length = m_rd.m_width * capLength;
    const edgeFrieze& first = edges.front();
    const edgeFrieze& last = edges[m_rd.m_edgeCount - 1];
    f32 height = first.m_heightStart;
    bool single = false;
    if (m_rd.m_edgeCount == 1 && first.isSnap())
    {
        height = (first.m_heightStart + first.m_heightStop) * 0.5f;
        single = true;
    }
    const bool animated = m_rd.hasFlag(RecomputeData::FlagVertexAnim);
    FriseIndexList& list = animated ? m_mesh.m_animIndexLists[texture] : m_mesh.m_staticIndexLists[texture];

    Vec2d quad[4];
    Vec2d uvs[4];
    ColorInteger colors[4];
    f32 depths[4];
    auto setCapUvs = [&](const Vec2d& pair)
    {
        uvs[0] = Vec2d(pair.x, capDown);
        uvs[1] = Vec2d(pair.x, capUp);
        uvs[2] = Vec2d(pair.y, capDown);
        uvs[3] = Vec2d(pair.y, capUp);
    };

    const bool startHidden = isEdgeWithHoleVisual(first);
    if (!startHidden)
    {
        setQuadPos_StartExtremity(first, quad, height, length * first.m_heightStart * m_rd.m_heightInv, single, depths);
        setQuadColor_StartExtremity(colors, down, up, downEnd, upEnd);
        setCapUvs(fromBand ? Vec2d(u0 - sign * capLength, u0) : startCapU);
        if (animated)
            buildVB_Anim_Quad(list, quad, uvs, colors, true, true, single, depths);
        else
            buildVB_Static_Quad(list, quad, uvs, colors, true, depths);
    }

    u16 indexDown = 0;
    u16 indexUp = 0;
    if (animated)
    {
        buildVB_Anim_EdgeRun(edges, run, list, up, down, up, sign, down, indexDown, indexUp, uvUp, uvDown);
        // Cap and strip sway alike; mesh elements keep their own motion.
        if (!single && !startHidden && m_settings.m_meshes.empty() && m_mesh.m_animVertices.size() >= 6)
            copyVtxAnim(m_mesh.m_animVertices[3], m_mesh.m_animVertices[5]);
    }
    else
        buildVB_Static_EdgeRun(edges, run, list, up, down, up, sign, down, indexDown, indexUp, uvUp, uvDown);

    if (isEdgeWithHoleVisual(last))
        return;
    setQuadPos_StopExtremity(last, quad, single ? height : last.m_heightStop,
                             length * last.m_heightStop * m_rd.m_heightInv, single, depths);
    setQuadColor_StopExtremity(colors, down, up, downEnd, upEnd);
    setCapUvs(fromBand ? Vec2d(uvUp.x, uvUp.x + sign * capLength) : stopCapU);
    if (!animated)
    {
        buildVB_Static_Quad(list, quad, uvs, colors, false, depths);
        return;
    }
    buildVB_Anim_Quad(list, quad, uvs, colors, false, false, true, depths);
    const i32 n = i32(m_mesh.m_animVertices.size());
    if (n < 7 || !m_settings.m_meshes.empty())
        return;
    i32 source = n - 5;
    if (last.isSnap() && last.m_cornerAngle < 0.0f)
        source = getIndexPreviousAnimVertex(source);
    if (source >= 0)
        copyVtxAnim(m_mesh.m_animVertices[u32(n - 3)], m_mesh.m_animVertices[u32(source)]);
}

void FriseBuilder::buildCollision_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                              std::vector<collisionRun>& collisionRuns)
{
    buildCollision_InGeneric(edges, runs, collisionRuns);
}
} // namespace ZOR
