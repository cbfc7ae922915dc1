// The encyclopaedia screen: its world and HUD icon, the events that make
// entries available and open or close the screen, the slide, the pause and
// the UI camera of narrow screens.

#include "LKF/Wiki/LKF_WikiManager.h"

#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
namespace
{
constexpr u32 WikiSpeechClose = 4;
constexpr u32 WikiWorldLoaded = 0x101;
constexpr f32 WikiIconHalf = 50.0f;
constexpr f32 WikiCameraMargin = 0.08f;
const char* const WikiE1s5Path = "world/_lkf/episode_1/e1s5/e1s5.isc";

LKF_GameManager* wikiGame()
{
    return LKF_GameManager::getInstance();
}

// The diary (open or still sliding) or the clues are on screen.
bool wikiOtherScreenUp()
{
    const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    if (diary != nullptr && (diary->isOpen() || !diary->isMenuSettled()))
        return true;
    return LKF_ClueManager::s_instance != nullptr && LKF_ClueManager::s_instance->isOpen();
}

bool wikiAtMapMenu()
{
    const LKF_GameManager* game = wikiGame();
    return game != nullptr && game->getMenuState() == LKF_GameManager::MenuState_MapOpen;
}

// The main player's controller allows the screen; true without a player.
bool wikiPlayerAllows(bool& hasPlayer)
{
    const LKF_GameManager* game = wikiGame();
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    hasPlayer = player != nullptr;
    if (player == nullptr)
        return true;
    LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>();
    return tavish != nullptr && tavish->isOkToOpenWiki();
}

// False only when the main player has a controller that refuses.
bool wikiControllerAllows()
{
    const LKF_GameManager* game = wikiGame();
    const Actor* player = game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
    LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    return tavish == nullptr || tavish->isOkToOpenWiki();
}

World* wikiWorldOf(const ObjectRef& ref)
{
    return ref.isValid() ? static_cast<World*>(ref.getObject()) : nullptr;
}

void wikiSetPrompt(const UIMenuBasic* menu, u32 id, bool shown)
{
    UIComponent* child = menu != nullptr ? menu->getChildComponent(StringID(id), true) : nullptr;
    if (child != nullptr)
        child->setIsDisplay(shown);
}
} // namespace

void LKF_WikiManager::registerEvents(bool listen)
{
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr || listen == m_listening)
        return;
    events->setListening({LKF_EventWiki::GetClassCRCStatic(), LKF_EventWikiTouch::GetClassCRCStatic(),
                          LKF_EventActivateGamePad::GetClassCRCStatic()},
                         this, listen);
    m_listening = listen;
}

StringID LKF_WikiManager::getUIWIKIMenuID() const
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return StringID(system != nullptr && system->isNoSocial_Version() ? MenuIdNoSocial : MenuId);
}

UIMenuBasic* LKF_WikiManager::getMenu() const
{
    return LKF_MenuScreen::findMenu(getUIWIKIMenuID());
}

LKF_ExtractMenuComponent* LKF_WikiManager::getExtractMenuComponent()
{
    if (m_extractMenuActor.getActor() != nullptr)
        return m_extractMenu;
    UIMenuBasic* menu = getMenu();
    return LKF_ExtractMenuComponent::refreshCache(menu != nullptr ? menu->getActor() : nullptr, m_extractMenuActor,
                                                  m_extractMenu);
}

void LKF_WikiManager::init()
{
    registerEvents(true);
    m_silentClose = false;
    m_cameraPending = false;
    m_animActive = false;
    m_menuFound = false;
    m_iconInitialised = false;
    m_closed = true;
    m_flags = u8(m_flags & ~(Flag_Open | Flag_ShortcutIn));
    m_currentItem = nullptr;
    m_shortcutOpen = false;
    m_logoBindDone = false;
    m_shortcutTimer = -1.0f;
    const LKF_GameManagerConfig_Template* config = LKF_MenuScreen::gameConfig();
    m_animDuration = config != nullptr ? config->m_hudIconSetting : 0.0f;
    m_animTime = m_animDuration;
    updatePositionOutScreen(LKF_MenuScreen::screenPixels());
    initWorldWikiBrowserItem();
}

