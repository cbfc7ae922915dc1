#include "engine/display/frieze/FriseData.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/factory/BaseObjectFactory.h"

namespace ZOR
{
namespace
{
// Whether every index of the list names one of vertexCount vertices and its
// texture configuration one of textureCount.
bool isIndexListValid(const Frise::IndexList& list, u32 vertexCount, u32 textureCount)
{
    if (list.m_textureConfigIndex >= textureCount)
        return false;
    for (u32 i = 0; i < list.m_indices.size(); ++i)
    {
        if (list.m_indices[i] >= vertexCount)
            return false;
    }
    return true;
}

u32 dropInvalidLists(vector<Frise::IndexList, MemoryId::mId_Vector>& lists, u32 vertexCount, u32 textureCount)
{
    u32 dropped = 0;
    for (u32 i = 0; i < lists.size();)
    {
        if (!isIndexListValid(lists[i], vertexCount, textureCount))
        {
            lists.erase(lists.begin() + i);
            ++dropped;
            continue;
        }
        ++i;
    }
    return dropped;
}
} // namespace

void Frise::IndexList::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeContainerDesc("indices", 0, nullptr, "ushort", false);
    serializer->Serialize("indices", m_indices, flags);
    serializer->Serialize("textureConfigIndex", m_textureConfigIndex);
}

void Frise::MeshBuildData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("animIndexLists", m_animIndexLists, flags);
    serializer->Serialize("animVertices", m_animVertices, flags);
    serializer->Serialize("staticIndexLists", m_staticIndexLists, flags);
    serializer->Serialize("staticVertices", m_staticVertices, flags);
    m_overlayIndexList.Serialize(serializer, flags);
    serializer->Serialize("overlayVertices", m_overlayVertices, flags);
}

u32 Frise::MeshBuildData::validateIndexLists(u32 textureCount)
{
    u32 dropped = dropInvalidLists(m_staticIndexLists, m_staticVertices.size(), textureCount);
    dropped += dropInvalidLists(m_animIndexLists, m_animVertices.size(), textureCount);
    if (m_overlayIndexList.m_indices.size() != 0 &&
        !isIndexListValid(m_overlayIndexList, m_overlayVertices.size(), textureCount))
    {
        m_overlayIndexList.m_indices.clear();
        m_overlayIndexList.m_textureConfigIndex = 0;
        ++dropped;
    }
    if (dropped != 0)
        ZOR_LOG_WARNING("Frise: %u cooked index lists name a texture configuration outside the %u of the "
                        "configuration or vertices past their mesh; dropped",
                        dropped, textureCount);
    return dropped;
}

Frise::CollisionData::~CollisionData()
{
    // Each polyline's body goes back to the physics world and its shape is
    // freed with it.
    for (u32 i = 0; i < m_polylines.size(); ++i)
    {
        Frise::deletePolylineCollision(m_polylines[i]);
        delete m_polylines[i];
    }
    m_polylines.clear();
}

void Frise::CollisionData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("localPointLists", m_localPointLists, flags);
    serializer->Serialize("polylines", m_polylines, BaseObjectFactory::get(), flags);
    if (!serializer->isReading())
        return;
    // Polyline i is placed from point list i, point by point: a polyline
    // without its list, or whose point count differs from it, cannot be.
    u32 dropped = 0;
    for (u32 i = 0; i < m_polylines.size();)
    {
        PolyLine* polyline = m_polylines[i];
        if (polyline == nullptr || i >= m_localPointLists.size() ||
            polyline->getPosCount() != m_localPointLists[i].getPosCount())
        {
            delete polyline;
            m_polylines.erase(m_polylines.begin() + i);
            if (i < m_localPointLists.size())
                m_localPointLists.erase(m_localPointLists.begin() + i);
            ++dropped;
            continue;
        }
        ++i;
    }
    if (m_localPointLists.size() > m_polylines.size())
    {
        dropped += m_localPointLists.size() - m_polylines.size();
        m_localPointLists.resize(m_polylines.size());
    }
    if (dropped != 0)
        ZOR_LOG_WARNING("Frise: %u cooked collision polylines do not match their local point lists; dropped", dropped);
}

void Frise::MeshStaticData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_worldAabb.Serialize(serializer, flags);
    m_localAabb.Serialize(serializer, flags);
}

void Frise::MeshAnimData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_worldAabb.Serialize(serializer, flags);
    m_localAabb.Serialize(serializer, flags);
}

void Frise::MeshOverlayData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_worldAabb.Serialize(serializer, flags);
    m_localAabb.Serialize(serializer, flags);
    serializer->Serialize("uvDirectionCos", m_uvDirection[0]);
    serializer->Serialize("uvDirectionSin", m_uvDirection[1]);
}

void Frise::MeshFluidData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_fluid.Serialize(serializer, flags);
    m_worldAabb.Serialize(serializer, flags);
    m_localAabb.Serialize(serializer, flags);
}
} // namespace ZOR
