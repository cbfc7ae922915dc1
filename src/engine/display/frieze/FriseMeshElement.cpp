#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "engine/display/frieze/FriseBuilder.h"

// The mesh path: quads and edge-run strips of a configuration with mesh
// entries are handed to it instead of being emitted. Each quad, or each slot
// of a run, looks up the mesh entry whose UV rectangle holds its UV centre;
// the lookup yields no mesh instances, so what the path takes is not drawn.

namespace ZOR
{
bool FriseBuilder::buildVB_Static_QuadMeshAlone(const Vec2d* pos, const Vec2d* uv)
{
    if (m_settings.m_meshes.empty())
        return false;
    return buildVB_Static_QuadMesh(pos, uv);
}

bool FriseBuilder::buildVB_Static_EdgeRunMesh(const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                              const Vec2d& uvUp, const Vec2d& uvDown, f32 uvDirection)
{
    if (m_settings.m_meshes.empty() || run.m_edgeCount == 0)
        return false;
    std::vector<FriseMeshSlot> slots;
    getEdgeRunMeshSlots(edges, run, uvUp, uvDown, uvDirection, slots);
    for (const FriseMeshSlot& slot : slots)
        buildVB_Static_QuadMesh(slot.m_pos, slot.m_uv);
    return true;
}

bool FriseBuilder::buildVB_Static_QuadMesh(const Vec2d* pos, const Vec2d* uv)
{
    (void)pos;
    const Vec2d centre = (uv[0] + uv[3]) * 0.5f;
    const FriseBuildMeshData* data = nullptr;
    std::vector<Mesh3dInfo> instances;
    // Without instances the quad is taken all the same: nothing is emitted.
    getUVMeshes(centre, data, instances);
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
    if (data == nullptr)
        return false;
    if (data->m_elementCount != 0)
    {
        instances.resize(data->m_elementCount);
        instances[0].m_mesh = nullptr;
    }
    return false;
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
