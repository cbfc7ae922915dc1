// What the game's manager does with the frame's touches and the pad actions:
// the two-finger history, the HUD's first claim on a touch, the pause and
// skip commands, the comic-strip mode, rumble, camera shakes and the game's
// web pages.

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace ZOR
{
namespace
{
using GameManagerServices::eventManager;
using GameManagerServices::menuManager;
using GameManagerServices::padConnected;
using GameManagerServices::showMenuChild;
using GameManagerServices::systemTime;

constexpr f32 FingerGroupDistance = 0.025f;
constexpr u32 SkipAction = 0x223A293Au;
constexpr u32 DiaryAction = 0x14ADAD22u;
constexpr u32 ClueAction = 0x51EB2DF7u;
constexpr u32 WikiAction = 0x74761F53u;
constexpr u32 HintChildId = 0xBF5A27DEu;
constexpr u32 HintTextWithPad = 2518;
constexpr u32 HintTextWithoutPad = 2519;
constexpr u32 SupportTextId = 2322;
constexpr u32 LegalTextId = 2217;
constexpr const char* NoSocialSupportAddress = "https://support.example.com/larkfall";
constexpr u32 ShareCompanionItems[] = {0xDAD1C2C6u, 0xCED9A6CEu, 0xBDC91008u};
constexpr u32 ShareText = 2165;
// The share items' input flags, and the pause menu's display flag while a
// share is offered.
constexpr u32 ShareInputFlags = 0x20003B0u;
constexpr i32 ShareDisplayFlag = 0x80;
// Display flags of the comic-strip menu.
constexpr i32 ComicStripDisplayFlags = 0x142;
constexpr u32 ShareTextInMenu = 2408;

// Rumble patterns of the kinds 1 to 14.
const StringID RumblePatterns[] = {
    StringID(0x24100AA2u),   StringID(0xA43CD4C1u),  StringID(0x60DDB8A7u),  StringID("LightShort"),
    StringID("MediumShort"), StringID("HeavyShort"), StringID("LightHalf"),  StringID("MediumHalf"),
    StringID("HeavyHalf"),   StringID("LightLong"),  StringID("MediumLong"), StringID("HeavyLong"),
    StringID(0xD225B228u),   StringID(0x35593980u),
};
// Camera shakes of the kinds 1 to 5.
const char* const ShakeNames[] = {"Light", "Quake1", "Quake2", "Quake3", "QuakeLightLong"};

UIComponent* childOf(const UIMenuInterface* menu, const char* name)
{
    return menu != nullptr ? dynamic_cast<UIComponent*>(menu->getChildComponent(StringID(name), true)) : nullptr;
}

bool actorIsActive(const UIComponent& item)
{
    const Actor* actor = item.GetActor();
    return actor != nullptr && actor->hasStatus(Pickable::Status_Active);
}

// A touch for the encyclopaedia, given to its manager.
void sendWikiTouch(LKF_WikiManager& wiki)
{
    LKF_EventWikiTouch touch;
    wiki.onEvent(&touch);
}

void openAddress(const String8& address)
{
    const SystemAdapter* system = SystemAdapter::getptr();
    if (system != nullptr && !address.isEmpty())
        system->openURL(address);
}

String8 localisedText(u32 id)
{
    const LocalisationManager* texts =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    return texts != nullptr ? texts->getText(LocalisationId(id)) : String8();
}
} // namespace

// ---- touches

void LKF_GameManager::Receive(const TouchDataList& touches)
{
    const LKF_SocialFBManager* social = LKF_SocialFBManager::s_instance;
    if (social != nullptr && social->isScreenshotPostUnderWay())
        return;
    m_touches = touches;
    m_touchesReceived = true;
    UpdateDoubleTouch(m_dt);
    m_touchConsumed = onClicked(touches);
    // A touch a menu item took is not the player's either.
    if (const UIMenuManager* menus = menuManager(); menus != nullptr && menus->isTouchTaken())
        m_touchConsumed = true;
}

void LKF_GameManager::UpdateDoubleTouch(f32 dt)
{
    if (!m_touchesReceived)
        return;
    if (m_touches.size() >= 2)
    {
        if (m_twoFingerCount == -1)
            m_twoFingerCount = 0;
        m_twoFingerReset = false;
        const GFXAdapter* gfx = GFXAdapter::getptr();
        const f32 width = gfx != nullptr && gfx->getScreenWidth() != 0 ? static_cast<f32>(gfx->getScreenWidth()) : 1.0f;
        const f32 height =
            gfx != nullptr && gfx->getScreenHeight() != 0 ? static_cast<f32>(gfx->getScreenHeight()) : 1.0f;
        Vec2d sum[2] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
        u32 count[2] = {0, 0};
        for (u32 i = 0; i < m_touches.size(); ++i)
        {
            const Vec2d point(m_touches[i].screenPos.x / width, m_touches[i].screenPos.y / height);
            u32 group = 0;
            if (count[0] != 0)
            {
                const Vec2d mean(sum[0].x / static_cast<f32>(count[0]), sum[0].y / static_cast<f32>(count[0]));
                const f32 dx = point.x - mean.x;
                const f32 dy = point.y - mean.y;
                group = std::sqrt(dx * dx + dy * dy) < FingerGroupDistance ? 0 : 1;
            }
            sum[group] = Vec2d(sum[group].x + point.x, sum[group].y + point.y);
            ++count[group];
        }
        if (count[1] != 0)
        {
            TwoFingerRecord& record = m_twoFingerHistory[static_cast<u32>(m_twoFingerCount) % TwoFingerHistorySize];
            record.m_firstX = sum[0].x / static_cast<f32>(count[0]);
            record.m_firstY = sum[0].y / static_cast<f32>(count[0]);
            record.m_otherX = sum[1].x / static_cast<f32>(count[1]);
            record.m_otherY = sum[1].y / static_cast<f32>(count[1]);
            record.m_step = dt;
            record.m_number = m_twoFingerCount;
            ++m_twoFingerCount;
        }
    }
    else if (!m_twoFingerReset)
    {
        m_twoFingerReset = true;
        m_twoFingerCount = -1;
        for (TwoFingerRecord& record : m_twoFingerHistory)
        {
            record.m_step = -1.0f;
            record.m_number = -1;
        }
    }
    m_touchesReceived = false;
}

bool LKF_GameManager::TouchIsInRectangle(const Vec2d& point, const Vec2d& cornerA, const Vec2d& cornerB)
{
    return cornerA.x <= point.x && point.x <= cornerB.x && cornerB.y <= point.y && point.y <= cornerA.y;
}

bool LKF_GameManager::onClicked(const TouchDataList& touches)
{
    SkipCine_Trigger();
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const LKF_ClueManager* clues = LKF_ClueManager::s_instance;
    Vec2d closeA, closeB, iconA, iconB, shortcutA, shortcutB, clueA, clueB;
    const bool hasClose = wiki != nullptr && wiki->getCloseBounds(closeA, closeB);
    const bool hasIcon = wiki != nullptr && wiki->getIconBounds(iconA, iconB);
    const bool hasShortcut = wiki != nullptr && wiki->getShortcutCollectibleBounds(shortcutA, shortcutB);
    const bool hasClueIcon = clues != nullptr && clues->getIconBounds(clueA, clueB);
    UIComponent* dogIcon = childOf(m_hudMenu, "icondog");
    if (dogIcon != nullptr && (!actorIsActive(*dogIcon) || dogIcon->getIsLocked()))
        dogIcon = nullptr;
    UIComponent* mapIcon = childOf(m_hudMenu, "iconmap");
    if (mapIcon != nullptr && !actorIsActive(*mapIcon))
        mapIcon = nullptr;

    bool consumed = false;
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.state == TouchData::State_None)
            continue;
        const Vec2d& position = touch.screenPos;
        const bool pressed = touch.state == TouchData::State_Began;
        if (hasClose && TouchIsInRectangle(position, closeA, closeB))
        {
            if (pressed && wiki->canBeOpenInGame())
                sendWikiTouch(*wiki);
            else if (pressed && wiki->isOpen())
                wiki->CloseWiki(true);
            consumed = true;
        }
        else if (hasIcon && TouchIsInRectangle(position, iconA, iconB))
        {
            if (pressed && wiki->canBeOpenInGame() && wiki->getIconIsActif())
                sendWikiTouch(*wiki);
            consumed = true;
        }
        else if (hasClueIcon && TouchIsInRectangle(position, clueA, clueB))
        {
            if (pressed)
                broadcastClueTouch();
            consumed = true;
        }
        else if (wiki != nullptr && wiki->canOpenVevodariduURL(position))
        {
            // The link opens the page; the touch stays the character's.
            if (pressed)
                openVevodariduURL();
        }
        else if ((dogIcon != nullptr && dogIcon->contains(position)) ||
                 (mapIcon != nullptr && mapIcon->contains(position)) ||
                 (hasShortcut && TouchIsInRectangle(position, shortcutA, shortcutB)))
        {
            // The HUD items react through the menu system.
            consumed = true;
        }
        else if (m_isInBDMode && !isPaused())
        {
            onComicStripTouch(touch);
            consumed = true;
        }
    }
    return consumed;
}

