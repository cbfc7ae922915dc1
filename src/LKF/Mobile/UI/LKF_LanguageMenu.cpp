#include "LKF/Mobile/UI/LKF_LanguageMenu.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/LocalisationId.h"
#include "engine/UI/UIMenuManager.h"

namespace ZOR
{
const LKF_LanguageMenu::Language LKF_LanguageMenu::s_languages[LanguageCount] = {
    {0, "ENG", 2172, 0x99C4BBA5u, true},   {1, "FRA", 2171, 0x3BB68258u, true},   {2, "JAP", 2179, 0x5A5ED3AFu, false},
    {3, "GER", 2175, 0x297A8FFFu, true},   {4, "ESP", 2174, 0xF1ADE2D5u, true},   {5, "ITA", 2173, 0x3412DF2Cu, true},
    {8, "POR", 2178, 0x2CE69A0Fu, false},  {10, "POL", 2180, 0xAB93FF8Du, false}, {11, "RUS", 2176, 0xBC377462u, true},
    {12, "DUT", 2177, 0x27541D74u, false},
};

const LKF_LanguageMenu::Language* LKF_LanguageMenu::findByButton(u32 buttonId, bool voices)
{
    for (const Language& language : s_languages)
        if (language.buttonId == buttonId && (language.voices || !voices))
            return &language;
    return nullptr;
}

const LKF_LanguageMenu::Language* LKF_LanguageMenu::findByNumber(u32 number, bool voices)
{
    for (const Language& language : s_languages)
        if (language.number == number && (language.voices || !voices))
            return &language;
    return nullptr;
}

void LKF_LanguageMenu_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
}

void LKF_LanguageMenu::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

void LKF_LanguageMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_menuType |= MenuType_Unmaskable | MenuType_CanBack;
    m_state = State_Inactive;
    startMainLanguagePage();
}

void LKF_LanguageMenu::onSceneInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onSceneInactive();
}

void LKF_LanguageMenu::startMainLanguagePage()
{
    m_state = State_Main;
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const MenuOptionSave* options = manager != nullptr ? manager->getEditedOptions() : nullptr;
    if (options != nullptr)
        GameManagerServices::setItemAnim(getChildComponent(StringID(SubtitlesButtonId), true),
                                         options->m_subtitles ? "ON" : "OFF");
    updatSubtitlesLanguageText();
    updatVoiceLanguageText();
    displayMainElement(true);
}

void LKF_LanguageMenu::showLanguage(u32 number, bool voices, u32 nameTextId, u32 buttonId)
{
    UIItemInterface* name = getChildComponent(StringID(nameTextId), true);
    auto* button = dynamic_cast<UIItemBasic*>(getChildComponent(StringID(buttonId), true));
    const Language* language = findByNumber(number, voices);
    if (name == nullptr || button == nullptr || language == nullptr)
        return;
    if (auto* text = dynamic_cast<UIComponent*>(name))
        text->setLoc(LocalisationId(language->nameText));
    button->setAnim(StringID(language->code));
}

void LKF_LanguageMenu::updatVoiceLanguageText()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (const MenuOptionSave* options = manager != nullptr ? manager->getEditedOptions() : nullptr)
        showLanguage(options->m_spareWord0, true, VoiceNameTextId, VoiceButtonId);
}

void LKF_LanguageMenu::updatSubtitlesLanguageText()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (const MenuOptionSave* options = manager != nullptr ? manager->getEditedOptions() : nullptr)
        showLanguage(options->m_spareWord1, false, TextNameTextId, TextButtonId);
}

void LKF_LanguageMenu::displayMainElement(bool show)
{
    forEachChild(
        [show](UIComponent& child)
        {
            child.setIsDisplay(show);
            return true;
        });
}

void LKF_LanguageMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    switch (m_state)
    {
    case State_Main:
        updateMainLanguagePage();
        break;
    case State_VoicesList:
        updateVoicesPage();
        break;
    case State_TextsList:
        updateTextsPage();
        break;
    default:
        break;
    }
}

void LKF_LanguageMenu::openList(u32 state, u32 menuId)
{
    m_state = state;
    displayMainElement(false);
    UIMenuManager* menus = menuManager();
    m_languageListMenu = menus != nullptr ? menus->showUIMenu(StringID(menuId)) : nullptr;
    if (m_languageListMenu != nullptr)
        m_languageListMenu->addMenuType(MenuType_CanBack);
}

void LKF_LanguageMenu::closeToOwner()
{
    m_state = State_Closing;
    if (m_owner != nullptr)
        m_owner->stopLanguagePage();
}

void LKF_LanguageMenu::updateMainLanguagePage()
{
    if (const UIItem* button = getValidateItem(true))
    {
        switch (button->getFriendlyID().getId())
        {
        case TextButtonId:
            openList(State_TextsList, TextsListMenuId);
            break;
        case VoiceButtonId:
            openList(State_VoicesList, VoicesListMenuId);
            break;
        case CloseButtonId:
            closeToOwner();
            break;
        case SubtitlesButtonId:
            if (LKF_GameManager* manager = LKF_GameManager::getInstance())
            {
                if (MenuOptionSave* options = manager->getEditedOptions())
                {
                    options->m_subtitles = !options->m_subtitles;
                    GameManagerServices::setItemAnim(getChildComponent(StringID(SubtitlesButtonId), true),
                                                     options->m_subtitles ? "ON" : "OFF");
                }
            }
            break;
        default:
            break;
        }
        resetValidateState();
        return;
    }
    if (getBackItem(false) != nullptr)
    {
        closeToOwner();
        resetValidateState();
    }
}

void LKF_LanguageMenu::updateList(bool voices)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    MenuOptionSave* options = manager != nullptr ? manager->getEditedOptions() : nullptr;
    if (m_languageListMenu == nullptr || options == nullptr)
        return;
    const UIItemInterface* button = m_languageListMenu->getValidateItem();
    if (button == nullptr)
    {
        if (m_languageListMenu->getBackItem() != nullptr)
            stopList();
        return;
    }
    const u32 id = button->getFriendlyID().getId();
    if (const Language* language = findByButton(id, voices))
    {
        (voices ? options->m_spareWord0 : options->m_spareWord1) = language->number;
        stopList();
    }
    else if (id == CloseButtonId)
    {
        stopList();
    }
    if (m_languageListMenu != nullptr)
        m_languageListMenu->resetValidateState();
}

void LKF_LanguageMenu::updateVoicesPage()
{
    updateList(true);
}

void LKF_LanguageMenu::updateTextsPage()
{
    updateList(false);
}

void LKF_LanguageMenu::stopList()
{
    if (m_languageListMenu != nullptr)
    {
        m_languageListMenu->resetValidateState();
        if (UIMenuManager* menus = menuManager())
            menus->hideUIMenu(m_languageListMenu);
        m_languageListMenu = nullptr;
    }
    startMainLanguagePage();
    forcePadCursorToLastSelectedItem();
}

void LKF_LanguageMenu::stopVoicesPage()
{
    stopList();
}

void LKF_LanguageMenu::stopTextsPage()
{
    stopList();
}
} // namespace ZOR
