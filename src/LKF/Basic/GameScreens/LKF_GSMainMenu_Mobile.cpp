#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/UI/LKF_CreditsMenu.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "core/string/LocalisationId.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorsManager.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/file/FileManager.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
using namespace MainMenuServices;

bool LKF_GS_MainMenu_Mobile::s_firstActivation = true;

namespace
{
EventManager* events()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

// Rich presence 6: the player is in the front end.
void presenceInMenus()
{
    if (LKF_GameManager* manager = game())
        manager->updateRichPresenceForActivePlayers(6, false);
}
} // namespace

LKF_GS_MainMenu_Mobile::LKF_GS_MainMenu_Mobile()
{
    if (EventManager* manager = events())
    {
        manager->registerEvent(EventCreditsDone::GetClassCRCStatic(), this);
        manager->registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    }
}

LKF_GS_MainMenu_Mobile::~LKF_GS_MainMenu_Mobile()
{
    if (m_listenerAdded)
    {
        if (TRCManagerAdapter* adapter = messages())
            adapter->removeListener(&LKF_GS_MainMenu_Mobile::onCloseTRCMessage, this);
    }
    if (m_inputListenerAdded && Singletons::m_this != nullptr && Singletons::m_this->m_inputManager != nullptr)
        Singletons::m_this->m_inputManager->RemoveListener(this);
    if (m_touchListenerAdded)
    {
        if (InputAdapter* input = InputAdapter::getptr())
            input->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    }
    if (EventManager* manager = events())
    {
        manager->unregisterEvent(EventCreditsDone::GetClassCRCStatic(), this);
        manager->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    }
}

// ---- loading and activation

void LKF_GS_MainMenu_Mobile::prepare()
{
    if (systemMessagesEnabled() && !m_listenerAdded)
    {
        if (TRCManagerAdapter* adapter = messages())
        {
            adapter->addListener(&LKF_GS_MainMenu_Mobile::onCloseTRCMessage, this);
            m_listenerAdded = true;
        }
    }
    startLoading();
}

void LKF_GS_MainMenu_Mobile::startLoading()
{
    m_state = State_Loading;
    m_ready = false;
    LKF_GameManager* manager = game();
    if (saveEnabled() && manager != nullptr)
    {
        if (Adapter_Savegame* adapter = saves())
            adapter->setCurrentVersionWord(manager->computeSaveCodeCRC());
    }
    if (m_world != nullptr)
        return;
    const auto* parameters = dynamic_cast<const LKF_GSInitializationParameters*>(getInitializationParameters());
    WorldManager* worlds = WorldManager::getptr();
    if (parameters == nullptr || parameters->m_mapPath.isEmpty() || worlds == nullptr)
        return;
    LoadWorldInfo info;
    info.path = parameters->m_mapPath;
    info.position = Vec3d(-10000.0f, -10000.0f, 0.0f);
    info.scale = Vec2d(1.0f, 1.0f);
    info.flags = static_cast<u8>((info.flags & ~0x1Fu) | LoadWorldInfo::Flag_LoadOnThread);
    m_world = worlds->createAndLoadWorld(info);
    if (m_world == nullptr)
        ZOR_LOG_ERROR("[LKF_GS_MainMenu_Mobile] the menu world could not be made");
}

void LKF_GS_MainMenu_Mobile::updateLoading()
{
    if (m_world != nullptr && m_world->isLoading())
        return;
    ActorsManager* actors = Singletons::m_this != nullptr ? Singletons::m_this->m_actorsManager : nullptr;
    const ActorSpawnPoolManager* pools = actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
    if (pools != nullptr && pools->isBusyLoading())
        return;
    // The hardware's device id, as the host installed it for the player (0,
    // supported, without one).
    const u32 device = LKF_Tavish::s_deviceIdSource != nullptr ? LKF_Tavish::s_deviceIdSource() : 0;
    if (device == UnsupportedDeviceIds[0] || device == UnsupportedDeviceIds[1])
    {
        m_state = State_UnsupportedDevice;
        if (TRCManagerAdapter* adapter = messages())
            adapter->addMessage(Message_UnsupportedDevice);
        return;
    }
    startPrefetch();
}

