#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "core/log/Log.h"
#include "core/math/AABB3d.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectPath.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/resources/PreloadManager.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

namespace ZOR
{
namespace
{
constexpr u32 kGameplayAnyOwner = 0xFFFFFFFFu;
constexpr u32 kGameplayPrefetchCameras = 1;
constexpr u32 kGameplayActiveCameras = 3;
constexpr f32 kGameplayPrefetchHalfSize = 20.0f;
constexpr f32 kGameplayPrefetchCameraDepth = 5.0f;
constexpr u32 kGameplayTempo = 120;

using GameManagerServices::eventManager;

LKF_GameManager* gameplayScreenManager()
{
    return LKF_GameManager::getInstance();
}

bool isGameplayWorldLoading(const World* world)
{
    return world != nullptr && world->isLoading();
}
} // namespace

LKF_GS_Gameplay::~LKF_GS_Gameplay()
{
    listenToCredits(false);
    destroyBaseWorld();
}

// ---- the states

void LKF_GS_Gameplay::prepare()
{
    if (m_state == State_Deactivated)
        startPrefetch();
    else
        startPreload();
}

void LKF_GS_Gameplay::update(f32 dt)
{
    switch (m_state)
    {
    case State_Preload:
    {
        PreloadManager* preload = PreloadManager::getInstance();
        if (preload == nullptr || !preload->isLoading())
            startLoading();
        break;
    }
    case State_Loading:
        updateLoading(dt);
        break;
    case State_Prefetch:
        if (isPrefetchDone())
            startReady();
        break;
    case State_Ready:
        if (m_activateRequested)
        {
            m_activateRequested = false;
            startActive();
        }
        break;
    case State_Active:
        updateActive(dt);
        break;
    case State_FadeToMap:
        updateFadeToMap(dt);
        break;
    default:
        break;
    }
}

void LKF_GS_Gameplay::startPreload()
{
    Path map;
    getPreloadMapPath(map);
    if (PreloadManager* preload = PreloadManager::getInstance())
        preload->preLoadLogicData(map);
    m_state = State_Preload;
}

void LKF_GS_Gameplay::startLoading()
{
    m_state = State_Loading;
    m_ready = false;
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    LoadWorldInfo base;
    base.path = Path(BaseWorldScene);
    base.flags = LoadWorldInfo::Flag_Empty | LoadWorldInfo::Flag_LoadOnThread;
    m_baseWorld = worlds->createAndLoadWorld(base);
    if (m_baseWorld != nullptr)
        setBaseSceneName(m_baseWorld);

    Path map;
    getPreloadMapPath(map);
    LKF_GameManager* manager = gameplayScreenManager();
    if (m_world == nullptr)
    {
        LoadWorldInfo info;
        info.path = map;
        info.flags = LoadWorldInfo::Flag_LoadOnThread;
        m_world = worlds->createAndLoadWorld(info);
        LKF_GameDataManager* data = LKF_GameDataManager::get();
        LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
        if (universe != nullptr && (manager == nullptr || !manager->isInBDMode()))
            universe->m_mapToContinue = map;
        const LKF_GSInitializationParameters* parameters = getGameParameters();
        if (manager != nullptr)
            manager->setFirstCheckpointIndex(parameters != nullptr ? parameters->m_mapArgument : 0xFFFFFFFFu);
    }
    if (LKF_GameDataManager* data = LKF_GameDataManager::get())
        data->prepareCurrentLevelGameData(map, getLevelType());
}

void LKF_GS_Gameplay::updateLoading(f32)
{
    if (isGameplayWorldLoading(m_world) || isGameplayWorldLoading(m_baseWorld))
        return;
    ActorsManager* actors = Singletons::m_this != nullptr ? Singletons::m_this->m_actorsManager : nullptr;
    const ActorSpawnPoolManager* pools = actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
    if (pools != nullptr && pools->isBusyLoading())
        return;
    spawnCameras(m_baseWorld);
    startPrefetch();
}

Actor* LKF_GS_Gameplay::findStartCheckpoint() const
{
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr || m_world == nullptr)
        return nullptr;
    if (LKF_GameManager::isSaveCurrentCheckpointOn())
    {
        const LKF_GameDataManager* data = LKF_GameDataManager::get();
        const LKF_PersistentGameData_Level* level = data != nullptr ? data->getLevelState() : nullptr;
        if (level != nullptr && !level->m_lastCheckpointText.isEmpty())
        {
            Actor* stored = manager->getCheckpointFromPath(ObjectPath(level->m_lastCheckpointText));
            if (stored != nullptr && stored->GetComponent<CheckpointComponent>() != nullptr)
                return stored;
        }
    }
    return manager->getFirstCheckpoint(m_world->getRef());
}

