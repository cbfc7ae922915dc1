#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile_Services.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/Mobile/LKF_ArtWorksMenu.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialMenu.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/log/Log.h"
#include "core/system/Platform.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/World.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
using namespace MainMenuServices;

namespace
{
LKF_PersistentGameData_Universe* universe()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    return data != nullptr ? data->getGameUniverse() : nullptr;
}

bool hasMapToContinue()
{
    const LKF_PersistentGameData_Universe* current = universe();
    return current != nullptr && !current->m_mapToContinue.isEmpty();
}
} // namespace

void LKF_GS_MainMenu_Mobile::setCurrentMenu(const StringID& id)
{
    UIMenuManager* manager = menus();
    if (m_currentMenu != nullptr)
    {
        m_currentMenu->resetValidateState();
        if (manager != nullptr)
            manager->hideUIMenu(m_currentMenu);
        m_currentMenu = nullptr;
    }
    if (id == StringID::Invalid || manager == nullptr)
        return;
    m_currentMenu = manager->showUIMenu(id);
    if (m_currentMenu == nullptr)
        return;
    auto* basic = dynamic_cast<UIMenuBasic*>(m_currentMenu);
    if (basic != nullptr)
        basic->select(nullptr);
    m_currentMenu->setListeningControllerId(static_cast<i32>(mainController()));
    if (basic != nullptr && basic->getChildComponent(StringID(BackItemId), true) != nullptr)
        basic->setBackItemId(StringID(BackItemId));
    m_currentMenu->resetValidateState();
}

// ---- main page

void LKF_GS_MainMenu_Mobile::startMainPage(bool fromSocial)
{
    m_mainPageFromSocial = fromSocial;
    setPadCursorLock(false);
    if (++m_mainPageStarts > PromotionEvery - 1)
    {
        if (CrossPromotionAdapter* promotion = CrossPromotionAdapter::getptr())
            promotion->displayPromotion();
        m_mainPageStarts = 0;
    }
    followRewardsOption();
    LKF_GameManager* manager = game();
    if (manager != nullptr)
    {
        manager->setSaveAllowed(true);
        if (systemMessagesEnabled() && saveEnabled())
            manager->updateRichPresenceForActivePlayers(6, false);
    }
    if (manager != nullptr && manager->isHeadPhonesNotice())
    {
        manager->setHeadPhonesNotice(false);
        startHeadPhonesMenu();
        return;
    }
    if (manager != nullptr && manager->isCreditsRequested())
    {
        manager->setCreditsRequested(false);
        startFinalCredits();
        return;
    }
    if (manager != nullptr && manager->isArtworksRequested())
    {
        manager->setArtworksRequested(false);
        startArtWorksMenu();
        return;
    }
    m_timer = 0.0f;
    m_state = State_MainPage;
    hideMenu();
    if (manager != nullptr)
        manager->loadOptions();
    if (LKF_PersistentGameData_Universe* current = universe())
        ++current->m_sessionNumber;
    if (LKF_Tracking* tracking = LKF_Tracking::getptr())
        tracking->gameStart();
    if (Pickable* pressStart = findInMenuWorld(PressStartGroupName); pressStart != nullptr && !pressStart->isRunning())
        GRP_Pause(pressStart, false);
    updateMainPage(0.0f);
}

