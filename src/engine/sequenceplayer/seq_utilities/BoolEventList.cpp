#include "engine/sequenceplayer/seq_utilities/BoolEventList.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void BoolEventList::BoolEvent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("value", m_value);
    serializer->Serialize("frame", m_frame);
}

void BoolEventList::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("keys", m_keys, flags);
    if ((flags & ESerialize_Data_Load) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
    {
        for (BoolEvent& key : m_keys)
            key.m_id = m_nextId++;
    }
}

void BoolEventList::addKey(int frame, bool value, bool)
{
    BoolEvent key;
    key.m_id = m_nextId++;
    key.m_value = value;
    key.m_frame = frame;
    m_keys.push_back(key);
}

void BoolEventList::clear()
{
    m_keys.clear();
    m_nextId = 0;
}

void BoolEventList::insertTimeAtPos(int pos, int length)
{
    for (BoolEvent& key : m_keys)
    {
        if (key.m_frame >= pos)
            key.m_frame += length;
    }
}

void BoolEventList::removeTimeAtPos(int pos, int length)
{
    const i64 end = static_cast<i64>(pos) + length;
    for (u32 i = 0; i < m_keys.size();)
    {
        BoolEvent& key = m_keys[i];
        if (key.m_frame >= pos && key.m_frame < end)
        {
            m_keys.erase(m_keys.begin() + i);
            continue;
        }
        if (key.m_frame >= end)
            key.m_frame -= length;
        ++i;
    }
}

bool BoolEventList::getValueAt(int frame, bool& value) const
{
    bool found = false;
    for (const BoolEvent& key : m_keys)
    {
        if (key.m_frame > frame)
            break;
        value = key.m_value;
        found = true;
    }
    return found;
}
} // namespace ZOR
