// The option and help menus of the pause menu: the options (subtitles and
// the veteran option) are edited on a copy, written back into the universe
// and saved only when they changed.

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SpeechRecognition.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/events/EventManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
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

constexpr u32 OptionMenuId = 0xABA590DDu;
constexpr u32 VeteranItemId = 0x872B8CA9u;
constexpr u32 SubtitlesItemId = 0x1A655718u;
constexpr u32 OptionOnText = 2048;
constexpr u32 OptionOffText = 2049;
constexpr u32 OptionChangeSound = 0x353FD93Fu;
constexpr u32 OptionChangeSoundAlternate = 0x5535048Eu;
constexpr u32 BackItemId = 0xD292BE94u;
// Items that a game pad reaches without touch.
constexpr u32 PadItemFlags = 0x2A1u;
constexpr i32 AnnexOverPauseFlag = 4;

String8 optionsLocalisedText(u32 id)
{
    const LocalisationManager* texts =
        Singletons::m_this != nullptr ? Singletons::m_this->m_localisationManager : nullptr;
    return texts != nullptr ? texts->getText(LocalisationId(id)) : String8();
}

UIItem* itemOf(const UIMenuInterface* menu, u32 id)
{
    return menu != nullptr ? dynamic_cast<UIItem*>(menu->getChildComponent(StringID(id), true)) : nullptr;
}
} // namespace

String8 LKF_GameManager::optionItemText(bool on, bool selected)
{
    // The word naming the setting at full alpha, the other at 0x55; white
    // when selected, light grey otherwise.
    const char* bright = selected ? "[C:FFFFFFFF]" : "[C:FFCCCCCC]";
    const char* dim = selected ? "[C:55FFFFFF]" : "[C:55CCCCCC]";
    String8 text(on ? bright : dim);
    text += optionsLocalisedText(OptionOnText);
    text += " ";
    text += on ? dim : bright;
    text += optionsLocalisedText(OptionOffText);
    return text;
}

void LKF_GameManager::loadOptions()
{
    LKF_PersistentGameData_Universe* universe = gameUniverse();
    if (universe == nullptr)
        return;
    MenuOptionSave& options = universe->m_options;
    if (!options.m_saved)
    {
        options.m_subtitles = getDisplaySubtitles();
        options.m_veteran = false;
    }
    setDisplaySubtitles(options.m_subtitles);
}

void LKF_GameManager::initEditedOptions()
{
    const LKF_PersistentGameData_Universe* universe = gameUniverse();
    if (universe == nullptr)
        return;
    deleteEditedOptions();
    m_editedOptions = new (MemoryId::mId_Blackboard) MenuOptionSave(universe->m_options);
}

void LKF_GameManager::deleteEditedOptions()
{
    delete m_editedOptions;
    m_editedOptions = nullptr;
}

bool LKF_GameManager::saveOptions()
{
    LKF_PersistentGameData_Universe* universe = gameUniverse();
    if (universe == nullptr || m_editedOptions == nullptr || *m_editedOptions == universe->m_options)
        return false;
    m_editedOptions->m_saved = true;
    universe->m_options = *m_editedOptions;
    setDisplaySubtitles(m_editedOptions->m_subtitles);
    return saveGameState(SaveTag_Completion, 0);
}

void LKF_GameManager::initOptionMenu(UIMenuBasic* menu)
{
    initEditedOptions();
    if (m_editedOptions == nullptr)
        return;
    updateOptions_Item(m_editedOptions->m_veteran, menu, itemOf(menu, VeteranItemId), false);
    updateOptions_Item(m_editedOptions->m_subtitles, menu, itemOf(menu, SubtitlesItemId), true);
}

void LKF_GameManager::updateOptions_Item(bool on, UIMenuBasic* menu, UIItem* item, bool selectIfNone)
{
    if (item == nullptr)
        return;
    const bool selected = item->hasState(UIItemInterface::UIState_Selected);
    item->setText(optionItemText(on, selected));
    if (selectIfNone && menu != nullptr && menu->getSelectedItem() == nullptr)
        menu->select(item);
    item->onSelected(item->hasState(UIItemInterface::UIState_Selected));
}