void LKF_GS_MainMenu_Mobile::updateMainPage(f32 dt)
{
    (void)dt;
    if (m_state != State_MainPage)
        return;
    if (m_currentMenu == nullptr)
    {
        const SystemAdapter* system = SystemAdapter::getptr();
        const bool noSocial = system != nullptr && system->isNoSocial_Version();
        setCurrentMenu(
            StringID(noSocial ? LKF_Mobile_GameManager_MainPage_Nosocial_ID : LKF_Mobile_GameManager_MainPage_ID));
        if (auto* basic = dynamic_cast<UIMenuBasic*>(m_currentMenu))
        {
            if (UIItemInterface* platform = basic->getChildComponent(StringID(PlatformTextId), true))
                platform->setIsDisplay(AIUtils::getAIPlatform() == Platform::PC);
            if (UIItemInterface* hidden = basic->getChildComponent(StringID(HiddenTextId), true))
                hidden->setIsDisplay(false);
        }
        checkMapLoad();
        return;
    }
    // The registers are cleared once an answer was handled: a reset also
    // drops the selection, and a touch selects its item when it begins and
    // validates it when it ends, frames later.
    const UIItemInterface* validated = m_currentMenu->getValidateItem();
    const bool answered = validated != nullptr || m_currentMenu->getBackItem() != nullptr;
    if (validated != nullptr)
        onMainPageItem(validated->getFriendlyID().getId());
    if (m_currentMenu != nullptr && answered)
        m_currentMenu->resetValidateState();
    if (m_state == State_MainPage)
        checkMapLoad();
}

void LKF_GS_MainMenu_Mobile::onMainPageItem(u32 friendlyId)
{
    LKF_GameManager* manager = game();
    switch (friendlyId)
    {
    case PlayItemId:
        if (!hasFlag(MainMenuFlag_SavePresent))
        {
            startAskForOverwrite();
        }
        else if (manager != nullptr && manager->isThereAnUnlockedMap(EpisodeID_1) && hasMapToContinue())
        {
            manager->setCurrentEpisodeFromMapPath(universe()->m_mapToContinue);
            SpeechRecognition::enableCmd(VoiceCommandMissionMap, false);
            m_selectionMapVoiceCommand = false;
            manager->setMissionMapRecentreRequested(true);
            hideMenu();
            manager->UI_StartSelectionMap();
            m_state = State_MapSelectionPage;
        }
        else
        {
            startNewGameMap();
        }
        break;
    case NewGameItemId:
        setFlag(MainMenuFlag_NewGameRequested, true);
        startAskForOverwrite();
        break;
    case OptionsItemId:
        startChoseOption();
        break;
    case GameCentreItemId:
        if (LKF_SocialGCManager* gameCentre = LKF_SocialGCManager::s_instance)
            gameCentre->connect();
        break;
    case LegalItemIds[0]:
    case LegalItemIds[1]:
    case LegalItemIds[2]:
        if (manager != nullptr)
            manager->openLegalURL();
        break;
    case ArtWorksItemId:
        startArtWorksMenu();
        break;
    default:
        break;
    }
}

void LKF_GS_MainMenu_Mobile::startNewGameMap()
{
    LKF_GameManager* manager = game();
    const LKF_GameManagerConfig_Template* config = manager != nullptr ? manager->getGameConfig() : nullptr;
    if (manager != nullptr && config != nullptr)
    {
        manager->ClearManagers();
        manager->setCurrentEpisode(EpisodeID_1);
        manager->loadMap(config->m_newGameMapPath);
    }
    if (checkMapLoad())
        return;
    if (manager != nullptr)
        manager->invalidateMapLoadRequest();
    startEnumeratingSaveGame();
}

void LKF_GS_MainMenu_Mobile::startAskForOverwrite()
{
    const bool somethingToLose = (hasFlag(MainMenuFlag_SavePresent) && hasMapToContinue()) ||
                                 hasFlag(MainMenuFlag_SaveTooRecent | MainMenuFlag_SaveNotOwned);
    TRCManagerAdapter* adapter = messages();
    if (somethingToLose && saveEnabled() && savesUsable() && systemMessagesEnabled() && adapter != nullptr &&
        adapter->askForDelete())
    {
        hideMenu();
        m_state = State_AskForOverwrite;
        return;
    }
    startWaitingForNewGame();
}

void LKF_GS_MainMenu_Mobile::startWaitingForNewGame()
{
    hideMenu();
    m_state = State_WaitingForNewGame;
    LKF_GameManager* manager = game();
    // The player chose a new game: slot 0 may be replaced from now on.
    if (manager != nullptr)
        manager->setForeignSaveMark(false);
    TRCManagerAdapter* adapter = messages();
    setFlag(MainMenuFlag_WarningMessagePending,
            adapter != nullptr && systemMessagesEnabled() && adapter->setWarningBootMessage());
    if (adapter != nullptr)
        adapter->newGameInMainMenu();
}