void LKF_GS_Gameplay::startPrefetch()
{
    LKF_GameScreen::startPrefetch();
    m_state = State_Prefetch;
    if (m_world != nullptr)
    {
        m_world->setActiveDelayed(true);
        m_world->setAllowUpdate(false);
    }
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return;
    if (!manager->getKeepCheckpointData())
    {
        if (LKF_GameDataManager* data = LKF_GameDataManager::get())
            data->clearLastCheckPointData();
    }
    manager->setKeepCheckpointData(false);

    if (Actor* checkpoint = findStartCheckpoint())
    {
        createPrefetchViewFromActor(checkpoint);
        manager->setCurrentCheckpoint(checkpoint);
        manager->spawnPlayerActors(getSceneConfig(), StringID(GetClassCRCStatic()));
    }
    else
    {
        createPrefetchViewFromAABB3D(AABB3d(Vec3d(-kGameplayPrefetchHalfSize, -kGameplayPrefetchHalfSize, 0.0f),
                                            Vec3d(kGameplayPrefetchHalfSize, kGameplayPrefetchHalfSize, 0.0f)));
        CameraControllerManager::teleport(kGameplayPrefetchCameras, Vec3d(0.0f, 0.0f, kGameplayPrefetchCameraDepth));
    }
    manager->spawnDoggy();
}

bool LKF_GS_Gameplay::checkSpawnedDog(LKF_GameManager& manager)
{
    if (manager.isDogLost())
    {
        ZOR_LOG_ERROR("LKF_GS_Gameplay: the dog's spawn was refused: the map runs without the dog");
        manager.setDog(nullptr);
    }
    // A map whose dog could not be spawned (logged) goes on without it.
    return manager.getDog() == nullptr || manager.checkDoggy();
}

bool LKF_GS_Gameplay::isPrefetchDone()
{
    if (m_world != nullptr && !m_world->isActive())
    {
        m_world->setActiveDelayed(true);
        return false;
    }
    LKF_GameManager* manager = gameplayScreenManager();
    return checkPrefetchViewFinished() && checkPlayersReady() && (manager == nullptr || checkSpawnedDog(*manager)) &&
           checkCamerasReady();
}

void LKF_GS_Gameplay::startReady()
{
    m_state = State_Ready;
    m_ready = true;
}