void LKF_WikiManager::initWorldWikiBrowserItem()
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || wikiWorldOf(m_world) != nullptr)
        return;
    LoadWorldInfo info;
    info.path = Path("WikiMap.isc");
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = worlds->createAndLoadWorld(info);
    m_world = world != nullptr ? world->getRef() : ObjectRef();
    if (world == nullptr)
        return;
    // The icon and its caption, then the in-game shortcut and the flying
    // picture.
    if (const LKF_GameManagerConfig_Template* config = LKF_MenuScreen::gameConfig())
    {
        if (Actor* icon = LKF_MenuScreen::spawnInWorld(world, config->m_wikiBrowserPathA))
            m_iconActor = ActorRef(icon->getRef());
        if (Actor* caption = LKF_MenuScreen::spawnInWorld(world, config->m_wikiBrowserPathB))
            m_iconTextActor = ActorRef(caption->getRef());
    }
    if (Scene* scene = world->getRootScene())
        spawnCollectibleActors(scene->getRef());
    m_flags = u8(m_flags & ~Flag_WorldPending);
    world->setActive(true);
}

void LKF_WikiManager::Update(f32 dt)
{
    World* world = wikiWorldOf(m_world);
    if (world == nullptr || (world->getFlags() & WikiWorldLoaded) == 0)
    {
        // Without the encyclopaedia world (tools, tests, unloaded, or a world
        // that never finished loading) a slide still ends: a screen opened
        // meanwhile would otherwise never close and leave the game paused.
        UpdateCamera2D(dt);
        UpdateAnimationWiki(dt);
        return;
    }
    const Vec2d size = LKF_MenuScreen::screenPixels();
    if (m_refreshNavigation)
    {
        m_refreshNavigation = false;
        if (m_navigation != nullptr)
            m_navigation->updateMenuStackedChildObjectsList();
    }
    if (m_iconInitialised)
    {
        if (!LKF_MenuScreen::padConnected() && wikiAtMapMenu())
            setIconIsVisible(false);
        updateIconVisible(dt);
    }
    else
        initIconWiki();

    updateBottonboxWithElement(dt);
    UpdateCamera2D(dt);
    // The pick-up flight steps here and once more after the slide.
    UpdateCollectible2D(dt);
    ShortcutCollectibleForMenu_Update(dt);
    ShortcutCollectible_Update(dt);

    const LKF_GameManager* game = wikiGame();
    world->setActive(wikiAtMapMenu() || (game != nullptr && !game->isPaused()) || isOpen());

    UIMenuBasic* menu = getMenu();
    if (m_menuFound)
    {
        if (m_animIdle)
        {
            m_openPos = Vec2d(size.x * 0.5f, size.y * 0.5f);
            m_closedPos = Vec2d(size.x * 0.5f, size.y * 1.5f);
        }
    }
    else if (menu != nullptr)
    {
        if (Actor* actor = menu->getActor())
        {
            m_openPos = actor->get2DPos();
            m_closedPos = m_openPos + Vec2d(0.0f, size.y);
            m_animIdle = true;
            actor->set2DPos(m_closedPos);
        }
        searchElementHUDWiki(menu);
        m_menuFound = true;
    }

    UpdateAnimationWiki(dt);
    UpdateCollectible2D(dt);

    const bool prompt = m_animIdle && isOpen() && menu != nullptr;
    if (prompt != m_speechCloseEnabled)
    {
        SpeechRecognition::enableCmd(WikiSpeechClose, prompt);
        m_speechCloseEnabled = prompt;
    }
    if (prompt && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(WikiSpeechClose)))
        CloseWiki(true);
    updateValidate();
}

// ---- icon