UIMenuInterface* LKF_GameManager::showAnnex(const StringID& menuId)
{
    UIMenuManager* menus = menuManager();
    if (menus == nullptr)
        return nullptr;
    if (m_pauseMenu != nullptr)
        menus->hideUIMenu(m_pauseMenu);
    UIMenuInterface* annex = menus->showUIMenu(menuId);
    if (annex != nullptr)
    {
        annex->setListeningControllerId(static_cast<i32>(m_mainControllerId));
        annex->resetValidateState();
        // Flag 4 while the annex opens over the pause menu.
        const i32 mask = annex->getUIDisplayMask();
        annex->setUIDisplayMask(m_pauseMenuShown ? (mask | AnnexOverPauseFlag) : (mask & ~AnnexOverPauseFlag), false);
    }
    return annex;
}

void LKF_GameManager::UI_StartOptionMenu()
{
    m_optionMenu = showAnnex(StringID(OptionMenuId));
    if (m_optionMenu == nullptr)
        return;
    if (padConnected())
    {
        for (u32 id : {StringID("ui_pause_back").getId(), BackItemId})
        {
            if (auto* item = dynamic_cast<UIComponent*>(m_optionMenu->getChildComponent(StringID(id), true)))
                item->setStateBits(PadItemFlags, true);
        }
    }
    if (auto* basic = dynamic_cast<UIMenuBasic*>(m_optionMenu))
        initOptionMenu(basic);
    if (m_pauseMenu != nullptr)
        m_pauseMenu->resetValidateState();
    m_menuState = MenuState_Options;
}

void LKF_GameManager::UI_UpdateOptionMenu()
{
    if (m_optionMenu == nullptr)
        return;
    const UIItem* back = itemOf(m_optionMenu, StringID("ui_pause_back").getId());
    const bool backShown = back != nullptr && back->getIsDisplay();
    if (backShown != m_speechCommandEnabled)
    {
        SpeechRecognition::enableCmd(SpeechBackCommand, backShown);
        m_speechCommandEnabled = backShown;
    }
    bool closed = false;
    if (auto* basic = dynamic_cast<UIMenuBasic*>(m_optionMenu))
        UI_UpdateOptionMenu_Consoles(basic, closed);
    if (closed)
        UI_StopOptionMenu();
}

void LKF_GameManager::toggleEditedOption(u32 itemId)
{
    if (m_editedOptions == nullptr)
        return;
    if (itemId == VeteranItemId || itemId == MobileVeteranItemId)
    {
        m_editedOptions->m_veteran = !m_editedOptions->m_veteran;
        relockPauseClueItem();
    }
    else if (itemId == SubtitlesItemId || itemId == MobileSubtitlesItemId)
    {
        m_editedOptions->m_subtitles = !m_editedOptions->m_subtitles;
    }
}

void LKF_GameManager::relockPauseClueItem()
{
    // Veteran players get no clues; otherwise the item follows whether the
    // clue screen may open in pause.
    const LKF_ClueManager* clues = LKF_ClueManager::s_instance;
    const bool veteran = m_editedOptions != nullptr && m_editedOptions->m_veteran;
    if (UIItem* clue = itemOf(m_pauseMenu, StringID("ui_pause_clue").getId()))
        clue->setIsLocked(veteran || clues == nullptr || !clues->canBeOpenInPause(),
                          UIItemInterface::UIState_LockedByGame);
}