void LKF_GS_Gameplay::startActive()
{
    m_state = State_Active;
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return;
    manager->UI_StopLoading();
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    const StringID level = data != nullptr ? data->getLevelNameFromPath(manager->getCurrentMapPath()) : StringID();
    manager->setHudEnabled(level != StringID(NoHudLevelId));
    manager->UI_StartGameplay();
    manager->UI_StopSelectionMap();

    if (Actor* player = manager->getMainActivePlayer().getActor())
    {
        player->onLoadedCheckpoint();
        if (Actor* dog = manager->getDog())
            dog->postLoadCheckpointData();
    }
    deletePrefetchView();
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->reset();
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->ResetWiki();
    if (SignFeedbackManager* signs = SignFeedbackManager::s_instance)
        signs->startMap();

    manager->setGameScreen(this);
    if (m_baseWorld != nullptr)
    {
        m_baseWorld->setAlwaysActiveContents(true);
        m_baseWorld->setActive(true);
    }
    if (m_world != nullptr)
        m_world->setAllowUpdate(true);
    setMainCamera();

    Actor* checkpoint = findStartCheckpoint();
    if (checkpoint != nullptr)
    {
        manager->setCurrentCheckpoint(checkpoint);
        manager->initPlayerActivation();
    }
    manager->applyPersistentCheckPoint(m_world);
    Vec3d position(0.0f, 0.0f, 0.0f);
    if (checkpoint != nullptr)
    {
        manager->teleportToCurrentCheckpoint(true);
        position = checkpoint->getPos();
    }
    CameraControllerManager::teleport(kGameplayActiveCameras, position);

    if (MetronomeManager* metronomes = Singletons::m_this != nullptr ? Singletons::m_this->m_metronomeManager : nullptr)
    {
        metronomes->reset(MetronomeType_Default);
        metronomes->setTimeSignature(kGameplayTempo, 4, 4, MetronomeType_Default);
        metronomes->start(MetronomeType_Default);
    }
    if (EventDelayHandler* delays = EventDelayHandler::s_instance)
        delays->reset();
    listenToCredits(true);

    if (const MapConfig* map = manager->getCurrentMapConfig())
    {
        u32 highest = 0;
        for (const GameManager::CheckpointEntry& entry : manager->getCheckpoints())
        {
            const Actor* actor = ActorRef(entry.checkpoint).getActor();
            const CheckpointComponent* component =
                actor != nullptr ? actor->GetComponent<CheckpointComponent>() : nullptr;
            if (component != nullptr && component->getIndex() > highest)
                highest = component->getIndex();
        }
        LKF_EventStartSequence start;
        start.setSequence(map->m_progressValue);
        start.setMapOrder(map->m_levelNumber);
        start.setEpisode(map->m_episode);
        start.setCheckpointCount(highest + 1);
        if (EventManager* events = eventManager())
            events->broadcastEvent(&start);
        if (map->m_tag == StringID(FarMapTagA) || map->m_tag == StringID(FarMapTagB))
            widenCameraFar();
    }
}

void LKF_GS_Gameplay::widenCameraFar()
{
    Camera* camera = View::m_mainView != nullptr ? View::m_mainView->getCamera() : nullptr;
    if (camera == nullptr)
        return;
    if (m_savedCameraFar == 0.0f)
        m_savedCameraFar = camera->getFar();
    camera->setFar(FarMapCameraFar);
}

void LKF_GS_Gameplay::restoreCameraFar()
{
    Camera* camera = View::m_mainView != nullptr ? View::m_mainView->getCamera() : nullptr;
    if (m_savedCameraFar == 0.0f || camera == nullptr)
        return;
    camera->setFar(m_savedCameraFar);
    m_savedCameraFar = 0.0f;
}

void LKF_GS_Gameplay::listenToCredits(bool listen)
{
    EventManager* events = eventManager();
    if (listen == m_listensToCredits || events == nullptr)
        return;
    events->setListening({QD2_EventLaunchCredits::GetClassCRCStatic(), QD2_EventStopCredits::GetClassCRCStatic()}, this,
                         listen);
    m_listensToCredits = listen;
}

void LKF_GS_Gameplay::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(QD2_EventLaunchCredits::GetClassCRCStatic()))
    {
        m_creditsLaunched = true;
        m_creditsLaunchFlag = static_cast<const QD2_EventLaunchCredits*>(event)->getFlag();
    }
    else if (event->IsClassCRC(QD2_EventStopCredits::GetClassCRCStatic()))
        m_creditsStopped = true;
}

void LKF_GS_Gameplay::setVoiceCommand(u32 command, bool& enabled, bool wanted)
{
    if (enabled == wanted)
        return;
    enabled = wanted;
    SpeechRecognition::enableCmd(command, wanted);
}