void LKF_WikiManager::initIconWiki()
{
    if (!LKF_MenuScreen::isLoaded(m_iconActor.getActor()) || !LKF_MenuScreen::isLoaded(m_iconTextActor.getActor()))
        return;
    const LKF_GameManagerConfig_Template* config = LKF_MenuScreen::gameConfig();
    const Vec2d size = LKF_MenuScreen::screenPixels();
    Actor* icon = m_iconActor.getActor();
    Actor* caption = m_iconTextActor.getActor();
    const Vec2d iconAt =
        config != nullptr ? config->m_wikiIconPoints[LKF_MenuScreen::padConnected() ? 0 : 1] : Vec2d(0.0f, 0.0f);
    const Vec2d captionAt = config != nullptr ? config->m_wikiIconPoints[2] : Vec2d(0.0f, 0.0f);
    const Vec2d pos(size.x * iconAt.x, size.y * iconAt.y);
    icon->set2DPos(pos);
    icon->setEnabled(false);
    caption->set2DPos(Vec2d(size.x * captionAt.x, size.y * captionAt.y));
    if (UITextBox* box = caption->GetComponent<UITextBox>())
    {
        box->setText(String8("[icon:WIKI_OPEN]"));
        box->setAlpha(0.0f);
    }
    m_iconInitialised = true;
}

void LKF_WikiManager::setIconIsVisible(bool visible)
{
    if (visible == m_iconVisible)
        return;
    m_iconVisible = visible;
    if (visible)
        m_iconTime = 0.0f;
    if (Actor* icon = m_iconActor.getActor())
    {
        icon->setEnabled(true);
        if (AnimLightComponent* anim = icon->GetComponent<AnimLightComponent>())
        {
            anim->setAnim(StringID(IconAnim), 0xFFFFFFFFu, true, 0);
            anim->setAlpha(visible ? 1.0f : 0.0f);
        }
    }
    if (Actor* caption = m_iconTextActor.getActor())
    {
        if (visible)
            caption->setEnabled(true);
        if (UITextBox* box = caption->GetComponent<UITextBox>())
            box->setAlpha(visible ? 1.0f : 0.0f);
    }
}

bool LKF_WikiManager::getIconIsActif() const
{
    return m_iconVisible && m_iconActor.getActor() != nullptr;
}

bool LKF_WikiManager::getIconBounds(Vec2d& cornerA, Vec2d& cornerB) const
{
    const Actor* icon = m_iconActor.getActor();
    if (icon == nullptr)
    {
        cornerA = Vec2d(0.0f, 0.0f);
        cornerB = Vec2d(0.0f, 0.0f);
        return false;
    }
    const Vec2d p = icon->get2DPos();
    cornerA = Vec2d(p.x - WikiIconHalf, p.y + WikiIconHalf);
    cornerB = Vec2d(p.x + WikiIconHalf, p.y - WikiIconHalf);
    return true;
}

bool LKF_WikiManager::IconOverlapedByView() const
{
    Vec2d a, b;
    if (!getIconBounds(a, b))
        return false;
    return AIUtils::isOverlapedByView(AABB(Vec2d(a.x, b.y), Vec2d(b.x, a.y)));
}

void LKF_WikiManager::updateIconVisible(f32 dt)
{
    if (!m_iconVisible)
        return;
    bool hasPlayer = false;
    const bool allowed = wikiPlayerAllows(hasPlayer);
    setIconIsVisible(allowed && !IconOverlapedByView());
    const LKF_GameManagerConfig_Template* config = LKF_MenuScreen::gameConfig();
    const f32 limit = config != nullptr ? config->m_wikiIconVisibleTime : 5.0f;
    if (m_iconTime > limit)
    {
        if (LKF_MenuScreen::padConnected() || !wikiAtMapMenu())
            setIconIsVisible(false);
    }
    else
        m_iconTime += dt;
    const LKF_GameManager* game = wikiGame();
    if (game != nullptr && (game->isPaused() || game->isCinePlaying()))
        setIconIsVisible(false);
    if (m_iconLocked)
        return;
    const Actor* icon = m_iconActor.getActor();
    AnimLightComponent* anim = icon != nullptr ? icon->GetComponent<AnimLightComponent>() : nullptr;
    const bool animLoaded = anim != nullptr && anim->isLoaded();
    if (animLoaded)
        anim->setAlpha(0.0f);
    if (LKF_MenuScreen::isLoaded(m_iconTextActor.getActor()))
    {
        if (UITextBox* box = m_iconTextActor.getActor()->GetComponent<UITextBox>())
            box->setAlpha(0.0f);
        if (animLoaded)
        {
            m_iconVisible = false;
            m_iconLocked = true;
        }
    }
}

