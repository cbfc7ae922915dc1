// The pause menu, the mission map (the current episode's map menu with its
// side menu) and the gameplay overlay with its pause and dog buttons.

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/file/DlcManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <initializer_list>

namespace ZOR
{
namespace
{
using GameManagerServices::broadcast;
using GameManagerServices::gameUniverse;
using GameManagerServices::menuManager;
using GameManagerServices::padConnected;

// Pause items.
constexpr u32 EncyclopaediaItemId = 0xEA7291F0u;
constexpr u32 DiariesItemId = 0x8D0CA8FDu;
constexpr u32 ResumeText = 153;
constexpr u32 QuitText = 156;
constexpr u32 EncyclopaediaText = 1296;
// The screenshot, its two companions and the share item, shown in the pause
// menu of a level while a screenshot exists.
constexpr u32 ScreenshotItemId = 0xCED9A6CEu;
constexpr u32 SocialItemIds[] = {ScreenshotItemId, 0xBDC91008u, 0xDAD1C2C6u, LKF_GameManager::PauseShareItemId};
constexpr u32 SocialItemStates = 0x20003B0u;
// Navigation and platform items.
constexpr u32 BackAltItemId = 0xD292BE94u;
constexpr u32 SideDiariesItemId = 0x364A1B06u;
constexpr u32 PlatformZeroItemId = 0x082A7069u;
constexpr u32 PlatformNineItemId = 0x0ABB60D7u;
// The offer overlay's quit item.
constexpr u32 OfferQuitItemId = 0xA9C56A1Eu;
// Mission map.
constexpr u32 MissionItemIds[LKF_GameManager::MissionCount] = {0x80C92906u, 0x5723A876u, 0xCD683EB1u, 0x2ECD1739u,
                                                               0x3162D838u, 0xBD88CE63u, 0x83BDBF7Cu};
constexpr const char* MissionSuffixes[LKF_GameManager::MissionCount] = {"1", "2", "3", "4", "5", "6", "taxi"};
constexpr u32 LockedMissionText = 492;
constexpr u32 EpisodeHighlights[4] = {0xDAE2149Au, 0x85ACCCA2u, 0x5A64E9D1u, 0xC7D398FDu};
// Episodes 2 to 4 on the side menu: the cover shown while the episode is not
// available, its text and the text's localisation id.
constexpr u32 EpisodeCovers[3] = {0x76613320u, 0xD6CDEED9u, 0x9CFC4BE0u};
constexpr u32 EpisodeTexts[3] = {0x2A9160C2u, 0xD682D117u, 0x3B7CC6F6u};
constexpr u32 EpisodeTextLocs[3] = {1237, 1238, 1239};
constexpr f32 MissedCollectibleIntensity = 0.2f;
constexpr u32 PadControllerTypes = 0x108Eu;
constexpr const char* LaunchMapAudioGuid = "6784A101-0599-4E78-B56E-0B1B4B1460B0";
constexpr f32 SelectedThumbnailHighlight = 0.25f;
constexpr u32 ConfirmNoText = 138;
// Gameplay overlay.
constexpr u32 DogItemId = 0xDAF7DDA3u;
constexpr u32 OverlayPauseItemId = 0x0199C11Du;
constexpr u32 OverlayHiddenItemId = 0x2C3B6BDBu;
constexpr u32 OverlayPadFlags = 0x2A1u;
// The player's action of the dog button.
constexpr u32 DogButtonAction = 0xC940CCE5u;
// UI menu flags.
constexpr u32 PauseMenuShowFlag = 0x4;
constexpr u32 OfferMenuFlag = 0x400;
constexpr u32 NotSelectable = UIItemInterface::UIState_NotSelectable;

UIItemInterface* childOf(const UIMenuInterface* menu, const StringID& id)
{
    return menu != nullptr ? menu->getChildComponent(id, true) : nullptr;
}

void showItem(UIItemInterface* item, bool show)
{
    if (item != nullptr)
        item->setIsDisplay(show);
}

void lockItem(UIItemInterface* item, bool locked)
{
    if (item != nullptr)
        item->setIsLocked(locked, UIItemInterface::UIState_LockedByGame);
}

void setStateBits(UIItemInterface* item, u32 bits, bool on)
{
    if (auto* component = dynamic_cast<UIComponent*>(item))
        component->setStateBits(bits, on);
}

void setItemLoc(UIItemInterface* item, u32 locId)
{
    if (auto* component = dynamic_cast<UIComponent*>(item))
        component->setLoc(LocalisationId(locId));
}

bool validated(const UIItemInterface* item, const StringID& id)
{
    return item != nullptr && item->getFriendlyID() == id;
}

// The shader parameter of the item's picture (the thumbnails' lock shade and
// selection highlight).
void setPictureParameter(const UIItemInterface* item, f32 value)
{
    const Actor* actor = item != nullptr ? item->getActor() : nullptr;
    GraphicComponent* graphic = actor != nullptr ? actor->GetComponent<GraphicComponent>() : nullptr;
    if (graphic == nullptr)
        return;
    GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
    param.m_shaderValue0 = value;
    graphic->setGFXPrimitiveParam(param);
}

// Pad navigation: the item's right (or up) neighbour becomes 'to'.
void linkPadNavigation(UIItemInterface* item, const StringID& to, bool up)
{
    auto* component = dynamic_cast<UIComponent*>(item);
    if (component == nullptr)
        return;
    const StringID left = component->getNeighbour(Vec2d(-1.0f, 0.0f));
    const StringID right = component->getNeighbour(Vec2d(1.0f, 0.0f));
    const StringID above = component->getNeighbour(Vec2d(0.0f, -1.0f));
    const StringID below = component->getNeighbour(Vec2d(0.0f, 1.0f));
    component->setNeighbours(left, up ? right : to, up ? to : above, below);
}

StringID lastAnimOf(const UIItemInterface* item)
{
    const Actor* actor = item != nullptr ? item->getActor() : nullptr;
    const AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    return anim != nullptr ? anim->getLastAnimSet() : StringID();
}

String8 episodeTabName(u32 number)
{
    String8 tab("episode_");
    tab += static_cast<char>('0' + number);
    return tab;
}

// Whether the encyclopaedia, the diaries and the clue screen may open from
// the pause menu, as each manager says.
bool wikiCanOpen()
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    return wiki != nullptr && wiki->canBeOpenInPause();
}

bool diariesCanOpen()
{
    const LKF_CharDiaManager* diaries = LKF_CharDiaManager::s_instance;
    return diaries != nullptr && diaries->canBeOpenInPause();
}

bool clueCanOpenInPause()
{
    const LKF_ClueManager* clues = LKF_ClueManager::s_instance;
    return clues != nullptr && clues->canBeOpenInPause();
}

// The encyclopaedia opens in game on the page the flags choose.
void broadcastWikiTouch(bool choosePage, bool historicPage)
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr || !wiki->canBeOpenInGame())
        return;
    LKF_EventWikiTouch touch;
    touch.setChoosePage(choosePage);
    touch.setHistoricPage(historicPage);
    broadcast(touch);
}