void LKF_GameManager::onComicStripTouch(const TouchData& touch)
{
    const f32 maxDelay = m_config != nullptr ? m_config->m_bdTapMaxDelay : 0.1f;
    const f32 maxDistance = m_config != nullptr ? m_config->m_bdTapMaxDistance : 20.0f;
    const f64 now = systemTime();
    if (touch.state == TouchData::State_Ended)
    {
        const f32 dx = touch.screenPos.x - m_bdLastPressPos[0];
        const f32 dy = touch.screenPos.y - m_bdLastPressPos[1];
        if (std::sqrt(dx * dx + dy * dy) <= maxDistance && now - m_bdLastPressTime < static_cast<f64>(maxDelay))
            m_bdTapTimer = maxDelay * 1.5f;
    }
    else if (touch.state == TouchData::State_Began)
    {
        m_bdLastPressTime = now;
        m_bdLastPressPos[0] = touch.screenPos.x;
        m_bdLastPressPos[1] = touch.screenPos.y;
        // A second press while the tap waits: a double tap is never a tap.
        if (m_bdTapTimer >= 0.0f)
        {
            m_bdTapTimer = -1.0f;
            m_bdLastPressTime -= 2.0 * static_cast<f64>(maxDelay);
        }
    }
}

// ---- pad actions

