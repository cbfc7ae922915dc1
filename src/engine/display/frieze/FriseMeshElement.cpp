#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "engine/display/Mesh3D.h"
#include "engine/display/frieze/FriseBuilder.h"

// The mesh path: quads and edge-run strips of a configuration with mesh
// entries are handed to it instead of being emitted. Each quad, or each slot
// of a run, looks up the mesh entry whose UV rectangle holds its UV centre,
// chooses one of the entry's elements and fits the element's mesh between its
// corners. What the path takes is drawn by the meshes alone.

namespace ZOR
{
bool FriseBuilder::buildVB_Static_QuadMeshAlone(const Vec2d* pos, const Vec2d* uv, i32 element, bool animated)
{
    if (m_settings.m_meshes.empty())
        return false;
    u32 family = FriseBuildMeshElement::NoFamily;
    i32 part = -1;
    u32 remaining = 1;
    return buildVB_Static_QuadMesh(pos, uv, family, part, remaining, animated, element);
}

bool FriseBuilder::buildVB_Static_EdgeRunMesh(const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                              const Vec2d& uvUp, const Vec2d& uvDown, f32 uvDirection, bool animated)
{
    if (m_settings.m_meshes.empty() || run.m_edgeCount == 0)
        return false;
    std::vector<FriseMeshSlot> pieces;
    const u32 count = getEdgeRunMeshSlots(edges, run, uvUp, uvDown, uvDirection, pieces);
    u32 family = FriseBuildMeshElement::NoFamily;
    i32 part = -1;
    size_t first = 0;
    while (first < pieces.size())
    {
        // The pieces of one slot share its element, each fitted with its
        // share of the slot.
        const u32 slot = pieces[first].m_slot;
        size_t end = first;
        while (end < pieces.size() && pieces[end].m_slot == slot)
            ++end;
        const Vec2d centre = (pieces[first].m_uv[0] + pieces[end - 1].m_uv[3]) * 0.5f;
        const FriseBuildMeshData* data = nullptr;
        std::vector<Mesh3dInfo> instances;
        if (getUVMeshes(centre, data, instances))
        {
            const i32 index = getMeshIndex(*data, family, part, count - slot);
            const Mesh3D* mesh = index >= 0 ? instances[u32(index)].m_mesh : nullptr;
            for (size_t k = first; mesh != nullptr && k < end; ++k)
            {
                u32 vertex = 0;
                if (InitMeshData(data->m_elements[u32(index)], *mesh, animated, vertex))
                    fillMeshVertex(*mesh, vertex, pieces[k].m_pos, pieces[k].m_start, pieces[k].m_stop, animated);
            }
        }
        first = end;
    }
    return true;
}

bool FriseBuilder::buildVB_Static_QuadMesh(const Vec2d* pos, const Vec2d* uv, u32& family, i32& part, u32& remaining,
                                           bool animated, i32 element)
{
    const Vec2d centre = (uv[0] + uv[3]) * 0.5f;
    const FriseBuildMeshData* data = nullptr;
    std::vector<Mesh3dInfo> instances;
    // Without instances the quad is taken all the same: nothing is emitted.
    if (!getUVMeshes(centre, data, instances))
        return true;
    const i32 last = i32(data->m_elements.size()) - 1;
    const i32 index = element >= 0 ? std::min(element, last) : getMeshIndex(*data, family, part, remaining);
    if (remaining != 0)
        --remaining;
    const Mesh3D* mesh = index >= 0 ? instances[u32(index)].m_mesh : nullptr;
    u32 vertex = 0;
    if (mesh != nullptr && InitMeshData(data->m_elements[u32(index)], *mesh, animated, vertex))
        fillMeshVertex(*mesh, vertex, pos, 0.0f, 1.0f, animated);
    return true;
}

bool FriseBuilder::getUVMeshes(const Vec2d& uv, const FriseBuildMeshData*& data,
                               std::vector<Mesh3dInfo>& instances) const
{
    for (const FriseBuildMeshData& entry : m_settings.m_meshes)
    {
        if (uv.x >= entry.m_uvMin.x && uv.y >= entry.m_uvMin.y && uv.x <= entry.m_uvMax.x && uv.y <= entry.m_uvMax.y)
        {
            data = &entry;
            break;
        }
    }
    instances.clear();
    if (data == nullptr)
        return false;
    bool found = false;
    for (const FriseBuildMeshElement& element : data->m_elements)
    {
        instances.push_back(Mesh3dInfo{element.m_mesh});
        found = found || element.m_mesh != nullptr;
    }
    return found;
}

u32 FriseBuilder::nextMeshRandom()
{
    m_rd.m_randomState = Seeder::nextState(m_rd.m_randomState);
    return m_rd.m_randomState;
}

void FriseBuilder::familySort(std::vector<MeshFamily>& families)
{
    std::stable_sort(families.begin(), families.end(),
                     [](const MeshFamily& a, const MeshFamily& b) { return a.m_count > b.m_count; });
}

i32 FriseBuilder::getMeshIndex(const FriseBuildMeshData& data, u32& family, i32& part, u32 remaining)
{
    const std::vector<FriseBuildMeshElement>& elements = data.m_elements;
    const u32 count = u32(elements.size());
    const u32 slot = m_rd.m_meshCursor++;
    if (count == 0)
        return -1;
    // A forced choice for the slot ends any family being placed.
    if (slot < m_settings.m_meshChoices.size())
    {
        const i32 forced = m_settings.m_meshChoices[slot];
        if (forced >= 0 && u32(forced) < count)
        {
            family = FriseBuildMeshElement::NoFamily;
            part = -1;
            return forced;
        }
    }
    if (family != FriseBuildMeshElement::NoFamily)
    {
        for (u32 i = 0; i < count; ++i)
        {
            if (elements[i].m_family == family && elements[i].m_part == part + 1)
            {
                ++part;
                return i32(i);
            }
        }
        // The family is complete.
        family = FriseBuildMeshElement::NoFamily;
        part = -1;
    }
    const auto pick = [this](u32 candidates) { return (nextMeshRandom() % (candidates * 1024u)) / 1024u; };

    std::vector<MeshFamily> families;
    for (const FriseBuildMeshElement& element : elements)
    {
        if (element.m_family == FriseBuildMeshElement::NoFamily)
            continue;
        auto known = std::find_if(families.begin(), families.end(),
                                  [&](const MeshFamily& f) { return f.m_id == element.m_family; });
        if (known == families.end())
            families.push_back(MeshFamily{element.m_family, 1});
        else
            ++known->m_count;
    }
    familySort(families);
    const auto fits =
        std::find_if(families.begin(), families.end(), [&](const MeshFamily& f) { return f.m_count <= remaining; });
    if (fits != families.end())
    {
        const u32 size = fits->m_count;
        const u32 candidates =
            u32(std::find_if(fits, families.end(), [&](const MeshFamily& f) { return f.m_count != size; }) - fits);
        const u32 chosen = (fits + pick(candidates))->m_id;
        // The family starts at its first part.
        i32 best = -1;
        for (u32 i = 0; i < count; ++i)
        {
            if (elements[i].m_family == chosen && (best < 0 || elements[i].m_part < elements[u32(best)].m_part))
                best = i32(i);
        }
        family = chosen;
        part = elements[u32(best)].m_part;
        return best;
    }
    std::vector<u32> loose;
    for (u32 i = 0; i < count; ++i)
    {
        if (elements[i].m_family == FriseBuildMeshElement::NoFamily)
            loose.push_back(i);
    }
    if (loose.empty())
        return -1;
    return i32(loose[pick(u32(loose.size()))]);
}

bool FriseBuilder::InitMeshData(const FriseBuildMeshElement& element, const Mesh3D& mesh, bool animated,
                                u32& firstVertex)
{
    std::vector<FriseIndexList>& lists = animated ? m_mesh.m_animIndexLists : m_mesh.m_staticIndexLists;
    const u32 vertexCount = mesh.m_vertices.size();
    if (lists.empty() || vertexCount == 0)
        return false;
    for (const Mesh3D::UniqueVertex& vertex : mesh.m_vertices)
    {
        const Vec3d& p = vertex.m_position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(vertex.m_u) ||
            !std::isfinite(vertex.m_v))
        {
            ZOR_LOG_WARNING("Frieze build: a mesh element has a vertex that is not a finite number; it is not placed");
            return false;
        }
    }
    for (const Mesh3D::Element& part : mesh.m_elements)
    {
        for (const Mesh3D::Triangle& triangle : part.m_triangles)
        {
            for (const u32 index : triangle.m_index)
            {
                if (index >= vertexCount)
                {
                    ZOR_LOG_WARNING("Frieze build: a mesh element names vertex %u of %u; it is not placed", index,
                                    vertexCount);
                    return false;
                }
            }
        }
    }
    if (animated)
    {
        if (m_mesh.m_animVertices.size() + vertexCount > FriseMeshBuildData::MaxVertices)
        {
            if (!m_mesh.m_vertexLimitReached)
                ZOR_LOG_WARNING("Frieze build: more than %u animated vertices in one buffer; the rest of them is "
                                "not drawn",
                                FriseMeshBuildData::MaxVertices);
            m_mesh.m_vertexLimitReached = true;
            return false;
        }
    }
    else if (!hasVertexRoom(vertexCount))
        return false;

