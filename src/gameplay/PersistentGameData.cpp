#include "gameplay/PersistentGameData.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/scene/SceneObjectPathUtils.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_installedFactory = nullptr;
} // namespace

void setPersistentGameDataFactory(ObjectFactory* factory)
{
    s_installedFactory = factory;
}

ObjectFactory* getPersistentGameDataFactory()
{
    if (s_installedFactory != nullptr)
        return s_installedFactory;
    // Made once (thread-safe static) and kept for the life of the program.
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("persistentGameData");
        if (made != nullptr)
        {
            made->RegisterObject<PersistentGameData_Universe>(PersistentGameData_Universe::GetClassCRCStatic());
            made->RegisterObject<PersistentGameData_Level>(PersistentGameData_Level::GetClassCRCStatic());
        }
        return made;
    }();
    return factory;
}

void PersistentGameData_Level::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("levelId", m_levelId);
    serializer->Serialize("lastCheckpointText", m_lastCheckpointText);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Binary))
        serializer->Serialize("checkpointActorData", m_checkpointActorData, flags);
    serializer->endMeetsConditionFlags();
}

void PersistentGameData_Level::copyFrom_Base(const PersistentGameData_Level* other)
{
    if (other == nullptr || other == this)
        return;
    m_levelId = other->m_levelId;
    m_lastCheckpointText = other->m_lastCheckpointText;
    m_checkpointActorData = other->m_checkpointActorData;
}

void PersistentGameData_Level::clearLastCheckPointData()
{
    m_lastCheckpointText.clear();
    m_checkpointActorData.clear();
}

PersistentGameData_Universe::~PersistentGameData_Universe()
{
    for (auto it = m_levels.begin(); it != m_levels.end(); ++it)
        delete (*it).second;
    m_levels.clear();
}

void PersistentGameData_Universe::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("levels", m_levels, getPersistentGameDataFactory(), flags);
    if (serializer->OpenGroup("saveSession"))
    {
        m_saveSession.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("sequencesAlreadySeen", m_sequencesAlreadySeen, flags);
}

PersistentGameData_Level* PersistentGameData_Universe::getLevel(const StringID& levelId)
{
    if (PersistentGameData_Level** found = m_levels.getValue(levelId))
        return *found;
    // Asked before the record exists: only a universe that makes records
    // can add one, and a null entry is never stored.
    PersistentGameData_Level* level = createNewLevel();
    if (level == nullptr)
    {
        ZOR_LOG_WARNING("PersistentGameData: this universe makes no level records (level 0x%08X)", levelId.getId());
        return nullptr;
    }
    level->m_levelId = levelId;
    if (!m_levels.insert(levelId, level).second)
    {
        delete level;
        return nullptr;
    }
    return level;
}

void PersistentGameData_Universe::setSequenceAlreadySeen(const Actor* actor, bool seen)
{
    if (actor == nullptr)
        return;
    ObjectPath path;
    SceneObjectPathUtils::getAbsolutePathFromObject(actor, path);
    for (u32 i = 0; i < m_sequencesAlreadySeen.size(); ++i)
    {
        if (m_sequencesAlreadySeen[i] == path)
        {
            if (!seen)
                m_sequencesAlreadySeen.erase(m_sequencesAlreadySeen.begin() + i);
            return;
        }
    }
    if (seen)
        m_sequencesAlreadySeen.push_back(path);
}
} // namespace ZOR
