#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"

#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/CharactersDiaries/LKF_CharDiaNavigation.h"
#include "LKF/CharactersDiaries/LKF_CharDiaPageViewer.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Clue/LKF_PauseMenuAccess.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_HudBottomFade.h"
#include "LKF/Components/LKF_MenuScreenUtils.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/memory/Memory.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <cstdio>

namespace ZOR
{
namespace
{
constexpr u32 DiarySpeechBack = 4;

UIComponent* diaryChild(const UIMenuInterface* menu, u32 id)
{
    return menu != nullptr ? dynamic_cast<UIComponent*>(menu->getChildComponent(StringID(id), true)) : nullptr;
}

Actor* diaryChildActor(const UIMenuInterface* menu, u32 id)
{
    const auto* component = dynamic_cast<const UIComponent*>(menu);
    if (component != nullptr)
        if (Actor* actor = component->getChildActor(StringID(id), true))
            return actor;
    const UIComponent* child = diaryChild(menu, id);
    return child != nullptr ? child->getActor() : nullptr;
}

template <class T>
T* diaryChildOf(const UIMenuInterface* menu, u32 id)
{
    const Actor* actor = diaryChildActor(menu, id);
    return actor != nullptr ? actor->GetComponent<T>() : nullptr;
}

// Alpha of a text child: its UITextBox when it has one.
void diarySetTextAlpha(const UIMenuInterface* menu, u32 id, f32 alpha)
{
    if (UITextBox* box = diaryChildOf<UITextBox>(menu, id))
        box->setAlpha(alpha);
}

void diarySetTextureAlpha(const UIMenuInterface* menu, u32 id, f32 alpha)
{
    if (TextureGraphicComponent* texture = diaryChildOf<TextureGraphicComponent>(menu, id))
        texture->setAlpha(alpha);
}

void diarySetEnabled(const UIMenuInterface* menu, u32 id, bool enabled)
{
    if (Actor* actor = diaryChildActor(menu, id))
        actor->setEnabled(enabled);
}

void diaryShowItem(const UIMenuInterface* menu, u32 id)
{
    auto* item = dynamic_cast<UIItem*>(diaryChild(menu, id));
    if (item == nullptr)
        return;
    item->setIsDisplay(true);
    item->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
    item->setStateBits(UIItemInterface::UIState_NotSelectable, true);
}

} // namespace

LKF_CharDiaManager* LKF_CharDiaManager::s_instance = nullptr;

void LKF_CharDiaManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_CharDiaManager();
}

LKF_CharDiaManager::LKF_CharDiaManager()
{
    registerEvents(true);
}

LKF_CharDiaManager::~LKF_CharDiaManager()
{
    registerEvents(false);
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_CharDiaManager::registerEvents(bool listen)
{
    EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
    if (events == nullptr || listen == m_listening)
        return;
    events->setListening({LKF_EventCharDiarOpen::GetClassCRCStatic(), LKF_EventCharDiarDisplayIcon::GetClassCRCStatic(),
                          LKF_EventActivateGamePad::GetClassCRCStatic()},
                         this, listen);
    m_listening = listen;
}

World* LKF_CharDiaManager::getWorld() const
{
    return m_world.isValid() ? static_cast<World*>(m_world.getObject()) : nullptr;
}

UIMenuBasic* LKF_CharDiaManager::getMenu() const
{
    return LKF_MenuScreen::findMenu(StringID(MenuId));
}

void LKF_CharDiaManager::playSound(u32 kind)
{
    if (LKF_ExtractMenuComponent* sounds = getExtractMenuComponent())
        sounds->playSound(static_cast<LKF_ExtractMenuComponent::eSoundPlay>(kind));
}

LKF_ExtractMenuComponent* LKF_CharDiaManager::getExtractMenuComponent()
{
    if (m_extractMenuActor.getActor() != nullptr)
        return m_extractMenu;
    UIMenuBasic* menu = getMenu();
    return LKF_ExtractMenuComponent::refreshCache(menu != nullptr ? menu->getActor() : nullptr, m_extractMenuActor,
                                                  m_extractMenu);
}

void LKF_CharDiaManager::init()
{
    registerEvents(true);
    m_menuPosCaptured = false;
    m_silent = false;
    m_isAnimating = false;
    m_closeFinished = true;
    const LKF_GameManagerConfig_Template* cfg = LKF_MenuScreen::gameConfig();
    m_slideDuration = cfg != nullptr ? cfg->m_hudIconSetting : 0.0f;
    m_slideTime = m_slideDuration;
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr)
        return;
    LoadWorldInfo info;
    info.path = Path("CharactersDiariesWorld.isc");
    info.flags = LoadWorldInfo::Flag_LoadOnThread;
    World* world = worlds->createAndLoadWorld(info);
    m_world = world != nullptr ? world->getRef() : ObjectRef();
    if (world == nullptr || cfg == nullptr)
        return;
    ActorRef* refs[] = {&m_iconActor, &m_iconTextActor, &m_iconGraphicActor};
    for (u32 i = 0; i < LKF_GameManagerConfig_Template::DiaryIconCount; ++i)
        if (Actor* actor = LKF_MenuScreen::spawnInWorld(world, cfg->m_diaryIconPaths[i]))
            *refs[i] = ActorRef(actor->getRef());
}

