#include "LKF/Basic/LKF_GameManager.h"

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_NIMBREL_Manager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "LKF/Mobile/LKF_iRate_Manager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/LocalisationId.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/GameDataManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameModeController.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <initializer_list>

namespace ZOR
{
LKF_GameManager* LKF_GameManager::s_lkfInstance = nullptr;

namespace
{
constexpr f32 CameraZoomRate = 1.2f;
const char* const LoadingIconName = "dog_loading";

// The event classes the manager listens to, in registration order.
constexpr u32 k_listenedEvents[] = {
    EventCreditsStart::GetClassCRCStatic(),
    QD2_EventLoadMap::GetClassCRCStatic(),
    EventGeneric::GetClassCRCStatic(),
    EventMemorableMoment::GetClassCRCStatic(),
    LKF_EventActivateGamePad::GetClassCRCStatic(),
    EventLevelVisited::GetClassCRCStatic(),
    EventPadRumbleStart::GetClassCRCStatic(),
    EventPadRumbleStop::GetClassCRCStatic(),
    LKF_EventPadRumble::GetClassCRCStatic(),
    EventSetForeground::GetClassCRCStatic(),
    LKF_EventEndSliding::GetClassCRCStatic(),
    LKF_EventBDDisplayInputIcons::GetClassCRCStatic(),
    LKF_EventComicStrip::GetClassCRCStatic(),
};

const char* const k_mapThumbnails[LKF_GameManager::MapThumbnailCount] = {
    "maps_thumbnails_1", "maps_thumbnails_2", "maps_thumbnails_3",    "maps_thumbnails_4",
    "maps_thumbnails_5", "maps_thumbnails_6", "maps_thumbnails_taxi",
};

using GameManagerServices::eventManager;

ZInputManager* inputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}

using GameManagerServices::menuManager;

ObjectFactory* gameScreenFactory()
{
    const GameInterface* game = Singletons::m_this != nullptr ? Singletons::m_this->m_gameInterface : nullptr;
    return game != nullptr ? game->getFactory(GameInterface::Factory_GameScreen) : nullptr;
}

// The world of the path, made and loaded by the loading thread; an empty
// reference for an empty path or when the world cannot be made.
ObjectRef createResidentWorld(const Path& path)
{
    WorldManager* worlds = WorldManager::getptr();
    if (path.isEmpty() || worlds == nullptr)
        return ObjectRef();
    LoadWorldInfo info;
    info.path = path;
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = worlds->createAndLoadWorld(info);
    if (world == nullptr)
    {
        String8 text;
        path.toString8(text);
        ZOR_LOG_ERROR("LKF_GameManager: the resident world '%s' could not be made", text.cStr());
        return ObjectRef();
    }
    return world->getRef();
}

void activateResidentWorld(const ObjectRef& ref)
{
    World* world = ref.isValid() ? static_cast<World*>(ref.getObject()) : nullptr;
    if (world != nullptr && !world->hasFlag(World::Flag_Active) && !world->hasFlag(World::Flag_Loading))
        world->setActive(true);
}

bool isGamePadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

// The pickable of that user-friendly name in the scene or its sub-scenes.
Pickable* findPickableRecursive(const Scene* scene, const String8& name)
{
    if (scene == nullptr)
        return nullptr;
    if (Pickable* found = scene->getPickableFromUserFriendly(name))
        return found;
    const Scene::SubSceneActorList& subScenes = scene->getSubSceneActors();
    for (u32 i = 0; i < subScenes.size(); ++i)
    {
        if (subScenes[i] == nullptr)
            continue;
        if (Pickable* found = findPickableRecursive(subScenes[i]->getSubScene(), name))
            return found;
    }
    return nullptr;
}
} // namespace

void LKF_GameManager::create()
{
    GameManager::s_instance = new (MemoryId::mId_Blackboard) LKF_GameManager();
}

LKF_GameManager::LKF_GameManager()
{
    s_lkfInstance = this;
    buildEpisodes();
}

