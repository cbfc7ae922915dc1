#include "LKF/Basic/GameScreens/LKF_GSLoading.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "core/log/Log.h"
#include "core/math/Color.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/file/FileManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
static_assert(LKF_GS_Loading::GetClassCRCStatic() == LKF_GameManager::GS_LoadingClassId);

namespace
{
using GameManagerServices::padConnected;
using GameManagerServices::systemTime;

// The two audio busses whose effect slot 0 is reset when the screen starts.
constexpr const char* kLoadingResetBusGuids[] = {"8B79D298-83DB-43BE-99ED-0217DA2DEDAC",
                                                 "9C423EA6-FD0D-4A89-A696-FA4F76FF6EC3"};
// Load option of the load-sequence world: loaded by the loading thread.
constexpr u8 kLoadingSequenceWorldOption = LoadWorldInfo::Flag_LoadOnThread;

FileManager* loadingFileManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_fileManager : nullptr;
}

void loadingHddCaching(bool active)
{
    if (FileManager* files = loadingFileManager())
        files->activateHddCachingThread(active);
}

bool loadingGamePaused()
{
    return GameManager::s_instance != nullptr && GameManager::s_instance->isPaused();
}
} // namespace

LKF_GS_Loading::~LKF_GS_Loading()
{
    unloadLoadSequence();
}

const Path& LKF_GS_Loading::getNextMapPath() const
{
    static const Path s_none;
    const auto* parameters = IRTTIObject::SafeDynamicCast<const LKF_GSLoading_InitializationParameters>(
        getInitializationParameters(), LKF_GSLoading_InitializationParameters::GetClassCRCStatic());
    return parameters != nullptr ? parameters->m_nextMapPath : s_none;
}

const MapConfig* LKF_GS_Loading::nextMapConfig() const
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? manager->getMapConfig(getNextMapPath()) : nullptr;
}

Color LKF_GS_Loading::fadeColour(u32 index) const
{
    const MapConfig* map = nextMapConfig();
    if (map == nullptr)
        return Color(0.0f, 0.0f, 0.0f, 1.0f);
    const FadeConfig& fades = map->m_fadeConfig;
    switch (index)
    {
    case 0:
        return fades.m_fadeColor0;
    case 1:
        return fades.m_fadeColor1;
    case 2:
        return fades.m_fadeColor2;
    default:
        return fades.m_fadeColor3;
    }
}

Actor* LKF_GS_Loading::loadSequenceActor() const
{
    return AIUtils::getActor(m_loadSequenceActor);
}

// ---- loading icon

void LKF_GS_Loading::updateLoadingIcon(f64 since)
{
    if (m_loadingIconShown || systemTime() - since <= LoadingIconDelay)
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->enableLoadingIcon();
    m_loadingIconShown = true;
}

void LKF_GS_Loading::hideLoadingIcon()
{
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->disableLoadingIcon();
    m_loadingIconShown = false;
}

// ---- states

void LKF_GS_Loading::update(f32 dt)
{
    switch (m_state)
    {
    case State_Preloading:
        updatePreloading(dt);
        break;
    case State_LoadingSound:
        updateLoadingSound(dt);
        break;
    case State_Ready:
        updateReady(dt);
        break;
    case State_Active:
        updateActive(dt);
        break;
    case State_FadeOut:
        updateFadeOut(dt);
        break;
    default:
        break;
    }
}

void LKF_GS_Loading::startPreloading()
{
    loadingHddCaching(false);
    m_state = State_Preloading;
    m_ready = false;
    const MapConfig* map = nextMapConfig();
    const u32 package = map != nullptr ? static_cast<u32>(map->m_episode) : 1u;
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->loadPackage(package);
    prefetchLoadSequence();
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->setCurrentEpisodeFromMapPath(getNextMapPath());
        manager->updateRichPresenceForActivePlayers(static_cast<u32>(manager->getCurrentEpisode()), false);
    }
    m_preloadStartTime = systemTime();
}

