// The clue screen: the menu half of the clue manager.

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Basic/LKF_Tracking.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_HudBottomFade.h"
#include "core/math/DataBounds.h"
#include "core/string/LocalisationId.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <cstdio>

namespace ZOR
{
namespace
{
constexpr u32 SpeechBack = 4;
constexpr u32 SpeechClose = 8;

UIMenuManager* clueMenus()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

const LKF_GameManagerConfig_Template* clueScreenConfig()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr ? game->getGameConfig() : nullptr;
}

Vec2d clueScreenSize()
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    return gfx != nullptr ? Vec2d(static_cast<f32>(gfx->getScreenWidth()), static_cast<f32>(gfx->getScreenHeight()))
                          : Vec2d(0.0f, 0.0f);
}

UIComponent* clueChildOf(const UIMenuBasic* menu, u32 id)
{
    return menu != nullptr ? menu->getChildComponent(StringID(id), true) : nullptr;
}

UIItem* clueItemOf(const UIMenuBasic* menu, u32 id)
{
    return dynamic_cast<UIItem*>(clueChildOf(menu, id));
}

TextureGraphicComponent* clueTextureOf(const UIComponent* component)
{
    const Actor* actor = component != nullptr ? component->getActor() : nullptr;
    return actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr;
}

TextureGraphicComponent* clueTextureOf(const ActorRef& ref)
{
    const Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr;
}

void clueSetTexture(UIComponent* button, const Path& path)
{
    if (TextureGraphicComponent* texture = clueTextureOf(button))
        texture->setTextureFile(path);
}

// The highlight of a clue button: 0, 1 or 2, or none.
i32 highlightOf(const StringID& buttonId)
{
    switch (buttonId.getId())
    {
    case LKF_ClueManager::ButtonFirst:
        return 0;
    case LKF_ClueManager::ButtonSecond:
        return 1;
    case LKF_ClueManager::ButtonThird:
        return 2;
    default:
        return -1;
    }
}
} // namespace

void LKF_ClueManager::formatCountdown(f32 secondsLeft, char* text, u32 size)
{
    // NaN and below 0 give 0; beyond the i32 range saturates.
    const i32 r = Math::checkedFloatToInt<i32>(secondsLeft > 0.0f ? secondsLeft : 0.0f);
    std::snprintf(text, size, "%02d:%02d", (r % 3600) / 60, r % 60);
}

void LKF_ClueManager::playSound(u32 kind)
{
    if (LKF_ExtractMenuComponent* sounds = getExtractMenuComponent())
        sounds->playSound(static_cast<LKF_ExtractMenuComponent::eSoundPlay>(kind));
}

LKF_ExtractMenuComponent* LKF_ClueManager::getExtractMenuComponent()
{
    if (m_extractMenuActor.getActor() != nullptr)
        return m_extractMenu;
    UIMenuManager* manager = clueMenus();
    auto* menu = manager != nullptr ? dynamic_cast<UIMenu*>(manager->getUIMenu(StringID(MenuId))) : nullptr;
    return LKF_ExtractMenuComponent::refreshCache(menu != nullptr ? menu->getActor() : nullptr, m_extractMenuActor,
                                                  m_extractMenu);
}

UIMenuBasic* LKF_ClueManager::currentMenu() const
{
    const Actor* actor = m_menuActor.getActor();
    return actor != nullptr ? actor->GetComponent<UIMenuBasic>() : nullptr;
}

void LKF_ClueManager::removeMessage()
{
    if (!m_gameplayMessage.isValid())
        return;
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->removeGameplayMessage(m_gameplayMessage, true);
    m_gameplayMessage = TRCMessageRef();
}

void LKF_ClueManager::setUIElement_Display(UIMenuBasic* menu, const StringID& id, bool display)
{
    UIComponent* child = clueChildOf(menu, id.getId());
    if (child == nullptr)
        return;
    if (auto* item = dynamic_cast<UIItem*>(child))
    {
        item->setIsDisplay(display);
        item->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
        item->setStateBits(UIItemInterface::UIState_NotSelectable, true);
    }
    else if (TextureGraphicComponent* texture = clueTextureOf(child))
        texture->setAlpha(display ? 1.0f : 0.0f);
    else
        child->setIsDisplay(display);
}