LKF_GameManager::~LKF_GameManager()
{
    delete m_editedOptions;
    m_editedOptions = nullptr;
    deleteAllScreens();
    if (s_lkfInstance == this)
        s_lkfInstance = nullptr;
}

void LKF_GameManager::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GameManager");
    GameManager::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GameManager");
}

// ---- start-up and shut-down

void LKF_GameManager::init()
{
    m_mapLoadExtraFlag = false;
    m_sessionRunning = false;
    m_touchConsumed = false;
    if (EventManager* events = eventManager())
    {
        for (u32 classId : k_listenedEvents)
            events->registerEvent(classId, this);
        m_gameEventsRegistered = true;
    }
    GameManager::init();
    m_startEventSent = false;
    m_cameraZoom = 1.0f;
    m_cameraZoomTarget = 1.0f;
    // The first view is the game's: it is shown from the start.
    if (!View::m_views.empty() && View::m_views[0] != nullptr)
        View::m_views[0]->setActive(true);
    if (UIMenuManager* menus = menuManager())
        m_hudMenu = menus->getUIMenu(StringID(HudMenuId));
    if (ZInputManager* input = inputManager())
    {
        input->AddListener(this, ZInputManager::Category_Gameplay);
        input->AddListener(this, ZInputManager::Category_Menu);
    }
    if (InputAdapter* adapter = InputAdapter::getptr())
    {
        adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Gameplay);
        m_touchListenerAdded = true;
        if (ZInputManager* input = inputManager())
            input->addPad_device(adapter->getControllerCount());
    }
    for (TwoFingerRecord& record : m_twoFingerHistory)
        record = TwoFingerRecord();
    if (m_config != nullptr)
    {
        m_firstResidentWorld = createResidentWorld(m_config->m_firstResidentWorldPath);
        m_secondResidentWorld = createResidentWorld(m_config->m_secondResidentWorldPath);
    }
    setGameModeController(0, new (MemoryId::mId_Blackboard) GameModeController(0));

    // The boot screen: made by the game-screen factory once the screens are
    // registered there.
    if (LKF_GameScreen* boot = createGameScreen(GS_InitClassId, nullptr))
        boot->activate();

    initServiceManagers();
    m_startEventSent = false;
    buildEpisodes();
    updateMapLockState();
    m_itemToForce = ActorRef();
    m_mapThumbnailIds.clear();
    for (const char* name : k_mapThumbnails)
        m_mapThumbnailIds.push_back(StringID(name));
}

void LKF_GameManager::destroyInternal()
{
    if (m_gameEventsRegistered)
    {
        if (EventManager* events = eventManager())
        {
            for (u32 classId : k_listenedEvents)
                events->unregisterEvent(classId, this);
        }
        m_gameEventsRegistered = false;
    }
    // The input and touch listeners init added go too: the input manager and
    // the touch surfaces would otherwise keep calling a destroyed manager.
    if (ZInputManager* input = inputManager())
        input->RemoveListener(this);
    if (m_touchListenerAdded)
    {
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
        m_touchListenerAdded = false;
    }
    GameManager::destroyInternal();
    m_config = nullptr;
}

void LKF_GameManager::postLoadInit()
{
    GameManager::postLoadInit();
}

void LKF_GameManager::mute(bool muted)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_audioAdapter != nullptr)
        Singletons::m_this->m_audioAdapter->mute(muted);
}

// ---- the frame