void LKF_GameManager::Receive(u32 controller, f32 keyValue, const StringID& keyAction)
{
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages != nullptr && messages->hasCurrentMessage())
        return;
    f32 value = keyValue;
    StringID action;
    TranslateKeyboardGameplayActions(keyValue, keyAction, value, action);
    if (m_menuState == MenuState_Options)
    {
        UI_ReceiveOptionMenu(controller, value, action);
        return;
    }
    LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    LKF_ClueManager* clues = LKF_ClueManager::s_instance;
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const bool diaryOpen = diary != nullptr && diary->isOpen();
    const bool clueOpen = clues != nullptr && clues->isOpen();
    const bool wikiOpen = wiki != nullptr && wiki->isOpen();
    const bool screenOpen = diaryOpen || clueOpen || wikiOpen;

    static const StringID MenuEsc("menu_esc");
    static const StringID MenuStart("menu_start");
    static const StringID MenuBack("menu_back");
    StringID command = action;
    if (command == MenuEsc)
        command = isPauseMenuDisplayed() || screenOpen ? MenuBack : MenuStart;

    if (command == MenuStart)
    {
        if (m_isInBDMode || screenOpen || m_quitConfirmMessage != nullptr)
            return;
        if (m_menuState == MenuState_Closed && canPause())
        {
            pause(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
            SkipCine_SetAvailable(false);
        }
        else if (m_menuState == MenuState_PauseOpen)
        {
            resume(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
        }
    }
    else if (command == StringID(DiaryAction))
    {
        if (isPauseMenuDisplayed() || diary == nullptr)
            return;
        if (diary->canBeOpenInGame())
            broadcastDiaryOpen(true);
        else if (diaryOpen && diary->mayClose())
            broadcastDiaryOpen(false);
    }
    else if (command == StringID(SkipAction))
    {
        if (m_menuState == MenuState_Closed)
            SkipCine_Trigger();
    }
    else if (command == StringID(ClueAction))
    {
        if (isPauseMenuDisplayed() || GetOptionVeteran() || clues == nullptr)
            return;
        if (!isDogWaitingForOrder() && clues->canBeOpenInGame())
        {
            broadcastClueTouch();
            // The character lets go of whatever it holds.
            if (Actor* player = getMainActivePlayer().getActor())
            {
                EventGeneric release;
                release.setId(StringID("release_all"));
                player->onEvent(&release);
            }
        }
        else if (clueOpen)
        {
            broadcastClueTouch();
        }
    }
    else if (command == StringID(WikiAction))
    {
        if (isPauseMenuDisplayed() || wiki == nullptr || isDogOrderModeOn())
            return;
        // The played character may forbid it (healing, dead, locked).
        if (LKF_Tavish* character = getMainTavish(); character != nullptr && !character->isOkToOpenWiki())
            return;
        if (m_menuState == MenuState_MapOpen && isSelectedMissionItemLocked())
            return;
        LKF_EventWikiTouch touch;
        if (wiki->canBeOpenInGame())
            touch.setChoosePage(m_mapSideMenu != nullptr);
        else if (!wikiOpen)
            return;
        if (EventManager* events = eventManager())
            events->broadcastEvent(&touch);
    }
    else if (command == MenuBack)
    {
        if (diaryOpen)
            broadcastDiaryOpen(false);
        else if (wikiOpen)
            sendWikiTouch(*wiki);
        else if (clueOpen)
            broadcastClueTouch();
        else if (m_isInBDMode && !isPaused())
        {
            if (m_comicStripMenu != nullptr && m_bdExitHintShown)
                exitBD(true);
            else
                m_bdTapTimer = (m_config != nullptr ? m_config->m_bdTapMaxDelay : 0.1f) * 1.5f;
        }
        else if (m_menuState == MenuState_PauseOpen && m_quitConfirmMessage == nullptr &&
                 (wiki == nullptr || wiki->isClosingFinished()) && (diary == nullptr || diary->isClosingFinished()))
        {
            resume(GamePauseLevel_SystemMessage, true, 0xFFFFFFFFu);
        }
    }
}

const DOGController* LKF_GameManager::getDogController() const
{
    const Actor* dog = getDog();
    return dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
}

bool LKF_GameManager::isDogWaitingForOrder() const
{
    const DOGController* dog = getDogController();
    return dog != nullptr && dog->IsInWaitingOrder();
}

bool LKF_GameManager::isDogOrderModeOn() const
{
    const DOGController* dog = getDogController();
    return dog != nullptr && dog->isOrderVisionActive();
}

bool LKF_GameManager::isSelectedMissionItemLocked() const
{
    // The selected mission's map lock decides, as it does for the mission
    // icons, not the lock state the item happens to show.
    return UI_IsLockedItem(GetMissionID());
}

void LKF_GameManager::broadcastDiaryOpen(bool open)
{
    LKF_EventCharDiarOpen event;
    event.setOpen(open);
    if (EventManager* events = eventManager())
        events->broadcastEvent(&event);
}

void LKF_GameManager::broadcastClueTouch()
{
    LKF_EventClueTouch event;
    if (EventManager* events = eventManager())
        events->broadcastEvent(&event);
}

// ---- rumble and shakes

void LKF_GameManager::padRumble(const StringID& pattern)
{
    PadRumbleManager* rumble = PadRumbleManager::s_instance;
    if (rumble != nullptr && m_mainControllerId != 0xFFFFFFFFu)
        rumble->startRumble(pattern, m_mainControllerId);
}

void LKF_GameManager::padRumble(u32 kind)
{
    if (kind >= 1 && kind <= sizeof(RumblePatterns) / sizeof(RumblePatterns[0]))
        padRumble(RumblePatterns[kind - 1]);
}

void LKF_GameManager::camShake(u32 kind)
{
    if (kind < 1 || kind > sizeof(ShakeNames) / sizeof(ShakeNames[0]))
        return;
    if (CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1))
        cameras->addShake(StringID(ShakeNames[kind - 1]));
}

