#include "LKF/Wiki/WikiItem.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void WikiItem::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    u32 count = m_idCount;
    if (serializer->isReading())
    {
        serializer->ReadArrayCount("ids", count);
        if (count > MaxIds)
        {
            serializer->setFailed("an encyclopaedia item holds more than three ids");
            count = 0;
        }
    }
    else
    {
        count = count > MaxIds ? MaxIds : count;
        serializer->WriteArrayCount("ids", count);
    }
    for (u32 i = 0; i < count; ++i)
    {
        if (serializer->OpenGroup("ids", i))
        {
            serializer->Serialize("VAL", m_ids[i]);
            serializer->CloseGroup();
        }
    }
    m_idCount = count;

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