    FriseIndexList& list = lists[std::min<size_t>(element.m_textureIndex, lists.size() - 1)];
    firstVertex = u32(animated ? m_mesh.m_animVertices.size() : m_mesh.m_staticVertices.size());
    for (const Mesh3D::Element& part : mesh.m_elements)
        for (const Mesh3D::Triangle& triangle : part.m_triangles)
            for (const u32 index : triangle.m_index)
                list.m_indices.push_back(u16(firstVertex + index));
    const ColorInteger white(0xFFFFFFFFu);
    if (animated)
    {
        VertexPNC3T vertex;
        vertex.m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        vertex.m_uv = Vec2d(0.0f, 0.0f);
        vertex.m_uv2 = GFX_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        vertex.m_uv3 = GFX_Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        vertex.m_uv4 = Vec2d(0.0f, 0.0f);
        vertex.m_color = white;
        m_mesh.m_animVertices.insert(m_mesh.m_animVertices.end(), vertexCount, vertex);
    }
    else
    {
        VertexPCT vertex;
        vertex.m_pos = Vec3d(0.0f, 0.0f, 0.0f);
        vertex.m_uv = Vec2d(0.0f, 0.0f);
        vertex.m_color = white;
        m_mesh.m_staticVertices.insert(m_mesh.m_staticVertices.end(), vertexCount, vertex);
    }
    return true;
}