void LKF_GameManager::update(f32 dt)
{
    if (!m_startEventSent)
    {
        m_startEventSent = true;
        if (m_config != nullptr && m_config->m_startEvent != nullptr)
        {
            if (EventManager* events = eventManager())
                events->broadcastEvent(m_config->m_startEvent);
        }
    }
    activateResidentWorld(m_firstResidentWorld);
    activateResidentWorld(m_secondResidentWorld);
    findLoadingIcon();

    if (m_cameraZoomDelay > 0.0f)
        m_cameraZoomDelay -= dt;
    else
        m_cameraZoom += dt * CameraZoomRate * (m_cameraZoomTarget - m_cameraZoom);

    GameManager::update(dt);
    updateSequences(dt);
    updateServiceManagers(dt);

    if (isPaused())
    {
        if (m_sliderMenuTimer > 0.0f)
        {
            m_sliderMenuTimer -= dt;
            if (m_sliderMenuTimer <= 0.0f)
            {
                m_sliderMenuTimer = 0.0f;
                if (m_sliderMenu != nullptr)
                {
                    moveFocusOffSliderMenu();
                    // The overlay slides out; its end of slide hides it.
                    Actor* overlay = m_sliderMenu->getActor();
                    if (LKF_TouchSliderComponent* slider =
                            overlay != nullptr ? overlay->GetComponent<LKF_TouchSliderComponent>() : nullptr)
                        slider->close(false);
                }
                else if (CrossPromotionAdapter* promotion = CrossPromotionAdapter::getptr())
                    promotion->setAdvertisementVisibility(false);
                changeScreenshotFacebookState(false, true);
            }
        }
        else if (m_shareResultPending)
        {
            // The share answered: the share item shows again.
            const LKF_SocialFBManager* social = LKF_SocialFBManager::s_instance;
            if (social == nullptr || !social->isScreenshotPostUnderWay())
            {
                m_shareResultPending = false;
                changeScreenshotFacebookState(false, true);
            }
        }
    }
    UI_UpdateSelectionMap(dt);
    updateReachedCheckpoint();
    if (m_characterSwitchPending)
        updateCharacterSwitch();
    if (m_skipCineTimer != 0.0f)
    {
        m_skipCineTimer -= dt;
        if (m_skipCineTimer <= 0.0f)
        {
            m_skipCineTimer = 0.0f;
            SkipCine_Reset();
        }
    }
    m_touchConsumed = false;
    if (SubtitlesManager* subtitles = SubtitlesManager::getptr())
        subtitles->setRenderFilter(&LKF_GameManager::allowSubtitles);
    if (CrossPromotionAdapter* promotion = CrossPromotionAdapter::getptr())
        promotion->update();
}

void LKF_GameManager::moveFocusOffSliderMenu() const
{
    UIMenuManager* menus = menuManager();
    if (menus == nullptr || menus->m_padCursorItem == nullptr)
        return;
    if (menus->m_padCursorItem != m_sliderMenu->getChildComponent(StringID("button"), true))
        return;
    if (UIItemInterface* resume =
            m_pauseMenu != nullptr ? m_pauseMenu->getChildComponent(StringID(PauseResumeItemId), true) : nullptr)
        menus->m_padCursorItem = resume;
}

void LKF_GameManager::findLoadingIcon()
{
    if (m_loadingIcon.isValid())
        return;
    const UIMenuManager* menus = menuManager();
    if (menus == nullptr)
        return;
    const String8 name(LoadingIconName);
    const vector<World*>& worlds = menus->getMenuWorlds();
    for (u32 i = 0; i < worlds.size(); ++i)
    {
        Pickable* icon = worlds[i] != nullptr ? findPickableRecursive(worlds[i]->getRootScene(), name) : nullptr;
        if (icon == nullptr)
            continue;
        m_loadingIcon = ActorRef(icon->getRef());
        EventShow hide(0.0f, 0.0f);
        icon->onEvent(&hide);
        // It keeps updating while the game is paused (loading).
        icon->setIsRunning(true);
        return;
    }
}

void LKF_GameManager::initServiceManagers()
{
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->init();
    if (LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance)
        diary->init();
    if (LKF_NIMBREL_Manager* account = LKF_NIMBREL_Manager::s_instance)
        account->Init();
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->init();
    if (LKF_iRate_Manager* rating = LKF_iRate_Manager::s_instance)
        rating->init();
    if (LKF_PushLocalNotification_Manager* notifications = LKF_PushLocalNotification_Manager::s_instance)
        notifications->init();
}