void LKF_CharDiaManager::updateIconAlpha(f32 dt, bool active)
{
    const LKF_GameManagerConfig_Template* cfg = LKF_MenuScreen::gameConfig();
    const f32 show = cfg != nullptr ? cfg->m_iconShowTime : 0.0f;
    const f32 fade = cfg != nullptr ? cfg->m_iconFadeTime : 0.0f;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (!active)
    {
        m_iconAlpha = 0.0f;
        m_iconTimer = 0.0f;
    }
    else if (m_isOpen)
    {
        m_iconAlpha = 1.0f;
        m_iconTimer = show;
    }
    else if (game == nullptr || game->getCurrentGameScreenClassId().getId() != LKF_GS_Gameplay::GetClassCRCStatic())
        m_iconAlpha = 0.0f;
    else if (m_iconTimer < show)
    {
        m_iconAlpha = fade > 0.0f ? m_iconAlpha + dt / fade : 1.0f;
        if (m_iconAlpha >= 1.0f)
        {
            m_iconAlpha = 1.0f;
            m_iconTimer += dt;
        }
    }
    else
    {
        m_iconAlpha = fade > 0.0f ? m_iconAlpha - dt / fade : 0.0f;
        if (m_iconAlpha <= 0.0f)
        {
            m_iconAlpha = 0.0f;
            m_iconWanted = false;
        }
    }
}