void LKF_GS_Loading::prefetchLoadSequence()
{
    m_loadSequenceActor = ObjectRef();
    m_loadSequenceFinalized = false;
    const MapConfig* map = nextMapConfig();
    WorldManager* worlds = WorldManager::getptr();
    if (map == nullptr || map->m_loadSequenceScene.isEmpty() || worlds == nullptr)
        return;
    LoadWorldInfo info;
    info.path = map->m_loadSequenceScene;
    info.scale = Vec2d(1.0f, 1.0f);
    info.flags = kLoadingSequenceWorldOption;
    if (World* world = worlds->createAndLoadWorld(info))
        m_loadSequenceWorld = world->getRef();
    else
        ZOR_LOG_ERROR("LKF_GS_Loading: the load sequence's world could not be made: going on without it");
}

bool LKF_GS_Loading::checkLoadSequence()
{
    World* world = IRTTIObject::SafeDynamicCast<World>(m_loadSequenceWorld.getObject(), World::GetClassCRCStatic());
    if (world == nullptr)
        return true;
    if (!world->isFinalized() || m_loadSequenceFinalized)
        return world->isPhysicalReady();
    m_loadSequenceFinalized = true;
    world->setActive(true);
    world->setAlwaysActiveContents(true);
    world->setAllowUpdate(false);
    const MapConfig* map = nextMapConfig();
    const Scene* root = world->getRootScene();
    if (map == nullptr || !map->m_loadSequenceActorId.isValid() || root == nullptr)
        return true;
    for (u32 i = 0; i < root->getPickableCount(); ++i)
    {
        const Pickable* pickable = root->getPickableAt(i);
        if (pickable != nullptr && pickable->getUserFriendlyID() == map->m_loadSequenceActorId)
        {
            m_loadSequenceActor = pickable->getRef();
            return false;
        }
    }
    ZOR_LOG_WARNING("LKF_GS_Loading: no load-sequence actor of that name: going on without it");
    return true;
}

void LKF_GS_Loading::updatePreloading(f32)
{
    updateLoadingIcon(m_preloadStartTime);
    if (!checkLoadSequence())
        return;
    m_state = State_LoadingSound;
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    // A refused global bank would never report itself loaded: the loading
    // goes on without it instead of waiting for it.
    if (audio != nullptr && !audio->isGlobalBankLoaded() && !audio->loadGlobalBank())
    {
        ZOR_LOG_ERROR("LKF_GS_Loading: the global sound bank cannot be loaded; the game goes on without it");
        startReady();
    }
}

void LKF_GS_Loading::updateLoadingSound(f32)
{
    updateLoadingIcon(m_preloadStartTime);
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (audio == nullptr || audio->isGlobalBankLoaded())
        startReady();
}

void LKF_GS_Loading::startReady()
{
    m_state = State_Ready;
    const World* world =
        IRTTIObject::SafeDynamicCast<World>(m_loadSequenceWorld.getObject(), World::GetClassCRCStatic());
    if (const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1); world != nullptr)
    {
        for (u32 i = 0; cameras != nullptr && i < cameras->getControllers().size(); ++i)
        {
            const ICameraController* controller = cameras->getControllers()[i].m_controller;
            const Pickable* actor = controller != nullptr ? controller->getControllerActor() : nullptr;
            if (actor != nullptr && actor->getWorld() == world)
            {
                m_cameraActor = actor->getRef();
                break;
            }
        }
    }
    m_ready = true;
}

void LKF_GS_Loading::updateReady(f32)
{
    updateLoadingIcon(m_preloadStartTime);
    if (!m_activateRequested)
        return;
    m_activateRequested = false;
    startActive();
}

void LKF_GS_Loading::activate()
{
    LKF_GameScreen::activate();
    if (GameManager* manager = GameManager::s_instance)
        manager->setLoadingScreenActive(true);
}

void LKF_GS_Loading::startActive()
{
    m_state = State_Active;
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
    {
        for (const char* guid : kLoadingResetBusGuids)
        {
            const StringID id(guid);
            if (id.isValid())
                audio->resetBusEffect(audio->getIDFromGUID(id), 0);
        }
    }
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager != nullptr)
        manager->UI_StopSelectionMap();
    if (playLoadSequence())
    {
        if (m_loadingIconShown)
            hideLoadingIcon();
        if (manager != nullptr)
            manager->startFadeIn(m_fadeId, false, fadeColour(2));
    }
    if (manager != nullptr)
        manager->setGameScreen(this);
    prepareNextGameScreen();
    setMainCamera();
    if (manager != nullptr && !padConnected())
    {
        const LKF_GameDataManager* data = LKF_GameDataManager::get();
        const StringID level = data != nullptr ? data->getLevelNameFromPath(getNextMapPath()) : StringID::Invalid;
        if (level.getId() != NoGameplayInterfaceLevelId)
        {
            manager->setHudEnabled(true);
            manager->UI_StartGameplay();
        }
    }
}