void LKF_GS_MainMenu_Mobile::startPrefetch()
{
    LKF_GameScreen::startPrefetch();
    m_state = State_Prefetch;
    if (m_world != nullptr)
    {
        m_world->setActive(true);
        m_world->setAllowUpdate(false);
    }
    // The menu camera: the first controller of camera manager 1 whose actor
    // lies in this world.
    Vec3d centre(0.0f, 0.0f, 0.0f);
    if (const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1))
    {
        for (const CameraControllerData& data : cameras->getControllers())
        {
            Pickable* actor = data.m_controller != nullptr ? data.m_controller->getControllerActor() : nullptr;
            if (actor != nullptr && m_world != nullptr && actor->getWorld() == m_world)
            {
                m_cameraActor = actor->getRef();
                centre = actor->getPos();
                break;
            }
        }
    }
    const Vec3d extent(PrefetchHalfSize, PrefetchHalfSize, 0.0f);
    createPrefetchViewFromAABB3D(AABB3d(centre - extent, centre + extent));
}

void LKF_GS_MainMenu_Mobile::startReady()
{
    m_state = State_Ready;
    m_ready = true;
    LKF_GameManager* manager = game();
    if (manager != nullptr && manager->getMainIndexPlayer() == 0xFFFFFFFFu)
        manager->setMainIndexPlayer(manager->getCharactersPlayerIndex(), 0xFFFFFFFFu);
}

void LKF_GS_MainMenu_Mobile::activate()
{
    LKF_GameScreen::activate();
    if (Singletons::m_this != nullptr && Singletons::m_this->m_inputManager != nullptr)
    {
        Singletons::m_this->m_inputManager->AddListener(this, ZInputManager::Category_Gameplay);
        Singletons::m_this->m_inputManager->AddListener(this, ZInputManager::Category_Menu);
        m_inputListenerAdded = true;
    }
    if (InputAdapter* input = InputAdapter::getptr(); input != nullptr && !m_touchListenerAdded)
    {
        input->getTouchSurfacesManager().addListener(this, ObjectRef(), 0, TouchSurfacesManager::Environment_Interface);
        m_touchListenerAdded = true;
    }
    setFlag(MainMenuFlag_InputConsumed | MainMenuFlag_FadeStarted, false);
}

void LKF_GS_MainMenu_Mobile::deactivate()
{
    if (m_inputListenerAdded && Singletons::m_this != nullptr && Singletons::m_this->m_inputManager != nullptr)
        Singletons::m_this->m_inputManager->RemoveListener(this);
    m_inputListenerAdded = false;
    hideMenu();
    m_state = State_Deactivated;
    if (m_touchListenerAdded)
    {
        if (InputAdapter* input = InputAdapter::getptr())
            input->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
        m_touchListenerAdded = false;
    }
    LKF_GameScreen::deactivate();
    if (LKF_GameManager* manager = game(); manager != nullptr && manager->getCurrentGameScreen() == this)
        manager->resetCurrentGameScreen(this, GetClassCRCStatic());
    destroyWorld();
    m_toDelete = true;
}

void LKF_GS_MainMenu_Mobile::startActive()
{
    LKF_GameManager* manager = game();
    if (s_firstActivation)
    {
        if (manager != nullptr)
        {
            manager->UI_StopLoading();
            manager->UI_StopSelectionMap();
            manager->UI_StopGameplay();
        }
        s_firstActivation = false;
        u32 launches = SystemAdapter_iOS::getSaveForGameHeadPhones();
        if (launches < 1 || launches > 9)
        {
            launches = 0;
            if (manager != nullptr)
                manager->setHeadPhonesNotice(true);
        }
        SystemAdapter_iOS::setSaveForGameHeadPhones(launches + 1);
        if (manager != nullptr)
            manager->setHeadPhonesCounter(launches + 1);
    }
    if (manager != nullptr)
    {
        manager->setSaveAllowed(false);
        manager->setRichPresenceForAllControllers(0);
    }
    deletePrefetchView();
    if (m_world != nullptr)
        m_world->setAllowUpdate(true);
    if (manager != nullptr)
        manager->setGameScreen(this);
    setMainCamera();
    if (systemMessagesEnabled())
    {
        if (TRCManagerAdapter* adapter = messages())
        {
            adapter->setAllowTracking(AllowTracking_Yes);
            adapter->initControllers();
        }
    }
    if (Singletons::m_this != nullptr && Singletons::m_this->m_fileManager != nullptr)
        Singletons::m_this->m_fileManager->activateHddCachingThread(true);
    startWaitDelaiBeforePressAnyButton();
}

