// The game manager's maps and episodes: questions about the configured map
// list, the per-episode data, and the map-load request with the bookkeeping
// of the level left behind.

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/AI/EventDelayHandler.h"

namespace ZOR
{
namespace
{
// The camera managers whose non-player characters a closing map releases.
constexpr u32 NpcCameraManagers = 3;

// Menu slot keys of the episodes.
struct MenuSlotKey
{
    u32 key;
    u8 slot;
};
const MenuSlotKey k_menuSlotKeys[] = {
    {0x5E98B53Eu, 0},
    {0x36251DB5u, 1},
    {StringID::StrToCRC("chapter1"), 2},
    {StringID::StrToCRC("chapter2"), 3},
    {StringID::StrToCRC("chapter3"), 4},
    {StringID::StrToCRC("chapter4"), 5},
    {StringID::StrToCRC("mainmenu"), 6},
};

u8 menuSlotOf(const StringID& key)
{
    for (const MenuSlotKey& entry : k_menuSlotKeys)
    {
        if (entry.key == key.getId())
            return entry.slot;
    }
    return 255;
}

void deleteWorldOf(ObjectRef& ref)
{
    World* world = ref.isValid() ? static_cast<World*>(ref.getObject()) : nullptr;
    if (world != nullptr)
    {
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    }
}
} // namespace

// ---- configuration

const GameManagerConfig_Template* LKF_GameManager::loadConfig(const Path& path)
{
    TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::m_this->m_templateDatabase : nullptr;
    if (database == nullptr || path.isEmpty())
    {
        m_config = nullptr;
        return nullptr;
    }
    m_config = database->requestTemplate<LKF_GameManagerConfig_Template>(path, ObjectRef::InvalidRef);
    return m_config;
}

// ---- the map list

u32 LKF_GameManager::getMapCount() const
{
    return m_config != nullptr ? m_config->m_maps.size() : 0;
}

u32 LKF_GameManager::getMapIndex(const Path& path) const
{
    if (m_config == nullptr)
        return NoMapIndex;
    for (u32 i = 0; i < m_config->m_maps.size(); ++i)
    {
        if (m_config->m_maps[i].m_path == path)
            return i;
    }
    return NoMapIndex;
}

u32 LKF_GameManager::getMapMenuIndex(const Path& path) const
{
    const MapConfig* map = getMapConfig(path);
    return map != nullptr ? map->m_menuIndex : NoMapIndex;
}

const MapConfig* LKF_GameManager::getMapConfig(const Path& path) const
{
    const u32 index = getMapIndex(path);
    return index != NoMapIndex ? &m_config->m_maps[index] : nullptr;
}

const MapConfig* LKF_GameManager::getMapConfigFromPath(const Path& path) const
{
    return path.isEmpty() ? nullptr : getMapConfig(path);
}

const FadeConfig* LKF_GameManager::getFadeConfigFromPath(const Path& path)
{
    const LKF_GameManager* manager =
        IRTTIObject::SafeDynamicCast<LKF_GameManager>(GameManager::s_instance, LKF_GameManager::GetClassCRCStatic());
    const MapConfig* map = manager != nullptr ? manager->getMapConfigFromPath(path) : nullptr;
    return map != nullptr ? &map->m_fadeConfig : nullptr;
}

Path LKF_GameManager::getMapPathFromTag(const StringID& tag) const
{
    const u32* index = m_config != nullptr ? m_config->findMapIndexByTag(tag) : nullptr;
    if (index == nullptr || *index >= m_config->m_maps.size())
        return Path();
    return m_config->m_maps[*index].m_path;
}

StringID LKF_GameManager::getMapTagFromPath(const Path& path) const
{
    const MapConfig* map = getMapConfig(path);
    return map != nullptr ? map->m_tag : StringID::Invalid;
}

// ---- episodes

void LKF_GameManager::buildEpisodes()
{
    m_episodes.clear();
    EpisodeData none;
    none.m_menuSlot = 6;
    none.m_menuId = StringID(PauseMenuId);
    m_episodes[EpisodeID_None] = none;
    if (m_config == nullptr)
        return;
    for (u32 i = 0; i < m_config->m_episodeConfigs.size(); ++i)
    {
        const EpisodeConfig& config = m_config->m_episodeConfigs[i];
        if (config.m_episode == EpisodeID_None)
            continue;
        EpisodeData& data = m_episodes[config.m_episode];
        data.m_menuSlot = menuSlotOf(config.m_menuSlotKey);
        data.m_menuId = config.m_menuId;
    }
}

void LKF_GameManager::setCurrentEpisodeFromMapPath(const Path& path)
{
    const MapConfig* map = getMapConfig(path);
    if (map != nullptr && map->m_episode >= EpisodeID_1 && map->m_episode <= EpisodeID_4)
        m_currentEpisode = map->m_episode;
    else
        m_currentEpisode = EpisodeID_None;
}

void LKF_GameManager::updateMapLockState()
{
    for (auto it = m_episodes.begin(); it != m_episodes.end(); ++it)
        it->second.m_locked = !isThereAnUnlockedMap(it->first);
}

bool LKF_GameManager::isThereAnUnlockedMap(EpisodeID episode) const
{
    if (m_config == nullptr)
        return false;
    for (u32 i = 0; i < m_config->m_maps.size(); ++i)
    {
        const MapConfig& map = m_config->m_maps[i];
        if (map.m_episode == episode && !UI_IsLockedMap(map.m_path))
            return true;
    }
    return false;
}

bool LKF_GameManager::areAllLevelsCompleted(EpisodeID episode) const
{
    if (m_config == nullptr)
        return true;
    for (u32 i = 0; i < m_config->m_maps.size(); ++i)
    {
        const MapConfig& map = m_config->m_maps[i];
        if (map.m_episode == episode && !getIsLevelCompleted(map.m_path))
            return false;
    }
    return true;
}

Path LKF_GameManager::getLastMapUnlockedByEpisode(EpisodeID episode) const
{
    Path last;
    if (m_config == nullptr)
        return last;
    for (u32 i = 0; i < m_config->m_maps.size(); ++i)
    {
        const MapConfig& map = m_config->m_maps[i];
        if (map.m_episode == episode && !UI_IsLockedMap(map.m_path))
            last = map.m_path;
    }
    return last;
}

// ---- level states

const LKF_PersistentGameData_Universe* LKF_GameManager::universe()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    return data != nullptr ? data->getGameUniverse() : nullptr;
}