bool LKF_GS_Loading::playLoadSequence()
{
    Actor* actor = loadSequenceActor();
    if (actor == nullptr)
        return false;
    EventSequenceControl play;
    play.setCommand(EventSequenceControl::Command_Play);
    actor->onEvent(&play);
    if (SequencePlayerComponent* player = actor->GetComponent<SequencePlayerComponent>())
        player->setLoadingSequence(true);
    if (World* world = IRTTIObject::SafeDynamicCast<World>(m_loadSequenceWorld.getObject(), World::GetClassCRCStatic()))
        world->setAllowUpdate(true);
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->UI_StopSelectionMap();
        manager->SkipCine_SetAvailable(true);
    }
    return true;
}

bool LKF_GS_Loading::isLoadSequenceDone()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager != nullptr && manager->SkipCine_IsOrdered())
    {
        if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
            audio->signal(AudioSignal_SequenceSkipped);
        return true;
    }
    const Actor* actor = loadSequenceActor();
    const SequencePlayerComponent* player = actor != nullptr ? actor->GetComponent<SequencePlayerComponent>() : nullptr;
    if (player == nullptr)
        return true;
    // A sequence that holds its last frame pauses there; one that does not
    // stops once it has played, which ends the wait too. A start the player
    // has not run yet is not an end.
    if (player->isStartRequested())
        return false;
    return player->getState() == SequencePlayerComponent::State_Paused ||
           player->getState() == SequencePlayerComponent::State_Stopped;
}

void LKF_GS_Loading::prepareNextGameScreen()
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return;
    if (m_goingToMainMenu)
    {
        m_nextScreen = manager->createMainMenuScreen();
    }
    else
    {
        m_nextScreen = manager->addGameScreen(getNextMapPath());
        if (m_nextScreen != nullptr)
        {
            LKF_GSInitializationParameters parameters;
            parameters.m_mapPath = getNextMapPath();
            parameters.m_mapArgument = 0xFFFFFFFFu;
            m_nextScreen->setInitializationParameters(parameters.clone());
        }
    }
    if (m_nextScreen != nullptr)
        m_nextScreen->prepare();
}

void LKF_GS_Loading::enableVoiceCommand(u32 command, bool enable, bool& field)
{
    if (field == enable)
        return;
    SpeechRecognition::enableCmd(command, enable);
    field = enable;
}

void LKF_GS_Loading::updateActive(f32 dt)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return;
    if (!padConnected())
        manager->UI_UpdateGameplay(dt);

    if (m_backToMainMenuRequest == BackToMainMenu_UserChanged && !m_userChangeHandled)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->killAllTRCOrSaveOperation();
        manager->setSaveAllowed(false);
        m_userChangeHandled = true;
    }

    const bool paused = loadingGamePaused();
    const bool nextReady = m_nextScreen != nullptr && m_nextScreen->isReady();
    bool finished = false;
    const bool withSequence = loadSequenceActor() != nullptr;
    if (withSequence)
    {
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            messages->checkMainControllerConnection();
        const bool fadedIn = manager->isFadeInFinished(m_fadeId) && !paused;
        if (fadedIn && nextReady && manager->isSkipCineAvailable())
            manager->SkipCine_SetReady(true);
        finished = fadedIn && isLoadSequenceDone();
    }
    else
    {
        updateLoadingIcon(m_preloadStartTime);
        finished = nextReady && !paused;
    }

    if (finished)
    {
        if (FileManager* files = loadingFileManager())
        {
            if (FileManager::Cache* cache = files->getCache(0))
                cache->clean();
        }
        if (m_backToMainMenuRequest != BackToMainMenu_None)
        {
            if (m_nextScreen != nullptr)
            {
                manager->removePlayerActors(StringID(m_nextScreen->GetObjectClassCRC()));
                m_nextScreen->setToDelete(true);
                m_nextScreen = nullptr;
            }
            m_goingToMainMenu = true;
            prepareNextGameScreen();
            m_backToMainMenuRequest = BackToMainMenu_None;
        }
        else if (withSequence)
        {
            startFadeOut();
            return;
        }
        else
        {
            deactivate();
            return;
        }
    }

    const bool optionsOpen = manager->getMenuState() == LKF_GameManager::MenuState_Options;
    enableVoiceCommand(VoiceCommand_Resume, paused && !optionsOpen, m_resumeVoiceCommand);
    enableVoiceCommand(VoiceCommand_Pause, !paused && canPause() && !finished, m_pauseVoiceCommand);
    if (m_pauseVoiceCommand && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(VoiceCommand_Pause)))
        manager->pause(static_cast<GamePauseLevel>(2), true, 0xFFFFFFFFu);
    if (m_resumeVoiceCommand &&
        SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(VoiceCommand_Resume)))
        manager->resume(static_cast<GamePauseLevel>(2), true, 0xFFFFFFFFu);
}

