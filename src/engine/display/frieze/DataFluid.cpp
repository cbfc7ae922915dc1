#include "engine/display/frieze/DataFluid.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"

namespace ZOR
{
void EdgeFluid::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    for (u32 i = 0; i < PointCount; ++i)
        serializer->Serialize("pos", m_pos[i]);
    serializer->Serialize("depth", m_depth);
    serializer->Serialize("layerZeroDepthFactor", m_layerZeroDepthFactor);
    m_localAabb.Serialize(serializer, flags);
}

void EdgeFluidLevel::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("edgeIndex", m_edgeIndex);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("layerIndex", m_layerIndex);
    serializer->Serialize("depthScale", m_depthScale);
    serializer->Serialize("extraDepth", m_extraDepth);
}

void DataFluid::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("edgeFluids", m_edgeFluids, flags);
    serializer->Serialize("edgeFluidLevels", m_edgeFluidLevels, flags);
    if (serializer->isReading())
        dropLevelsWithoutEdge();
}

void DataFluid::clear()
{
    m_edgeFluids.clear();
    m_edgeFluidLevels.clear();
    m_actors.clear();
    m_waveGenerators.clear();
}

void DataFluid::dropLevelsWithoutEdge()
{
    const u32 before = m_edgeFluidLevels.size();
    for (u32 i = 0; i < m_edgeFluidLevels.size();)
    {
        if (m_edgeFluidLevels[i].m_edgeIndex >= m_edgeFluids.size())
        {
            m_edgeFluidLevels.erase(m_edgeFluidLevels.begin() + i);
            continue;
        }
        ++i;
    }
    if (m_edgeFluidLevels.size() != before)
        ZOR_LOG_WARNING("DataFluid: %u water levels name no edge of the %u and are dropped",
                        before - m_edgeFluidLevels.size(), m_edgeFluids.size());
}

// ---------------------------------------------------------------- water events

void DataFluid::addActor(ObjectRef actor, f32 speed, f32 size, f32 strength, f32 weight, bool queryPosition, bool noFx)
{
    // The splash of the entry (from speed, unless noFx) is the surface's.
    (void)speed;
    (void)noFx;
    const FriseConfig* config = m_frieze != nullptr ? m_frieze->getConfig() : nullptr;
    const Actor* resolved = ActorRef(actor).getActor();
    if (config == nullptr || resolved == nullptr)
        return;
    for (const ActorInfo& info : m_actors)
    {
        if (info.m_actor == actor)
            return;
    }
    ActorInfo info;
    info.m_actor = actor;
    info.m_lastPosition = resolved->get2DPos();
    info.m_size = size;
    info.m_strength = strength;
    info.m_weight = weight;
    info.m_queryPosition = queryPosition;
    info.m_proximity = config->m_fluid.m_enterFactor;
    m_actors.push_back(info);
}

void DataFluid::removeActor(ObjectRef actor, f32 speed, bool noFx)
{
    // The splash of the exit (from speed, unless noFx) is the surface's.
    (void)speed;
    (void)noFx;
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i].m_actor != actor)
            continue;
        m_actors[i] = m_actors.back();
        m_actors.pop_back();
        return;
    }
}

void DataFluid::sendPerturbation(const Vec2d& position, f32 strength, f32 size, bool random, f32 weight)
{
    // No surface to disturb yet: the water code makes it.
    (void)position;
    (void)strength;
    (void)size;
    (void)random;
    (void)weight;
}

void DataFluid::addStringWaveGenerator(ObjectRef generator)
{
    for (const ObjectRef& listed : m_waveGenerators)
    {
        if (listed == generator)
            return;
    }
    m_waveGenerators.push_back(generator);
}

void DataFluid::removeStringWaveGenerator(ObjectRef generator)
{
    for (u32 i = 0; i < m_waveGenerators.size(); ++i)
    {
        if (m_waveGenerators[i] != generator)
            continue;
        m_waveGenerators[i] = m_waveGenerators.back();
        m_waveGenerators.pop_back();
        return;
    }
}
} // namespace ZOR