// ---- web pages

void LKF_GameManager::openVevodariduURL() const
{
    const LocalisationManager* texts =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    const bool french = texts != nullptr && texts->getCurrentLanguage() == ZOR_LANGUAGE_FRENCH;
    if (m_config != nullptr)
        openAddress(m_config->m_urls[french ? 1 : 0]);
}

void LKF_GameManager::openiRateForumURL() const
{
    if (m_config != nullptr)
        openAddress(m_config->m_urls[6]);
}

void LKF_GameManager::openSupportURL() const
{
    const SystemAdapter* system = SystemAdapter::getptr();
    if (system != nullptr && system->isNoSocial_Version())
        openAddress(String8(NoSocialSupportAddress));
    else
        openAddress(localisedText(SupportTextId));
}

void LKF_GameManager::openLegalURL() const
{
    openAddress(localisedText(LegalTextId));
}

// ---- comic-strip mode

void LKF_GameManager::setIsInBDMode(bool inBDMode)
{
    m_isInBDMode = inBDMode;
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->setIsInComicStrip(inBDMode);
    if (inBDMode)
        enterBD();
    else if (m_comicStripMenu != nullptr)
        exitBD(false);
}

void LKF_GameManager::enterBD()
{
    EventEnterComicStrip enter;
    if (EventManager* events = eventManager())
        events->broadcastEvent(&enter);
    UIMenuManager* menus = menuManager();
    m_comicStripMenu = menus != nullptr ? menus->getUIMenu(StringID(ComicStripMenuId)) : nullptr;
    if (m_comicStripMenu == nullptr)
        return;
    m_comicStripMenu->setUIDisplayMask(m_comicStripMenu->getUIDisplayMask() | ComicStripDisplayFlags, false);
    if (UIComponent* hint =
            dynamic_cast<UIComponent*>(m_comicStripMenu->getChildComponent(StringID(HintChildId), true)))
        hint->setIsDisplay(false);
    m_bdExitHintShown = false;
    for (const char* icon : {"btn_r", "btn_l", "btn_a"})
        showMenuChild(m_comicStripMenu, icon, false);
    menus->showUIMenu(m_comicStripMenu);
}