void LKF_GS_Loading::startFadeOut()
{
    enableVoiceCommand(VoiceCommand_Pause, false, m_pauseVoiceCommand);
    enableVoiceCommand(VoiceCommand_Resume, false, m_resumeVoiceCommand);
    m_state = State_FadeOut;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
    {
        manager->SkipCine_SetAvailable(false);
        manager->startFadeOut(m_fadeId, false, fadeColour(3));
    }
    m_fadeOutStartTime = systemTime();
}

void LKF_GS_Loading::updateFadeOut(f32)
{
    updateLoadingIcon(m_fadeOutStartTime);
    const GameManager* manager = GameManager::s_instance;
    if (manager == nullptr || !manager->isFadeOutFinished(m_fadeId) || m_nextScreen == nullptr ||
        !m_nextScreen->isReady())
        return;
    LKF_GameScreen* next = m_nextScreen;
    deactivate();
    if (m_backToMainMenuRequest != BackToMainMenu_None)
    {
        next->setBackToMainMenuRequest(m_backToMainMenuRequest);
        m_backToMainMenuRequest = BackToMainMenu_None;
    }
}

void LKF_GS_Loading::deactivate()
{
    LKF_GameScreen::deactivate();
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager != nullptr)
        manager->resetCurrentGameScreen(this, GetClassCRCStatic());
    m_toDelete = true;
    if (manager != nullptr && m_nextScreen != nullptr)
        manager->startFadeIn(m_nextScreen->getFadeId(), false, fadeColour(0));
    if (manager != nullptr)
        manager->setLoadingScreenActive(false);
    destroyWorld();
    m_state = State_Done;
    loadingHddCaching(true);
    hideLoadingIcon();
    stopLoadSequence();
    unloadLoadSequence();
    if (m_nextScreen != nullptr)
        m_nextScreen->activate();
}

void LKF_GS_Loading::stopLoadSequence()
{
    Actor* actor = loadSequenceActor();
    if (actor == nullptr)
        return;
    EventSequenceControl stop;
    stop.setCommand(EventSequenceControl::Command_Stop);
    actor->onEvent(&stop);
    if (World* world = IRTTIObject::SafeDynamicCast<World>(m_loadSequenceWorld.getObject(), World::GetClassCRCStatic()))
        world->setAllowUpdate(false);
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->SkipCine_SetAvailable(false);
}

void LKF_GS_Loading::unloadLoadSequence()
{
    if (Actor* actor = loadSequenceActor())
        AIUtils::setAlwaysActive(actor, false);
    m_loadSequenceActor = ObjectRef();
    World* world = IRTTIObject::SafeDynamicCast<World>(m_loadSequenceWorld.getObject(), World::GetClassCRCStatic());
    if (world != nullptr)
    {
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    }
    m_loadSequenceWorld = ObjectRef();
}

bool LKF_GS_Loading::canDisplayTRCMessages() const
{
    return loadSequenceActor() != nullptr;
}

bool LKF_GS_Loading::canPause() const
{
    return loadSequenceActor() != nullptr;
}

bool LKF_GS_Loading::onUserSignedInOut(u32 user, bool signedIn, bool third)
{
    (void)signedIn;
    return onUserSignedInOut_AfterMainMenu(user, false, third);
}
} // namespace ZOR
