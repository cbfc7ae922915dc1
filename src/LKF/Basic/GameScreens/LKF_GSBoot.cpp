#include "LKF/Basic/GameScreens/LKF_GSBoot.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/subtitles/SubtitlesManager.h"

namespace ZOR
{
static_assert(LKF_GS_Init::GetClassCRCStatic() == LKF_GameManager::GS_InitClassId);

namespace
{
using GameManagerServices::eventManager;

void bootHideSplashScreen()
{
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->hideSplashScreen();
}

const XMLConfig* bootEngineConfig()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
}

// The chosen language, the system's while none is chosen.
f32 bootLogicTime()
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getTotalTime() : 0.0f;
}
} // namespace

LKF_GS_Init::LKF_GS_Init()
{
    m_ready = true;
    if (GameManager* manager = GameManager::s_instance)
        manager->setGameScreen(this);
    if (EventManager* events = eventManager())
    {
        events->registerEvent(EventSetForeground::GetClassCRCStatic(), this);
        m_listening = true;
    }
}

LKF_GS_Init::~LKF_GS_Init()
{
    if (m_listening)
    {
        if (EventManager* events = eventManager())
            events->unregisterEvent(EventSetForeground::GetClassCRCStatic(), this);
    }
}

bool LKF_GS_Init::languageNeedsIntroSubtitles(u32 languageIndex)
{
    return languageIndex > 11 || (NoSubtitlesLanguageMask & (1u << languageIndex)) == 0;
}

bool LKF_GS_Init::requestStartMap(const Path& path)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr || manager->getGameConfig() == nullptr || path.isEmpty())
        return false;
    return manager->loadMap(path);
}

void LKF_GS_Init::activate()
{
    LKF_GameScreen::activate();
    if (GameManager* manager = GameManager::s_instance)
        manager->setRichPresenceForAllControllers(0);
    LKF_GS_MainMenu_Mobile::setFirstActivation(true);
}

void LKF_GS_Init::deactivate()
{
    LKF_GameScreen::deactivate();
    destroyWorld();
    if (GameManager* manager = GameManager::s_instance)
        manager->resetCurrentGameScreen(this, GetClassCRCStatic());
    m_toDelete = true;
    bootHideSplashScreen();
}

void LKF_GS_Init::onEvent(Event* event)
{
    if (event != nullptr && event->IsClassCRC(EventSetForeground::GetClassCRCStatic()))
        m_moviePlayer.stop();
}

bool LKF_GS_Init::isMoviePlaying() const
{
    return m_moviePlayer.hasMovie();
}

bool LKF_GS_Init::canDisplaySkipButton() const
{
    if (m_nextScreen == nullptr || !m_nextScreen->isReady() || m_state != State_PlayIntroMovie)
        return false;
    return m_movieStartTime == 0.0f || bootLogicTime() - m_movieStartTime > m_skipDelay;
}

void LKF_GS_Init::update(f32 dt)
{
    switch (m_state)
    {
    case State_Start:
        updateStart();
        break;
    case State_PlayIntroMovie:
        updatePlayIntroMovie(dt);
        break;
    case State_WaitNextScreen:
        updateWaitNextScreen();
        break;
    default:
        break;
    }
}

void LKF_GS_Init::updateStart()
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager == nullptr)
        return;
    const i32 language = static_cast<i32>(GameManagerServices::currentLanguage());
    manager->setIntroSubtitles(language >= 0 && languageNeedsIntroSubtitles(static_cast<u32>(language)));

    if (manager->isMapLoadRequested())
    {
        m_nextScreen = manager->createLoadingScreen(manager->getMapToLoad(), false);
        if (m_nextScreen != nullptr)
            m_nextScreen->prepare();
        manager->invalidateMapLoadRequest();
        m_state = State_WaitNextScreen;
        return;
    }

    const LKF_GameManagerConfig_Template* config = manager->getGameConfig();
    const XMLConfig* engine = bootEngineConfig();
    const bool loadMainMenu = engine == nullptr || engine->mapLoadingEnabled;
    if (config == nullptr || config->m_mainMenuMapPath.isEmpty() || !loadMainMenu)
        return;
    m_nextScreen = manager->createMainMenuScreen();
    if (m_nextScreen != nullptr)
        m_nextScreen->prepare();
    if (engine == nullptr || engine->logosEnabled)
        playIntroMovie();
    m_movieStartTime = bootLogicTime();
    m_state = State_PlayIntroMovie;
}

void LKF_GS_Init::playIntroMovie()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = manager->getGameConfig();
    const Path path =
        LKF_GameManagerConfig_Template::getLocalisedVideoPath(config->m_video1Localised, config->m_video1Path);
    if (path.isEmpty())
    {
        ZOR_LOG_INFO("LKF_GS_Init: no intro movie configured: none is played");
        return;
    }
    ResourceID resource;
    m_moviePlayer.setLoop(false);
    const videoHandle* handle = m_moviePlayer.play(
        path, LKF_GameManagerConfig_Template::getLocalisedVideoAudioTrack(config->m_video1Localised),
        LKF_GameManagerConfig_Template::getLocalisedVideoVideoTrack(config->m_video1Localised), false, resource);
    if (manager->getIntroSubtitles())
    {
        if (SubtitlesManager* subtitles = SubtitlesManager::getptr())
            subtitles->openSubtitles(IntroSubtitlesLocId, SoundPlayingID_Invalid, handle,
                                     static_cast<i32>(GameManagerServices::currentLanguage()));
    }
}

void LKF_GS_Init::updatePlayIntroMovie(f32 dt)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (canDisplaySkipButton() && manager != nullptr)
    {
        manager->SkipCine_SetAvailable(true);
        manager->SkipCine_SetReady(true);
    }
    m_moviePlayer.update(dt);
    bootHideSplashScreen();
    const bool skipOrdered = manager != nullptr && manager->SkipCine_IsOrdered();
    if (isMoviePlaying() && !skipOrdered)
        return;
    if (manager != nullptr)
        manager->SkipCine_SetAvailable(false);
    m_movieStartTime = 0.0f;
    m_state = State_WaitNextScreen;
    if (isMoviePlaying() && manager != nullptr)
        manager->startFadeOut(m_fadeId, false);
}

void LKF_GS_Init::updateWaitNextScreen()
{
    if (m_nextScreen == nullptr || !m_nextScreen->isReady())
        return;
    GameManager* manager = GameManager::s_instance;
    if (isMoviePlaying())
    {
        if (manager != nullptr && !manager->isFadeOutFinished(m_fadeId))
            return;
        m_moviePlayer.stop();
    }
    LKF_GameScreen* next = m_nextScreen;
    deactivate();
    next->activate();
    if (manager != nullptr)
        manager->startFadeIn(next->getFadeId(), false);
}
} // namespace ZOR