void LKF_ClueManager::open()
{
    UIMenuManager* manager = clueMenus();
    auto* menu = manager != nullptr ? dynamic_cast<UIMenuBasic*>(manager->showUIMenu(StringID(MenuId))) : nullptr;
    if (menu == nullptr)
        return;
    m_pulseScale = m_pulseScaleSmall;
    m_pulseScaleLarge = Vec2d(1.18f, 1.18f);
    m_pulseTime = 0.0f;
    m_pulsePeriod = 0.46f;
    for (u32 i = 0; i < m_elementActors.size(); ++i)
        if (Actor* highlight = m_elementActors[i].getActor())
            highlight->setScale(m_pulseScale);
    m_bottomAlpha = 0.0f;
    m_bottomFading = true;
    m_bottomRising = true;
    m_isAnimating = true;
    m_slideTime = 0.0f;
    m_lastSelected = nullptr;
    playSound(0);

    menu->resetValidateState();
    menu->select(nullptr);
    menu->resetInitState(true);
    menu->addMenuType(UIMenu::MenuType_DimBackground);
    LKF_GameManager* game = LKF_GameManager::getInstance();
    // Reopened during the closing slide: the pause of the first opening
    // still stands and is resumed once.
    if (!m_pausedGame && game != nullptr)
        m_pausedGame = game->pause(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);

    if (UIItem* text = clueItemOf(menu, ClueText))
    {
        text->setText(String8(""));
        text->setStateBits(UIItemInterface::UIState_NotSelectable, true);
        text->setIsDisplay(false);
    }
    const bool hasClues = m_items.size() != 0;
    setUIElement_Display(menu, StringID(OpenedA), true);
    setUIElement_Display(menu, StringID(RevealedMark), false);
    setUIElement_Display(menu, StringID(OpenedB), true);
    setUIElement_Display(menu, StringID(CountdownItem), hasClues);
    setUIElement_Display(menu, StringID(RevealPrompt), false);
    setUIElement_Display(menu, StringID(BottomText), true);
    setUIElement_Display(menu, StringID(CountdownText), hasClues);
    initButtons(menu, StringID(ButtonFirst), 0);
    initButtons(menu, StringID(ButtonSecond), 1);
    initButtons(menu, StringID(ButtonThird), 2);
    updateButtons(menu, 0.0f);

    m_menuActor = menu->getActor() != nullptr ? ActorRef(menu->getActor()->getRef()) : ActorRef();
    m_isOpen = true;
    if (game != nullptr && game->isInPauseMode())
    {
        game->UI_hideUIMenu(1, true);
        m_hidPauseMenu = true;
    }

    const LKF_GameManagerConfig_Template* cfg = clueScreenConfig();
    LKF_PersistentGameData_Universe* universe =
        LKF_GameDataManager::get() != nullptr ? LKF_GameDataManager::get()->getGameUniverse() : nullptr;
    if (universe != nullptr && cfg != nullptr && universe->m_cluesOpened < cfg->m_clueExplainCount)
    {
        ++universe->m_cluesOpened;
        if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
            m_gameplayMessage = messages->addGameplayMessage(ExplainMessage, true, nullptr);
    }

    if (hasClues && m_items[0].m_timer >= m_items[0].m_delay)
    {
        if (UIItem* first = clueItemOf(menu, m_items[0].m_buttonId.getId()))
        {
            menu->select(first);
            if (m_items[0].m_used)
                menu->valide(1, StringID(0xFFFFFFFFu));
        }
    }
    else if (UIItem* back = clueItemOf(menu, BackItem))
        menu->select(back);
}