void FriseBuilder::fillMeshVertex(const Mesh3D& mesh, u32 firstVertex, const Vec2d* pos, f32 start, f32 stop,
                                  bool animated)
{
    const u32 count = mesh.m_vertices.size();
    if (count == 0)
        return;
    Vec2d low(mesh.m_vertices[0].m_position.x, mesh.m_vertices[0].m_position.y);
    Vec2d high = low;
    for (const Mesh3D::UniqueVertex& vertex : mesh.m_vertices)
    {
        low.x = std::min(low.x, vertex.m_position.x);
        low.y = std::min(low.y, vertex.m_position.y);
        high.x = std::max(high.x, vertex.m_position.x);
        high.y = std::max(high.y, vertex.m_position.y);
    }
    const Vec2d size = high - low;
    const f32 share = stop - start;
    const Vec2d along = pos[2] - pos[0];
    const f32 angle = m_settings.m_vtxAnimUseAngle ? m_settings.m_vtxAnimAngle
                      : along.norm() > 1e-5f       ? std::atan2(along.y, along.x)
                                                   : 0.0f;
    for (u32 i = 0; i < count; ++i)
    {
        const Mesh3D::UniqueVertex& source = mesh.m_vertices[i];
        // A flat box puts its vertices half-way.
        const f32 nx = size.x > 0.0f ? (source.m_position.x - low.x) / size.x : 0.5f;
        const f32 ny = size.y > 0.0f ? (source.m_position.y - low.y) / size.y : 0.5f;
        // On a partial slot, the share of the mesh outside the piece is
        // pressed onto the piece's ends.
        const f32 t = share > 0.0f ? (std::clamp(nx, start, stop) - start) / share : 0.0f;
        const Vec2d lower = pos[0] + (pos[2] - pos[0]) * t;
        const Vec2d upper = pos[1] + (pos[3] - pos[1]) * t;
        const Vec2d place = lower + (upper - lower) * ny;
        const Vec3d position(place.x, place.y, source.m_position.z);
        const Vec2d uv(source.m_u, source.m_v);
        if (!animated)
        {
            VertexPCT& vertex = m_mesh.m_staticVertices[firstVertex + i];
            vertex.m_pos = position;
            vertex.m_uv = uv;
            vertex.m_color = ColorInteger(0xFFFFFFFFu);
            continue;
        }
        VertexPNC3T& vertex = m_mesh.m_animVertices[firstVertex + i];
        vertex.m_pos = position;
        vertex.m_uv = uv;
        vertex.m_color = ColorInteger(0xFFFFFFFFu);
        // The vertex's alpha (the top byte of its extra word) scales its sway.
        setVtxAnim(vertex, angle);
        const f32 weight = f32(source.m_extra >> 24) / 255.0f;
        vertex.m_uv3.m_x *= weight;
        vertex.m_uv3.m_y *= weight;
    }
}