void LKF_GameManager::updateServiceManagers(f32 dt)
{
    if (LKF_ClueManager* clues = LKF_ClueManager::s_instance)
        clues->Update(dt);
    if (LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance)
        diary->Update(dt);
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->Update(dt);
    if (LKF_NIMBREL_Manager* account = LKF_NIMBREL_Manager::s_instance)
        account->Update(dt);
    if (LKF_iRate_Manager* rating = LKF_iRate_Manager::s_instance)
        rating->Update(dt);
    if (LKF_PushLocalNotification_Manager* notifications = LKF_PushLocalNotification_Manager::s_instance)
        notifications->Update(dt);
}

void LKF_GameManager::updateGameScreen(f32 dt)
{
    for (u32 i = 0; i < m_newGameScreens.size(); ++i)
        m_gameScreens.push_back(m_newGameScreens[i]);
    m_newGameScreens.clear();
    // Screens made during the walk join the list at the next frame.
    u32 i = 0;
    while (i < m_gameScreens.size())
    {
        LKF_GameScreen* screen = m_gameScreens[i];
        if (screen == nullptr || screen->isToDelete())
        {
            deleteScreen(screen);
            m_gameScreens.erase(m_gameScreens.begin() + i);
            continue;
        }
        screen->update(dt);
        ++i;
    }
}

// ---- screens

void LKF_GameManager::deleteAllScreens()
{
    for (u32 i = 0; i < m_newGameScreens.size(); ++i)
        deleteScreen(m_newGameScreens[i]);
    m_newGameScreens.clear();
    for (u32 i = 0; i < m_gameScreens.size(); ++i)
        deleteScreen(m_gameScreens[i]);
    m_gameScreens.clear();
}

void LKF_GameManager::deleteScreen(LKF_GameScreen* screen)
{
    if (screen == nullptr)
        return;
    if (getCurrentGameScreen() == screen)
        resetCurrentGameScreen(screen, 0);
    delete screen;
}

LKF_GameScreen* LKF_GameManager::createGameScreen(u32 classId, LKF_GSInitializationParameters* parameters)
{
    ObjectFactory* factory = gameScreenFactory();
    LKF_GameScreen* screen = factory != nullptr ? factory->CreateObject<LKF_GameScreen>(classId) : nullptr;
    if (screen == nullptr)
    {
        ZOR_LOG_WARNING("LKF_GameManager: no game screen of class 0x%08X: skipped", classId);
        delete parameters;
        return nullptr;
    }
    if (parameters != nullptr)
        screen->setInitializationParameters(parameters);
    m_newGameScreens.push_back(screen);
    return screen;
}

LKF_GameScreen* LKF_GameManager::createMainMenuScreen()
{
    // Back at the main menu no game state is loaded until the player
    // continues or starts a game.
    setGameStateLoaded(false);
    LKF_GSInitializationParameters parameters;
    if (m_config != nullptr)
        parameters.m_mapPath = m_config->m_mainMenuMapPath;
    return createGameScreen(GS_MainMenuClassId, parameters.clone());
}

LKF_GameScreen* LKF_GameManager::createLoadingScreen(const Path& mapPath, bool flag)
{
    LKF_GSLoading_InitializationParameters parameters;
    parameters.m_nextMapPath = mapPath;
    parameters.m_flag = flag;
    return createGameScreen(GS_LoadingClassId, parameters.clone());
}

LKF_GameScreen* LKF_GameManager::createLoadingGameScreen()
{
    return createLoadingScreen(getMapToLoad(), false);
}

LKF_GameScreen* LKF_GameManager::addGameScreen(const Path& path)
{
    (void)path;
    return createGameScreen(GS_GameplayClassId, nullptr);
}

// ---- events