void LKF_GameManager::exitBD(bool notify)
{
    if (notify)
    {
        EventExitComicStrip exit;
        exit.setPageNumber(m_comicStripId);
        exit.setEndReason(0);
        if (EventManager* events = eventManager())
            events->broadcastEvent(&exit);
    }
    UIMenuManager* menus = menuManager();
    if (m_comicStripMenu != nullptr)
    {
        m_comicStripMenu->resetValidateState();
        if (menus != nullptr)
            menus->hideUIMenu(m_comicStripMenu);
    }
    if (isPauseMenuDisplayed())
        displayPauseMenu(false);
    if (m_isInBDMode && m_currentGameScreen != nullptr &&
        m_currentGameScreen->IsClassCRC(LKF_GameScreen::GetClassCRCStatic()))
        static_cast<LKF_GameScreen*>(m_currentGameScreen)->requestGoToArtWorkMenu();
}

void LKF_GameManager::setComicStripHintShown(bool shown)
{
    m_bdExitHintShown = shown;
    if (m_comicStripMenu == nullptr)
        return;
    if (UIComponent* hint =
            dynamic_cast<UIComponent*>(m_comicStripMenu->getChildComponent(StringID(HintChildId), true)))
    {
        hint->setLoc(LocalisationId(padConnected() ? HintTextWithPad : HintTextWithoutPad));
        hint->setIsDisplay(shown);
    }
}