void LKF_GS_MainMenu_Mobile::updateWaitingForNewGame()
{
    const TRCManagerAdapter* adapter = messages();
    if ((adapter != nullptr && !adapter->isTRCAndSaveAvailable()) || hasFlag(MainMenuFlag_WarningMessagePending))
        return;
    if (savesUsable() && adapter != nullptr && adapter->isAsyncSaveError())
    {
        startEnumeratingSaveGame();
        return;
    }
    if (hasFlag(MainMenuFlag_NewGameRequested))
    {
        startMainPage(false);
        return;
    }
    startNewGameMap();
}

// ---- other pages

void LKF_GS_MainMenu_Mobile::startChoseOption()
{
    m_state = State_ChoseOption;
    setPadCursorLock(false);
    LKF_GameManager* manager = game();
    if (manager != nullptr && manager->getEditedOptions() == nullptr)
        manager->initEditedOptions();
    const SystemAdapter* system = SystemAdapter::getptr();
    const bool noSocial = system != nullptr && system->isNoSocial_Version();
    setCurrentMenu(StringID(noSocial ? LKF_Mobile_UI_MENU_OPTION_ID_TV : LKF_Mobile_UI_MENU_OPTION_ID));
}

void LKF_GS_MainMenu_Mobile::updateChoseOption()
{
    const auto* page = dynamic_cast<const LKF_OptionMobilePage*>(m_currentMenu);
    if (page != nullptr && page->getState() == LKF_OptionMobilePage::State_Leaving)
    {
        if (LKF_GameManager* manager = game())
        {
            manager->saveOptions();
            manager->deleteEditedOptions();
        }
        startMainPage(false);
        return;
    }
    checkMapLoad();
}

void LKF_GS_MainMenu_Mobile::startSocialMenu()
{
    m_state = State_SocialMenu;
    setCurrentMenu(StringID(LKF_Mobile_GameManager_Social_ID));
}

void LKF_GS_MainMenu_Mobile::updateSocialMenu()
{
    const auto* page = dynamic_cast<const LKF_SocialMenu*>(m_currentMenu);
    if (page != nullptr && page->getState() == LKF_SocialMenu::State_Leaving)
        startMainPage(true);
    checkMapLoad();
}

void LKF_GS_MainMenu_Mobile::startArtWorksMenu()
{
    m_state = State_ArtWorksMenu;
    setPadCursorLock(false);
    setCurrentMenu(StringID(LKF_Mobile_UI_MENU_ARTWORKMENU_ID));
}

void LKF_GS_MainMenu_Mobile::updateArtWorksMenu()
{
    const auto* page = dynamic_cast<const LKF_ArtWorksMenu*>(m_currentMenu);
    if (page != nullptr && page->getState() == LKF_ArtWorksMenu::State_Leaving)
        startMainPage(false);
    checkMapLoad();
}

void LKF_GS_MainMenu_Mobile::startHeadPhonesMenu()
{
    m_state = State_HeadPhonesMenu;
    setCurrentMenu(StringID(LKF_Mobile_GameManager_HeadPhones_ID));
    m_timer = 0.0f;
    setPadCursorLock(true);
    m_headPhonesDismissable = false;
}

void LKF_GS_MainMenu_Mobile::updateHeadPhonesMenu(f32 dt)
{
    m_timer += dt;
    if (m_timer >= HeadPhonesDuration)
        startMainPage(false);
    else if (m_timer >= HeadPhonesDismissDelay)
        m_headPhonesDismissable = true;
    checkMapLoad();
}

// ---- mission map

