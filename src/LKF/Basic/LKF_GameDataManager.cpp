#include "LKF/Basic/LKF_GameDataManager.h"

#include "LKF/Basic/LKF_PersistentGameData.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The group that holds the universe in the save game's content.
constexpr const char* ContentGroup = "CONTENT";
// Medal bits a commit merges from the level state.
constexpr u32 CommittedMedalBits = 0x3FFu;

u32 mainPlayerIndex()
{
    return GameManager::s_instance ? GameManager::s_instance->getMainIndexPlayer() : 0xFFFFFFFFu;
}
} // namespace

void LKF_GameDataManager::create()
{
    GameDataManager::s_instance = new (MemoryId::mId_System) LKF_GameDataManager();
}

LKF_GameDataManager* LKF_GameDataManager::get()
{
    return dynamic_cast<LKF_GameDataManager*>(GameDataManager::s_instance);
}

f64 LKF_GameDataManager::systemTime()
{
    return SystemAdapter::hasCustomPerformanceClock() ? SystemAdapter::readClockSeconds()
                                                      : SystemAdapter_iOS::getSystemTime();
}

LKF_GameDataManager::LKF_GameDataManager()
    : m_levelState(new (MemoryId::mId_System) LKF_PersistentGameData_Level()),
      m_checkpointLevelState(new (MemoryId::mId_System) LKF_PersistentGameData_Level())
{
}

LKF_GameDataManager::~LKF_GameDataManager()
{
    delete m_levelState;
    delete m_checkpointLevelState;
}

LKF_PersistentGameData_Universe* LKF_GameDataManager::getGameUniverse() const
{
    if (m_universe == nullptr || !m_universe->IsClassCRC(LKF_PersistentGameData_Universe::GetClassCRCStatic()))
        return nullptr;
    return static_cast<LKF_PersistentGameData_Universe*>(m_universe);
}

void LKF_GameDataManager::init()
{
    GameDataManager::init();
    m_playTimeReference = systemTime();
}

void LKF_GameDataManager::allocGameData()
{
    m_universe = new (MemoryId::mId_System) LKF_PersistentGameData_Universe();
    m_playTimeReference = systemTime();
}

void LKF_GameDataManager::cutSceneAlreadySeenCallback(Actor* actor)
{
    if (GameDataManager::s_instance && GameDataManager::s_instance->getUniverse())
        GameDataManager::s_instance->getUniverse()->setSequenceAlreadySeen(actor, true);
}

bool LKF_GameDataManager::canInterruptCutSceneCallback(Actor* actor)
{
    (void)actor;
    return true;
}

bool LKF_GameDataManager::saveUniverseFromArchive(ArchiveMemory* archive)
{
    LKF_PersistentGameData_Universe* universe = getGameUniverse();
    if (archive == nullptr || universe == nullptr)
        return false;
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->backupSaveSession(&universe->getSaveSession(), mainPlayerIndex());

    // Whole seconds since the reference, rounded; a clock that went back
    // adds nothing.
    const f64 now = systemTime();
    const f32 elapsed = static_cast<f32>(now - m_playTimeReference);
    if (elapsed > 0.0f)
        universe->m_playTime += static_cast<u32>(std::floor(elapsed + 0.5f));
    m_playTimeReference = now;

    CSerializerObjectBinary serializer(archive, false);
    if (!serializer.OpenGroup(ContentGroup))
        return false;
    universe->Serialize(&serializer, ESerialize_Data_Save);
    serializer.CloseGroup();
    return true;
}

bool LKF_GameDataManager::loadUniverseFromArchive(ArchiveMemory* archive)
{
    if (archive == nullptr)
        return false;
    LKF_PersistentGameData_Universe* fresh = new (MemoryId::mId_System) LKF_PersistentGameData_Universe();
    if (fresh == nullptr)
        return false;
    CSerializerObjectBinary serializer(archive, false);
    if (!serializer.OpenGroup(ContentGroup))
    {
        ZOR_LOG_ERROR("[LKF_GameDataManager] the saved universe has no content; not loaded");
        delete fresh;
        return false;
    }
    fresh->Serialize(&serializer, ESerialize_Data_Load);
    serializer.CloseGroup();
    if (serializer.hasFailed())
    {
        ZOR_LOG_ERROR("[LKF_GameDataManager] the saved universe is damaged; not loaded");
        delete fresh;
        return false;
    }
    GameStatsManager* stats = GameStatsManager::getptr();
    if (stats == nullptr || !stats->setSaveSessionFromSave(&fresh->getSaveSession(), mainPlayerIndex()))
    {
        ZOR_LOG_WARNING("[LKF_GameDataManager] the saved statistics do not fit; not loaded");
        delete fresh;
        return false;
    }
    delete m_universe;
    m_universe = fresh;
    return true;
}