void LKF_GameManager::UI_UpdateOptionMenu_Consoles(UIMenuBasic* menu, bool& closed)
{
    if (m_editedOptions == nullptr)
        return;
    const UIItem* validated = menu->getValidateItem(false);
    const u32 validatedId = validated != nullptr ? validated->getFriendlyID().getId() : 0u;
    if (validated != nullptr && (validatedId == VeteranItemId || validatedId == SubtitlesItemId))
    {
        toggleEditedOption(validatedId);
        menu->resetValidateState();
        validated = nullptr;
    }
    updateOptions_Item(m_editedOptions->m_veteran, menu, itemOf(menu, VeteranItemId), false);
    updateOptions_Item(m_editedOptions->m_subtitles, menu, itemOf(menu, SubtitlesItemId), true);
    const bool speechBack = m_speechCommandEnabled &&
                            SpeechRecognition::isCmdRaised(static_cast<SpeechRecognition::Cmd>(SpeechBackCommand));
    if (validated != nullptr || menu->getBackItem(false) != nullptr || speechBack)
    {
        closed = true;
        saveOptions();
    }
    menu->resetValidateState();
}

void LKF_GameManager::UI_ReceiveOptionMenu(u32 controller, f32 value, const StringID& action)
{
    (void)value;
    auto* menu = dynamic_cast<UIMenuBasic*>(m_optionMenu);
    if (menu == nullptr || m_editedOptions == nullptr ||
        menu->getListeningControllerId() != static_cast<i32>(controller))
        return;
    const bool off = action == StringID(UIMenu::InputRight);
    const bool on = action == StringID(UIMenu::InputLeft);
    if (!off && !on)
        return;
    const UIItem* selected = menu->getSelectedItem();
    const u32 selectedId = selected != nullptr ? selected->getFriendlyID().getId() : 0u;
    bool* option = selectedId == VeteranItemId     ? &m_editedOptions->m_veteran
                   : selectedId == SubtitlesItemId ? &m_editedOptions->m_subtitles
                                                   : nullptr;
    if (option == nullptr || *option == on)
        return;
    toggleEditedOption(selectedId);
    if (UIMenuManager* menus = menuManager())
        menus->playSound(StringID(OptionChangeSound), StringID(OptionChangeSoundAlternate), selected->getActor());
}

void LKF_GameManager::UI_StopOptionMenu()
{
    if (m_menuState != MenuState_Options)
        return;
    deleteEditedOptions();
    SpeechRecognition::enableCmd(SpeechBackCommand, false);
    m_speechCommandEnabled = false;
    returnFromAnnex(m_optionMenu);
    m_optionMenu = nullptr;
}

void LKF_GameManager::UI_StartHelpMenu()
{
    if (menuManager() == nullptr)
        return;
    m_helpMenu = showAnnex(StringID("ui_help_mobile"));
    if (auto* help = dynamic_cast<LKF_HelpMenu*>(m_helpMenu))
        help->setPageIndex(0);
    if (m_pauseMenu != nullptr)
        m_pauseMenu->resetValidateState();
    m_menuState = MenuState_Help;
}

void LKF_GameManager::UI_StopHelpMenu()
{
    if (m_menuState != MenuState_Help)
        return;
    SpeechRecognition::enableCmd(SpeechBackCommand, false);
    m_speechCommandEnabled = false;
    returnFromAnnex(m_helpMenu);
    m_helpMenu = nullptr;
}

void LKF_GameManager::returnFromAnnex(UIMenuInterface* annex)
{
    UIMenuManager* menus = menuManager();
    if (!m_pauseMenuShown)
    {
        m_menuState = MenuState_Closed;
        return;
    }
    if (menus != nullptr)
    {
        if (annex != nullptr)
            menus->hideUIMenu(annex);
        if (m_pauseMenu != nullptr)
            menus->showUIMenu(m_pauseMenu);
    }
    m_menuState = MenuState_PauseOpen;
}

void LKF_GameManager::StartCloseAnexes()
{
    LKF_EventClueTouch clue;
    clue.setCloseNow(true);
    broadcast(clue);
    LKF_EventCharDiarOpen diary;
    diary.setOpen(false);
    broadcast(diary);
    if (LKF_WikiManager* wiki = LKF_WikiManager::s_instance)
    {
        LKF_EventWikiTouch close;
        close.setClose(true);
        wiki->onEvent(&close);
    }
    UI_StopOptionMenu();
    UI_StopHelpMenu();
}
} // namespace ZOR