void LKF_ClueManager::initButtons(UIMenuBasic* menu, const StringID& buttonId, u32 highlight)
{
    UIItem* button = clueItemOf(menu, buttonId.getId());
    if (button == nullptr)
        return;
    button->setText(String8(""));
    const Actor* buttonActor = button->getActor();
    Actor* light = highlight < m_elementActors.size() ? m_elementActors[highlight].getActor() : nullptr;
    const LKF_GameManagerConfig_Template* cfg = clueScreenConfig();
    if (light != nullptr && buttonActor != nullptr)
    {
        const Vec2d size = clueScreenSize();
        const Vec2d offset = cfg != nullptr ? cfg->m_clueButtonOffset : Vec2d(0.0f, 0.0f);
        light->set2DPos(buttonActor->get2DPos() + Vec2d(size.x * offset.x, size.y * offset.y));
        light->setDepth(buttonActor->getDepth() + 1.0f);
        if (TextureGraphicComponent* texture = light->GetComponent<TextureGraphicComponent>())
            texture->setAlpha(0.0f);
    }
    if (cfg != nullptr)
        clueSetTexture(button, cfg->m_clueMenuPaths[5]);
    bool used = false;
    for (u32 i = 0; i < m_items.size(); ++i)
        used = used || m_items[i].m_buttonId == buttonId;
    button->setIsDisplay(used);
}

void LKF_ClueManager::updateButtons(UIMenuBasic* menu, f32 dt)
{
    UIItem* selected = menu->getSelectedItem();
    if (selected != m_lastSelected)
    {
        if (m_lastSelected != nullptr)
            playSound(4);
        m_lastSelected = selected;
    }
    const UIItem* validated = menu->getValidateItem(true);
    if (validated != nullptr && validated->getFriendlyID().getId() == BackItem)
    {
        close();
        menu->resetValidateState();
        return;
    }
    i32 firstRevealed = -1;
    for (u32 i = 0; i < m_items.size() && firstRevealed < 0; ++i)
        if (m_items[i].m_used)
            firstRevealed = static_cast<i32>(i);

    const LKF_GameManagerConfig_Template* cfg = clueScreenConfig();
    const Vec2d size = clueScreenSize();
    bool countdownShown = false;
    for (u32 i = 0; i < m_items.size(); ++i)
    {
        ClueItem& clue = m_items[i];
        UIItem* button = clueItemOf(menu, clue.m_buttonId.getId());
        if (button == nullptr)
            continue;
        if (clue.m_timer < clue.m_delay)
        {
            button->setIsLocked(true, UIItemInterface::UIState_LockedByGame);
            if (!countdownShown && (i == 0 || m_items[i - 1].m_used))
            {
                if (UIComponent* countdown = clueChildOf(menu, CountdownText))
                {
                    char text[16];
                    formatCountdown(clue.m_delay - clue.m_timer, text, sizeof(text));
                    countdown->setText(String8(text));
                }
                countdownShown = true;
            }
            continue;
        }
        button->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
        if (menu->getSelectedItem() == nullptr && (firstRevealed < 0 || static_cast<i32>(i) == firstRevealed))
            menu->select(button);
        const bool isSelected = menu->getSelectedItem() == button;
        if (cfg != nullptr)
        {
            const u32 texture = isSelected ? (clue.m_used ? 2u : 1u) : (clue.m_used ? 3u : 4u);
            clueSetTexture(button, cfg->m_clueMenuPaths[texture]);
        }
        UIItem* text = clueItemOf(menu, ClueText);
        if (isSelected && text != nullptr)
        {
            if (menu->getValidateItem(true) == button && !clue.m_used)
            {
                clue.m_used = true;
                playSound(6);
                if (LKF_Tracking* tracking = LKF_Tracking::getptr())
                    tracking->clueUsed(i, m_items[0].m_timer);
            }
            if (clue.m_used)
            {
                setUIElement_Display(menu, StringID(RevealPrompt), false);
                setUIElement_Display(menu, StringID(RevealedMark), true);
                text->setIsDisplay(true);
                if (!clue.m_actorPath.isEmpty())
                {
                    String8 path;
                    clue.m_actorPath.toString8(path);
                    char shown[512];
                    std::snprintf(shown, sizeof(shown), "[actor:%s]", path.cStr());
                    text->setText(String8(shown));
                }
                else
                    text->setLoc(LocalisationId(clue.m_textId));
            }
            else
            {
                setUIElement_Display(menu, StringID(RevealedMark), false);
                text->setIsDisplay(false);
                text->setText(String8(""));
                setUIElement_Display(menu, StringID(RevealPrompt), true);
            }
        }
        const i32 k = highlightOf(clue.m_buttonId);
        Actor* light = k >= 0 && static_cast<u32>(k) < m_elementActors.size() ? m_elementActors[k].getActor() : nullptr;
        TextureGraphicComponent* lightTexture =
            light != nullptr ? light->GetComponent<TextureGraphicComponent>() : nullptr;
        if (lightTexture != nullptr && button->getActor() != nullptr)
        {
            const Vec2d offset = cfg != nullptr ? cfg->m_clueButtonOffset : Vec2d(0.0f, 0.0f);
            light->set2DPos(button->getActor()->get2DPos() + Vec2d(size.x * offset.x, size.y * offset.y));
        }
        button->setLoc(LocalisationId(clue.m_used ? LabelRevealed : LabelLocked));
        if (lightTexture == nullptr)
            continue;
        if (clue.m_used)
        {
            lightTexture->setAlpha(0.0f);
            continue;
        }
        lightTexture->setAlpha(m_isOpen && !m_isAnimating ? 1.0f : 0.0f);
        const f32 u = m_pulsePeriod > 0.0f ? m_pulseTime / m_pulsePeriod : 1.0f;
        m_pulseScale = m_pulseGrowing ? m_pulseScaleSmall + (m_pulseScaleLarge - m_pulseScaleSmall) * u
                                      : m_pulseScaleLarge + (m_pulseScaleSmall - m_pulseScaleLarge) * u;
        light->setScale(m_pulseScale);
        light->setDepth(10.0f);
        m_pulseTime += dt;
        if (m_pulseTime > m_pulsePeriod)
        {
            m_pulseGrowing = !m_pulseGrowing;
            m_pulseTime = 0.0f;
        }
    }
    setUIElement_Display(menu, StringID(NoClueItem), m_items.size() == 0);
    setUIElement_Display(menu, StringID(CountdownItem), countdownShown);
    setUIElement_Display(menu, StringID(CountdownText), countdownShown);
}

