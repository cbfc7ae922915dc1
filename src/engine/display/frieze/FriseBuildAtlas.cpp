#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/log/Log.h"
#include "core/math/FillNgon.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/frieze/FriseBuilder.h"

// Build method 8: one entry of the UV atlas of the frieze's texture. An
// entry of two UV points is a rectangle of the texture stretched once along
// the whole point list; an entry of more points is a shape cut out of the
// texture, laid flat as a mesh of the frieze's width and height centred on
// the frieze, triangulated by the atlas's own triangles or by polygon
// filling. Atlas friezes have no collision.

namespace ZOR
{
namespace
{
Vec2d boxMin(const Vec2d* points, u32 count)
{
    Vec2d m(FLT_MAX, FLT_MAX);
    for (u32 i = 0; i < count; ++i)
        m = Vec2d(std::min(m.x, points[i].x), std::min(m.y, points[i].y));
    return m;
}

Vec2d boxMax(const Vec2d* points, u32 count)
{
    Vec2d m(-FLT_MAX, -FLT_MAX);
    for (u32 i = 0; i < count; ++i)
        m = Vec2d(std::max(m.x, points[i].x), std::max(m.y, points[i].y));
    return m;
}

f32 share(f32 value, f32 low, f32 high)
{
    return high - low > 1e-5f ? (value - low) / (high - low) : 0.0f;
}
} // namespace

Vec2d FriseBuilder::getCenterUvsFromAABB(const Vec2d* points, u32 count)
{
    if (count == 0)
        return Vec2d(0.0f, 0.0f);
    return (boxMin(points, count) + boxMax(points, count)) * 0.5f;
}

Vec2d FriseBuilder::getCenterUvsFromBarycentre(const Vec2d* points, u32 count)
{
    Vec2d sum(0.0f, 0.0f);
    for (u32 i = 0; i < count; ++i)
        sum += points[i];
    return count != 0 ? sum / f32(count) : sum;
}

bool FriseBuilder::getUvData(const FriseBuildTexture& texture, const UVdata*& data, const UVparameters*& parameters)
{
    const UVAtlas* atlas = texture.m_atlas;
    if (!texture.m_hasTexture || atlas == nullptr || atlas->getEntryCount() == 0)
        return false;
    m_atlasIndex = std::min(m_atlasIndex, atlas->getEntryCount() - 1);
    data = &atlas->getUVDatabyIndex(i32(m_atlasIndex));
    parameters = atlas->getUvParameterByIndex(i32(m_atlasIndex));
    return true;
}

void FriseBuilder::buildFrieze_InAtlas(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs)
{
    const i32 texture = getFirstNoFillTextureIndex();
    if (texture == -1)
        return;
    // A configuration with a single mesh entry draws its mesh element of the
    // atlas index on the unit square instead of the atlas.
    if (m_settings.m_meshes.size() == 1)
    {
        const Vec2d square[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f), Vec2d(1.0f, 0.0f), Vec2d(1.0f, 1.0f)};
        buildVB_Static_QuadMeshAlone(square, square, i32(std::min<u32>(m_atlasIndex, 0x7FFFFFFFu)),
                                     m_rd.hasFlag(RecomputeData::FlagVertexAnim));
        return;
    }
    const UVdata* data = nullptr;
    const UVparameters* parameters = nullptr;
    if (!getUvData(m_settings.m_textures[u32(texture)], data, parameters) || data->getUVs().size() == 0)
        return;
    const u32 count = data->getUVs().size();
    if (count == 2)
        buildFrieze_InAtlasFromRectangle(*data, edges, runs);
    else if (count > 2 && parameters != nullptr && parameters->m_triangles.size() != 0)
        buildFrieze_InAtlasFromMesh(*data, parameters, u32(texture));
    else if (count > 2)
        buildFrieze_InAtlasFromListOfPoints(*data, parameters, u32(texture));
}

void FriseBuilder::buildFrieze_InAtlasFromRectangle(const UVdata& data, std::vector<edgeFrieze>& edges,
                                                    std::vector<edgeRun>& runs)
{
    const Vec2d p0 = data.getUVs()[0];
    const Vec2d p1 = data.getUVs()[1];
    const Vec2d uvTop = p0;
    const Vec2d uvBottom(p0.x, p1.y);
    m_rd.m_edgeLengthFactor = std::fabs(p1.x - p0.x);
    const f32 length = setRatioFixed_InAtlas(uvTop, uvBottom);
    copyEdgeFromPolyline(edges);
    buildEdgeList(edges, true);
    if (m_rd.m_edgeCount == 0)
        return;
    MatchEdgesWithRatioFixed(edges, length);
    if (!buildEdgeRunList_InGeneric(edges, runs))
        return;
    edgeRun& run = runs[0];
    setEdgeRunNormUv(edges, run);
    f32 sum = 0.0f;
    for (u32 i = 0; i < m_rd.m_edgeCount; ++i)
        sum += edges[i].m_normUv;
    if (sum > 0.0f)
        run.m_coeffUv = m_rd.m_edgeLengthFactor / sum;
    buildVB_InAtlas(edges, run, uvTop, uvBottom);
}