void LKF_GS_Gameplay::updateVoiceCommands()
{
    const LKF_GameManager* manager = gameplayScreenManager();
    const LKF_ClueManager* clues = LKF_ClueManager::s_instance;
    const bool pauseShown = manager->isPauseMenuDisplayed();
    const bool quitOpen = manager->isQuitConfirmOpen();
    const bool optionsOpen = manager->getMenuState() == LKF_GameManager::MenuState_Options;
    const bool clueOpen = clues != nullptr && clues->isOpen();
    const bool wikiOpen = LKF_WikiManager::s_instance != nullptr && LKF_WikiManager::s_instance->isOpen();
    const bool diaryOpen = LKF_CharDiaManager::s_instance != nullptr && LKF_CharDiaManager::s_instance->isOpen();
    const bool overlayOpen = clueOpen || wikiOpen;
    setVoiceCommand(VoiceResume, m_resumeVoiceCommand,
                    pauseShown && !quitOpen && !optionsOpen && !overlayOpen && !diaryOpen);
    const bool clueMayOpen = clues != nullptr && clues->canBeOpenInGame();
    setVoiceCommand(VoiceClue, m_clueVoiceCommand,
                    !pauseShown && !quitOpen && clueMayOpen && !LKF_GameManager::GetOptionVeteran() && !overlayOpen);
    setVoiceCommand(VoicePause, m_pauseVoiceCommand, !pauseShown && !quitOpen && !overlayOpen);
}

void LKF_GS_Gameplay::updateActive(f32 dt)
{
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return;
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->checkMainControllerConnection();
    checkGoBackToMainMenu();
    manager->UI_UpdateGameplay(dt);
    updateVoiceCommands();
    if (manager->isMapLoadRequested())
    {
        startFadeToMap();
        manager->invalidateMapLoadRequest();
        return;
    }
    if (m_pauseVoiceCommand && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(VoicePause)))
        manager->pause(static_cast<GamePauseLevel>(2), true, kGameplayAnyOwner);
    else if (m_clueVoiceCommand && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(VoiceClue)))
    {
        LKF_EventClueTouch clue;
        if (EventManager* events = eventManager())
            events->broadcastEvent(&clue);
    }
    else if (m_resumeVoiceCommand && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(VoiceResume)))
        manager->resume(static_cast<GamePauseLevel>(2), true, kGameplayAnyOwner);
}

void LKF_GS_Gameplay::startFadeToMap()
{
    setVoiceCommand(VoicePause, m_pauseVoiceCommand, false);
    setVoiceCommand(VoiceClue, m_clueVoiceCommand, false);
    setVoiceCommand(VoiceResume, m_resumeVoiceCommand, false);
    m_state = State_FadeToMap;
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return;
    if (m_goingToMainMenu)
    {
        manager->startFadeOut(m_fadeId, false);
        manager->pause(GamePauseLevel_Gameplay, false, kGameplayAnyOwner);
        return;
    }
    m_fadeToMapColoured = true;
    Color colour(0.0f, 0.0f, 0.0f, 1.0f);
    Path map;
    getPreloadMapPath(map);
    if (const FadeConfig* fades = LKF_GameManager::getFadeConfigFromPath(map))
        colour = fades->m_fadeColor1;
    manager->startFadeOut(m_fadeId, false, colour);
    m_nextScreen = manager->createLoadingGameScreen();
    if (m_nextScreen != nullptr)
        m_nextScreen->prepare();
}

void LKF_GS_Gameplay::updateFadeToMap(f32)
{
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return;
    if (m_goingToMainMenu)
    {
        if (m_nextScreen == nullptr && manager->isFadeOutFinished(m_fadeId))
        {
            destroyWorld();
            destroyBaseWorld();
            m_nextScreen = manager->createMainMenuScreen();
            if (m_nextScreen != nullptr)
                m_nextScreen->prepare();
        }
        if (m_nextScreen != nullptr && m_nextScreen->isReady())
        {
            LKF_GameScreen* next = m_nextScreen;
            deactivate();
            next->activate();
            manager->resume(GamePauseLevel_Gameplay, false, kGameplayAnyOwner);
        }
        return;
    }
    if (m_nextScreen != nullptr && m_nextScreen->isReady() && manager->isFadeOutFinished(m_fadeId))
    {
        LKF_GameScreen* next = m_nextScreen;
        deactivate();
        next->activate();
        if (m_backToMainMenuRequest != BackToMainMenu_None)
        {
            next->setBackToMainMenuRequest(m_backToMainMenuRequest);
            m_backToMainMenuRequest = BackToMainMenu_None;
        }
    }
}

