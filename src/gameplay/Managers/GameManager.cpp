#include "gameplay/Managers/GameManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerIDInfo.h"

#include <algorithm>
#include <cstdio>

namespace ZOR
{
GameManager* GameManager::s_instance = nullptr;

namespace
{
constexpr f32 MinTimeFactor = 0.00001f;
const char* const PlayerWorldScene = "_playerWorld.isc";
const char* const DefaultSavegameName = "DefaultSavegameName";

EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

Adapter_AudioMiddleware* audio()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_audioAdapter : nullptr;
}

TemplateDatabase* templateDatabase()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_templateDatabase : nullptr;
}

Path configPath()
{
    const AliasManager* aliases = AliasManager::getptr();
    return aliases != nullptr ? aliases->getContainer().getPath(String8(GameManagerConfig_Template::Alias)) : Path();
}

const String8& emptyText()
{
    static const String8 empty;
    return empty;
}
} // namespace

GameManager::GameManager() = default;

GameManager::~GameManager()
{
    deleteGameModeControllers();
    if (m_eventsRegistered)
    {
        if (EventManager* events = eventManager())
        {
            events->unregisterEvent(EventLoadMap::GetClassCRCStatic(), this);
            events->unregisterEvent(EventTimeFactor::GetClassCRCStatic(), this);
        }
    }
    for (u32 i = 0; i < m_players.size(); ++i)
        delete m_players[i];
    m_players.clear();
    delete m_checkpointArchive;
    m_checkpointArchive = nullptr;
    while (m_screenShotRequests.size() != 0)
    {
        ScreenShotRequest& request = (*m_screenShotRequests.begin()).second;
        if (request.pixels != nullptr)
            Memory::free(request.pixels);
        m_screenShotRequests.erase(m_screenShotRequests.begin());
    }
    if (s_instance == this)
        s_instance = nullptr;
}

void GameManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventPlayerModeChanged::GetClassCRCStatic()))
    {
        processPlayerGameModeChanged(event);
    }
    else if (event->IsClassCRC(EventLoadMap::GetClassCRCStatic()))
    {
        loadMap(static_cast<EventLoadMap*>(event)->getMap());
    }
    else if (event->IsClassCRC(EventTimeFactor::GetClassCRCStatic()))
    {
        const f32 factor = static_cast<EventTimeFactor*>(event)->getWorldSpeedFactor();
        if (factor > MinTimeFactor)
            setSpeedFactor(factor);
    }
}

// ---- start-up and shutdown

void GameManager::loadTemplate()
{
    m_config = loadConfig(configPath());
    constexpr u32 bound = GameManagerConfig_Template::MaxPlayerCount;
    if (m_config != nullptr && (m_config->maxLocalPlayers > bound || m_config->maxPlayers > bound))
        ZOR_LOG_WARNING("GameManager: the configuration asks for %u local players and %u players; each count "
                        "is limited to %u",
                        m_config->maxLocalPlayers, m_config->maxPlayers, bound);
}

const GameManagerConfig_Template* GameManager::loadConfig(const Path& path)
{
    TemplateDatabase* database = templateDatabase();
    if (database == nullptr || path.isEmpty())
        return nullptr;
    return database->requestTemplate<GameManagerConfig_Template>(path, ObjectRef::InvalidRef);
}

void GameManager::init()
{
    m_dt = 0.016f;
    const u32 slots = getMaxLocalPlayers() > getMaxPlayers() ? getMaxLocalPlayers() : getMaxPlayers();
    for (u32 i = 0; i < m_players.size(); ++i)
        delete m_players[i];
    m_players.clear();
    if (!m_players.resize(slots, nullptr))
    {
        ZOR_LOG_ERROR("GameManager: no memory for %u player slots", slots);
        m_players.clear();
    }
    InputAdapter* input = InputAdapter::getptr();
    const u32 controllers = input != nullptr ? input->getControllerCount() : 1;
    m_freeControllerIds.reserve(controllers);
    initPlayers();
    postLoadInit();
    m_initDone = true;
    if (EventManager* events = eventManager())
    {
        events->registerEvent(EventLoadMap::GetClassCRCStatic(), this);
        events->registerEvent(EventTimeFactor::GetClassCRCStatic(), this);
        m_eventsRegistered = true;
    }
    m_pauseLevels.clear(); // without leaving the pause mode
    m_pauseOwners.clear();
}