StringID LKF_GameDataManager::getLevelNameFromPath(const Path& path) const
{
    return GameManager::s_instance ? GameManager::s_instance->getMapTagFromPath(path) : StringID::Invalid;
}

void LKF_GameDataManager::setCurrentLevelName(const Path& path)
{
    m_levelId = getLevelNameFromPath(path);
    if (!m_levelId.isValid())
        m_levelId = StringID(path.getBasenameWithoutExtension());
}

void LKF_GameDataManager::prepareCurrentLevelGameData(const Path& path, u32 levelType)
{
    setCurrentLevelName(path);
    makeLevelStateFromPersistentUniverse(levelType);
}

void LKF_GameDataManager::clearCurrentLevelGameData()
{
    delete m_levelState;
    delete m_checkpointLevelState;
    m_levelState = new (MemoryId::mId_System) LKF_PersistentGameData_Level();
    m_checkpointLevelState = new (MemoryId::mId_System) LKF_PersistentGameData_Level();
}

void LKF_GameDataManager::makeLevelStateFromPersistentUniverse(u32 levelType)
{
    clearCurrentLevelGameData();
    LKF_PersistentGameData_Universe* universe = getGameUniverse();
    if (universe == nullptr)
        return;
    universe->m_richProfile.m_profileState = LevelProfileState;
    if (!m_levelId.isValid())
        return;
    LKF_PersistentGameData_Level* record = universe->getGameLevel(m_levelId);
    if (record == nullptr)
        return;
    if (levelType != LevelTypeUnset)
        record->m_levelType = levelType;
    if (m_levelState)
        m_levelState->setFrom(record);
    if (m_checkpointLevelState)
        m_checkpointLevelState->setFrom(record);
}

void LKF_GameDataManager::commitLevelStateToPersistentUniverse()
{
    LKF_PersistentGameData_Universe* universe = getGameUniverse();
    if (universe == nullptr || m_levelState == nullptr || !m_levelId.isValid())
        return;
    LKF_PersistentGameData_Level* record = universe->getGameLevel(m_levelId);
    if (record == nullptr)
        return;
    record->m_medals |= record->getDiffMedals(m_levelState) & CommittedMedalBits;
    record->setFrom(m_levelState);
}

void LKF_GameDataManager::setMapEarned(const WikiItem& item, bool collectible)
{
    const StringID levelId = getLevelNameFromPath(item.m_mapPath);
    LKF_PersistentGameData_Universe* universe = getGameUniverse();
    if (!levelId.isValid() || universe == nullptr)
        return;
    LKF_PersistentGameData_Level* targets[] = {universe->getGameLevel(levelId), m_levelState, m_checkpointLevelState};
    for (LKF_PersistentGameData_Level* target : targets)
    {
        if (target == nullptr)
            continue;
        if (collectible)
            target->setCollectibleWikiEarned(item);
        else
            target->setWikiEarned(item);
    }
}

void LKF_GameDataManager::setWikiMapEarned(const WikiItem& item)
{
    setMapEarned(item, false);
}

void LKF_GameDataManager::setCollectibleWikiMapEarned(const WikiItem& item)
{
    setMapEarned(item, true);
}

void LKF_GameDataManager::saveCheckpointLevelState()
{
    if (m_checkpointLevelState && m_levelState)
        m_checkpointLevelState->setFrom(m_levelState);
}

void LKF_GameDataManager::loadCheckpointLevelState()
{
    if (m_checkpointLevelState && m_levelState)
        m_levelState->setFrom(m_checkpointLevelState);
}

void LKF_GameDataManager::clearLastCheckPointData()
{
    if (m_universe)
    {
        const PersistentGameData_Universe::LevelMap& levels = m_universe->getLevels();
        for (auto it = levels.begin(); it != levels.end(); ++it)
        {
            if ((*it).second)
                (*it).second->clearLastCheckPointData();
        }
    }
    if (m_levelState)
        m_levelState->clearLastCheckPointData();
}

static_assert(LKF_GameDataManager::PerfectHealCount == LKF_PersistentGameData_Universe::HealSceneCount);

bool LKF_GameDataManager::isPerfectHealDone(u32 index) const
{
    const LKF_PersistentGameData_Universe* universe = getGameUniverse();
    return universe != nullptr && index < PerfectHealCount && universe->m_healDone[index];
}

void LKF_GameDataManager::setPerfectHealDone(u32 index)
{
    LKF_PersistentGameData_Universe* universe = getGameUniverse();
    if (universe != nullptr && index < PerfectHealCount)
        universe->m_healDone[index] = true;
}

u32 LKF_GameDataManager::getPerfectHealsMissing() const
{
    u32 missing = 0;
    for (u32 i = 0; i < PerfectHealCount; ++i)
        missing += isPerfectHealDone(i) ? 0u : 1u;
    return missing;
}
} // namespace ZOR