void LKF_GS_Gameplay::deactivate()
{
    restoreCameraFar();
    LKF_GameScreen::deactivate();
    listenToCredits(false);
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager != nullptr)
    {
        manager->setFirstCheckpointIndex(0xFFFFFFFFu);
        manager->stopAllSequences(true);
        manager->setCurrentCheckpoint(nullptr);
        manager->removePlayerActors(StringID(GetClassCRCStatic()));
        manager->killDoggy();
        manager->UI_StopGameplay();
    }
    LKF_EventWiki closeWiki;
    closeWiki.setShow(true);
    closeWiki.setClear(false);
    closeWiki.setCollectible(false);
    closeWiki.setItemId(0xFFFFFFFFu);
    closeWiki.setItemIndex(0xFFFFFFFFu);
    if (EventManager* events = eventManager())
        events->broadcastEvent(&closeWiki);
    showPauseMenu(false);
    destroyWorld();
    destroyBaseWorld();
    if (manager != nullptr)
    {
        manager->resetCurrentGameScreen(this, GetClassCRCStatic());
        if (!m_fadeToMapColoured && m_nextScreen != nullptr)
            manager->startFadeIn(m_nextScreen->getFadeId(), false);
        manager->mapClosed(false);
    }
    m_toDelete = true;
    m_state = State_Deactivated;
}

void LKF_GS_Gameplay::destroyBaseWorld()
{
    WorldManager* worlds = WorldManager::getptr();
    for (World** slot : {&m_baseWorld, &m_secondaryWorld})
    {
        World* world = *slot;
        *slot = nullptr;
        if (!isWorldListed(world))
            continue;
        if (world->isActive())
            world->setActive(false);
        worlds->deleteWorld(world);
    }
}

// ---- answers

void LKF_GS_Gameplay::onReload()
{
    LKF_GameManager* manager = gameplayScreenManager();
    if (manager != nullptr && m_world != nullptr && manager->getFirstCheckpoint(m_world->getRef()) != nullptr)
        manager->spawnPlayerActors(getSceneConfig(), StringID(GetClassCRCStatic()));
}

bool LKF_GS_Gameplay::onUserSignedInOut(u32 user, bool signedIn, bool third)
{
    return onUserSignedInOut_AfterMainMenu(user, signedIn, third);
}

void LKF_GS_Gameplay::activateWorlds(bool active)
{
    LKF_GameScreen::activateWorlds(active);
    if (m_secondaryWorld != nullptr)
        m_secondaryWorld->setActive(active);
}

void LKF_GS_Gameplay::allowWorldsUpdate(bool allow)
{
    LKF_GameScreen::allowWorldsUpdate(allow);
    if (m_secondaryWorld != nullptr)
        m_secondaryWorld->setAllowUpdate(allow);
}

bool LKF_GS_Gameplay::canPause() const
{
    const LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr || manager->isCinePlaying() || (m_state != State_Active && m_state != State_FadeToMap))
        return false;
    if (manager->getPlayingSequenceCount() == 0 || manager->isSequenceCanPause())
        return true;
    return m_secondaryWorld != nullptr && m_secondaryWorld->isActive();
}

bool LKF_GS_Gameplay::allowPause() const
{
    const LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr)
        return true;
    return !manager->isCinePlaying() && manager->isSequenceAllowPause() &&
           m_backToMainMenuRequest == BackToMainMenu_None && !m_goingToMainMenu;
}

bool LKF_GS_Gameplay::canDisplayTRCMessages() const
{
    const LKF_GameManager* manager = gameplayScreenManager();
    if (manager == nullptr || manager->isCinePlaying() || m_state != State_Active)
        return false;
    if (manager->getPlayingSequenceCount() != 0 && !manager->isSequenceAllowTRCMsg() &&
        !(m_secondaryWorld != nullptr && m_secondaryWorld->isActive()))
        return false;
    return !manager->areFadeInProgress();
}
} // namespace ZOR
