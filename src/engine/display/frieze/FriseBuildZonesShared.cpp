#include <cmath>

#include "engine/display/frieze/FriseBuilder.h"

// Helpers the zone methods share with the frame and extremity methods: the
// zone texture table, the start U and U lengths of runs, and the shortened
// open ends with their cap quads.

namespace ZOR
{
i32 FriseBuilder::getTextureIndexByZone(u32 zone) const
{
    if (zone >= m_settings.m_textureIndexByZone.size())
        return -1;
    const i32 index = m_settings.m_textureIndexByZone[zone];
    return isTextureIndexValid(index) ? index : -1;
}

f32 FriseBuilder::getUvX_Start() const
{
    const f32 factor = m_rd.m_edgeLengthFactor;
    if (m_settings.m_uvXStart == 0.0f || factor == 0.0f)
        return 0.0f;
    return std::floor(std::fmod(m_settings.m_uvXStart, 1.0f / factor)) * factor;
}

bool FriseBuilder::setEdgeRunListCoeffUv(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs) const
{
    bool textured = false;
    for (edgeRun& run : runs)
    {
        if (run.m_idTex == -1)
            continue;
        setEdgeRunCoeffUv(edges, run);
        textured = true;
    }
    return textured;
}

void FriseBuilder::subtractOffsetExtremity(std::vector<edgeFrieze>& edges, f32 startLength, f32 stopLength)
{
    const u32 n = m_rd.m_edgeCount;
    if (n == 0)
        return;
    const f32 overhang = m_settings.m_extremityOverhang * m_rd.m_width;

    edgeFrieze& first = edges[0];
    const f32 length = first.m_sight.norm();
    f32 f = (startLength - overhang) * first.m_scaleCur;
    if (n == 1 && f > length * 0.5f + 0.001f)
        updateEdgeFriezePosition(first, first.m_pos + first.m_direction * (length * 0.5f - 0.001f));
    else
    {
        if (!(length > f + 0.001f))
            f = length - 0.001f;
        updateEdgeFriezePosition(first, first.m_pos + first.m_direction * f);
    }

    edgeFrieze& last = edges[n - 1];
    const f32 b = (stopLength - overhang) * last.m_heightStop * m_rd.m_heightInv;
    const Vec2d sight =
        last.m_sight.norm() > b + 0.001f ? last.m_sight - last.m_direction * b : last.m_direction * 0.001f;
    updateEdgeFriezeVector(last, sight);
}

void FriseBuilder::setQuadPos_StartExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                             f32* depths) const
{
    const Vec2d back = edge.m_direction * length;
    quad[0] = edge.m_points[0] - back;
    quad[1] = edge.m_points[1] - back;
    if (single)
    {
        quad[2] = edge.m_pos - edge.m_normal * (m_settings.m_visualOffset * height);
        quad[3] = quad[2] + edge.m_normal * height;
    }
    else
    {
        quad[2] = edge.m_points[0];
        quad[3] = edge.m_points[1];
    }
    depths[0] = m_settings.m_zVtxExtremityStart;
    depths[1] = m_settings.m_zVtxExtremityStart;
    depths[2] = 0.0f;
    depths[3] = 0.0f;
}

void FriseBuilder::setQuadPos_StopExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                            f32* depths) const
{
    const Vec2d forward = edge.m_direction * length;
    if (single)
    {
        const f32 v = m_settings.m_visualOffset;
        quad[0] = edge.m_pos - edge.m_normal * (v * height);
        quad[1] = quad[0] + edge.m_normal * height;
        quad[2] = edge.m_pos + forward - edge.m_normal * (v * edge.m_heightStop);
        quad[3] = quad[2] + edge.m_normal * edge.m_heightStop;
    }
    else
    {
        quad[0] = edge.m_points[2];
        quad[1] = edge.m_points[3];
        quad[2] = edge.m_points[2] + forward;
        quad[3] = edge.m_points[3] + forward;
    }
    depths[0] = 0.0f;
    depths[1] = 0.0f;
    depths[2] = m_settings.m_zVtxExtremityStop;
    depths[3] = m_settings.m_zVtxExtremityStop;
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
} // namespace ZOR