// ---- menus

void LKF_GameManager::UI_DisplayYButtons()
{
    if (m_mapSideMenu == nullptr || m_pauseMenu == nullptr)
        return;
    const World* world = m_pauseMenu->getWorld();
    const Scene* root = world != nullptr ? world->getRootScene() : nullptr;
    if (root == nullptr)
        return;
    EventShow show(padConnected() ? 1.0f : 0.0f, 0.0f);
    const Scene::ActorList& actors = root->getActors();
    for (u32 i = 0; i < actors.size(); ++i)
    {
        if (actors[i] != nullptr && std::strstr(actors[i]->getUserFriendly().cStr(), "btn_y_") != nullptr)
            actors[i]->onEvent(&show);
    }
}

void LKF_GameManager::shareScreenshot()
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx == nullptr || !gfx->isScreenShotTextureValid())
        return;
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->sendScreenShot();
    gfx->invalidateScreenShotTexture();
}

void LKF_GameManager::changeScreenshotFacebookState(bool inMenu, bool allowed)
{
    SystemAdapter* system = SystemAdapter::getptr();
    if (m_pauseMenu == nullptr || system == nullptr || system->isNoSocial_Version())
        return;
    UIComponent* share = dynamic_cast<UIComponent*>(m_pauseMenu->getChildComponent(StringID(PauseShareItemId), true));
    if (share == nullptr)
        return;
    GFXAdapter* gfx = GFXAdapter::getptr();
    const bool unsupported = system->getDeviceInfo().deviceFamily == 1 || gfx == nullptr ||
                             !gfx->isScreenShotTextureAvailable() || !system->isAppFBInstalled();
    const auto applyState = [&](UIComponent& item)
    {
        item.setIsDisplay(!unsupported && allowed);
        item.setIsLocked(inMenu || unsupported, UIItemInterface::UIState_LockedByGame);
    };
    applyState(*share);
    share->setLoc(LocalisationId(inMenu && allowed ? ShareTextInMenu : ShareText));
    for (u32 id : ShareCompanionItems)
    {
        if (auto* item = dynamic_cast<UIComponent*>(m_pauseMenu->getChildComponent(StringID(id), true)))
        {
            applyState(*item);
            item->setStateBits(ShareInputFlags, !inMenu && !unsupported);
        }
    }
    const i32 mask = m_pauseMenu->getUIDisplayMask();
    const bool sharing = !unsupported && inMenu && allowed;
    m_pauseMenu->setUIDisplayMask(sharing ? (mask | ShareDisplayFlag) : (mask & ~ShareDisplayFlag), false);
}

bool LKF_GameManager::UI_UpdateSelectionMap(f32 dt)
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki != nullptr && wiki->isOpen())
        return false;
    if (m_pauseMenu == nullptr && m_menuState != MenuState_Options && m_menuState != MenuState_Help)
    {
        // The menu went away under an open state: close everything it
        // showed, the confirmation panel too.
        if (m_menuState != MenuState_Closed)
            UI_startClosed();
        return false;
    }
    if (m_quitConfirmMessage != nullptr)
    {
        UI_updateConfirmExit();
        return false;
    }
    switch (m_menuState)
    {
    case MenuState_PauseOpen:
    case MenuState_MapOpen:
        UI_updateOpen(dt);
        return false;
    case MenuState_Closing:
        UI_updateClosing(dt);
        return true;
    case MenuState_Closed:
        return true;
    case MenuState_Loading:
        m_loadingTime += dt;
        return true;
    case MenuState_Options:
        UI_UpdateOptionMenu();
        return false;
    default:
        return false;
    }
}
} // namespace ZOR