void LKF_GameManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
        onActivateGamePad();
    else if (event->IsClassCRC(EventMemorableMoment::GetClassCRCStatic()))
    {
        if (LKF_Tracking* tracking = LKF_Tracking::getptr())
            tracking->registerEventMemorableMoment();
    }
    else if (event->IsClassCRC(LKF_EventEndSliding::GetClassCRCStatic()))
    {
        if (m_sliderMenu != nullptr)
        {
            if (m_pauseMenu != nullptr && (m_pauseMenu->getUIDisplayMask() & SlidingDisplayFlag) != 0)
                m_pauseMenu->setUIDisplayMask(m_pauseMenu->getUIDisplayMask() & ~SlidingDisplayFlag, false);
            if (UIMenuManager* menus = menuManager())
                menus->hideUIMenu(m_sliderMenu);
            m_sliderMenu = nullptr;
        }
    }
    else if (event->IsClassCRC(LKF_EventComicStrip::GetClassCRCStatic()))
        m_comicStripId = static_cast<LKF_EventComicStrip*>(event)->getPage();
    else if (event->IsClassCRC(LKF_EventBDDisplayInputIcons::GetClassCRCStatic()))
        onDisplayComicStripIcons(*static_cast<LKF_EventBDDisplayInputIcons*>(event));

    if (event->IsClassCRC(QD2_EventLoadMap::GetClassCRCStatic()))
    {
        const Path& path = static_cast<QD2_EventLoadMap*>(event)->getMapPath();
        const MapConfig* map = getMapConfig(path);
        if (map != nullptr && map->m_episode >= EpisodeID_1 && map->m_episode <= EpisodeID_4)
            loadMap(path);
    }
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        if (LKF_GameScreen* screen = currentGameScreen())
        {
            const StringID& id = static_cast<EventGeneric*>(event)->getId();
            if (id == StringID("fadeIn"))
                startFadeIn(screen->getFadeId(), false);
            else if (id == StringID("fadeOut"))
                startFadeOut(screen->getFadeId(), false);
            else if (id == StringID("pause"))
                pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
            else if (id == StringID("resume"))
                resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
        }
    }
    if (event->IsClassCRC(EventCreditsStart::GetClassCRCStatic()))
        onCreditsStart();
    if (event->IsClassCRC(EventLevelVisited::GetClassCRCStatic()))
    {
        LKF_GameDataManager* data = LKF_GameDataManager::get();
        LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
        const StringID& levelId = static_cast<EventLevelVisited*>(event)->getLevelName();
        if (universe != nullptr && levelId != StringID::Invalid)
        {
            if (LKF_PersistentGameData_Level* level = universe->getGameLevel(levelId))
                level->m_visited = true;
        }
        saveGameState(SaveTag_Progress, 0);
    }
    if (event->IsClassCRC(EventPadRumbleStart::GetClassCRCStatic()))
    {
        PadRumbleManager* rumble = PadRumbleManager::s_instance;
        if (rumble != nullptr && m_mainControllerId != 0xFFFFFFFFu)
            rumble->startRumble(static_cast<EventPadRumbleStart*>(event)->getRumbleName(), m_mainControllerId);
    }
    if (event->IsClassCRC(EventPadRumbleStop::GetClassCRCStatic()))
    {
        PadRumbleManager* rumble = PadRumbleManager::s_instance;
        if (rumble != nullptr && m_mainControllerId != 0xFFFFFFFFu)
            rumble->stopRumble(m_mainControllerId);
    }
    if (event->IsClassCRC(LKF_EventPadRumble::GetClassCRCStatic()))
        padRumble(static_cast<u32>(static_cast<LKF_EventPadRumble*>(event)->getRumble()));
    if (event->IsClassCRC(EventSetForeground::GetClassCRCStatic()))
    {
        // The pause menu's offers come from the online account: while its
        // module is not connected the next showing of the menu offers none.
        if (const online::OLS_ModuleManager_LKF* modules = online::getModuleManager())
        {
            const online::Module* account = modules->getModule(modules->loginModuleIndex);
            if (account != nullptr && !account->isConnected())
                m_onlineOffersAllowed = false;
        }
        // Back in the application during play: the pause menu opens.
        if (canPause() && m_menuState != 0 && !m_pauseMenuDisplayed)
            Receive(0, 1.0f, StringID("menu_start"));
    }
    if (event->IsClassCRC(EventLoadMap::GetClassCRCStatic()))
    {
        onLoadMapEvent(static_cast<EventLoadMap*>(event)->getMap());
        return;
    }
    GameManager::onEvent(event);
}

