#include "LKF/Wiki/WikiItem.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void WikiItem::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializerOpenStruct(serializer);
    if (!serializer->isReading() && serializer->getCountNextObject())
        serializer->countMemory(static_cast<u32>(alignof(WikiItem)), 1, sizeof(WikiItem));
    if (serializer->recordsSizes())
    {
        // Written as the record's announced size; read and ignored.
        u32 recorded = SavedSize;
        serializer->Serialize("sizeof", recorded);
    }
    if (serializer->enterObject())
    {
        if (serializer->OpenGroup(nullptr, 0))
        {
            SerializeImpl(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->leaveObject();
    }
    serializerCloseStruct(serializer);
}

void WikiItem::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    u32 count = m_idCount > MaxIds ? MaxIds : m_idCount;
    if (serializer->isReading())
        serializer->ReadArrayCount("ids", count);
    else
        serializer->WriteArrayCount("ids", count);
    if (serializer->isReading() && count > MaxIds)
        ZOR_LOG_WARNING("encyclopaedia item with %u ids: the first %u are kept", count, MaxIds);
    // Ids past the third are read to stay in step with the record and dropped.
    for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
    {
        u32 spare = 0;
        u32& target = i < MaxIds ? m_ids[i] : spare;
        if (serializer->OpenGroup("ids", i))
        {
            serializer->Serialize("VAL", target);
            serializer->CloseGroup();
        }
    }
    if (serializer->isReading())
    {
        m_idCount = count > MaxIds ? MaxIds : count;
        for (u32 i = m_idCount; i < MaxIds; ++i)
            m_ids[i] = 0;
        m_isCollectible = false;
    }

    serializer->SerializeEnumBegin("status", m_status);
    serializer->SerializeEnumVar(None, nullptr);
    serializer->SerializeEnumVar(Locked, nullptr);
    serializer->SerializeEnumVar(New, nullptr);
    serializer->SerializeEnumVar(Read, nullptr);
    serializer->SerializeEnumEnd();
    if (serializer->isReading() && (m_status < None || m_status > Read))
    {
        serializer->setFailed("an encyclopaedia item has an unknown status");
        m_status = None;
    }
    serializer->Serialize("mapPath", m_mapPath);
}
} // namespace ZOR