void LKF_CharDiaManager::Update(f32 dt)
{
    if (World* world = getWorld())
    {
        const LKF_GameManagerConfig_Template* cfg = LKF_MenuScreen::gameConfig();
        const Vec2d size = LKF_MenuScreen::screenPixels();
        if (!m_iconsPlaced && cfg != nullptr)
        {
            const ActorRef refs[] = {m_iconActor, m_iconTextActor, m_iconGraphicActor};
            bool placed = true;
            for (u32 i = 0; i < 3 && placed; ++i)
            {
                Actor* actor = refs[i].getActor();
                placed = LKF_MenuScreen::isLoaded(actor);
                if (placed)
                    actor->set2DPos(
                        Vec2d(size.x * cfg->m_diaryIconOffsets[i].x, size.y * cfg->m_diaryIconOffsets[i].y));
            }
            m_iconsPlaced = placed;
        }
        updateBottonboxWithElement(dt);

        const LKF_GameManager* game = LKF_GameManager::getInstance();
        bool mayBeActive = game != nullptr && !game->isInPauseMode() &&
                           game->getMenuState() != LKF_GameManager::MenuState_MapOpen && !game->isCinePlaying();
        const Actor* icon = m_iconActor.getActor();
        if (mayBeActive && icon != nullptr && AIUtils::isOverlapedByView(icon->getAABB()))
            mayBeActive = false;
        if (!mayBeActive)
            m_iconWanted = false;
        const bool active = mayBeActive && m_iconWanted && m_hasUnreadPages;
        world->setActive(active);

        updateIconAlpha(dt, active);
        if (Actor* iconActor = m_iconActor.getActor())
        {
            if (!iconActor->hasStatus(Pickable::Status_DestructionRequested))
                if (AnimLightComponent* anim = iconActor->GetComponent<AnimLightComponent>())
                {
                    anim->setAlpha(m_iconAlpha);
                    anim->setAnim(StringID(IconAnim), 0xFFFFFFFFu, false, 0);
                }
        }
        if (const Actor* text = m_iconTextActor.getActor())
            if (UITextBox* box = text->GetComponent<UITextBox>())
                box->setAlpha(m_iconAlpha);
        if (const Actor* graphic = m_iconGraphicActor.getActor())
            if (TextureGraphicComponent* texture = graphic->GetComponent<TextureGraphicComponent>())
                texture->setAlpha(m_iconAlpha);

        if (!m_menuPosCaptured)
        {
            if (UIMenuBasic* menu = getMenu())
            {
                if (Actor* actor = menu->getActor())
                {
                    m_menuBasePos = actor->get2DPos();
                    m_menuShownPos = m_menuBasePos;
                    m_menuHiddenPos = m_menuShownPos + Vec2d(0.0f, size.y);
                    actor->set2DPos(m_menuHiddenPos);
                }
                m_menuSettled = true;
                m_menuPosCaptured = true;
                const struct
                {
                    ActorRef* cache;
                    u32 id;
                } children[] = {{&m_arrowGraphicA, ArrowGraphicA}, {&m_arrowLabelA, ArrowLabelA},
                                {&m_arrowLabelB, ArrowLabelB},     {&m_arrowGraphicB, ArrowGraphicB},
                                {&m_bottomText, BottomText},       {&m_bottomRenderBox, BottomBox}};
                for (const auto& child : children)
                    if (child.cache->getActor() == nullptr)
                        if (Actor* actor = diaryChildActor(menu, child.id))
                            *child.cache = ActorRef(actor->getRef());
            }
        }
        updateAnimationMenu(dt);

        const bool wantBack = m_isOpen && m_menuSettled;
        if (wantBack != m_backCommandEnabled)
        {
            SpeechRecognition::enableCmd(DiarySpeechBack, wantBack);
            m_backCommandEnabled = wantBack;
        }
        if (wantBack && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(DiarySpeechBack)))
            close();
    }
    else if (m_isAnimating)
        // Without the diaries world (unloaded while closing, or in tools) the
        // slide still ends, so the close is finished: saved and resumed.
        updateAnimationMenu(dt);

    if (m_navigation != nullptr)
        if (UIMenuBasic* menu = getMenu())
            if (const UIItem* validated = menu->getValidateItem(true))
            {
                if (validated->getFriendlyID().getId() == BackItem)
                    close();
                menu->resetValidateState();
            }
}

void LKF_CharDiaManager::updateAnimationMenu(f32 dt)
{
    if (!m_isAnimating)
        return;
    LKF_GameManager* game = LKF_GameManager::getInstance();
    UIMenuBasic* menu = getMenu();
    Actor* actor = menu != nullptr ? menu->getActor() : nullptr;
    if (m_slideTime < m_slideDuration)
    {
        if (m_slideTime == 0.0f && game != nullptr)
        {
            if (m_hidPauseMenu)
                game->UI_hideUIMenu(1, true);
            else if (m_hidMapSelection)
                game->UI_hideUIMenu(0, true);
        }
        m_menuSettled = false;
        if (actor != nullptr)
            actor->set2DPos(
                LKF_MenuScreen::slidePosition(m_menuHiddenPos, m_menuShownPos, m_slideTime, m_slideDuration, m_isOpen));
        m_slideTime += dt;
        return;
    }
    if (m_menuSettled)
        return;
    m_menuSettled = true;
    m_isAnimating = false;
    if (m_isOpen)
    {
        if (actor != nullptr)
            actor->set2DPos(m_menuShownPos);
        if (m_navigation != nullptr)
            m_navigation->updateMenuStackedChildObjectsList();
        return;
    }
    if (actor != nullptr)
        actor->set2DPos(m_menuHiddenPos);
    finaliseCloseAnimation();
}