// Gives the players back the input the menus took; nothing when the menus
// hold none (the menu manager's count must not go below zero).
void unpauseMenuPlayers()
{
    UIMenuManager* menus = menuManager();
    if (menus != nullptr && menus->getPauseCounter() > 0)
        menus->pausePlayers(false);
}

// The menus take the pad's layout with a game pad connected or when the
// main controller is a pad (types 1, 2, 3, 7 and 12).
bool menusPadMode(u32 mainController)
{
    if (padConnected())
        return true;
    const InputAdapter* input = InputAdapter::getptr();
    const i32 type = input != nullptr && mainController != 0xFFFFFFFFu ? input->getPadType(mainController) : -1;
    return type >= 0 && type < 32 && ((PadControllerTypes >> type) & 1u) != 0;
}

bool menusSocialBuild()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr && !system->isNoSocial_Version();
}

bool menusScreenshotAvailable()
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    return gfx != nullptr && gfx->isScreenShotTextureAvailable();
}

bool saveSystemUsable()
{
    const Adapter_Savegame* saves = Singletons::m_this != nullptr ? Singletons::m_this->m_savegameAdapter : nullptr;
    return saves != nullptr && saves->canUseSaveSystem();
}
} // namespace

// ---- opening and closing

void LKF_GameManager::UI_StartPause()
{
    m_padMode = menusPadMode(m_mainControllerId);
    if (m_pauseMenu == nullptr)
    {
        UIMenuManager* menus = menuManager();
        m_pauseMenu = menus != nullptr ? menus->getUIMenu(StringID(PauseMenuId)) : nullptr;
        m_pauseMenuKind = 1;
    }
    UI_startPauseOpen();
    if (m_hudMenu != nullptr)
        m_hudMenu->resetValidateState();
}

void LKF_GameManager::UI_StartSelectionMap()
{
    m_padMode = menusPadMode(m_mainControllerId);
    m_pauseMenuKind = 0;
    m_pauseMenu = episodeMapMenu();
    UIMenuManager* menus = menuManager();
    m_mapSideMenu = menus != nullptr ? menus->getUIMenu(StringID(MapSideMenuId)) : nullptr;
    UI_startGSOpen();
}

UIMenuInterface* LKF_GameManager::episodeMapMenu() const
{
    UIMenuManager* menus = menuManager();
    const auto episode = m_episodes.find(m_currentEpisode);
    if (menus == nullptr || episode == m_episodes.end() || !episode->second.m_menuId.isValid())
        return nullptr;
    return menus->getUIMenu(episode->second.m_menuId);
}

bool LKF_GameManager::UI_isMapMenuShown() const
{
    const UIMenuInterface* map = episodeMapMenu();
    return map != nullptr && map->getIsDisplay();
}

void LKF_GameManager::UI_startPauseOpen()
{
    m_menuState = MenuState_PauseOpen;
    UI_DisplayConfirm(false);
    UI_DisplayPause(false, 0x3A);
    UI_DisplayPause(true, m_padMode ? 0x2D : 0x25);
    LKF_EventPauseSequence pauseEvent;
    broadcast(pauseEvent);
}

void LKF_GameManager::UI_startGSOpen()
{
    m_menuState = MenuState_MapOpen;
    m_currentMapConfig = nullptr;
    UI_DisplayConfirm(false);
    UI_DisplayPause(true, 0x1E);
    UI_DisplayPause(false, 0x21);
}

void LKF_GameManager::UI_startClosing()
{
    m_menuState = MenuState_Closing;
    UI_DisplayPause(false, 0x13);
    UI_DisplayConfirm(false);
    LKF_EventResumeSequence resumeEvent;
    broadcast(resumeEvent);
    if (Actor* player = getMainActivePlayer().getActor())
    {
        EventGeneric generic;
        player->onEvent(&generic);
    }
    UI_CloseSelectionMap();
}

void LKF_GameManager::UI_updateClosing(f32 dt)
{
    (void)dt;
    UI_DisplayPause(false, 0x3B);
    m_cameraZoomTarget = 1.0f;
    m_menuState = MenuState_Closed;
    UI_DisplayPause(false, 0x3F);
    UI_DisplayConfirm(false);
    UI_StopLoading();
}

void LKF_GameManager::UI_startClosed()
{
    m_menuState = MenuState_Closed;
    UI_DisplayPause(false, 0x3F);
    UI_DisplayConfirm(false);
    UI_StopLoading();
}

void LKF_GameManager::UI_StopSelectionMap()
{
    UI_DisplayPause(false, 0x3F);
    UI_DisplayConfirm(false);
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->ShortcutCollectibleForMenu_Activate(false);
    m_selectedMap = Path();
}

bool LKF_GameManager::isPauseMenuDisplayed() const
{
    if (m_menuState < 8 && ((0xC5u >> m_menuState) & 1u) != 0)
        return true;
    return m_pauseMenuDisplayed;
}

void LKF_GameManager::displayPauseMenu(bool show)
{
    StartCloseAnexes();
    if (show)
    {
        SkipCine_Reset();
        UI_StopGameplay();
        UI_StartPause();
    }
    else
    {
        UI_startClosing();
        UI_StartGameplay();
    }
}

// ---- showing the menus

void LKF_GameManager::UI_showUIMenu(u32 kind, bool reopen)
{
    UIMenuManager* menus = menuManager();
    if (menus == nullptr)
        return;
    if (kind == 1)
    {
        UIMenuInterface* pause = m_pauseMenu != nullptr ? m_pauseMenu : menus->getUIMenu(StringID(PauseMenuId));
        if (pause == nullptr)
            return;
        pause->setUIDisplayMask(static_cast<i32>(PauseMenuShowFlag), false);
        menus->showUIMenu(pause);
        if (!reopen)
            runOfferOverlay();
        m_onlineOffersAllowed = true;
        return;
    }
    if (m_mapSideMenu != nullptr)
    {
        m_mapSideMenu->setUIDisplayMask(static_cast<i32>(MapSideMenuFlag), false);
        storeBackItem(m_mapSideMenu);
        menus->showUIMenu(m_mapSideMenu);
    }
    UIMenuInterface* map = episodeMapMenu();
    if (map == nullptr)
        return;
    map->setUIDisplayMask(static_cast<i32>(MapMenuFlag), false);
    storeBackItem(map);
    if (m_missionMapRecentre)
    {
        m_missionMapRecentre = false;
        recentreMapSwiper(map);
    }
    menus->showUIMenu(map);
}