void LKF_GS_MainMenu_Mobile::startWaitDelaiBeforePressAnyButton()
{
    m_state = State_WaitDelayBeforePressAnyButton;
    m_timer = 0.0f;
    setPadCursorLock(true);
}

void LKF_GS_MainMenu_Mobile::stopWaitDelaiBeforePressAnyButton()
{
    setPadCursorLock(false);
    LKF_GameManager* manager = game();
    const bool comingBack =
        manager != nullptr &&
        (manager->isBackToMainMenuRequested() || manager->isCreditsRequested() || manager->isArtworksRequested()) &&
        manager->getMainIndexPlayer() != 0xFFFFFFFFu;
    if (manager != nullptr)
        manager->setBackToMainMenuRequested(false);
    if (!comingBack)
    {
        // The title page starts afresh: a screenshot share still waiting for
        // its answer is dropped with the request.
        if (manager != nullptr)
            manager->setShareResultPending(false);
        startPressAnyButton();
        return;
    }
    if (systemMessagesEnabled() && saveEnabled())
    {
        presenceInMenus();
        setFlag(MainMenuFlag_SavePresent, savesUsable());
        const Adapter_Savegame* adapter = saves();
        if (adapter != nullptr && adapter->IsNotOwnerOfTheSave())
            setFlag(MainMenuFlag_SaveNotOwned, true);
    }
    else
    {
        clearSaveFlags();
    }
    startMainPage(false);
}

// ---- title page

void LKF_GS_MainMenu_Mobile::startPressAnyButton()
{
    LKF_GameManager* manager = game();
    if (manager != nullptr)
    {
        manager->changePlayerConnection(false, manager->getMainIndexPlayer(), 0xFFFFFFFFu, false);
        manager->setMainIndexPlayer(manager->getCharactersPlayerIndex(), 0xFFFFFFFFu);
        manager->clearGameState();
        manager->setCurrentEpisode(EpisodeID_None);
    }
    followRewardsOption();
    m_state = State_PressAnyButton;
    setCurrentMenu(StringID(LKF_Mobile_GameManager_FistScreen_ID));
    if (m_currentMenu != nullptr)
    {
        // Touches anywhere on the screen hit the title page.
        if (Actor* actor = m_currentMenu->getActor())
        {
            const AABB box = actor->getAABB();
            const Vec2d margin(TitleTouchMargin, TitleTouchMargin);
            actor->setAABB(AABB(box.getMin() - margin, box.getMax() + margin));
        }
        if (auto* start = dynamic_cast<UIComponent*>(m_currentMenu->getChildComponent(StringID(StartButtonId), true)))
        {
            start->setIsDisplay(true);
            start->setLoc(LocalisationId(padConnected() ? StartTextPad : StartTextTouch));
        }
        if (UIItemInterface* extra = m_currentMenu->getChildComponent(StringID(TitleExtraItemId), true))
            extra->setIsDisplay(true);
    }
    if (auto* system = dynamic_cast<SystemAdapter_iOS*>(SystemAdapter::getptr()))
        system->retrieveiCloudExistingDocument();
    if (LKF_SocialGCManager* gameCentre = LKF_SocialGCManager::s_instance)
        gameCentre->startConnecting();
}

void LKF_GS_MainMenu_Mobile::updatePressAnyButton()
{
    m_goingToMainMenu = false;
    auto* menu = dynamic_cast<UIMenu*>(m_currentMenu);
    if (menu == nullptr)
        return;
    const i32 controller = menu->getValidateItemControllerID();
    if (controller == -1 || menu->getValidateItem(true) == nullptr)
    {
        checkMapLoad();
        return;
    }
    leavePressAnyButton(static_cast<u32>(controller));
}

void LKF_GS_MainMenu_Mobile::leavePressAnyButton(u32 controller)
{
    onAnyButtonPressed(controller);
    if (systemMessagesEnabled() && saveEnabled())
    {
        startEnumeratingSaveGame();
        return;
    }
    clearSaveFlags();
    startMainPage(false);
}

void LKF_GS_MainMenu_Mobile::onAnyButtonPressed(u32 controller)
{
    LKF_GameManager* manager = game();
    if (manager != nullptr)
        manager->changeController(controller);
    if (systemMessagesEnabled())
    {
        if (TRCManagerAdapter* adapter = messages())
            adapter->onPressStartInMainMenu(controller);
        presenceInMenus();
    }
}

