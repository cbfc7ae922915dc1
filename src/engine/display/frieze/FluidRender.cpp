// The water's draw primitives: the drawn levels that a view sees, grouped by
// side and Z, one record per level, refilled in place at every render.
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/FullFluidToDraw.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 DepthTolerance = 0.00001f;

// Whether a camera of the views sees the box at one of two depths (a view
// without a camera sees everything).
bool isSeen(const vector<View*>& views, const AABB& box, f32 zMin, f32 zMax)
{
    for (const View* view : views)
    {
        if (view == nullptr)
            continue;
        const Camera* camera = view->getCamera();
        if (camera == nullptr)
            return true;
        const FrustumDesc& frustum = camera->getViewFrustum();
        for (const f32 z : {zMin, zMax})
        {
            if (frustum.isBoxInside(Vec3d(box.m_min.x, box.m_min.y, z), Vec3d(box.m_max.x, box.m_max.y, z)))
                return true;
        }
    }
    return false;
}
} // namespace

void DataFluid::deleteDrawPrimitives()
{
    for (FullFluidToDraw* primitive : m_drawPrimitives)
        delete primitive;
    m_drawPrimitives.clear();
}

u32 DataFluid::fillDrawPrimitives(const vector<View*>& views, const GFXPrimitiveParam& param)
{
    if (m_edgeFluids.empty() || m_edgeFluidLevels.empty())
        return 0;
    // The depth range a level is looked for in: from the frieze's own depth
    // (the edges' base depth, or the first edge's without a frieze) out to
    // the nearest and farthest depths the levels are drawn at.
    const Frise* frieze = getFrieze();
    f32 zMin = frieze != nullptr ? frieze->getDepth() : m_edgeFluids[0].m_baseZ;
    f32 zMax = zMin;
    for (const EdgeFluidLevel& level : m_edgeFluidLevels)
    {
        if (level.m_edgeIndex >= m_edgeFluids.size())
            continue;
        const f32 z = level.getTrueDepth(m_edgeFluids[level.m_edgeIndex]);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }

    u32 groups = 0;
    for (const EdgeFluidLevel& level : m_edgeFluidLevels)
    {
        if (level.m_edgeIndex >= m_edgeFluids.size())
            continue;
        const EdgeFluid& edge = m_edgeFluids[level.m_edgeIndex];
        // Nothing to draw before the first step sized the heights.
        if (edge.points(edge.drawnSet(), 0).size() != FluidSampleMax || !isSeen(views, edge.m_worldBox, zMin, zMax))
            continue;
        const i32 side = level.m_drawData.m_side;
        const f32 depth = level.getDrawDepth(edge);
        FullFluidToDraw* group = nullptr;
        for (u32 g = 0; g < groups; ++g)
        {
            FullFluidToDraw* candidate = m_drawPrimitives[g];
            if (candidate->m_side == side && std::fabs(candidate->m_depthKey - depth) <= DepthTolerance)
                group = candidate;
        }
        if (group != nullptr)
        {
            group->m_bounds.grow(edge.m_worldBox);
        }
        else
        {
            if (groups == m_drawPrimitives.size())
                m_drawPrimitives.push_back(new (MemoryId::mId_Frieze) FullFluidToDraw());
            group = m_drawPrimitives[groups++];
            group->m_records.clear();
            group->m_side = side;
            group->m_depthKey = depth;
            group->setCommonParam(param);
            group->m_bounds = edge.m_worldBox;
            group->setPassFilterFlag(0);
            group->addPassFilterFlag(edge.m_material, param.m_occludeInfo);
            // Water never hides what lies behind it.
            group->adjustZPassFilterFlag(GFX_OCCLUDE_INFO_NOT_OCCLUDER);
        }
        group->m_records.push_back(FluidToDraw());
        FluidToDraw& record = group->m_records.back();
        edge.FillFluidToDraw(&level.m_drawData, level.m_layers, level.m_transform, level.m_extentFactor, record);
        record.m_material = &edge.m_material;
    }
    return groups;
}

void DataFluid::render(const vector<View*>& views, const GFXPrimitiveParam& param, f32 depthOffset,
                       const ObjectRef& owner)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    const u32 groups = fillDrawPrimitives(views, param);
    for (u32 g = 0; g < groups; ++g)
    {
        FullFluidToDraw* group = m_drawPrimitives[g];
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, group, group->m_depthKey + depthOffset,
                                                                       owner);
    }
}
} // namespace ZOR