void LKF_GameManager::storeBackItem(UIMenuInterface* menu) const
{
    auto* basic = dynamic_cast<UIMenuBasic*>(menu);
    const UIItemInterface* back = childOf(menu, StringID("ui_pause_back"));
    const Actor* actor = back != nullptr ? back->getActor() : nullptr;
    if (basic != nullptr && actor != nullptr)
        basic->setBackFallbackItem(actor->getRef());
}

void LKF_GameManager::recentreMapSwiper(UIMenuInterface* mapMenu)
{
    LKF_TouchSwiperComponent* swiper = LKF_TouchSwiperComponent::findInWorld(mapMenu->getWorld());
    if (swiper == nullptr)
        return;
    const LKF_PersistentGameData_Universe* universe = gameUniverse();
    const MapConfig* toContinue = universe != nullptr ? getMapConfigFromPath(universe->m_mapToContinue) : nullptr;
    u32 index = 0;
    if (toContinue != nullptr && toContinue->m_episode == m_currentEpisode)
    {
        index = toContinue->m_menuIndex;
    }
    else
    {
        const u32 last = getMapMenuIndex(getLastMapUnlockedByEpisode(m_currentEpisode));
        index = last != NoMapIndex ? last : 0;
    }
    swiper->goToPosition(index);
}

void LKF_GameManager::UI_hideUIMenu(u32 kind, bool alsoSide)
{
    UIMenuManager* menus = menuManager();
    if (menus == nullptr)
        return;
    // A hidden menu is no longer the current one: the next pause takes the
    // pause menu again, not a map menu left behind.
    if (kind == 1)
    {
        closeOfferOrBanner();
        changeScreenshotFacebookState(false, false);
        if (m_pauseMenu != nullptr)
            menus->hideUIMenu(m_pauseMenu);
        m_pauseMenu = nullptr;
        return;
    }
    if (alsoSide && m_mapSideMenu != nullptr)
        menus->hideUIMenu(m_mapSideMenu);
    if (UIMenuInterface* map = episodeMapMenu())
        menus->hideUIMenu(map);
    m_pauseMenu = nullptr;
}

void LKF_GameManager::runOfferOverlay()
{
    ++m_pauseMenuOpenings;
    if (m_config == nullptr || !m_onlineOffersAllowed || m_pauseMenuOpenings < m_config->m_offerEvery)
        return;
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages != nullptr && (messages->existsMessage(817) != nullptr || messages->existsMessage(818) != nullptr))
        return;
    m_pauseMenuOpenings = 0;
    const LKF_GameScreen* screen = currentGameScreen();
    if (screen != nullptr && !screen->canExit())
    {
        skipOffer();
        armScreenshotSharing();
        return;
    }
    m_sliderMenuTimer = m_config->m_offerDuration;
    const f32 chance = m_config->m_offerChance;
    f32 draw = 0.0f;
    // A tiny chance gives a quotient beyond the integers: it saturates, so
    // every opening still draws.
    if (chance > 0.0f &&
        static_cast<f32>(m_offersSkipped + 1) <= static_cast<f32>(Math::checkedFloatToInt<u32>(100.0f / chance)))
        draw = Seeder::getSharedSeeder().getFloat(0.0f, 99.0f);
    UIMenuManager* menus = menuManager();
    if (chance > draw && menus != nullptr)
    {
        m_offersSkipped = 0;
        if (m_pauseMenu != nullptr)
            m_pauseMenu->setUIDisplayMask(m_pauseMenu->getUIDisplayMask() | SlidingDisplayFlag, false);
        m_sliderMenu = menus->getUIMenu(StringID(OfferMenuId));
        if (m_sliderMenu != nullptr)
        {
            m_sliderMenu->setUIDisplayMask(static_cast<i32>(OfferMenuFlag), false);
            menus->showUIMenu(m_sliderMenu);
        }
    }
    else
    {
        skipOffer();
    }
    armScreenshotSharing();
}

void LKF_GameManager::armScreenshotSharing()
{
    UIItemInterface* share = childOf(m_pauseMenu, StringID(PauseShareItemId));
    if (share == nullptr)
        return;
    changeScreenshotFacebookState(false, true);
    UIMenuManager* menus = menuManager();
    if (menus != nullptr && menus->m_padCursorItem == share)
        menus->m_padCursorItem = childOf(m_pauseMenu, StringID(ResumeItemId));
}

void LKF_GameManager::skipOffer()
{
    ++m_offersSkipped;
    setPromotionBannerVisible(true);
}

void LKF_GameManager::setPromotionBannerVisible(bool visible)
{
    if (CrossPromotionAdapter* promotion = CrossPromotionAdapter::getptr())
        promotion->setAdvertisementVisibility(visible);
}

void LKF_GameManager::closeOfferOrBanner()
{
    if (m_sliderMenu == nullptr)
    {
        setPromotionBannerVisible(false);
        return;
    }
    UIMenuManager* menus = menuManager();
    if (menus != nullptr && menus->m_padCursorItem != nullptr &&
        menus->m_padCursorItem == childOf(m_sliderMenu, StringID(OfferQuitItemId)))
        menus->m_padCursorItem = childOf(m_pauseMenu, StringID(ResumeItemId));
    closeOfferOverlay();
}

void LKF_GameManager::closeOfferOverlay()
{
    if (m_sliderMenu == nullptr)
        return;
    if (m_pauseMenu != nullptr)
        m_pauseMenu->setUIDisplayMask(m_pauseMenu->getUIDisplayMask() & ~SlidingDisplayFlag, false);
    m_sliderMenu->resetValidateState();
    if (UIMenuManager* menus = menuManager())
        menus->hideUIMenu(m_sliderMenu);
    m_sliderMenu = nullptr;
}

// ---- display groups