void LKF_GS_MainMenu_Mobile::backToPressAnyButton()
{
    if (TRCManagerAdapter* adapter = messages())
        adapter->onBacktoPressStartInMainMenu();
    LKF_GameManager* manager = game();
    if (manager != nullptr)
        manager->checkpointLoad();
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
    {
        if (wiki->isOpenedShortcutCollectible())
            wiki->ForceCloseShortcut();
        if ((wiki->getFlags() & LKF_WikiManager::Flag_Open) != 0)
        {
            LKF_EventWikiTouch close;
            close.setClose(true);
            wiki->onEvent(&close);
        }
    }
    if (manager != nullptr)
        manager->UI_StopOptionMenu();
    hideMenu();
    if (UIMenuManager* manager2 = menus())
        manager2->clearUIMenu();
    if (manager != nullptr)
    {
        manager->setRichPresenceForAllControllers(0);
        manager->setSaveAllowed(false);
    }
    startPressAnyButton();
}

bool LKF_GS_MainMenu_Mobile::onUserSignedInOut(u32 user, bool signedIn, bool third)
{
    const LKF_GameManager* manager = game();
    if (third || manager == nullptr || user != manager->getMainPlayerControllerId() || (signedIn && savesUsable()))
        return false;
    m_goingToMainMenu = true;
    if (systemMessagesEnabled())
    {
        if (TRCManagerAdapter* adapter = messages())
            adapter->killCurrentTRCOrSaveOperation();
    }
    if (m_state == State_MapSelectionPage)
        game()->UI_StopSelectionMap();
    backToPressAnyButton();
    return true;
}

// ---- save check

void LKF_GS_MainMenu_Mobile::startEnumeratingSaveGame()
{
    hideMenu();
    m_state = State_EnumeratingSaveGame;
    clearSaveFlags();
    TRCManagerAdapter* adapter = messages();
    if (adapter == nullptr || !adapter->isSavegameEnumerationUpdateOnEveryDevice(mainController(), 1, true))
        startMainPage(false);
}

void LKF_GS_MainMenu_Mobile::showNotOwnerOrTooRecent(i32 context, u8 flag)
{
    setFlag(flag, true);
    hideMenu();
    if (savesUsable())
    {
        if (TRCManagerAdapter* adapter = messages())
            adapter->addMessage(context);
    }
    // Slot 0 holds a save this game must not overwrite unasked.
    if (LKF_GameManager* manager = game())
        manager->setForeignSaveMark(true);
}

void LKF_GS_MainMenu_Mobile::updateEnumeratingSaveGame()
{
    TRCManagerAdapter* adapter = messages();
    if (adapter == nullptr || !adapter->isTRCAndSaveAvailable())
        return;
    if (adapter->isAsyncSaveError())
    {
        startMainPage(false);
        return;
    }
    Adapter_Savegame* savegame = saves();
    const LKF_GameManager* manager = game();
    if (savegame != nullptr && savegame->IsNotOwnerOfTheSave())
    {
        showNotOwnerOrTooRecent(Message_NotOwner, MainMenuFlag_SaveNotOwned);
    }
    else if (savegame != nullptr && manager != nullptr &&
             (savegame->getFoundSaveVersion() & 0x3FFFFFFFu) > manager->getLatestSavegameVersion())
    {
        showNotOwnerOrTooRecent(Message_TooRecent, MainMenuFlag_SaveTooRecent);
    }
    else if (savesUsable() && manager != nullptr)
    {
        const u32 controller = mainController();
        String8 name;
        String8 description;
        bool empty = true;
        manager->getFileGameName(name, 0);
        // An erased slot keeps its header with no content: no save there.
        const bool present = savegame->getEnumeratedContentCount(controller) >= 1 &&
                             savegame->getEnumeratedContent(controller, 0, name, description, empty) && !empty;
        setFlag(MainMenuFlag_SavePresent, present);
    }
    if (hasFlag(MainMenuFlag_SavePresent))
    {
        hideMenu();
        adapter->startLoad(0);
        m_state = State_CheckSavegame;
        return;
    }
    startMainPage(false);
}

void LKF_GS_MainMenu_Mobile::updateCheckSavegame()
{
    const TRCManagerAdapter* adapter = messages();
    if (adapter == nullptr || !adapter->isTRCAndSaveAvailable())
        return;
    if (!adapter->isAsyncSaveError() && savesUsable())
    {
        startLoadingSavegame();
        return;
    }
    setFlag(MainMenuFlag_SavePresent, false);
    startMainPage(false);
}