void LKF_ClueManager::capturePositions()
{
    UIMenuManager* manager = clueMenus();
    auto* menu = manager != nullptr ? dynamic_cast<UIMenu*>(manager->getUIMenu(StringID(MenuId))) : nullptr;
    if (menu == nullptr)
        return;
    if (Actor* actor = menu->getActor())
    {
        m_menuBasePos = actor->get2DPos();
        m_menuShownPos = m_menuBasePos;
        m_menuHiddenPos = m_menuBasePos + Vec2d(0.0f, clueScreenSize().y);
        actor->set2DPos(m_menuHiddenPos);
    }
    m_menuPosCaptured = true;
    searchElementBottomBox(menu);
}

void LKF_ClueManager::searchElementBottomBox(UIMenu* menu)
{
    if (menu == nullptr)
        return;
    const struct
    {
        ActorRef* cache;
        u32 id;
    } children[] = {{&m_bottomText, BottomText}, {&m_revealPrompt, RevealPrompt}, {&m_bottomRenderBox, BottomBox}};
    for (const auto& child : children)
        if (child.cache->getActor() == nullptr)
            if (Actor* actor = menu->getChildActor(StringID(child.id), true))
                *child.cache = ActorRef(actor->getRef());
}

void LKF_ClueManager::updateAnimation(f32 dt)
{
    UIMenuManager* manager = clueMenus();
    auto* menu = manager != nullptr ? dynamic_cast<UIMenu*>(manager->getUIMenu(StringID(MenuId))) : nullptr;
    if (menu == nullptr)
        return;
    Actor* actor = menu->getActor();
    if (m_slideTime < m_slideDuration)
    {
        const f32 u = m_slideTime / m_slideDuration;
        if (actor != nullptr)
            actor->set2DPos(m_isOpen ? m_menuHiddenPos + (m_menuShownPos - m_menuHiddenPos) * u
                                     : m_menuShownPos + (m_menuHiddenPos - m_menuShownPos) * u);
        m_slideTime += dt;
        return;
    }
    m_isAnimating = false;
    if (m_isOpen)
    {
        if (actor != nullptr)
            actor->set2DPos(m_menuShownPos);
        return;
    }
    if (actor != nullptr)
        actor->set2DPos(m_menuHiddenPos);
    FinaliseClose();
}