void LKF_GameManager::UI_DisplayPause(bool show, u32 groups)
{
    if (m_pauseMenu == nullptr)
        return;
    if ((groups & PauseGroup_Items) != 0)
    {
        const LKF_GameScreen* screen = currentGameScreen();
        struct PauseItem
        {
            StringID id;
            u32 text;
            bool locked;
        };
        const PauseItem items[] = {
            {StringID(ResumeItemId), ResumeText, false},
            {StringID("ui_pause_quit"), QuitText, screen != nullptr && !screen->canExit()},
            {StringID(EncyclopaediaItemId), EncyclopaediaText, !wikiCanOpen()},
            {StringID("ui_pause_clue"), 0, GetOptionVeteran() || !clueCanOpenInPause()},
            {StringID(DiariesItemId), 0, !diariesCanOpen()},
            {StringID("ui_pause_option"), 0, false},
            {StringID("ui_pause_sound"), 0, false},
            {StringID("ui_pause_controls"), 0, false},
        };
        for (const PauseItem& entry : items)
        {
            UIItemInterface* item = childOf(m_pauseMenu, entry.id);
            showItem(item, show);
            if (!show || item == nullptr)
                continue;
            lockItem(item, entry.locked);
            if (entry.text != 0)
                setItemLoc(item, entry.text);
        }
        if (menusSocialBuild())
        {
            const bool social =
                show && screen != nullptr && screen->IsClassCRC(GS_GameplayClassId) && menusScreenshotAvailable();
            for (u32 id : SocialItemIds)
            {
                UIItemInterface* item = childOf(m_pauseMenu, StringID(id));
                showItem(item, social);
                if (!social)
                    continue;
                lockItem(item, false);
                setStateBits(item, SocialItemStates, true);
            }
        }
        if (show)
        {
            UIMenuManager* menus = menuManager();
            const UIItemInterface* selected =
                m_pauseMenu->getLastPadCursorItem() != nullptr ? m_pauseMenu->getLastPadCursorItem() : nullptr;
            if (menus != nullptr && (selected == nullptr || selected->hasState(UIItemInterface::UIState_Locked)))
                m_pauseMenu->setLastPadCursorItem(
                    childOf(m_pauseMenu, StringID(m_diaryWasOpen ? DiariesItemId : ResumeItemId)));
        }
    }
    if ((groups & PauseGroup_MissionMap) != 0)
    {
        for (u32 mission = 0; mission < MissionCount; ++mission)
            UI_DisplayMissionIcon(show, mission);
        UIItemInterface* diaries = childOf(m_mapSideMenu, StringID(SideDiariesItemId));
        showItem(diaries, show);
        if (show)
            lockItem(diaries, !diariesCanOpen());
        displayEpisodeTabs(show, false);
        for (u32 episode = 1; episode <= 4; ++episode)
            showItem(childOf(m_mapSideMenu, StringID(EpisodeHighlights[episode - 1])),
                     show && episode == m_currentEpisode);
        const bool pad = padConnected();
        for (const char* icon : {"btn_r", "btn_l", "btn_x"})
            showItem(childOf(m_mapSideMenu, StringID(icon)), show && pad);
    }
    if ((groups & PauseGroup_Platform) != 0)
    {
        UIItemInterface* item = childOf(m_pauseMenu, StringID(PlatformNineItemId));
        setStateBits(item, NotSelectable, true);
        showItem(item, false);
    }
    if ((groups & PauseGroup_Navigation) != 0)
    {
        const bool notSelectable = m_padMode || !show;
        for (const StringID& id : {StringID("ui_pause_back"), StringID(BackAltItemId)})
        {
            UIItemInterface* item = childOf(m_pauseMenu, id);
            showItem(item, show);
            setStateBits(item, NotSelectable, notSelectable);
        }
        for (const StringID& id : {StringID("ui_pause_wiki"), StringID(SideDiariesItemId)})
        {
            UIItemInterface* item = childOf(m_pauseMenu, id);
            showItem(item, show && m_padMode);
            if (m_padMode)
                setStateBits(item, NotSelectable, true);
        }
        UIItemInterface* platformZero = childOf(m_pauseMenu, StringID(PlatformZeroItemId));
        setStateBits(platformZero, NotSelectable, true);
        showItem(platformZero, false);
    }
    if ((groups & PauseGroup_Menu) != 0)
    {
        if (!show)
        {
            UI_hideUIMenu(m_pauseMenuKind, true);
            m_pauseMenuShown = false;
        }
        else
        {
            if (!menusSocialBuild())
            {
                for (u32 id : SocialItemIds)
                    showItem(childOf(m_pauseMenu, StringID(id)), false);
            }
            UI_showUIMenu(m_pauseMenuKind, false);
            m_pauseMenuShown = true;
            m_pauseMenu->setUIDisplayMask(m_pauseMenu->getUIDisplayMask() & ~0x80, false);
            m_pauseMenu->setListeningControllerId(static_cast<i32>(m_mainControllerId));
        }
    }
}

// ---- episodes

u32 LKF_GameManager::getEpisodeDownloadState(EpisodeID episode) const
{
    DlcManager* dlc = DlcManager::getptr();
    if (episode <= EpisodeID_1 || dlc == nullptr)
        return DlcManager::eContentAvailable;
    return dlc->getContentState(static_cast<DlcManager::ContentId>(episode));
}

bool LKF_GameManager::isEpisodeAvailable(EpisodeID episode) const
{
    return getEpisodeDownloadState(episode) == DlcManager::eContentAvailable;
}

void LKF_GameManager::displayEpisodeTabs(bool show, bool refresh)
{
    if (m_mapSideMenu == nullptr)
        return;
    for (u32 number = 2; number <= 4; ++number)
    {
        const u32 state = getEpisodeDownloadState(static_cast<EpisodeID>(number));
        const bool available = state == DlcManager::eContentAvailable;
        const bool downloading = state == DlcManager::eContentDownloading || state == DlcManager::eContentError;
        if (!refresh)
            showItem(childOf(m_mapSideMenu, StringID(EpisodeCovers[number - 2])), show && !available);
        UIItemInterface* text = childOf(m_mapSideMenu, StringID(EpisodeTexts[number - 2]));
        if (downloading)
        {
            if (auto* component = dynamic_cast<UIComponent*>(text))
                component->setText(String8(" "));
        }
        else
        {
            setItemLoc(text, EpisodeTextLocs[number - 2]);
        }
        auto* tab = dynamic_cast<UIItemBasic*>(childOf(m_mapSideMenu, StringID(episodeTabName(number).cStr())));
        if (tab == nullptr)
            continue;
        if (available)
            tab->setAnim(StringID("Unselected"));
        else if (downloading && !(refresh && lastAnimOf(tab) == StringID("Download")))
            tab->setAnim(StringID("Download"));
    }
}

// ---- missions

UIItemInterface* LKF_GameManager::missionItem(u32 mission) const
{
    return mission < MissionCount ? childOf(m_pauseMenu, StringID(MissionItemIds[mission])) : nullptr;
}

UIItemInterface* LKF_GameManager::missionCompanion(const char* prefix, u32 mission) const
{
    if (mission >= MissionCount)
        return nullptr;
    String8 name(prefix);
    name += MissionSuffixes[mission];
    return childOf(m_pauseMenu, StringID(name.cStr()));
}