// ---- opening conditions

bool LKF_WikiManager::canBeOpenInPause() const
{
    if (wikiOtherScreenUp())
        return false;
    const LKF_GameManager* game = wikiGame();
    if (game != nullptr && game->isLoadingScreenActive())
        return false;
    bool hasPlayer = false;
    return wikiPlayerAllows(hasPlayer);
}

bool LKF_WikiManager::canBeOpenInGame() const
{
    if (isOpen() || !m_animIdle || wikiOtherScreenUp())
        return false;
    const LKF_GameManager* game = wikiGame();
    if (game == nullptr || game->isLoadingScreenActive() || game->isPaused())
        return false;
    if (game->getMainActivePlayer().getActor() == nullptr)
        return wikiAtMapMenu();
    if (!game->canPause())
        return false;
    bool hasPlayer = false;
    return wikiPlayerAllows(hasPlayer);
}

// ---- events

void LKF_WikiManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventWiki::GetClassCRCStatic()))
        onEventWiki(*static_cast<const LKF_EventWiki*>(event));
    else if (event->IsClassCRC(LKF_EventWikiTouch::GetClassCRCStatic()))
        onEventWikiTouch(*static_cast<const LKF_EventWikiTouch*>(event));
    else if (event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
        updatePadPrompts();
}

bool LKF_WikiManager::listHas(const vector<WikiItem>& list, u32 id) const
{
    for (const WikiItem& item : list)
    {
        if (item.getOasisId() == id)
            return true;
    }
    return false;
}

void LKF_WikiManager::onEventWiki(const LKF_EventWiki& event)
{
    if (event.getClear())
    {
        setIconIsVisible(false);
        m_currentItem = nullptr;
        return;
    }
    const bool collectibleMode = event.getShow() && event.getCollectible();
    m_flags = collectibleMode ? u8(m_flags | Flag_CollectibleMode) : u8(m_flags & ~Flag_CollectibleMode);

    Path map;
    u32 historicCount = 0;
    u32 collectibleCount = 0;
    getCurrentMap_WikiCount(map, historicCount, collectibleCount);
    if (m_navigation != nullptr)
    {
        m_navigation->setCounts(historicCount, collectibleCount);
        initWikiListMapHistoricFromSave(map);
        initWikiListMapCollectibleFromSave(map);
    }

    WikiItem* entry = nullptr;
    if (event.getItemIndex() == 0xFFFFFFFFu)
    {
        entry = getItem(event.getItemId());
        const stMapListWikiItem* lists = getMapLists(map);
        if (entry != nullptr &&
            (lists == nullptr ||
             !listHas(collectibleMode ? lists->m_collectibles : lists->m_historic, entry->getOasisId())))
            entry = nullptr;
    }
    else
    {
        if (!collectibleMode)
            m_lastHistoricIndex = event.getShow() ? static_cast<i32>(event.getItemIndex()) : -1;
        if (const WikiItem* listed = getItemFromIndex(event.getItemIndex(), map, collectibleMode))
            entry = getItem(listed->getOasisId());
    }
    if (entry == nullptr)
        return;

    if (event.getShow())
    {
        Wiki_SoundPlay(WikiSound_Discovery);
        // The entry itself turns New: also when no thumbnail shows it (a map
        // with more entries than thumbnails), which would otherwise leave it
        // locked.
        WikiItem::eStatusWikiItem status = static_cast<WikiItem::eStatusWikiItem>(entry->m_status);
        setWikiItemStatusFromEvent(status, entry->getOasisId(), WikiItem::New);
        entry->m_status = status;
        if (collectibleMode)
            setIconIsVisible(false);
        else if (entry->m_status != WikiItem::Read && !IconOverlapedByView())
            setIconIsVisible(true);
        m_currentItem = entry;
        return;
    }
    setIconIsVisible(false);
    if (event.getCollectible())
    {
        if (m_navigation != nullptr)
            m_navigation->SetSwitchIncollectible(false);
        // A letter put away closes the encyclopaedia only when it showed that
        // letter's entry: another entry the player opened stays open.
        const bool wasCurrent = entry == m_currentItem;
        m_currentItem = nullptr;
        if (!wasCurrent)
            return;
    }
    m_currentItem = nullptr;
    if (isOpen())
        CloseWiki(true);
}

