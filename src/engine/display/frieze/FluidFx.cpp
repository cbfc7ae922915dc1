// The water's effect actor: spawned with the frieze, bound under it in the
// world update, told to play an effect where the surface was touched.
#include "core/log/Log.h"
#include "core/string/StringID.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/DataFluid.h"
#include "engine/display/frieze/Frise.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"

#include <algorithm>

namespace ZOR
{
StringID DataFluid::getFxName(FluidFxType type)
{
    static const StringID names[FluidFx_Count] = {StringID("onEnter"), StringID("onLeave"), StringID("onSwim"),
                                                  StringID("onPlouf")};
    return type < FluidFx_Count ? names[type] : StringID();
}

const EdgeFluidLevel* DataFluid::firstLevelOf(u32 edgeIndex) const
{
    for (const EdgeFluidLevel& level : m_edgeFluidLevels)
    {
        if (level.m_edgeIndex == edgeIndex)
            return &level;
    }
    return nullptr;
}

bool DataFluid::computeFxPosition(u32 edgeIndex, u32 pointIndex, Vec2d& position) const
{
    if (edgeIndex >= m_edgeFluids.size())
        return false;
    const EdgeFluid& edge = m_edgeFluids[edgeIndex];
    const u32 n = edge.segmentCount();
    const u32 k = std::min(pointIndex, n);
    const f32 v = f32(k) / f32(n);
    Transform2d transform;
    transform.setIdentity();
    f32 heightFactor = 1.0f;
    if (const EdgeFluidLevel* level = firstLevelOf(edgeIndex))
    {
        transform = level->m_transform;
        heightFactor = level->m_drawData.m_heightFactor;
    }
    const Vec2d* c = edge.m_corners.data();
    const Vec2d lower = transform.transformPos(c[0] + (c[2] - c[0]) * v);
    const Vec2d upper = transform.transformPos(c[1] + (c[3] - c[1]) * v);
    const vector<FluidPoint, MemoryId::mId_Vector>& heights = edge.points(edge.drawnSet(), 0);
    const f32 h = k < heights.size() ? heights[k].m_height : 0.0f;
    position = lower + (upper - lower) * (h + heightFactor);
    return true;
}

void DataFluid::processFx(i32 edgeIndex, i32 pointIndex, FluidFxType type)
{
    Frise* frieze = getFrieze();
    if (edgeIndex < 0 || pointIndex < 0 || frieze == nullptr || !m_fxActor.isValid())
        return;
    Vec2d position;
    if (!computeFxPosition(u32(edgeIndex), u32(pointIndex), position))
        return;
    if (ActorRef(m_fxActor).getActor() == nullptr)
        return;
    if (auto playFluidFx = ZOR_HOOK(friseHooks(), playFluidFx))
        playFluidFx(m_fxActor, frieze->getRef(), getFxName(type), Vec3d(position.x, position.y, frieze->getDepth()));
}

void DataFluid::setFxActor(ObjectRef actor)
{
    m_fxActor = actor;
    m_fxActorBound = false;
}

void DataFluid::spawnFxActor(const Path& path)
{
    WorldManager* worlds = WorldManager::getptr();
    Frise* frieze = getFrieze();
    if (frieze == nullptr || path.isEmpty() || worlds == nullptr)
        return;
    SpawnActorInfo info;
    info.path = path;
    info.position = frieze->getPos();
    if (Scene* scene = frieze->getScene())
        info.scene = scene->getRef();
    info.parentResourceContainer = &frieze->getResourceContainer();
    // Loaded on the loading thread, but before the call returns.
    info.flags = SpawnActorInfo::Flag_LoadOnThread;
    Actor* actor = worlds->spawnActor(info);
    if (actor == nullptr)
        ZOR_LOG_WARNING("DataFluid: effect actor %s not spawned", path.getBasename());
    setFxActor(actor != nullptr ? actor->getRef() : ObjectRef());
}

void DataFluid::bindFxActor()
{
    if (m_fxActorBound)
        return;
    const Actor* actor = ActorRef(m_fxActor).getActor();
    Frise* frieze = getFrieze();
    if (frieze != nullptr && actor != nullptr)
    {
        WorldUpdateElement* parent = actor->getWorldUpdateElement();
        // Not in the world update yet: tried again at the next update.
        if (parent == nullptr)
            return;
        WorldUpdateElement* child = frieze->getWorldUpdateElement();
        if (WorldManager* worlds = WorldManager::getptr(); worlds != nullptr && child != nullptr)
            worlds->getWorldUpdate().bindElement(parent, child);
    }
    m_fxActorBound = true;
}
} // namespace ZOR