void LKF_GS_MainMenu_Mobile::followVoiceCommand(const StringID& menuId)
{
    const UIMenuManager* manager = menus();
    const UIMenuInterface* menu = manager != nullptr ? manager->getUIMenu(menuId) : nullptr;
    const UIItemInterface* back = menu != nullptr ? menu->getChildComponent(StringID(BackItemId), true) : nullptr;
    const bool shown = back != nullptr && back->getIsDisplay();
    if (shown != m_selectionMapVoiceCommand)
        SpeechRecognition::enableCmd(VoiceCommandMissionMap, shown);
    m_selectionMapVoiceCommand = shown;
}

void LKF_GS_MainMenu_Mobile::updateMapSelectionPage()
{
    LKF_GameManager* manager = game();
    if (manager == nullptr)
        return;
    const auto& episodes = manager->getEpisodes();
    const auto episode = episodes.find(manager->getCurrentEpisode());
    if (episode != episodes.end())
        followVoiceCommand(episode->second.m_menuId);
    followVoiceCommand(StringID(LKF_GameManager::MapSideMenuId));
    const bool loading = manager->UI_SelectionMapIsLoading();
    const bool closed = manager->UI_SelectionMapIsClosed();
    // An episode that is not available hides the map: it opens again on the
    // current episode.
    const bool episodeSwitch = manager->isEpisodeChanged() || manager->isEpisodeRequested();
    if (!loading && !closed && !episodeSwitch)
    {
        checkMapLoad();
        return;
    }
    SpeechRecognition::enableCmd(VoiceCommandMissionMap, false);
    if (episodeSwitch)
    {
        manager->setEpisodeChanged(false);
        manager->setEpisodeRequested(false);
        hideMenu();
        manager->UI_StartSelectionMap();
        m_state = State_MapSelectionPage;
    }
    else if (loading)
    {
        hideMenu();
        m_state = State_MapSelectionLoading;
        checkMapLoad();
        return;
    }
    else
    {
        startMainPage(false);
    }
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->ShortcutCollectibleForMenu_Activate(false);
    checkMapLoad();
}

// ---- map request and hand-over

bool LKF_GS_MainMenu_Mobile::checkMapLoad()
{
    LKF_GameManager* manager = game();
    if (!m_requestedMapPath.isEmpty() || manager == nullptr || !manager->isMapLoadRequested())
        return false;
    m_requestedMapPath = manager->getMapToLoad();
    manager->invalidateMapLoadRequest();
    hideMenu();
    m_state = State_Downloading;
    return true;
}

void LKF_GS_MainMenu_Mobile::updateDownloading()
{
    if (m_requestedMapPath.isEmpty() && m_nextScreen == nullptr)
    {
        backToPressAnyButton();
        return;
    }
    if (m_nextScreen == nullptr)
    {
        LKF_GameManager* manager = game();
        m_nextScreen = manager != nullptr ? manager->createLoadingScreen(m_requestedMapPath, false) : nullptr;
        m_requestedMapPath = Path();
        if (m_nextScreen == nullptr)
        {
            ZOR_LOG_ERROR("[LKF_GS_MainMenu_Mobile] no loading screen for the requested map: back to the title page");
            backToPressAnyButton();
            return;
        }
        m_nextScreen->prepare();
    }
    startFade();
}

void LKF_GS_MainMenu_Mobile::startFade()
{
    hideMenu();
    m_state = State_Fade;
    if (hasFlag(MainMenuFlag_FadeStarted))
        return;
    setFlag(MainMenuFlag_FadeStarted, true);
    if (LKF_GameManager* manager = game())
        manager->startFadeOut(m_fadeId, false);
}

void LKF_GS_MainMenu_Mobile::updateFade()
{
    LKF_GameManager* manager = game();
    if (manager == nullptr || !manager->isFadeOutFinished(m_fadeId))
        return;
    if (m_world != nullptr)
        m_world->setAllowUpdate(false);
    if (m_nextScreen == nullptr || !m_nextScreen->isReady())
        return;
    LKF_GameScreen* next = m_nextScreen;
    deactivate();
    next->activate();
}
} // namespace ZOR