f32 FriseBuilder::setRatioFixed_InAtlas(const Vec2d& uvTop, const Vec2d& uvBottom)
{
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (!m_settings.m_atlasRatioFixed || points.size() < 2 || m_rd.m_edgeLengthFactor <= 0.0f)
        return 0.0f;
    f32 length = 0.0f;
    for (u32 i = 1; i < points.size(); ++i)
        length += (points[i].m_pos - points[i - 1].m_pos).norm();
    m_rd.m_height = std::fabs(uvTop.y - uvBottom.y) * m_rd.m_height / (m_rd.m_edgeLengthFactor * m_rd.m_width) * length;
    if (m_rd.m_height > 0.0f)
        m_rd.m_heightInv = 1.0f / m_rd.m_height;
    return length;
}

void FriseBuilder::MatchEdgesWithRatioFixed(std::vector<edgeFrieze>& edges, f32 length)
{
    if (length == 0.0f || m_rd.m_edgeCount == 0)
        return;
    f32 drawn = 0.0f;
    for (u32 i = 0; i < m_rd.m_edgeCount; ++i)
        drawn += edges[i].m_norm;
    const f32 x = (length - drawn) * 0.5f;
    if (x <= 1e-5f)
        return;
    edgeFrieze& first = edges.front();
    const Vec2d back = first.m_direction * x;
    first.m_pos -= back;
    first.m_points[0] -= back;
    first.m_points[1] -= back;
    first.m_interDown = first.m_points[0];
    first.m_interUp = first.m_points[1];
    first.m_sight += back;
    first.m_norm += x;
    first.setSnap(false);
    edgeFrieze& last = edges[m_rd.m_edgeCount - 1];
    const Vec2d forward = last.m_direction * x;
    last.m_points[2] += forward;
    last.m_points[3] += forward;
    last.m_sight += forward;
    last.m_norm += x;
    last.setSnap(false);
}

void FriseBuilder::buildVB_InAtlas(std::vector<edgeFrieze>& edges, const edgeRun& run, Vec2d uvTop, Vec2d uvBottom)
{
    if (run.m_idTex < 0 || u32(run.m_idTex) >= m_settings.m_textures.size())
        return;
    if (m_rd.hasFlag(RecomputeData::FlagUvYFlip))
        std::swap(uvTop.y, uvBottom.y);
    if (m_rd.m_uvXSign < 0.0f)
    {
        uvTop.x = m_rd.m_edgeLengthFactor + uvTop.x;
        uvBottom.x = uvTop.x;
    }
    const FriseBuildTexture& texture = m_settings.m_textures[u32(run.m_idTex)];
    ColorInteger up;
    ColorInteger down;
    ColorInteger upEnd;
    ColorInteger downEnd;
    if (m_rd.m_edgeCount < 2)
    {
        setVtxColor(texture, up, down);
        upEnd = up;
        downEnd = down;
    }
    else
        setVtxColorWithExtrem(texture, up, down, upEnd, downEnd, false);
    u16 indexDown = 0;
    u16 indexUp = 0;
    if (m_rd.hasFlag(RecomputeData::FlagVertexAnim))
        buildVB_Anim_EdgeRun(edges, run, m_mesh.m_animIndexLists[u32(run.m_idTex)], up, down, upEnd, m_rd.m_uvXSign,
                             downEnd, indexDown, indexUp, uvTop, uvBottom);
    else
        buildVB_Static_EdgeRun(edges, run, m_mesh.m_staticIndexLists[u32(run.m_idTex)], up, down, upEnd, m_rd.m_uvXSign,
                               downEnd, indexDown, indexUp, uvTop, uvBottom);
}

f32 FriseBuilder::getAnimAngle_InAtlas() const
{
    if (m_settings.m_vtxAnimUseAngle)
        return m_settings.m_vtxAnimAngle;
    const std::vector<FriseBuildPoint>& points = m_shape.m_points;
    if (points.size() <= 1)
        return 0.0f;
    const Vec2d segment = points[1].m_pos - points[0].m_pos;
    const f32 length = segment.norm();
    if (length <= 0.0f)
        return 0.0f;
    const Vec2d direction = segment / length;
    if (std::fabs(direction.dot(direction) - 1.0f) > 1e-5f)
        return 0.0f;
    return std::atan2(direction.y, direction.x);
}

namespace
{
// The entry centred on the frieze, V downwards becoming y upwards.
std::vector<Vec2d> placeAtlasPoints(const std::vector<Vec2d>& uvs, const Vec2d& center, f32 width, f32 height)
{
    std::vector<Vec2d> positions(uvs.size());
    for (u32 i = 0; i < uvs.size(); ++i)
        positions[i] = Vec2d((uvs[i].x - center.x) * width, (center.y - uvs[i].y) * height);
    return positions;
}
} // namespace