void GameManager::postLoadInit()
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_gameInterface != nullptr)
        Singletons::m_this->m_gameInterface->setDefaultSequenceTime(getDefaultSequenceBlendTime());
    if (getPlayerWorld() != nullptr)
        return;
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    LoadWorldInfo info;
    info.path = Path(PlayerWorldScene);
    // Loaded as the scene-loading thread loads: the world manager only makes
    // such a load live, and the players and the dog must live and update.
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    m_playerWorld = worlds->createAndLoadWorld(info);
    if (m_playerWorld == nullptr)
    {
        ZOR_LOG_ERROR("GameManager: the player world '%s' could not be made", PlayerWorldScene);
        return;
    }
    m_playerWorldRef = m_playerWorld->getRef();
    m_playerWorld->setAlwaysActiveContents(true);
    m_playerWorld->setActive(true);
}

void GameManager::destroyInternal()
{
    for (u32 i = 0; i < m_players.size(); ++i)
    {
        delete m_players[i];
        m_players[i] = nullptr;
    }
    deleteGameModeControllers();
    delete m_checkpointArchive;
    m_checkpointArchive = nullptr;
    if (m_config != nullptr)
    {
        if (TemplateDatabase* database = templateDatabase())
        {
            const Path path = configPath();
            if (!path.isEmpty())
                database->releaseTemplate(path, ObjectRef::InvalidRef);
        }
        m_config = nullptr;
    }
    if (m_eventsRegistered)
    {
        if (EventManager* events = eventManager())
        {
            events->unregisterEvent(EventLoadMap::GetClassCRCStatic(), this);
            events->unregisterEvent(EventTimeFactor::GetClassCRCStatic(), this);
        }
        m_eventsRegistered = false;
    }
}

World* GameManager::getPlayerWorld() const
{
    if (m_playerWorld == nullptr || m_playerWorldRef.getObject() != static_cast<BaseObject*>(m_playerWorld))
        return nullptr;
    return m_playerWorld;
}

void GameManager::unloadGameResources()
{
    if (World* world = getPlayerWorld())
    {
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    }
    m_playerWorld = nullptr;
    m_playerWorldRef = ObjectRef();
}

// ---- configuration values

void GameManager::noteMissingConfig() const
{
    if (m_missingConfigLogged)
        return;
    m_missingConfigLogged = true;
    ZOR_LOG_WARNING("GameManager: no \"%s\" configuration: using its defaults (%u local players of %u, blend time "
                    "%.1f s, no player identities)",
                    GameManagerConfig_Template::Alias, DefaultMaxLocalPlayers, DefaultMaxPlayers,
                    static_cast<double>(DefaultSequenceBlendTime));
}

u32 GameManager::getMaxLocalPlayers() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return DefaultMaxLocalPlayers;
    }
    return std::min(m_config->maxLocalPlayers, GameManagerConfig_Template::MaxPlayerCount);
}

u32 GameManager::getMaxPlayers() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return DefaultMaxPlayers;
    }
    return std::min(m_config->maxPlayers, GameManagerConfig_Template::MaxPlayerCount);
}

f32 GameManager::getDefaultSequenceBlendTime() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return DefaultSequenceBlendTime;
    }
    return m_config->defaultSequenceBlendTime;
}

const String8& GameManager::getTouchScreenPlayerIDName() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return emptyText();
    }
    return m_config->touchScreenPlayerIDName;
}

u32 GameManager::getNameCount() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return 0;
    }
    return m_config->nameList.size();
}

const String8& GameManager::getName(u32 index) const
{
    if (m_config == nullptr || index >= m_config->nameList.size())
        return emptyText();
    return m_config->nameList[index];
}

u32 GameManager::getPlayerIDInfoCount() const
{
    if (m_config == nullptr)
    {
        noteMissingConfig();
        return 0;
    }
    return m_config->playerIDInfos.size();
}