void LKF_GS_MainMenu_Mobile::startLoadingSavegame()
{
    hideMenu();
    m_state = State_LoadingSavegame;
    LKF_GameManager* manager = game();
    if (manager != nullptr && manager->loadGameState())
    {
        startMainPage(false);
        return;
    }
    ZOR_LOG_ERROR("[LKF_GS_MainMenu_Mobile] the save of slot 0 could not be read");
    setFlag(MainMenuFlag_SavePresent, false);
    m_state = State_DisplayCorruptedSaveData;
    if (TRCManagerAdapter* adapter = messages())
        adapter->addGameplayMessage(Message_LoadFailed, false, nullptr);
}

void LKF_GS_MainMenu_Mobile::checkSaveDeviceChanged()
{
    TRCManagerAdapter* adapter = messages();
    if (!systemMessagesEnabled() || !saveEnabled() || adapter == nullptr || !adapter->isStorageDeviceChanged() ||
        !savesUsable())
        return;
    adapter->storageDeviceChange(false);
    startEnumeratingSaveGame();
}

// ---- system messages

void LKF_GS_MainMenu_Mobile::onCloseTRCMessage(const StringID& button, TRCMessage_Base* message, void* screen)
{
    (void)button;
    if (message == nullptr || screen == nullptr)
        return;
    static_cast<LKF_GS_MainMenu_Mobile*>(screen)->onCloseMessage(message->m_errorContext, message->m_result);
}

void LKF_GS_MainMenu_Mobile::onCloseMessage(i32 context, i32 answer)
{
    const bool validated = answer == ValidatingAnswer;
    TRCManagerAdapter* adapter = messages();
    switch (context)
    {
    case Message_WarningBoot:
        setFlag(MainMenuFlag_WarningMessagePending, false);
        break;
    case Message_UnsupportedDevice:
    case Message_Exit:
        if (context == Message_UnsupportedDevice || validated)
        {
            if (SystemAdapter* system = SystemAdapter::getptr())
                system->requestExit();
        }
        else
        {
            startMainPage(false);
        }
        break;
    case Message_Overwrite:
        // The player answers whether the progress may be replaced.
        if (m_state != State_AskForOverwrite)
            break;
        if (validated)
            startWaitingForNewGame();
        else
        {
            setFlag(MainMenuFlag_NewGameRequested, false);
            startMainPage(false);
        }
        break;
    case Message_LoadFailed:
        if (validated)
        {
            // Whoever waited for the failed operation hears that it ended.
            if (Adapter_Savegame* savegame = saves())
            {
                const Adapter_Savegame::OperationCompleteCallback pending =
                    savegame->getCurrentOperationCompleteCallback();
                savegame->setCurrentOperationCompleteCallback(nullptr);
                if (pending != nullptr)
                    pending();
            }
            setFlag(MainMenuFlag_SavePresent, false);
            startMainPage(false);
        }
        else
        {
            hideMenu();
            m_state = State_DisplayDeleteConfirmation;
            if (adapter != nullptr)
                adapter->addGameplayMessage(Message_EraseConfirm, false, nullptr);
        }
        break;
    case Message_ListingFailed:
    case Message_EraseConfirm:
        if (context == Message_ListingFailed && validated)
        {
            startEnumeratingSaveGame();
        }
        else if (context == Message_ListingFailed || validated)
        {
            hideMenu();
            m_state = State_DeletingSavegame;
            if (LKF_GameManager* manager = game())
                manager->deleteSaveGame(0);
        }
        else
        {
            hideMenu();
            m_state = State_DisplayCorruptedSaveData;
            if (adapter != nullptr)
                adapter->addGameplayMessage(Message_LoadFailed, false, nullptr);
        }
        break;
    default:
        break;
    }
}

// ---- frame

