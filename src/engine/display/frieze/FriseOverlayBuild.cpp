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
// The rectangles 0 .. entry count - 1 of an atlas, each the bounds of the
// points of the entry of that index (an absent index reads the atlas's
// first entry, an entry without points a zero rectangle).
std::vector<OverlayUvRect> atlasRectangles(const UVAtlas& atlas)
{
    std::vector<OverlayUvRect> rects(atlas.getEntryCount());
    for (u32 r = 0; r < rects.size(); ++r)
    {
        const vector<Vec2d>& uvs = atlas.getUVDatabyIndex(i32(r)).getUVs();
        OverlayUvRect& rect = rects[r];
        rect.m_min = rect.m_max = Vec2d(0.0f, 0.0f);
        for (u32 k = 0; k < uvs.size(); ++k)
        {
            rect.m_min = k == 0 ? uvs[k] : Vec2d(std::min(rect.m_min.x, uvs[k].x), std::min(rect.m_min.y, uvs[k].y));
            rect.m_max = k == 0 ? uvs[k] : Vec2d(std::max(rect.m_max.x, uvs[k].x), std::max(rect.m_max.y, uvs[k].y));
        }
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
