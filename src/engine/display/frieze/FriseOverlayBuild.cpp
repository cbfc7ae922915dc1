#include <algorithm>

#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseOverlayScatter.h"

// Build method 9: no band and no collision, only small sprites cut from the
// texture's UV atlas, scattered along the visible edges; their top corners
// sway through the overlay displacement table of the frieze's overlay mesh.

namespace ZOR
{
namespace
{
// The rectangles of an atlas in entry order, each the bounds of its
// entry's points.
std::vector<OverlayUvRect> atlasRectangles(const UVAtlas& atlas)
{
    std::vector<OverlayUvRect> rects;
    for (auto it = atlas.m_uvData.begin(); it != atlas.m_uvData.end(); ++it)
    {
        const vector<Vec2d>& uvs = it->second.getUVs();
        if (uvs.size() == 0)
            continue;
        OverlayUvRect rect;
        rect.m_min = uvs[0];
        rect.m_max = uvs[0];
        for (u32 k = 1; k < uvs.size(); ++k)
        {
            rect.m_min = Vec2d(std::min(rect.m_min.x, uvs[k].x), std::min(rect.m_min.y, uvs[k].y));
            rect.m_max = Vec2d(std::max(rect.m_max.x, uvs[k].x), std::max(rect.m_max.y, uvs[k].y));
        }
        rects.push_back(rect);
    }
    return rects;
}
} // namespace

void FriseBuilder::buildFrieze_InOverlay(std::vector<edgeFrieze>& edges)
{
    if (!m_rd.hasFlag(RecomputeData::FlagVertexAnim))
        return;
    const i32 textureIndex = getFirstNoFillTextureIndex();
    if (textureIndex < 0)
        return;
    copyEdgeFromPolyline(edges);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    buildVB_InOverlay(m_settings.m_textures[u32(textureIndex)], edges);
    if (!m_mesh.m_overlayVertices.empty())
        m_mesh.m_overlayTextureIndex = textureIndex;
}

void FriseBuilder::buildVB_InOverlay(const FriseBuildTexture& texture, const std::vector<edgeFrieze>& edges)
{
    if (!texture.m_hasTexture || texture.m_atlas == nullptr)
        return;
    const std::vector<OverlayUvRect> rects = atlasRectangles(*texture.m_atlas);
    if (rects.empty())
        return;
    OverlayScatterParams params;
    params.m_height = m_rd.m_height;
    params.m_overlayScale = m_settings.m_overlayScale;
    params.m_overlayDensity = m_settings.m_overlayDensity;
    setVtxColor(texture, params.m_colorUp, params.m_colorDown);
    std::vector<bool> hidden(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        hidden[i] = isEdgeWithHoleVisual(edges[i]);
    scatterOverlaySprites(edges, &hidden, rects, params, m_mesh.m_overlayVertices, m_mesh.m_overlayIndexList.m_indices);
}
} // namespace ZOR