StringID LKF_GameManager::levelIdOf(const Path& path)
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    return data != nullptr ? data->getLevelNameFromPath(path) : StringID::Invalid;
}

const LKF_PersistentGameData_Level* LKF_GameManager::findLevel(const LKF_PersistentGameData_Universe* universe,
                                                               const StringID& levelId)
{
    if (universe == nullptr || levelId == StringID::Invalid)
        return nullptr;
    const PersistentGameData_Universe::LevelMap& levels = universe->getLevels();
    const auto found = levels.find(levelId);
    if (found == levels.end() || found->second == nullptr ||
        !found->second->IsClassCRC(LKF_PersistentGameData_Level::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const LKF_PersistentGameData_Level*>(found->second);
}

bool LKF_GameManager::UI_IsLockedMap(const Path& path) const
{
    return !getIsLevelVisited(path);
}

bool LKF_GameManager::getIsLevelVisited(const Path& path) const
{
    return getIsLevelVisited(universe(), path);
}

bool LKF_GameManager::getIsLevelVisited(const LKF_PersistentGameData_Universe* universe, const Path& path)
{
    const LKF_PersistentGameData_Level* level = findLevel(universe, levelIdOf(path));
    return level != nullptr && level->m_visited;
}

bool LKF_GameManager::getIsLevelCompleted(const Path& path) const
{
    const LKF_PersistentGameData_Level* level = findLevel(universe(), levelIdOf(path));
    return level != nullptr && level->m_completed;
}

// ---- the map-load request

bool LKF_GameManager::loadMap(const Path& path)
{
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
    const StringID newLevelId = levelIdOf(path);
    const StringID previousLevelId = levelIdOf(m_currentMapPath);
    const MapConfig* previous = m_currentMapConfig;
    const Path previousPath = m_currentMapPath;

    if (newLevelId != StringID::Invalid)
    {
        if (universe != nullptr)
        {
            if (LKF_PersistentGameData_Level* level = universe->getGameLevel(newLevelId))
                level->m_visited = true;
        }
        m_sessionRunning = true;
        broadcastPlayerSession(true);
    }
    if (GFXAdapter* gfx = GFXAdapter::getptr())
    {
        if (newLevelId.getId() == MaskBufferLevelId)
            gfx->createMaskBuffer();
        else
            gfx->destroyMaskBuffer();
    }
    m_currentMapPath = path;
    m_currentMapConfig = getMapConfig(path);
    if (String8(path.getBasename()) != MainMenuMapFile)
        m_previousMapPath = path;

    if (!GameManager::loadMap(path))
        return false;

    // The level left behind is complete when the new one does not go back
    // and the load is no restart from a checkpoint.
    const MapConfig* next = m_currentMapConfig;
    if (previousLevelId == StringID::Invalid || previous == nullptr || next == nullptr ||
        next->m_levelNumber < previous->m_levelNumber || m_keepCheckpointData)
        return true;

    if (previous->m_levelNumber < next->m_levelNumber)
    {
        const u32 completed = getNbLevelsCompleted() + 1;
        const u32 mapCount = getMapCount();
        LKF_EventProgression progression;
        progression.setMapOrder(previous->m_levelNumber);
        progression.setSequence(previous->m_progressValue);
        progression.setEpisode(previous->m_episode);
        progression.setFirstCompletion(!getIsLevelCompleted(previousPath));
        if (completed >= mapCount)
        {
            progression.setProgress(100.0f);
            progression.setKind(LKF_EventProgression::gameCompleted);
        }
        else
        {
            progression.setProgress(static_cast<f32>(completed) * 100.0f / static_cast<f32>(mapCount));
            if (previous->m_episode < next->m_episode)
                progression.setKind(LKF_EventProgression::ProgressionType(2));
            else if (previous->m_progressValue < next->m_progressValue)
                progression.setKind(LKF_EventProgression::ProgressionType(1));
            else
                progression.setKind(LKF_EventProgression::ProgressionType(0));
        }
        if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
            events->broadcastEvent(&progression);
        if (universe != nullptr && universe->m_progression < completed)
            universe->m_progression = completed;
    }
    completeLevel(previousLevelId);
    if (universe != nullptr)
        universe->m_mapToContinue = path;
    saveGameState(SaveTag_Progress, 0);
    return true;
}

void LKF_GameManager::completeLevel(const StringID& levelId)
{
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->clearRememberedClues();
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->GlobalEvent(StringID(LevelCompletedStatEvent), levelId);
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (data == nullptr)
        return;
    if (LKF_PersistentGameData_Universe* universe = data->getGameUniverse())
    {
        if (LKF_PersistentGameData_Level* level = universe->getGameLevel(levelId))
            level->m_completed = true;
    }
    if (LKF_PersistentGameData_Level* state = data->getLevelState())
        state->m_completed = true;
    data->clearLastCheckPointData();
    data->commitLevelStateToPersistentUniverse();
}

u32 LKF_GameManager::getNbLevelsCompleted() const
{
    u32 count = 0;
    for (u32 i = 0; i < getMapCount(); ++i)
    {
        if (getIsLevelCompleted(m_config->m_maps[i].m_path))
            ++count;
    }
    return count;
}

u32 LKF_GameManager::getNbLevelsVisited() const
{
    return getNbLevelsVisited(universe());
}

u32 LKF_GameManager::getNbLevelsVisited(const LKF_PersistentGameData_Universe* universe) const
{
    u32 count = 0;
    for (u32 i = 0; i < getMapCount(); ++i)
    {
        if (getIsLevelVisited(universe, m_config->m_maps[i].m_path))
            ++count;
    }
    return count;
}

u32 GetMissionID()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return 0;
    static const u32 k_episode1[7] = {0, 1, 2, 3, 6, 4, 5};
    static const u32 k_episode2[7] = {0, 6, 1, 2, 3, 4, 5};
    const u32 index = manager->getSelectedMissionIndex();
    if (index > 6)
        return 0;
    switch (manager->getCurrentEpisode())
    {
    case EpisodeID_1:
        return k_episode1[index];
    case EpisodeID_2:
        return k_episode2[index];
    case EpisodeID_3:
    case EpisodeID_4:
        return index;
    default:
        return 0;
    }
}

// ---- closing and unloading

void LKF_GameManager::mapClosed(bool unused)
{
    (void)unused;
    CameraControllerManager::unregisterNPCFromCamera(NpcCameraManagers);
    if (EventDelayHandler* delayed = EventDelayHandler::s_instance)
        delayed->reset();
    stopAllSequences(true);
    setIsTouchScreenGame(true);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_audioAdapter != nullptr)
        Singletons::m_this->m_audioAdapter->signal(AudioSignal_MapClosed);
}

void LKF_GameManager::unloadGameResources()
{
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->onUnloadRessources();
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->onUnloadRessources();
    if (LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance)
        diary->onUnloadRessources();
    deleteWorldOf(m_firstResidentWorld);
    deleteWorldOf(m_secondResidentWorld);
    for (auto it = m_episodes.begin(); it != m_episodes.end(); ++it)
    {
        deleteWorldOf(it->second.m_episodeWorld);
        it->second.m_episodeWorld = ObjectRef();
    }
    deleteAllScreens();
    GameManager::unloadGameResources();
}
} // namespace ZOR
