#include "engine/sequenceplayer/seq_utilities/BoolEventList.h"

#include "core/serializer/CSerializerObject.h"

#include <limits>

namespace ZOR
{
namespace
{
// a + b held within the 32-bit range.
i32 boolEventFrameSum(i32 a, i64 b)
{
    const i64 sum = static_cast<i64>(a) + b;
    if (sum > std::numeric_limits<i32>::max())
        return std::numeric_limits<i32>::max();
    if (sum < std::numeric_limits<i32>::min())
        return std::numeric_limits<i32>::min();
    return static_cast<i32>(sum);
}
} // namespace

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
            key.m_frame = boolEventFrameSum(key.m_frame, length);
    }
}

void BoolEventList::removeTimeAtPos(int pos, int length)
{
    const i32 end = boolEventFrameSum(pos, length);
    vector<BoolEvent, MemoryId::mId_Vector> kept;
    for (const BoolEvent& key : m_keys)
    {
        if (key.m_frame >= pos && key.m_frame < end)
            continue;
        BoolEvent moved = key;
        if (key.m_frame >= end)
            moved.m_frame = boolEventFrameSum(key.m_frame, -static_cast<i64>(length));
        kept.push_back(moved);
    }
    m_keys = kept;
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