void LKF_CharDiaManager::updateBottonboxWithElement(f32 dt)
{
    if (!m_bottomFading)
        return;
    const f32 arrows = m_hasSeveralPages ? m_bottomAlpha : 0.0f;
    const ActorRef graphics[] = {m_arrowGraphicA, m_arrowGraphicB};
    for (const ActorRef& ref : graphics)
        if (const Actor* actor = ref.getActor())
            if (TextureGraphicComponent* texture = actor->GetComponent<TextureGraphicComponent>())
                texture->setAlpha(arrows);
    const ActorRef labels[] = {m_arrowLabelA, m_arrowLabelB};
    for (const ActorRef& ref : labels)
        if (Actor* actor = ref.getActor())
        {
            if (UIItemInterface* item = UIItemInterface::findOnActor(actor))
                item->setIsDisplay(m_hasSeveralPages);
            if (UITextBox* box = actor->GetComponent<UITextBox>())
                box->setAlpha(arrows);
        }
    stepHudBottomFade({m_bottomText}, m_bottomRenderBox, m_bottomAlpha, m_bottomRising, m_bottomFading, dt);
}

void LKF_CharDiaManager::updatePadHints(const UIMenuBasic* menu) const
{
    const bool pad = LKF_MenuScreen::padConnected();
    diarySetTextureAlpha(menu, PadHintA, pad ? 1.0f : 0.0f);
    diarySetTextureAlpha(menu, PadHintB, pad ? 1.0f : 0.0f);
}

void LKF_CharDiaManager::open()
{
    if (m_isOpen)
        return;
    m_bottomFading = true;
    m_bottomRising = true;
    m_bottomAlpha = 0.0f;
    LoadDiariesReadPage();
    playSound(0);
    m_pausedGame = false;
    m_closeFinished = false;
    m_isAnimating = true;
    m_slideTime = 0.0f;
    m_isOpen = true;

    UIMenuManager* menus = LKF_MenuScreen::menus();
    auto* menu = menus != nullptr ? dynamic_cast<UIMenuBasic*>(menus->showUIMenu(StringID(MenuId))) : nullptr;
    if (menu == nullptr)
        return;
    menu->resetValidateState();
    menu->select(nullptr);
    menu->resetInitState(true);
    menu->addMenuType(UIMenu::MenuType_DimBackground);
    m_menuActor = menu->getActor() != nullptr ? ActorRef(menu->getActor()->getRef()) : ActorRef();

    m_hidPauseMenu = false;
    m_hidMapSelection = false;
    LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr)
    {
        if (game->getMenuState() == LKF_GameManager::MenuState_MapOpen)
            m_hidMapSelection = true;
        else if (game->isInPauseMode())
            m_hidPauseMenu = true;
        else
            m_pausedGame = game->pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
    }

    if (Actor* navigationActor = diaryChildActor(menu, NavigationChild))
        if (auto* navigation = navigationActor->GetComponent<LKF_CharDiaNavigation>())
            m_navigation = navigation;
    if (m_navigation != nullptr)
        m_navigation->SelectionFirstElement();
    if (Actor* viewerActor = diaryChildActor(menu, PageViewerChild))
    {
        m_pageViewerActor = ActorRef(viewerActor->getRef());
        m_pageViewer = viewerActor->GetComponent<LKF_CharDiaPageViewer>();
    }

    const u32 shown[] = {BottomText, ArrowLabelA, ArrowLabelB, ArrowGraphicA, ArrowGraphicB};
    for (u32 id : shown)
        diaryShowItem(menu, id);
    updatePadHints(menu);
}

void LKF_CharDiaManager::close()
{
    m_bottomFading = true;
    m_bottomRising = true;
    m_bottomAlpha = 0.0f;
    if (m_backCommandEnabled)
    {
        SpeechRecognition::enableCmd(DiarySpeechBack, false);
        m_backCommandEnabled = false;
    }
    if (!m_menuSettled)
        return;
    if (!m_silent)
        playSound(1);
    if (m_isOpen)
    {
        m_slideTime = 0.0f;
        m_menuSettled = false;
        m_isOpen = false;
        m_isAnimating = true;
    }
}