void LKF_WikiManager::setWikiItemStatusFromEvent(WikiItem::eStatusWikiItem& status, u32 id,
                                                 WikiItem::eStatusWikiItem wanted)
{
    if (m_navigation == nullptr)
        return;
    WikiItem* entry = getItem(id);
    if (entry == nullptr)
        return;
    const stMapListWikiItem* lists = getMapLists(entry->m_mapPath);
    if (lists == nullptr)
        return;
    const bool historic = listHas(lists->m_historic, id);
    m_navigation->SetSwitchIncollectible(!historic);
    if (wanted == WikiItem::Read && entry->m_status == WikiItem::New)
    {
        if (historic)
            m_navigation->setThumbnailHistoricStatus(WikiItem::Read, id);
        else
            m_navigation->setThumbnailCollectibleStatus(WikiItem::Read, id);
    }
    else if (wanted == WikiItem::New && entry->m_status == WikiItem::Locked)
    {
        if (historic)
            m_navigation->setThumbnailHistoricStatus(WikiItem::New, id);
        else
            m_navigation->setThumbnailCollectibleStatus(WikiItem::New, id);
        status = WikiItem::New;
    }
}

void LKF_WikiManager::onEventWikiTouch(const LKF_EventWikiTouch& event)
{
    if (isOpen() && m_overlayMenu != nullptr)
    {
        const u32 overlay = m_overlayMenu->getFriendlyID().getId();
        if (overlay == OverlayMenuA || overlay == OverlayMenuB)
        {
            m_overlayMenu->resetValidateState();
            if (UIMenuManager* menus = LKF_MenuScreen::menus())
                menus->hideUIMenu(m_overlayMenu);
            m_overlayMenu = nullptr;
            m_refreshNavigation = true;
        }
        return;
    }
    m_silentClose = event.getClose();
    if (event.getClose())
    {
        if (isOpen())
            CloseWiki(true);
        FinaliseCloseInGameWiki();
        return;
    }
    if (!m_animIdle)
        return;
    // Only a controller that refuses stops a touch; the opening checks the
    // game manager makes first already want a controller.
    if (!wikiControllerAllows())
        return;
    if (isOpen())
    {
        CloseWiki(true);
        m_animIdle = false;
        return;
    }

    setIconIsVisible(false);
    Path map;
    u32 historicCount = 0;
    u32 collectibleCount = 0;
    getCurrentMap_WikiCount(map, historicCount, collectibleCount);
    LKF_GameManager* game = wikiGame();
    if (map.isEmpty() && game != nullptr && wikiAtMapMenu())
    {
        map = game->getSelectedMap();
        if (map == Path(WikiE1s5Path))
            return;
        if (LKF_GameDataManager* data = LKF_GameDataManager::get())
            data->prepareCurrentLevelGameData(map, 0);
    }
    Path resolved;
    const stMapListWikiItem* lists = findMapListsWithAssociation(map, &resolved);
    m_currentMapPath = resolved;
    if (lists == nullptr)
        return;

    bool collectibleStart = false;
    if (m_currentItem != nullptr)
    {
        WikiItem::eStatusWikiItem status = static_cast<WikiItem::eStatusWikiItem>(m_currentItem->m_status);
        setWikiItemStatusFromEvent(status, m_currentItem->getOasisId(), WikiItem::Read);
        collectibleStart = listHas(lists->m_collectibles, m_currentItem->getOasisId());
    }
    else
    {
        u32 i = m_lastHistoricIndex < 0 ? 0u : static_cast<u32>(m_lastHistoricIndex);
        if (i >= lists->m_historic.size())
            i = 0;
        if (i < lists->m_historic.size())
            m_currentItem = getItem(lists->m_historic[i].getOasisId());
    }
    if (event.getChoosePage())
        collectibleStart = !event.getHistoricPage();
    OpenWiki(collectibleStart, m_currentMapPath);
    m_animIdle = false;
}

