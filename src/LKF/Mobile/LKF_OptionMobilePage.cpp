#include "LKF/Mobile/LKF_OptionMobilePage.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "engine/UI/UIMenuManager.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
void LKF_OptionMobilePage::onBecomeActive()
{
    UIMenuBasic::onBecomeActive();
    m_state = State_Inactive;
    m_menuType = (m_menuType & ~MenuType_IgnoreTouch) | MenuType_DimBackground;
    showOptionButtons();
    m_state = State_MainPage;
}

void LKF_OptionMobilePage::onBecomeInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onBecomeInactive();
}

void LKF_OptionMobilePage::showOptionButtons()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const MenuOptionSave* options = manager != nullptr ? manager->getEditedOptions() : nullptr;
    if (options == nullptr)
        return;
    using GameManagerServices::setItemAnim;
    setItemAnim(getChildComponent(StringID(LKF_GameManager::MobileVeteranItemId), true), onOffAnim(options->m_veteran));
    setItemAnim(getChildComponent(StringID(SoundButtonId), true), onOffAnim(!manager->isMuted()));
    setItemAnim(getChildComponent(StringID(LKF_GameManager::MobileSubtitlesItemId), true),
                onOffAnim(options->m_subtitles));
}

void LKF_OptionMobilePage::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (m_state == State_MainPage)
        updateMainOptionPage();
}

void LKF_OptionMobilePage::updateMainOptionPage()
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    const UIItem* button = LKF_MobilePageAnswer::takeButton(*this);
    if (button == nullptr)
        return;
    const u32 id = button->getFriendlyID().getId();
    switch (id)
    {
    case CreditsButtonId:
        if (auto* menu =
                dynamic_cast<LKF_GS_MainMenu_Mobile*>(manager != nullptr ? manager->currentGameScreen() : nullptr))
            menu->startCredits();
        break;
    case LegalButtonId:
        if (manager != nullptr)
            manager->openLegalURL();
        break;
    case SupportButtonId:
    case SupportButtonBisId:
        if (manager != nullptr)
            manager->openSupportURL();
        break;
    case HelpButtonId:
        startHelpPage();
        break;
    case SoundButtonId:
        if (manager != nullptr)
            GameManagerServices::setItemAnim(getChildComponent(StringID(SoundButtonId), true),
                                             onOffAnim(!manager->toggleMute()));
        break;
    case LKF_GameManager::MobileVeteranItemId:
    case LKF_GameManager::MobileSubtitlesItemId:
        if (manager != nullptr && manager->getEditedOptions() != nullptr)
        {
            manager->toggleEditedOption(id);
            showOptionButtons();
        }
        break;
    default:
        break;
    }
    resetValidateState();
}

void LKF_OptionMobilePage::startHelpPage()
{
    if (m_state == State_HelpPage)
        return;
    m_state = State_HelpPage;
    if (m_helpPage != nullptr)
        return;
    UIMenuManager* menus = GameManagerServices::menuManager();
    m_helpPage = menus != nullptr ? dynamic_cast<LKF_HelpMenu*>(menus->showUIMenu(StringID(HelpMenuId))) : nullptr;
    if (m_helpPage == nullptr)
        return;
    m_helpPage->setPageIndex(0);
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager != nullptr)
        m_helpPage->setListeningControllerId(static_cast<i32>(manager->getMainPlayerControllerId()));
}

void LKF_OptionMobilePage::stopHelpPage()
{
    if (m_helpPage != nullptr)
    {
        if (UIMenuManager* menus = GameManagerServices::menuManager())
            menus->hideUIMenu(m_helpPage);
        m_helpPage = nullptr;
    }
    if (m_state == State_HelpPage)
        m_state = State_MainPage;
}
} // namespace ZOR