void LKF_GS_MainMenu_Mobile::update(f32 dt)
{
    setFlag(MainMenuFlag_InputConsumed, false);
    if (systemMessagesEnabled() && isActive())
    {
        if (TRCManagerAdapter* adapter = messages())
            adapter->checkMainControllerConnection();
    }
    switch (m_state)
    {
    case State_Loading:
        updateLoading();
        break;
    case State_Prefetch:
        if (checkPrefetchViewFinished())
            startReady();
        break;
    case State_Ready:
        if (m_activateRequested)
        {
            m_activateRequested = false;
            startActive();
        }
        break;
    case State_PressAnyButton:
        updatePressAnyButton();
        break;
    case State_WaitDelayBeforePressAnyButton:
        m_timer += dt;
        if (m_timer > PressAnyButtonDelay)
            stopWaitDelaiBeforePressAnyButton();
        break;
    case State_EnumeratingSaveGame:
        updateEnumeratingSaveGame();
        break;
    case State_CheckSavegame:
        updateCheckSavegame();
        break;
    case State_DisplayCorruptedSaveData:
    case State_DisplayDeleteConfirmation:
        checkSaveDeviceChanged();
        break;
    case State_MainPage:
        updateMainPage(dt);
        break;
    case State_WaitingForNewGame:
        updateWaitingForNewGame();
        break;
    case State_DeletingSavegame:
        if (const Adapter_Savegame* savegame = saves(); savegame == nullptr || savegame->getBusy() == 0)
            startMainPage(false);
        break;
    case State_MapSelectionPage:
        updateMapSelectionPage();
        break;
    case State_Downloading:
        updateDownloading();
        break;
    case State_MapSelectionLoading:
        checkMapLoad();
        break;
    case State_Fade:
        updateFade();
        break;
    case State_ChoseOption:
        updateChoseOption();
        break;
    case State_Credits:
        m_timer += dt;
        resetSkipCineCredits();
        // The credits page's close button (or a back action on it) is the
        // player's skip request: it shows the tip once the roll has run long
        // enough, and leaves the credits while the tip is shown.
        if (auto* page = dynamic_cast<LKF_CreditsMenu*>(m_currentMenu);
            page != nullptr && page->getState() == LKF_CreditsMenu::State_Leaving)
        {
            page->setState(LKF_CreditsMenu::State_Active);
            if (m_skipCreditsShown)
                leaveCredits();
            else if (m_timer > SkipTipDelay)
                showSkipTip();
        }
        break;
    case State_SocialMenu:
        updateSocialMenu();
        break;
    case State_HeadPhonesMenu:
        updateHeadPhonesMenu(dt);
        break;
    case State_ArtWorksMenu:
        updateArtWorksMenu();
        break;
    default:
        if (m_state >= State_FinalCreditsStart && m_state <= State_FinalCreditsEnd)
            updateFinalCredits(dt);
        break;
    }
}

// ---- events and input

void LKF_GS_MainMenu_Mobile::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventCreditsDone::GetClassCRCStatic()))
    {
        onCreditsDone();
        return;
    }
    if (!event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()) || m_currentMenu == nullptr)
        return;
    if (auto* start = dynamic_cast<UIComponent*>(m_currentMenu->getChildComponent(StringID(StartButtonId), true)))
        start->setLoc(LocalisationId(padConnected() ? StartTextPad : StartTextTouch));
}

bool LKF_GS_MainMenu_Mobile::missionMapMayClose()
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki != nullptr && (wiki->isOpen() || wiki->isClosing()))
        return false;
    const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    return diary == nullptr || !diary->isOpen();
}

void LKF_GS_MainMenu_Mobile::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)value;
    const TRCManagerAdapter* adapter = messages();
    if (hasFlag(MainMenuFlag_InputConsumed) || (adapter != nullptr && adapter->isDisplayingError()))
        return;
    if (m_state == State_PressAnyButton)
    {
        leavePressAnyButton(controller);
        setFlag(MainMenuFlag_InputConsumed, true);
    }
    if (controller != mainController())
        return;
    switch (m_state)
    {
    case State_MapSelectionPage:
        if (action == StringID(MenuBackAction) && missionMapMayClose())
            game()->UI_startClosed();
        break;
    case State_SocialMenu:
        if (action == StringID(MenuBackAction))
            startMainPage(true);
        break;
    case State_HeadPhonesMenu:
        if (action == StringID(MenuValidAction) && m_headPhonesDismissable)
        {
            m_headPhonesDismissable = false;
            startMainPage(false);
        }
        break;
    default:
        if (creditsRunning())
            onCreditsInput(action);
        break;
    }
}

void LKF_GS_MainMenu_Mobile::Receive(const TouchDataList& touches)
{
    const u32 controller = mainController();
    for (const TouchData& touch : touches)
    {
        if (touch.controllerId != controller || touch.state != TouchData::State_Ended)
            continue;
        if (m_state == State_HeadPhonesMenu && m_headPhonesDismissable)
        {
            m_headPhonesDismissable = false;
            startMainPage(false);
        }
        else if (creditsRunning())
        {
            onCreditsTouch(touch.screenPos);
        }
    }
}
} // namespace ZOR
