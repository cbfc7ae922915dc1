#include "LKF/Basic/LKF_PersistentGameData.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_PersistentGameData_Universe::NodeData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("id", m_id);
    for (bool& flag : m_flags)
        serializer->Serialize("flag", flag);
}

void LKF_PersistentGameData_Universe::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(super::GetClassNameStatic());
    super::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(super::GetClassNameStatic());
    serializer->Serialize("spareFlag", m_spareFlag);
    serializer->Serialize("spareCount", m_spareCount);
    serializer->Serialize("playTime", m_playTime);
    serializer->Serialize("globalPlayTime", m_globalPlayTime);
    serializer->Serialize("cluesOpened", m_cluesOpened);
    for (bool& flag : m_spareFlags)
        serializer->Serialize("spareFlags", flag);
    for (bool& done : m_healDone)
        serializer->Serialize("healDone", done);
    serializer->Serialize("mapToContinue", m_mapToContinue);
    serializer->Serialize("sessionNumber", m_sessionNumber);
    serializer->Serialize("progression", m_progression);
    serializer->Serialize("reservedWord", m_reservedWord);
    serializer->Serialize("nodes", m_nodes, flags);
    if (serializer->OpenGroup(nullptr))
    {
        m_options.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("progressSaved", m_progressSaved);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("reservedTime", m_reservedTime);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    if (serializer->OpenGroup(nullptr))
    {
        m_diaries.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("spareFlag2", m_spareFlag2);
    serializer->Serialize("friendsInvited", m_friendsInvited);
}

PersistentGameData_Level* LKF_PersistentGameData_Universe::createNewLevel()
{
    return new (MemoryId::mId_System) LKF_PersistentGameData_Level();
}

LKF_PersistentGameData_Level* LKF_PersistentGameData_Universe::getGameLevel(const StringID& levelId)
{
    PersistentGameData_Level* level = getLevel(levelId);
    if (level == nullptr || !level->IsClassCRC(LKF_PersistentGameData_Level::GetClassCRCStatic()))
        return nullptr;
    return static_cast<LKF_PersistentGameData_Level*>(level);
}

u32 LKF_PersistentGameData_Universe::getAllItemEarned() const
{
    u32 total = 0;
    for (auto it = m_levels.begin(); it != m_levels.end(); ++it)
    {
        const PersistentGameData_Level* level = (*it).second;
        if (level == nullptr || !level->IsClassCRC(LKF_PersistentGameData_Level::GetClassCRCStatic()))
            continue;
        const LKF_PersistentGameData_Level* game = static_cast<const LKF_PersistentGameData_Level*>(level);
        if (game->m_levelType == 0)
            total += game->m_collectiblesEarned.size();
    }
    return total;
}

void registerPersistentGameDataClasses(ObjectFactory& factory)
{
    factory.RegisterObject<PersistentGameData_Universe>(PersistentGameData_Universe::GetClassCRCStatic());
    factory.RegisterObject<PersistentGameData_Level>(PersistentGameData_Level::GetClassCRCStatic());
    factory.RegisterObject<LKF_PersistentGameData_Universe>(LKF_PersistentGameData_Universe::GetClassCRCStatic());
    factory.RegisterObject<LKF_PersistentGameData_Level>(LKF_PersistentGameData_Level::GetClassCRCStatic());
}
} // namespace ZOR