void FriseBuilder::buildFrieze_InAtlasFromMesh(const UVdata& data, const UVparameters* parameters, u32 textureIndex)
{
    m_rd.setFlag(RecomputeData::FlagAtlasPoints, true);
    const vector<Vec2d>& points = data.getUVs();
    const u32 n = points.size();
    const Vec2d center = getCenterUvsFromAABB(&points[0], n);
    std::vector<Vec2d> uvs(&points[0], &points[0] + n);
    // Triangles whose point indices reach past the entry's points are left
    // out: they would name vertices that are not there.
    std::vector<u16> indices;
    u32 refused = 0;
    for (const UVparameters::Triangle& triangle : parameters->m_triangles)
    {
        if (triangle.index[0] >= n || triangle.index[1] >= n || triangle.index[2] >= n)
        {
            ++refused;
            continue;
        }
        indices.insert(indices.end(), {u16(triangle.index[0]), u16(triangle.index[1]), u16(triangle.index[2])});
    }
    if (refused != 0)
        ZOR_LOG_WARNING("Frieze atlas entry %u: %u triangles name points past its %u points and are left out",
                        m_atlasIndex, refused, n);
    emitAtlasShape(uvs, placeAtlasPoints(uvs, center, m_rd.m_width, m_rd.m_height), parameters, 0, indices,
                   textureIndex);
}

void FriseBuilder::buildFrieze_InAtlasFromListOfPoints(const UVdata& data, const UVparameters* parameters,
                                                       u32 textureIndex)
{
    m_rd.setFlag(RecomputeData::FlagAtlasPoints, true);
    const vector<Vec2d>& points = data.getUVs();
    const u32 n = points.size();
    m_atlasSubIndex = std::min(m_atlasSubIndex, n - 1);
    std::vector<Vec2d> uvs(n);
    for (u32 i = 0; i < n; ++i)
        uvs[i] = points[(m_atlasSubIndex + i) % n];
    const Vec2d center = getCenterUvsFromBarycentre(uvs.data(), n);
    const std::vector<Vec2d> positions = placeAtlasPoints(uvs, center, m_rd.m_width, m_rd.m_height);
    std::vector<u16> indices(size_t(n) * 3u);
    const u32 triangles = FillNgon(positions.data(), n, indices.data());
    if (triangles == 0)
        return;
    indices.resize(size_t(triangles) * 3u);
    emitAtlasShape(uvs, positions, parameters, m_atlasSubIndex, indices, textureIndex);
}

void FriseBuilder::emitAtlasShape(const std::vector<Vec2d>& uvs, const std::vector<Vec2d>& positions,
                                  const UVparameters* parameters, u32 firstParam, const std::vector<u16>& indices,
                                  u32 textureIndex)
{
    const u32 n = u32(uvs.size());
    // A parameter list shorter than the points would be read past its end:
    // then none of it is used. Entries past the points are never read.
    const UVparameters::Parameters* params =
        parameters != nullptr && n != 0 && parameters->m_params.size() >= n ? parameters->m_params.data() : nullptr;
    const Vec2d low = boxMin(positions.data(), n);
    const Vec2d high = boxMax(positions.data(), n);
    const FriseBuildTexture& texture = m_settings.m_textures[textureIndex];
    const bool animated = m_rd.hasFlag(RecomputeData::FlagVertexAnim);
    const f32 angle = animated ? getAnimAngle_InAtlas() : 0.0f;
    const u32 base = u32(animated ? m_mesh.m_animVertices.size() : m_mesh.m_staticVertices.size());
    if (base + n > FriseMeshBuildData::MaxVertices)
    {
        ZOR_LOG_WARNING("Frieze atlas entry %u: %u points do not fit the mesh's 16-bit indices", m_atlasIndex, n);
        m_mesh.m_vertexLimitReached = true;
        return;
    }
    for (u32 i = 0; i < n; ++i)
    {
        const f32 xr = share(positions[i].x, low.x, high.x);
        const f32 yr = share(positions[i].y, low.y, high.y);
        f32 z = m_settings.m_zVtxDown + m_settings.m_zVtxExtrudeStart +
                (m_settings.m_zVtxExtrudeStop - m_settings.m_zVtxExtrudeStart) * xr +
                (m_settings.m_zVtxUp - m_settings.m_zVtxDown) * yr;
        const UVparameters::Parameters* param = params != nullptr ? &params[(firstParam + i) % n] : nullptr;
        if (param != nullptr)
        {
            z += param->depth;
            m_zMin = std::min(m_zMin, z);
            m_zMax = std::max(m_zMax, z);
        }
        if (!animated)
        {
            addStaticVertex(positions[i], z, texture.m_color, uvs[i]);
            continue;
        }
        VertexPNC3T vertex;
        vertex.m_pos = Vec3d(positions[i].x, positions[i].y, z);
        vertex.m_color = texture.m_color;
        vertex.m_uv = uvs[i];
        setVtxAnim(vertex, angle);
        if (param != nullptr)
        {
            vertex.m_uv3.m_x *= param->animWeight;
            vertex.m_uv3.m_y *= param->animWeight;
        }
        m_mesh.m_animVertices.push_back(vertex);
    }
    FriseIndexList& list = animated ? m_mesh.m_animIndexLists[textureIndex] : m_mesh.m_staticIndexLists[textureIndex];
    for (u16 index : indices)
        list.m_indices.push_back(u16(base + index));
}
} // namespace ZOR