void LKF_WikiManager::updatePadPrompts() const
{
    const UIMenuBasic* menu = getMenu();
    if (menu == nullptr)
        return;
    const bool pad = LKF_MenuScreen::padConnected();
    wikiSetPrompt(menu, PadPromptA, pad);
    wikiSetPrompt(menu, PadPromptB, pad);
}

void LKF_WikiManager::Wiki_SoundPlay(eWikiSound sound)
{
    if (sound != WikiSound_Discovery)
        return;
    if (const Actor* icon = m_iconActor.getActor())
        if (SoundComponent* sounds = icon->GetComponent<SoundComponent>())
            sounds->playSound(StringID(DiscoverySound));
}

// ---- opening and closing

void LKF_WikiManager::setCameraTargets()
{
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const f32 w = size.x;
    const f32 h = size.y;
    const f32 a = h > 0.0f ? w / h : 0.0f;
    const f32 x0 = WikiCameraMargin * w;
    const f32 x1 = w - WikiCameraMargin * w;
    m_cameraOpen[0] = x0;
    m_cameraOpen[1] = a > 0.0f ? x0 / a : 0.0f;
    m_cameraOpen[2] = x1;
    m_cameraOpen[3] = a > 0.0f ? x1 / a : 0.0f;
    m_cameraClosed[0] = 0.0f;
    m_cameraClosed[1] = 0.0f;
    m_cameraClosed[2] = w;
    m_cameraClosed[3] = h;
    m_cameraPending = a < 1.5f;
}

void LKF_WikiManager::applyCamera(const f32 (&rect)[4]) const
{
    if (GFXAdapter* gfx = GFXAdapter::getptr())
        gfx->setGameUI2DCamera(rect[0], rect[2], rect[1], rect[3]);
}

void LKF_WikiManager::OpenWiki(bool collectibleMode, const Path& map)
{
    setCameraTargets();
    startBottomFade(true);
    if (LKF_ExtractMenuComponent* sounds = getExtractMenuComponent())
        sounds->playSound(LKF_ExtractMenuComponent::Sound_Open);
    // The in-game shortcut stays out of the screen's way until it closes.
    if (m_shortcutOpen)
        enableShortcutActor(false);
    LKF_GameManager* game = wikiGame();
    m_flags = u8(m_flags & ~Flag_FromMapMenu);
    m_reopenPauseMenu = false;
    if (wikiAtMapMenu())
    {
        m_flags = u8(m_flags | Flag_FromMapMenu);
        m_menuShortcutActive = false;
    }
    else if (game != nullptr && game->isPaused())
        m_reopenPauseMenu = true;
    if (isOpen())
        return;
    m_closed = false;
    m_animActive = true;
    m_animTime = 0.0f;
    m_flags = u8(m_flags | Flag_Open);

    UIMenuManager* menus = LKF_MenuScreen::menus();
    UIMenuInterface* shown = menus != nullptr ? menus->showUIMenu(getUIWIKIMenuID()) : nullptr;
    m_pausedByWiki = false;
    if (game != nullptr && game->getCurrentGameScreenClassId().getId() == LKF_GS_Gameplay::GetClassCRCStatic() &&
        !game->isPaused())
        m_pausedByWiki = game->pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    if (auto* menu = dynamic_cast<UIMenuBasic*>(shown))
    {
        menu->resetValidateState();
        menu->select(nullptr);
        menu->resetInitState(true);
        menu->addMenuType(UIMenu::MenuType_DimBackground);
        displayElementsByPlateform();
    }
    InitBrowserNavigation(map, collectibleMode);
    if (m_navigation != nullptr)
        m_navigation->setThumbnailsVisible(true);
    updatePadPrompts();
    if (m_currentItem != nullptr)
        AddOasisInformation(m_currentItem);
}