Path LKF_GameManager::missionMapPath(u32 mission) const
{
    const auto* item = dynamic_cast<const UIItemBasic*>(missionItem(mission));
    return item != nullptr ? item->getLinkedPath() : Path();
}

bool LKF_GameManager::UI_IsLockedItem(u32 mission) const
{
    if (m_pauseMenu == nullptr || missionItem(mission) == nullptr)
        return true;
    if (mission == 0)
        return false;
    return UI_IsLockedMap(missionMapPath(mission));
}

void LKF_GameManager::UI_DisplayMissionIcon(bool show, u32 mission)
{
    if (!show)
        return;
    UIItemInterface* item = missionItem(mission);
    if (item == nullptr)
        return;
    const bool locked = UI_IsLockedItem(mission);
    lockItem(item, locked);
    if (auto* basic = dynamic_cast<UIItemBasic*>(item))
        basic->setUseLockedItemTextAlpha(false);
    if (locked)
        setItemLoc(item, LockedMissionText);
    else if (const Actor* actor = item->getActor())
    {
        if (UITextBox* text = actor->GetComponent<UITextBox>())
            text->setText(text->getInitText());
    }
    UIItemInterface* thumbnail = missionCompanion("maps_thumbnails_", mission);
    setPictureParameter(thumbnail, locked ? 1.0f : 0.0f);
    for (UIItemInterface* companion :
         {thumbnail, missionCompanion("button_wiki_", mission), missionCompanion("collectibles_encart_", mission)})
        lockItem(companion, locked);
}

void LKF_GameManager::UI_UpdateSeletionFlag(u32 mission)
{
    if (UI_IsLockedItem(mission))
        return;
    const bool current = mission == currentMission();
    for (UIItemInterface* item : {missionItem(mission), missionCompanion("button_wiki_", mission),
                                  missionCompanion("collectibles_encart_", mission)})
        setStateBits(item, NotSelectable, !current);
}

void LKF_GameManager::updateSelectedMissionIndex(u32 index, bool force)
{
    if (!force && index == m_selectedMissionIndex)
        return;
    m_selectedMissionIndex = index;
    const u32 mission = currentMission();
    UIItemInterface* item = missionItem(mission);
    if (UIMenuManager* menus = menuManager())
        menus->m_padCursorItem = item;
    if (m_pauseMenu != nullptr)
        m_pauseMenu->setLastPadCursorItem(item);
    // The side menu leads to the mission's items, or along the episode tabs
    // while the mission is locked.
    UIItemInterface* collectibles = missionCompanion("collectibles_encart_", mission);
    UIItemInterface* diaries = childOf(m_mapSideMenu, StringID(SideDiariesItemId));
    UIItemInterface* back = childOf(m_mapSideMenu, StringID("ui_pause_back"));
    if (UI_IsLockedItem(mission))
    {
        linkPadNavigation(diaries, StringID("episode_4"), false);
        linkPadNavigation(back, StringID("episode_1"), false);
        return;
    }
    String8 collectiblesName("collectibles_encart_");
    collectiblesName += MissionSuffixes[mission];
    linkPadNavigation(collectibles, StringID(MissionItemIds[mission]), true);
    linkPadNavigation(diaries, StringID(MissionItemIds[mission]), false);
    linkPadNavigation(back, StringID(collectiblesName.cStr()), false);
}

void LKF_GameManager::UI_UpdateConfirmMapDisplay(u32 mission)
{
    if (mission != currentMission())
        return;
    const Path path = missionMapPath(mission);
    if (path == m_selectedMap && m_confirmPanelShown)
        return;
    m_selectedMap = path;
    bool noEntries = false;
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
    {
        String8 shortcutName("wiki_shortcutcollectibleformenu_");
        shortcutName += MissionSuffixes[mission];
        const UIItemInterface* shortcut = childOf(m_pauseMenu, StringID(shortcutName.cStr()));
        const Actor* shortcutActor = shortcut != nullptr ? shortcut->getActor() : nullptr;
        wiki->ShortcutCollectibleForMenu_SetActorRef(shortcutActor != nullptr ? ActorRef(shortcutActor->getRef())
                                                                              : ActorRef());
        wiki->ShortcutCollectibleForMenu_Activate(true);
        wiki->ShortcutCollectibleForMenu_Refresh();
        u32 historic = 0;
        u32 collectibles = 0;
        wiki->getMenuMap_WikiCount(path, historic, collectibles);
        showItem(missionCompanion("collectibles_encart_", mission), collectibles > 0);
        noEntries = historic == 0 && collectibles == 0;
    }
    // The first mission is always open, as its icon is (UI_IsLockedItem).
    lockItem(missionItem(mission), mission != 0 && (UI_IsLockedMap(path) || noEntries));
    m_confirmPanelShown = true;
    UI_DisplayConfirm(true);
}

f32 LKF_GameManager::getCollectibleIconIntensity(u32 digit) const
{
    const MapConfig* map = getMapConfigFromPath(m_currentMapPath);
    // A listed map's first unnamed value is its collectible count.
    const u32 count = map != nullptr ? map->m_mapValueA : CollectibleIconCount;
    if (digit >= count || digit >= CollectibleIconCount)
        return 0.0f;
    const LKF_PersistentGameData_Level* level = findLevel(gameUniverse(), levelIdOf(m_currentMapPath));
    const u32 found = level != nullptr ? (level->m_foundBits | level->m_medals) : 0u;
    return ((found >> digit) & 1u) != 0 ? 1.0f : MissedCollectibleIntensity;
}