void LKF_ClueManager::updateBottonboxWithElement(f32 dt)
{
    if (!m_bottomFading)
        return;
    stepHudBottomFade({m_bottomText, m_revealPrompt}, m_bottomRenderBox, m_bottomAlpha, m_bottomRising, m_bottomFading,
                      dt);
}

void LKF_ClueManager::close()
{
    m_bottomFading = true;
    m_bottomRising = false;
    m_bottomAlpha = 1.0f;
    if (!m_silent)
        playSound(1);
    m_isAnimating = true;
    m_isOpen = false;
    m_slideTime = 0.0f;
    removeMessage();
}

void LKF_ClueManager::FinaliseClose()
{
    if (m_backCommandEnabled)
        SpeechRecognition::enableCmd(SpeechBack, false);
    if (m_closeCommandEnabled)
        SpeechRecognition::enableCmd(SpeechClose, false);
    m_backCommandEnabled = false;
    m_closeCommandEnabled = false;
    if (!m_silent)
        playSound(2);
    if (UIMenuManager* manager = clueMenus())
        manager->hideUIMenu(StringID(MenuId));
    LKF_GameManager* game = LKF_GameManager::getInstance();
    // Only the pause this screen pushed is resumed, and only once: a close
    // of a closed screen, or a second finish after a silent close during the
    // opening slide, must not resume a pause someone else owns.
    if (m_pausedGame && game != nullptr)
    {
        game->resume(GamePauseLevel_Gameplay, false, 0xFFFFFFFFu);
        m_pausedGame = false;
    }
    if (m_hidPauseMenu && game != nullptr && game->isInPauseMode())
        game->UI_showUIMenu(1, true);
    m_hidPauseMenu = false;
    m_menuActor = ActorRef();
    for (u32 i = 0; i < m_elementActors.size(); ++i)
        if (TextureGraphicComponent* texture = clueTextureOf(m_elementActors[i]))
            texture->setAlpha(0.0f);
    removeMessage();
}

void LKF_ClueManager::updateSpeechCommands()
{
    bool wantBack = false;
    bool wantClose = false;
    if (const UIMenuBasic* menu = currentMenu())
    {
        const UIComponent* bottom = clueChildOf(menu, BottomText);
        if (bottom != nullptr && bottom->getIsDisplay())
        {
            wantBack = true;
            const LKF_GameManager* game = LKF_GameManager::getInstance();
            wantClose = game == nullptr || !game->isPauseMenuDisplayed();
        }
    }
    if (wantBack != m_backCommandEnabled)
    {
        SpeechRecognition::enableCmd(SpeechBack, wantBack);
        m_backCommandEnabled = wantBack;
    }
    if (wantClose != m_closeCommandEnabled)
    {
        SpeechRecognition::enableCmd(SpeechClose, wantClose);
        m_closeCommandEnabled = wantClose;
    }
    if ((m_backCommandEnabled && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(SpeechBack))) ||
        (m_closeCommandEnabled && SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(SpeechClose))))
        close();
}
} // namespace ZOR
