#include "engine/display/frieze/DataFluid.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"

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
} // namespace ZOR