void LKF_CharDiaManager::finaliseCloseAnimation()
{
    if (m_closeFinished)
        return;
    SaveDiariesReadPage();
    if (!m_silent)
        playSound(2);
    m_closeFinished = true;
    LKF_GameManager* game = LKF_GameManager::getInstance();
    if (m_pausedGame && game != nullptr)
    {
        game->resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
        m_pausedGame = false;
    }
    if (UIMenuManager* menus = LKF_MenuScreen::menus())
        menus->hideUIMenu(StringID(MenuId));
    if (game != nullptr)
    {
        if (m_hidPauseMenu && !m_isOpen)
        {
            m_hidPauseMenu = false;
            game->UI_showUIMenu(1, false);
        }
        if (game->getMenuState() == LKF_GameManager::MenuState_MapOpen)
            game->UI_showUIMenu(0, false);
    }
    m_menuActor = ActorRef();
    m_isOpen = false;
    m_hidMapSelection = false;
}

void LKF_CharDiaManager::reset()
{
    if (m_isOpen)
        close();
}

void LKF_CharDiaManager::onUnloadRessources()
{
    if (m_isOpen)
        close();
    const ActorRef icons[] = {m_iconActor, m_iconTextActor, m_iconGraphicActor};
    for (const ActorRef& ref : icons)
        if (Actor* actor = ref.getActor())
            actor->requestDestruction();
    m_iconActor = ActorRef();
    m_iconTextActor = ActorRef();
    m_iconGraphicActor = ActorRef();
    m_iconsPlaced = false;
    if (World* world = getWorld())
        if (WorldManager* worlds = WorldManager::getptr())
            worlds->deleteWorld(world);
    m_world = ObjectRef();
    registerEvents(false);
}

void LKF_CharDiaManager::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventCharDiarOpen::GetClassCRCStatic()))
    {
        const auto* request = static_cast<const LKF_EventCharDiarOpen*>(event);
        m_silent = request->getCloseNow();
        if (m_silent)
        {
            if (m_isOpen)
            {
                // A silent close needs no settled menu: it ends at once.
                m_menuSettled = true;
                close();
            }
            m_isAnimating = false;
            finaliseCloseAnimation();
            m_menuSettled = true;
            if (UIMenuBasic* menu = getMenu())
                if (Actor* actor = menu->getActor())
                    actor->set2DPos(m_menuHiddenPos);
        }
        if (m_isOpen && !request->getOpen())
            close();
        else if (request->getOpen())
            open();
    }
    else if (event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()))
    {
        const UIMenuBasic* menu = getMenu();
        if (menu == nullptr)
            return;
        updatePadHints(menu);
        const bool firstPage = m_navigation != nullptr && m_navigation->getCurrentPage() == 0;
        const bool several = m_navigation != nullptr && m_navigation->getPageCount() >= 2;
        diarySetEnabled(menu, SwipeHint, !LKF_MenuScreen::padConnected() && firstPage && several);
    }
}

bool LKF_CharDiaManager::canBeOpenInPause()
{
    return pauseMenuAllowed(&LKF_Tavish::isOkToOpenCharactersDiaries);
}

bool LKF_CharDiaManager::canBeOpenInGame() const
{
    if (m_isOpen || !m_menuSettled)
        return false;
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    // Any slide of the encyclopaedia, and the time before its menu is in
    // place, holds the screen as an open encyclopaedia does.
    if (wiki != nullptr && (wiki->isOpen() || !wiki->isAnimIdle()))
        return false;
    if (LKF_ClueManager::s_instance != nullptr && LKF_ClueManager::s_instance->isOpen())
        return false;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game == nullptr || game->isLoadingScreenActive() || game->isInPauseMode())
        return false;
    if (game->getMainActivePlayer().getActor() != nullptr)
        return false;
    return game->UI_isMapMenuShown();
}

void LKF_CharDiaManager::LoadDiariesReadPage()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    const LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
    if (universe == nullptr)
        return;
    m_readRecord = universe->m_diaries;
    // A stored record with fewer lists than characters (none, or a shorter
    // one from an older save) gets empty lists for the missing characters.
    m_readRecord.padToCharacterCount();
}