void LKF_GameManager::UI_DisplayConfirm(bool show)
{
    if (show && !m_confirmPanelShown)
        return;
    const bool notSelectable = m_padMode || !show;
    UIItemInterface* yes = childOf(m_pauseMenu, StringID("ui_yes"));
    UIItemInterface* no = childOf(m_pauseMenu, StringID("ui_no"));
    showItem(yes, show);
    showItem(no, show);
    if (show && m_pauseMenu != nullptr && yes != nullptr)
        m_pauseMenu->setLastPadCursorItem(yes);
    if (show)
        setItemLoc(no, ConfirmNoText);
    setStateBits(yes, NotSelectable, notSelectable);
    setStateBits(no, NotSelectable, notSelectable);
    UIItemInterface* confirm = childOf(m_pauseMenu, StringID("ui_confirm"));
    UIItemInterface* name = childOf(m_pauseMenu, StringID("ui_mission_name"));
    const MapConfig* map = getMapConfigFromPath(m_selectedMap);
    const bool titled = show && map != nullptr;
    showItem(name, titled);
    if (titled)
        setItemLoc(name, map->m_nameLocId);
    // The panel's decorations go with the title.
    if (const Actor* panel = confirm != nullptr ? confirm->getActor() : nullptr)
    {
        const BindHandler::ChildList& children = panel->getBindHandler().getChildren();
        for (u32 i = 0; i < children.size(); ++i)
        {
            Actor* child = ActorRef(children[i]).getActor();
            if (child != nullptr && UIItemInterface::findOnActor(child) == nullptr)
                child->setEnabled(titled);
        }
    }
    showItem(confirm, show);
    if (auto* panel = dynamic_cast<UIComponent*>(confirm))
        panel->setText(String8());
    for (u32 digit = 0; digit < CollectibleIconCount; ++digit)
    {
        String8 iconName("ui_iconcollectible");
        iconName += static_cast<char>('0' + digit);
        UIItemInterface* icon = childOf(m_pauseMenu, StringID(iconName.cStr()));
        if (icon == nullptr)
            continue;
        EventShow intensity(show ? getCollectibleIconIntensity(digit) : 0.0f, 0.0f);
        icon->sendEventToActor(&intensity);
    }
    if (!show)
        m_confirmPanelShown = false;
}

// ---- loading the chosen map

void LKF_GameManager::UI_loadSelectedMap(bool force)
{
    if (!force && UI_IsLockedMap(m_selectedMap))
        return;
    unpauseMenuPlayers();
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->helper_play(StringID(LaunchMapAudioGuid), ObjectRef());
    const Actor* menuActor = m_pauseMenu != nullptr ? m_pauseMenu->getActor() : nullptr;
    if (SoundComponent* sound = menuActor != nullptr ? menuActor->GetComponent<SoundComponent>() : nullptr)
        sound->playSound(StringID("Play_Menu_Butt_Validate_LaunchMap"));
    Path toLoad = m_selectedMap;
    m_continuingMap = false;
    const LKF_PersistentGameData_Universe* universe = gameUniverse();
    const MapConfig* selected = getMapConfig(m_selectedMap);
    const MapConfig* continued = universe != nullptr ? getMapConfigFromPath(universe->m_mapToContinue) : nullptr;
    if (selected != nullptr && continued != nullptr && continued->m_episode == selected->m_episode &&
        continued->m_episode >= 1 && continued->m_episode <= 4 && continued->m_menuIndex == selected->m_menuIndex &&
        !(continued->m_episode == 1 && continued->m_menuIndex == 4))
    {
        toLoad = universe->m_mapToContinue;
        m_continuingMap = true;
        // The checkpoint reached last in that map is where the game goes on.
        m_keepCheckpointData = true;
    }
    loadMap(toLoad);
    m_menuState = MenuState_Loading;
}

// ---- the open menu