void LKF_GameManager::onActivateGamePad()
{
    UI_StartGameplay();
    const bool pad = isGamePadConnected();
    if (m_mapSideMenu != nullptr && m_pauseMenu != nullptr)
    {
        for (const char* name : {"btn_r", "btn_l", "btn_x"})
            GameManagerServices::showMenuChild(m_mapSideMenu, name, pad);
    }
    UI_DisplayYButtons();
    UIMenuManager* menus = menuManager();
    m_comicStripMenu = menus != nullptr ? menus->getUIMenu(StringID(ComicStripMenuId)) : nullptr;
    if (m_comicStripMenu == nullptr)
        return;
    UIItemInterface* hint = m_comicStripMenu->getChildComponent(StringID(ComicStripHintId), true);
    if (UIComponent* text = dynamic_cast<UIComponent*>(hint))
        text->setLoc(LocalisationId(pad ? ComicStripHintPadLocId : ComicStripHintTouchLocId));
    if (!pad)
    {
        for (const char* name : {"btn_r", "btn_l", "btn_a"})
            GameManagerServices::showMenuChild(m_comicStripMenu, name, false);
    }
}

void LKF_GameManager::onDisplayComicStripIcons(const LKF_EventBDDisplayInputIcons& event)
{
    if (!isGamePadConnected() || m_comicStripMenu == nullptr)
        return;
    const bool display = event.getDisplay();
    switch (event.getIconSet())
    {
    case 3:
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_r", display);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_l", display);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_a", false);
        break;
    case 2:
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_r", display);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_l", false);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_a", false);
        break;
    case 1:
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_a", display);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_r", false);
        GameManagerServices::showMenuChild(m_comicStripMenu, "btn_l", false);
        break;
    default:
        break;
    }
}

void LKF_GameManager::onCreditsStart()
{
    const StringID levelId = levelIdOf(m_currentMapPath);
    broadcastPlayerSession(false);
    m_sessionRunning = false;
    if (m_currentMapConfig != nullptr && levelId != StringID::Invalid)
    {
        LKF_EventProgression progression;
        progression.setProgress(100.0f);
        progression.setKind(LKF_EventProgression::gameCompleted);
        progression.setMapOrder(m_currentMapConfig->m_levelNumber);
        progression.setSequence(m_currentMapConfig->m_progressValue);
        progression.setEpisode(m_currentMapConfig->m_episode);
        progression.setFirstCompletion(!getIsLevelCompleted(m_currentMapPath));
        if (EventManager* events = eventManager())
            events->broadcastEvent(&progression);
        completeLevel(levelId);
        saveGameState(SaveTag_Completion, 0);
    }
    if (LKF_GameScreen* screen = currentGameScreen())
        screen->requestGoToCredits();
}

void LKF_GameManager::onLoadMapEvent(const Path& path)
{
    if (m_config == nullptr || !(path == m_config->m_mainMenuMapPath))
    {
        loadMap(path);
        return;
    }
    if (m_isInBDMode)
    {
        EventExitComicStrip exit;
        exit.setPageNumber(m_comicStripId);
        exit.setEndReason(1);
        if (EventManager* events = eventManager())
            events->broadcastEvent(&exit);
    }
    m_backToMainMenuRequested = true;
    if (LKF_GameScreen* screen = currentGameScreen())
        screen->setBackToMainMenuRequest(2);
}

void LKF_GameManager::broadcastPlayerSession(bool start)
{
    EventPlayerSession session;
    session.setSessionValue(0);
    session.setVeteran(GetOptionVeteran() ? 1u : 0u);
    session.setStart(start);
    if (EventManager* events = eventManager())
        events->broadcastEvent(&session);
}

LKF_GameScreen* LKF_GameManager::currentGameScreen() const
{
    return IRTTIObject::SafeDynamicCast<LKF_GameScreen>(getCurrentGameScreen(), LKF_GameScreen::GetClassCRCStatic());
}

// ---- small queries

bool LKF_GameManager::GetOptionVeteran()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    const LKF_PersistentGameData_Universe* universe = data ? data->getGameUniverse() : nullptr;
    return universe != nullptr && universe->m_options.m_veteran;
}

} // namespace ZOR