void LKF_WikiManager::InitBrowserNavigation(const Path& map, bool collectibleMode)
{
    Path resolved;
    const stMapListWikiItem* lists = findMapListsWithAssociation(map, &resolved);
    m_currentMapPath = lists != nullptr ? resolved : map;
    if (lists != nullptr && m_navigation != nullptr)
        m_navigation->InitThumbnails(lists->m_historic, lists->m_collectibles);

    bool settled = false;
    if (m_currentItem != nullptr)
    {
        if (m_currentItem->m_isCollectible != collectibleMode)
            m_currentItem = nullptr;
        else
            settled = true;
    }
    if (!settled && lists != nullptr)
    {
        const vector<WikiItem>& list = collectibleMode ? lists->m_collectibles : lists->m_historic;
        for (const WikiItem& candidate : list)
        {
            if (candidate.m_mapPath != m_currentMapPath)
                continue;
            m_currentItem = getItem(candidate.getOasisId());
            if (collectibleMode)
                setStatusCollectibleAtInit(m_currentItem, m_currentMapPath);
            break;
        }
        settled = m_currentItem != nullptr && m_currentItem->m_status != WikiItem::Locked;
    }
    if (!settled)
        m_currentItem = getItem(DefaultPageId);

    if (m_navigation != nullptr)
    {
        u32 historicCount = 0;
        u32 collectibleCount = 0;
        getMenuMap_WikiCount(m_currentMapPath, historicCount, collectibleCount);
        m_navigation->setCounts(historicCount, collectibleCount);
        initWikiListMapHistoricFromSave(m_currentMapPath);
        initWikiListMapCollectibleFromSave(m_currentMapPath);
        if (m_currentItem != nullptr)
        {
            m_navigation->SetSwitchIncollectible(collectibleMode);
            if (collectibleMode)
                m_navigation->setCurrentIndexThumbnailCollectibleSelectedFromWikiIndex(m_currentItem->getOasisId());
            else
                m_navigation->setCurrentIndexThumbnailHistoricSelectedFromWikiIndex(m_currentItem->getOasisId());
            return;
        }
    }
    if (collectibleMode && wikiAtMapMenu() && m_navigation != nullptr)
        m_navigation->SetSwitchIncollectible(true);
}

void LKF_WikiManager::UpdateAnimationWiki(f32 dt)
{
    if (!m_animActive)
        return;
    LKF_GameManager* game = wikiGame();
    UIMenuBasic* menu = getMenu();
    Actor* actor = menu != nullptr ? menu->getActor() : nullptr;
    if (m_animTime < m_animDuration)
    {
        if (m_animTime == 0.0f && game != nullptr)
        {
            if (m_reopenPauseMenu)
            {
                game->UI_hideUIMenu(1, true);
                m_menuShortcutActive = false;
            }
            else if ((m_flags & Flag_FromMapMenu) != 0)
                game->UI_hideUIMenu(0, true);
        }
        m_animIdle = false;
        if (actor != nullptr)
            actor->set2DPos(
                LKF_MenuScreen::slidePosition(m_closedPos, m_openPos, m_animTime, m_animDuration, isOpen()));
        m_animTime += dt;
        return;
    }
    m_animActive = false;
    m_animIdle = true;
    if (isOpen())
    {
        if (actor != nullptr)
            actor->set2DPos(m_openPos);
        if (m_navigation != nullptr)
            m_navigation->updateMenuStackedChildObjectsList();
        return;
    }
    if (actor != nullptr)
        actor->set2DPos(m_closedPos);
    FinaliseCloseInGameWiki();
}

void LKF_WikiManager::UpdateCamera2D(f32 dt)
{
    (void)dt;
    if (m_cameraPending && m_animIdle)
    {
        m_cameraPending = false;
        if (isOpen())
            applyCamera(m_cameraOpen);
    }
    // Only screens narrower than 3:2 zoom the UI camera, during the slides too.
    const Vec2d size = LKF_MenuScreen::screenPixels();
    const bool narrow = size.y > 0.0f && size.x / size.y < 1.5f;
    if (narrow && m_animActive && m_animTime > 0.0f && m_animTime < m_animDuration)
    {
        const f32 k = m_animTime / m_animDuration;
        const f32(&from)[4] = isOpen() ? m_cameraClosed : m_cameraOpen;
        const f32(&to)[4] = isOpen() ? m_cameraOpen : m_cameraClosed;
        f32 rect[4];
        for (u32 i = 0; i < 4; ++i)
            rect[i] = from[i] + (to[i] - from[i]) * k;
        applyCamera(rect);
    }
}