void LKF_GameManager::UI_updateOpen(f32 dt)
{
    (void)dt;
    if (m_pauseMenu == nullptr)
        return;
    UIMenuManager* menus = menuManager();
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if ((wiki == nullptr || (wiki->getFlags() & LKF_WikiManager::Flag_Open) == 0) && menusSocialBuild())
    {
        const UIItemInterface* screenshot = childOf(m_pauseMenu, StringID(ScreenshotItemId));
        const Actor* actor = screenshot != nullptr ? screenshot->getActor() : nullptr;
        TextureGraphicComponent* picture = actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr;
        if (GFXAdapter* gfx = picture != nullptr ? GFXAdapter::getptr() : nullptr)
            picture->setOverideMaterialTexture(gfx->getScreenShotTexture());
    }
    if (m_menuState == MenuState_MapOpen)
    {
        const StringID back("ui_pause_back");
        const bool speechBack = m_speechCommandEnabled &&
                                SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(SpeechBackCommand));
        if (validated(m_pauseMenu->getValidateItem(), back) ||
            (m_mapSideMenu != nullptr && validated(m_mapSideMenu->getValidateItem(), back)) || speechBack)
        {
            m_pauseMenu->resetValidateState();
            if (m_mapSideMenu != nullptr)
                m_mapSideMenu->resetValidateState();
            if (LKF_WikiManager* wikiIcon = LKF_WikiManager::s_instance; wikiIcon != nullptr && !padConnected())
                wikiIcon->setIconIsVisible(false);
            m_menuState = MenuState_Closed;
            UI_DisplayPause(false, 0x3F);
            UI_DisplayConfirm(false);
            UI_StopLoading();
            return;
        }
        for (u32 mission = 0; mission < MissionCount; ++mission)
            UI_UpdateConfirmMapDisplay(mission);
    }
    if (m_mapSideMenu != nullptr)
    {
        displayEpisodeTabs(true, true);
        if (DlcManager* dlc = DlcManager::getptr())
        {
            for (u32 number = 2; number <= 4; ++number)
            {
                if (getEpisodeDownloadState(static_cast<EpisodeID>(number)) == DlcManager::eContentDownloading)
                    dlc->getContentDownloadProgression(number);
            }
        }
        const UIItemInterface* side = m_mapSideMenu->getValidateItem();
        if (validated(side, StringID(SideDiariesItemId)) && diariesCanOpen())
        {
            LKF_EventCharDiarOpen open;
            open.setOpen(true);
            broadcast(open);
        }
        for (u32 number = 1; number <= 4; ++number)
        {
            const EpisodeID episode = static_cast<EpisodeID>(number);
            if (!validated(side, StringID(episodeTabName(number).cStr())) || episode == m_currentEpisode)
                continue;
            if (!isEpisodeAvailable(episode))
            {
                // The main menu's map page offers the episode.
                m_episodeRequested = true;
                UI_hideUIMenu(0, true);
                break;
            }
            const auto entry = m_episodes.find(episode);
            if (entry == m_episodes.end())
                continue;
            if (menus != nullptr)
            {
                if (UIMenuInterface* old = episodeMapMenu())
                    menus->hideUIMenu(old);
            }
            m_currentEpisode = episode;
            m_episodeChanged = true;
            m_pauseMenu = episodeMapMenu();
            UI_DisplayPause(true, PauseGroup_MissionMap | PauseGroup_Menu);
        }
        if (side != nullptr)
            m_mapSideMenu->resetValidateState();
    }
    if (m_pauseMenu == nullptr)
        return;
    const LKF_TouchSwiperComponent* swiper =
        m_pauseMenuKind == 0 ? LKF_TouchSwiperComponent::findInWorld(m_pauseMenu->getWorld()) : nullptr;
    if (swiper != nullptr && swiper->isMoving())
    {
        m_pauseMenu->setLastPadCursorItem(nullptr);
        if (menus != nullptr)
            menus->m_padCursorItem = nullptr;
    }
    const UIItemInterface* selected = m_pauseMenu->getLastPadCursorItem();
    for (const StringID& thumbnail : m_mapThumbnailIds)
    {
        const UIItemInterface* item = childOf(m_pauseMenu, thumbnail);
        setPictureParameter(item, item != nullptr && item == selected ? SelectedThumbnailHighlight : 0.0f);
    }
    if (m_sliderMenu != nullptr && validated(m_sliderMenu->getValidateItem(), StringID(OfferQuitItemId)))
    {
        closeOfferOverlay();
        m_offerQuit = true;
        addQuitConfirmation();
    }

    // The item may close the menu: its validation is reset on the menu it
    // came from.
    UIMenuInterface* acting = m_pauseMenu;
    const UIItemInterface* item = acting->getValidateItem();
    if (item == nullptr)
        return;
    const StringID id = item->getFriendlyID();
    bool mapItem = false;
    if (id == StringID(ResumeItemId))
    {
        m_selectedMap = Path("Continue");
        resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
    }
    else if (id == StringID("ui_pause_quit"))
    {
        closeOfferOrBanner();
        changeScreenshotFacebookState(false, false);
        addQuitConfirmation();
    }
    else if (id == StringID(EncyclopaediaItemId))
    {
        if (wikiCanOpen())
        {
            LKF_EventWikiTouch touch;
            LKF_WikiManager::s_instance->onEvent(&touch);
        }
    }
    else if (id == StringID("ui_pause_wiki"))
    {
        broadcastWikiTouch(false, false);
    }
    else if (id == StringID(PauseShareItemId))
    {
        GFXAdapter* gfx = GFXAdapter::getptr();
        const bool screenshot = gfx != nullptr && gfx->isScreenShotTextureValid();
        shareScreenshot();
        LKF_SocialFBManager* social = LKF_SocialFBManager::s_instance;
        if (screenshot && social != nullptr && social->shareScreenShot_faceBook())
        {
            // The share item waits for the post's result.
            m_shareResultPending = true;
            changeScreenshotFacebookState(true, true);
        }
    }
    else if (id == StringID("ui_pause_clue"))
    {
        if (clueCanOpenInPause() && !GetOptionVeteran())
        {
            LKF_EventClueTouch touch;
            broadcast(touch);
        }
    }
    else if (id == StringID(DiariesItemId))
    {
        if (diariesCanOpen())
        {
            LKF_EventCharDiarOpen open;
            open.setOpen(true);
            broadcast(open);
        }
    }
    else if (id == StringID("ui_pause_option"))
    {
        UI_StartOptionMenu();
    }
    else if (id == StringID("ui_pause_controls"))
    {
        UI_StartHelpMenu();
    }
    else if (id == StringID("ui_pause_sound"))
    {
        GameManagerServices::setItemAnim(acting->getChildComponent(id, true), toggleMute() ? "OFF" : "ON");
    }
    else if (id == StringID("ui_pause_back"))
    {
        resume(GamePauseLevel_SystemMessage, false, 0xFFFFFFFFu);
    }
    else if (id == StringID(PlatformZeroItemId))
    {
        m_menuState = MenuState_Closed;
        UI_DisplayPause(false, 0x3F);
        UI_DisplayConfirm(false);
        UI_StopLoading();
    }
    else if (id == StringID(BackAltItemId))
    {
        unpauseMenuPlayers();
        if (m_selectedMap.getStringID() == StringID("retry"))
            requestTeleportToCurWorldFirstCheckpoint(false);
        else if (!m_selectedMap.isEmpty())
            UI_loadSelectedMap(false);
    }
    else
    {
        for (u32 mission = 0; mission < MissionCount; ++mission)
        {
            if (item == missionCompanion("collectibles_encart_", mission))
            {
                if (mission == currentMission())
                    broadcastWikiTouch(true, false);
                break;
            }
            if (item == missionCompanion("button_wiki_", mission))
            {
                broadcastWikiTouch(true, true);
                break;
            }
            if (id != StringID(MissionItemIds[mission]) && item != missionCompanion("maps_thumbnails_", mission))
                continue;
            mapItem = true;
            if (mission != currentMission())
                break;
            if (mission == 0 && startNewGameFromMissionMap())
                break;
            m_selectedMap = missionMapPath(mission);
            UI_loadSelectedMap(mission == 0);
            break;
        }
    }
    acting->resetValidateState();
    if (mapItem)
        acting->setLastPadCursorItem(nullptr);
}

// The first mission of episode 1 chosen on the main menu's new game: the
// game starts at the configuration's first map, with the encyclopaedia
// cleared.
bool LKF_GameManager::startNewGameFromMissionMap()
{
    if (m_currentEpisode != EpisodeID_1 || m_config == nullptr || m_config->m_maps.empty())
        return false;
    auto* menu = IRTTIObject::SafeDynamicCast<LKF_GS_MainMenu_Mobile>(getCurrentGameScreen(),
                                                                      LKF_GS_MainMenu_Mobile::GetClassCRCStatic());
    if (menu == nullptr || !menu->takeNewGameRequest())
        return false;
    m_selectedMap = m_config->m_maps[0].m_path;
    ClearManagers();
    UI_loadSelectedMap(true);
    return true;
}

void LKF_GameManager::addQuitConfirmation()
{
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages == nullptr)
        return;
    m_quitConfirmContext = static_cast<i32>(saveSystemUsable() ? QuitMessage : QuitMessageNoSave);
    const TRCMessageRef ref = messages->addGameplayMessage(m_quitConfirmContext, false, nullptr);
    m_quitConfirmSlot = ref.m_slot;
    m_quitConfirmGeneration = ref.m_generation;
    m_quitConfirmMessage = messages->getMessage(ref);
    if (m_quitConfirmMessage == nullptr)
        return;
    SpeechRecognition::enableCmd(SpeechBackCommand, true);
    m_speechCommandEnabled = true;
}