void LKF_CharDiaManager::SaveDiariesReadPage()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Universe* universe = data != nullptr ? data->getGameUniverse() : nullptr;
    if (universe == nullptr || universe->m_diaries == m_readRecord)
        return;
    universe->m_diaries = m_readRecord;
    if (LKF_GameManager* game = LKF_GameManager::getInstance())
        game->saveGameState(SaveTag, 0);
}

bool LKF_CharDiaManager::SavingCurrentPage(u32 character, u32 pageNumber)
{
    if (character >= m_readRecord.m_characterLists.size())
    {
        if (character >= CharactersDiariesSave::CharacterCount)
            return false;
        m_readRecord.padToCharacterCount();
    }
    auto& pages = m_readRecord.m_characterLists[character].m_pagesRead;
    for (u32 i = 0; i < pages.size(); ++i)
        if (pages[i] == pageNumber)
            return false;
    pages.push_back(pageNumber);
    return true;
}

u32 LKF_CharDiaManager::getCountReadForCharacter(u32 character) const
{
    return character < m_readRecord.m_characterLists.size()
               ? m_readRecord.m_characterLists[character].m_pagesRead.size()
               : 0u;
}

u32 LKF_CharDiaManager::getLastIndexPageRead(u32 character, bool any) const
{
    (void)character;
    (void)any;
    return 30;
}

void LKF_CharDiaManager::setInfo(u32 textId, u32 character, const Path& picture, i32 pageNumber, i32 pageCount)
{
    UIMenuBasic* menu = getMenu();
    if (menu == nullptr)
        return;
    SavingCurrentPage(character, static_cast<u32>(pageNumber));
    if (m_pageViewer != nullptr)
    {
        if (m_pageViewerActor.getActor() != nullptr)
        {
            vector<u32, MemoryId::mId_Vector> read;
            if (character < m_readRecord.m_characterLists.size())
                read = m_readRecord.m_characterLists[character].m_pagesRead;
            m_pageViewer->setPageCount(static_cast<u32>(pageCount));
            m_pageViewer->UpdateElementsPage(read, static_cast<u32>(pageNumber));
        }
        else
            m_pageViewer = nullptr;
    }
    if (UIComponent* text = diaryChild(menu, PageText))
        text->setLoc(LocalisationId(textId));
    diarySetTextAlpha(menu, PageText, 1.0f);
    if (TextureGraphicComponent* texture = diaryChildOf<TextureGraphicComponent>(menu, PagePicture))
    {
        texture->setAlpha(1.0f);
        texture->setTextureFile(picture);
    }
    m_hasSeveralPages = pageCount > 1;
    DisplayNextAndPrevious(menu, m_hasSeveralPages);
    char number[16];
    std::snprintf(number, sizeof(number), "%d", pageNumber);
    if (UIComponent* text = diaryChild(menu, PageNumberText))
        text->setText(String8(number));
    diarySetTextAlpha(menu, PageNumberText, 1.0f);
    std::snprintf(number, sizeof(number), "%d", pageCount);
    if (UIComponent* text = diaryChild(menu, PageCountText))
        text->setText(String8(number));
    diarySetTextAlpha(menu, PageCountText, 1.0f);
    diarySetEnabled(menu, SwipeHint, !LKF_MenuScreen::padConnected() && pageNumber == 1 && pageCount >= 2);
}

void LKF_CharDiaManager::setHideText()
{
    const UIMenuBasic* menu = getMenu();
    diarySetTextAlpha(menu, PageText, 0.0f);
    diarySetTextureAlpha(menu, PagePicture, 0.0f);
    diarySetTextAlpha(menu, PageNumberText, 0.0f);
    diarySetTextAlpha(menu, PageCountText, 0.0f);
}

void LKF_CharDiaManager::DisplayNextAndPrevious(const UIMenuInterface* menu, bool show)
{
    const u32 labels[] = {ArrowLabelA, ArrowLabelB};
    for (u32 id : labels)
    {
        diarySetTextAlpha(menu, id, show ? 1.0f : 0.0f);
        if (UIComponent* label = diaryChild(menu, id))
            label->setIsDisplay(show);
    }
    diarySetTextureAlpha(menu, ArrowGraphicA, show ? 1.0f : 0.0f);
    diarySetTextureAlpha(menu, ArrowGraphicB, show ? 1.0f : 0.0f);
}
} // namespace ZOR