void LKF_WikiManager::CloseWiki(bool animated)
{
    (void)animated;
    startBottomFade(false);
    if (m_speechCloseEnabled)
    {
        SpeechRecognition::enableCmd(WikiSpeechClose, false);
        m_speechCloseEnabled = false;
    }
    if (!m_silentClose)
        if (LKF_ExtractMenuComponent* sounds = getExtractMenuComponent())
            sounds->playSound(LKF_ExtractMenuComponent::Sound_StartClose);
    setCameraTargets();
    if (!m_animIdle)
        return;
    m_currentItem = nullptr;
    if (isOpen())
    {
        m_animTime = 0.0f;
        m_animActive = true;
        m_flags = u8(m_flags & ~Flag_Open);
        if (m_navigation != nullptr)
            m_navigation->requestCancelSaveWikiOrCollectibleItem();
    }
}

void LKF_WikiManager::FinaliseCloseInGameWiki()
{
    if (m_closed)
        return;
    clearTextDisplay();
    if (!m_silentClose)
        if (LKF_ExtractMenuComponent* sounds = getExtractMenuComponent())
            sounds->playSound(LKF_ExtractMenuComponent::Sound_Closed);
    LKF_GameManager* game = wikiGame();
    if (game != nullptr)
        if (Actor* player = game->getMainActivePlayer().getActor())
        {
            EventGeneric closed;
            closed.setId(StringID(MenuClosedNotice));
            player->onEvent(&closed);
        }
    if (m_shortcutOpen)
        enableShortcutActor(true);
    if (GFXAdapter* gfx = GFXAdapter::getptr())
        gfx->restoreGameUI2DCamera();
    m_closed = true;
    m_animActive = false;
    m_animIdle = true;
    if (m_pausedByWiki && game != nullptr)
        game->resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    m_pausedByWiki = false;
    if (m_reopenPauseMenu)
    {
        m_menuShortcutActive = true;
        m_reopenPauseMenu = false;
        if (game != nullptr)
            game->UI_showUIMenu(1, false);
    }
    if (UIMenuManager* menus = LKF_MenuScreen::menus())
        menus->hideUIMenu(getUIWIKIMenuID());
    if (wikiAtMapMenu() && game != nullptr)
    {
        game->UI_showUIMenu(0, false);
        m_menuShortcutActive = true;
    }
    if (UIMenuBasic* menu = getMenu())
        if (Actor* actor = menu->getActor())
            actor->set2DPos(m_closedPos);
    if (m_navigation != nullptr)
        m_navigation->ResetWikiNavigation();
    m_flags = u8(m_flags & ~(Flag_FromMapMenu | Flag_Open));
}

void LKF_WikiManager::ResetWiki()
{
    setIconIsVisible(false);
    if (isOpen())
        CloseWiki(true);
    m_flags = u8(m_flags & ~Flag_CollectibleMode);
    m_currentItem = nullptr;
}

void LKF_WikiManager::ClearAtNewGame()
{
    ResetWiki();
    if (m_navigation != nullptr)
        m_navigation->ClearAtNewGame();
    for (WikiItem& item : m_allItems)
        item.m_status = item.m_isCollectible ? WikiItem::Locked : WikiItem::New;
}

void LKF_WikiManager::onUnloadRessources()
{
    const ActorRef actors[] = {m_iconActor, m_iconTextActor, m_shortcutActor, m_menuShortcutActor};
    for (const ActorRef& ref : actors)
        if (Actor* actor = ref.getActor())
            actor->requestDestruction();
    m_iconActor = ActorRef();
    m_iconTextActor = ActorRef();
    m_iconInitialised = false;
    // The shortcuts' and the page's cached components go with the actors.
    setShortcutActor(ActorRef());
    setFlyingActor(ActorRef());
    forgetShortcutComponents();
    m_overlayMenu = nullptr;
    if (World* world = wikiWorldOf(m_world))
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    m_world = ObjectRef();
    registerEvents(false);
}

void LKF_WikiManager::enableShortcutActor(bool enabled)
{
    if (Actor* actor = m_shortcutActor.getActor())
        actor->setEnabled(enabled);
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
        shortcut->DisableElements(!enabled);
}
} // namespace ZOR