void LKF_GameManager::UI_updateConfirmExit()
{
    if (m_quitConfirmMessage == nullptr)
        return;
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    const TRCMessageRef ref(m_quitConfirmSlot, m_quitConfirmGeneration);
    // The message manager may have dropped the message: it is read through
    // its reference only, never through a pointer kept from an older frame.
    m_quitConfirmMessage = messages != nullptr ? messages->getMessage(ref) : nullptr;
    i32 answer = m_quitConfirmMessage != nullptr ? m_quitConfirmMessage->m_result : TRCMessage_Base::Result_Killed;
    if (m_speechCommandEnabled &&
        SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(SpeechBackCommand)))
        answer = TRCMessage_Base::Result_Left;
    if (answer == TRCMessage_Base::Result_None)
        return;
    if (answer == TRCMessage_Base::Result_Right)
    {
        LKF_EventQuitSequence quit;
        if (m_currentMapConfig != nullptr)
        {
            quit.setEpisode(m_currentMapConfig->m_episode);
            quit.setMapOrder(m_currentMapConfig->m_levelNumber);
        }
        broadcast(quit);
        m_sessionRunning = false;
        if (Singletons::m_this != nullptr && Singletons::m_this->m_audioAdapter != nullptr)
            Singletons::m_this->m_audioAdapter->signal(AudioSignal_QuitToMainMenu);
        m_backToMainMenuRequested = true;
        if (LKF_GameScreen* screen = currentGameScreen())
            screen->setBackToMainMenuRequest(2);
    }
    else
    {
        m_offerQuit = false;
    }
    if (messages != nullptr)
        messages->removeGameplayMessage(ref, true);
    m_quitConfirmMessage = nullptr;
    m_quitConfirmSlot = 0;
    m_quitConfirmGeneration = 0;
    SpeechRecognition::enableCmd(SpeechBackCommand, false);
    m_speechCommandEnabled = false;
}

// ---- gameplay overlay

void LKF_GameManager::UI_StartGameplay()
{
    GameManager::UI_StartGameplay();
    if (!m_hudEnabled)
        return;
    UIMenuManager* menus = menuManager();
    if (menus == nullptr)
        return;
    if (m_hudMenu == nullptr)
        m_hudMenu = menus->getUIMenu(StringID(HudMenuId));
    if (m_hudMenu == nullptr)
        return;
    const LKF_GameScreen* screen = currentGameScreen();
    if (padConnected() || screen == nullptr || !screen->IsClassCRC(GS_GameplayClassId))
    {
        menus->hideUIMenu(m_hudMenu);
        return;
    }
    m_bdLastPressTime = 0.0;
    m_bdLastPressPos[0] = 0.0f;
    m_bdLastPressPos[1] = 0.0f;
    m_bdExitHintShown = false;
    m_bdTapTimer = -1.0f;
    m_bdExitHintTimer = -1.0f;
    m_hudMenu->setUIDisplayMask(0x142, false);
    menus->showUIMenu(m_hudMenu);
    const Actor* dog = getDog();
    showItem(childOf(m_hudMenu, StringID(DogItemId)), dog != nullptr && dog->hasStatus(Pickable::Status_Active));
    showItem(childOf(m_hudMenu, StringID(OverlayPauseItemId)), true);
    showItem(childOf(m_hudMenu, StringID(OverlayHiddenItemId)), false);
}

void LKF_GameManager::UI_StopGameplay()
{
    GameManager::UI_StopGameplay();
    UIMenuManager* menus = menuManager();
    if (menus != nullptr && m_hudMenu != nullptr)
        menus->hideUIMenu(m_hudMenu);
}

void LKF_GameManager::updateComicStripHint(f32 dt)
{
    if (m_bdTapTimer >= 0.0f)
    {
        m_bdTapTimer -= dt;
        if (m_bdTapTimer <= 0.0f)
        {
            m_bdTapTimer = -1.0f;
            m_bdExitHintTimer = m_config != nullptr ? m_config->m_bdExitHintDuration : 0.0f;
            setComicStripHintShown(!m_bdExitHintShown);
        }
    }
    else if (m_bdExitHintShown && m_bdExitHintTimer >= 0.0f)
    {
        m_bdExitHintTimer -= dt;
        if (m_bdExitHintTimer <= 0.0f)
        {
            m_bdExitHintTimer = -1.0f;
            setComicStripHintShown(false);
        }
    }
    if (m_comicStripMenu != nullptr && validated(m_comicStripMenu->getValidateItem(), StringID(ComicStripHintId)))
        exitBD(true);
}

void LKF_GameManager::UI_UpdateGameplay(f32 dt)
{
    updateComicStripHint(dt);
    UIMenuManager* menus = menuManager();
    if (menus == nullptr || m_hudMenu == nullptr)
        return;
    if (padConnected())
    {
        menus->hideUIMenu(m_hudMenu);
        return;
    }
    const GameScreen* screen = getCurrentGameScreen();
    const bool blocked = (screen != nullptr && !screen->allowPause()) || isPauseMenuDisplayed();
    if (blocked)
    {
        menus->hideUIMenu(m_hudMenu);
        return;
    }
    // Over the mission map or a map chosen on it the overlay stays as it is:
    // it comes back only while no menu is current.
    if (m_hudEnabled && m_pauseMenu == nullptr)
        menus->showUIMenu(m_hudMenu);
    // The buttons stand back while a cinematic or the comic strip plays; the
    // dog's while the dog takes no order.
    const bool buttonsShown = !isCinePlaying() && !m_isInBDMode;
    const Actor* dogActor = getDog();
    const DOGController* dog = dogActor != nullptr ? dogActor->GetComponent<DOGController>() : nullptr;
    auto* dogItem = dynamic_cast<UIItemBasic*>(childOf(m_hudMenu, StringID(DogItemId)));
    showItem(dogItem, buttonsShown && dog != nullptr && dog->CanAcceptOrder());
    UIItemInterface* pauseItem = childOf(m_hudMenu, StringID(OverlayPauseItemId));
    showItem(pauseItem, buttonsShown);
    setStateBits(pauseItem, OverlayPadFlags, !buttonsShown);
    const UIItemInterface* item = m_hudMenu->getValidateItem();
    if (validated(item, StringID(DogItemId)))
    {
        m_hudMenu->resetValidateState();
        const Actor* player = getMainActivePlayer().getActor();
        LKF_Tavish* controller = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
        const Actor* dogItemActor = dogItem != nullptr ? dogItem->getActor() : nullptr;
        if (controller == nullptr || dogActor == nullptr || dogItemActor == nullptr ||
            !dogItemActor->hasStatus(Pickable::Status_Active))
            return;
        dogItem->setAnim(dogItem->getAnimSelected());
        lockItem(dogItem, true);
        controller->Receive(0u, 0.0f, StringID(DogButtonAction));
        return;
    }
    if (!validated(item, StringID(OverlayPauseItemId)))
        return;
    if (dogItem != nullptr)
    {
        dogItem->setAnim(dogItem->getAnimUnselected());
        lockItem(dogItem, false);
    }
    m_hudMenu->resetValidateState();
    if (m_menuState == MenuState_PauseOpen)
        resume(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
    else if (canPause())
        pause(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
}

void LKF_GameManager::ClearManagers()
{
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
        wiki->ClearAtNewGame();
}
} // namespace ZOR
