#include "LKF/Basic/LKF_PersistentGameData.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_PersistentGameData_Level::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(super::GetClassNameStatic());
    super::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(super::GetClassNameStatic());
    serializer->Serialize("foundBits", m_foundBits);
    serializer->Serialize("medals", m_medals);
    serializer->Serialize("completed", m_completed);
    serializer->Serialize("visited", m_visited);
    serializer->Serialize("levelType", m_levelType);
    serializer->Serialize("wikiEarned", m_wikiEarned, flags);
    serializer->Serialize("collectiblesEarned", m_collectiblesEarned, flags);
}

void LKF_PersistentGameData_Level::copyFrom_Base(const PersistentGameData_Level* other)
{
    if (other == nullptr || other == this)
        return;
    super::copyFrom_Base(other);
    if (!other->IsClassCRC(GetClassCRCStatic()))
        return;
    const LKF_PersistentGameData_Level* level = static_cast<const LKF_PersistentGameData_Level*>(other);
    m_completed = level->m_completed;
    m_visited = level->m_visited;
    m_foundBits = level->m_foundBits;
    m_medals = level->m_medals;
    for (u32 i = 0; i < CounterCount; ++i)
        m_counters[i] = level->m_counters[i];
    m_wikiEarned = level->m_wikiEarned;
    m_collectiblesEarned = level->m_collectiblesEarned;
}

u32 LKF_PersistentGameData_Level::getDiffMedals(const LKF_PersistentGameData_Level* other) const
{
    return other != nullptr ? other->m_medals & ~m_medals : 0u;
}

void LKF_PersistentGameData_Level::setEarned(WikiList& list, const WikiItem& item)
{
    bool matched = false;
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i].getOasisId() == item.getOasisId() && list[i].m_mapPath == item.m_mapPath)
        {
            list[i] = item;
            matched = true;
        }
    }
    if (!matched)
        list.push_back(item);
}
} // namespace ZOR