const PlayerIDInfo* GameManager::getPlayerIDInfo(u32 index) const
{
    if (m_config == nullptr || index >= m_config->playerIDInfos.size())
        return nullptr;
    return m_config->playerIDInfos[index];
}

// ---- per-frame update

void GameManager::update(f32 dt)
{
    ++m_updateCount;
    m_dt = dt;
    m_totalTime += dt;
    processNextOperation();
    updatePauseMode();
    updateGameModeControllers();
    updateGameScreen(dt);
    updateScreenShotManager(dt);
    if (Adapter_AudioMiddleware* middleware = audio())
    {
        for (u32 i = 0; i < m_rtpcList.size(); ++i)
            middleware->setRtpc(m_rtpcList[i].rtpcId.getId(), m_rtpcList[i].value, ObjectRef::InvalidRef);
    }
    m_rtpcList.clear();
}

void GameManager::AddRTPC(const s_RTPC& rtpc)
{
    for (u32 i = 0; i < m_rtpcList.size(); ++i)
    {
        s_RTPC& entry = m_rtpcList[i];
        if (entry.ownerKey == rtpc.ownerKey && entry.rtpcId == rtpc.rtpcId)
        {
            if (rtpc.value < entry.value)
                entry.value = rtpc.value;
            return;
        }
    }
    m_rtpcList.push_back(rtpc);
}

// ---- map-load request

bool GameManager::loadMap(const Path& path)
{
    m_mapToLoad = path;
    m_mapLoadRequested = true;
    return true;
}

void GameManager::invalidateMapLoadRequest()
{
    m_mapToLoad = Path();
    m_mapLoadRequested = false;
    m_mapLoadExtraFlag = false;
}

// ---- display and other services

void GameManager::displaySaveNotification(bool show, bool force)
{
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages == nullptr || !messages->isSaveNotificationEnable())
        return;
    Actor* actor = ActorRef(m_saveNotificationActor).getActor();
    SaveNotificationComponent* notification =
        actor != nullptr ? actor->GetComponent<SaveNotificationComponent>() : nullptr;
    if (notification == nullptr)
        return;
    if (!force && !notification->isIdle())
        return;
    if (show)
        notification->show();
    else
        notification->hide();
}

void GameManager::showTutorialText(LocalisationId textId, i32 padType)
{
    Actor* actor = ActorRef(m_tutorialTextActor).getActor();
    TutorialTextComponent* text = actor != nullptr ? actor->GetComponent<TutorialTextComponent>() : nullptr;
    if (text == nullptr)
        return;
    text->show(textId, padType);
    actor->setIsRunning(true);
    // The text disables its actor once nothing is displayed.
    actor->setEnabled(true);
}

void GameManager::hideTutorialText()
{
    Actor* actor = ActorRef(m_tutorialTextActor).getActor();
    if (TutorialTextComponent* text = actor != nullptr ? actor->GetComponent<TutorialTextComponent>() : nullptr)
        text->hide();
}

bool GameManager::is_16_9_Version() const
{
    const GFXAdapter* gfx = Singletons::m_this != nullptr ? Singletons::m_this->m_gfxAdapter : nullptr;
    if (gfx == nullptr || gfx->getScreenHeight() == 0)
        return false;
    return static_cast<f32>(gfx->getScreenWidth()) / static_cast<f32>(gfx->getScreenHeight()) > 1.4f;
}

void GameManager::setLoadingScreenActive(bool active)
{
    m_loadingScreenActive = active;
    if (!active)
    {
        if (Adapter_AudioMiddleware* middleware = audio())
            middleware->signal(AudioSignal_LoadingScreenOff);
    }
}

void GameManager::getFileGameNameWithoutSlot(String8& name) const
{
    if (!(name == String8(DefaultSavegameName)))
        name = String8(DefaultSavegameName);
}

void GameManager::getFileGameName(String8& name, u32 slot) const
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%u", DefaultSavegameName, slot);
    name = String8(text);
}

void GameManager::getSaveDisplayedGameName(String8& name, bool empty) const
{
    name = String8(empty ? "Empty" : "DefaultName Save");
}

void GameManager::startFadeIn(const StringID&, bool) {}

void GameManager::startFadeOut(const StringID&, bool) {}
} // namespace ZOR