u32 FriseBuilder::getEdgeRunMeshSlots(const std::vector<edgeFrieze>& edges, const edgeRun& run, const Vec2d& uvUp,
                                      const Vec2d& uvDown, f32 uvDirection, std::vector<FriseMeshSlot>& out) const
{
    out.clear();
    const u32 n = m_rd.m_edgeCount;
    if (run.m_edgeCount == 0 || n == 0 || edges.size() < n)
        return 0;
    const u32 start = run.m_idEdgeStart % n;
    const auto advanceOf = [&](const edgeFrieze& edge) { return edge.m_normUv * run.m_coeffUv * uvDirection; };
    f32 total = 0.0f;
    for (u32 i = 0; i < run.m_edgeCount; ++i)
        total += advanceOf(edges[(start + i) % n]);
    const f32 slotLength = m_settings.m_meshScale * uvDirection;
    const f32 ratio = total / slotLength;
    if (!std::isfinite(ratio) || ratio < 0.5f)
        return 0;
    const f32 rounded = std::round(ratio);
    if (rounded > f32(MaxMeshSlots))
    {
        ZOR_LOG_WARNING("Frieze build: an edge run of %f UV units would take %f mesh slots; it gets none",
                        double(total), double(rounded));
        return 0;
    }
    const u32 count = u32(rounded);
    // The slots are stretched so that whole slots cover the run.
    const f32 slotUv = total / f32(count);
    f32 cursor = 0.0f;
    for (u32 i = 0; i < run.m_edgeCount; ++i)
    {
        const u32 id = (start + i) % n;
        const edgeFrieze& edge = edges[id];
        const f32 advance = advanceOf(edge);
        const f32 from = cursor;
        cursor += advance;
        if (advance == 0.0f || edge.isSnap() || isEdgeWithHoleVisual(edge))
            continue;
        // The edge's span in slot units (increasing: the advances and the
        // slot length share their sign).
        const f32 a = from / slotUv;
        const f32 b = cursor / slotUv;
        const u32 first = u32(std::max(0.0f, std::floor(a)));
        for (u32 k = first; k < count && f32(k) < b; ++k)
        {
            const f32 lo = std::max(a, f32(k));
            const f32 hi = std::min(b, f32(k + 1));
            if (!(hi > lo))
                continue;
            FriseMeshSlot slot;
            slot.m_slot = k;
            slot.m_edge = id;
            slot.m_start = lo - f32(k);
            slot.m_stop = hi - f32(k);
            const f32 f[2] = {(lo - a) / (b - a), (hi - a) / (b - a)};
            for (u32 side = 0; side < 2; ++side)
            {
                const f32 t = f[side];
                const f32 u = uvUp.x + from + advance * t;
                slot.m_pos[2 * side] = edge.m_points[0] + (edge.m_points[2] - edge.m_points[0]) * t;
                slot.m_pos[2 * side + 1] = edge.m_points[1] + (edge.m_points[3] - edge.m_points[1]) * t;
                slot.m_uv[2 * side] = Vec2d(uvDown.x - uvUp.x + u, uvDown.y);
                slot.m_uv[2 * side + 1] = Vec2d(u, uvUp.y);
            }
            out.push_back(slot);
        }
    }
    return count;
}
} // namespace ZOR
