#include "LKF/Mobile/LKF_OptionMobilePage.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "LKF/Mobile/LKF_iCloudOptionPage.h"
#include "LKF/Mobile/Social/LKF_ConnexionSocialMenu.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/UI/LKF_LanguageMenu.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/LocalisationId.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
void LKF_OptionMobilePage_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
}

void LKF_OptionMobilePage::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

LKF_OptionMobilePage::~LKF_OptionMobilePage()
{
    listenToInput(false);
}

void LKF_OptionMobilePage::listenToInput(bool listen)
{
    ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
    if (input == nullptr || listen == m_listening)
        return;
    if (listen)
        input->AddListener(this, ZInputManager::Category_Menu);
    else
        input->RemoveListener(this);
    m_listening = listen;
}

void LKF_OptionMobilePage::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    listenToInput(true);
    m_state = State_Inactive;
    m_menuType = (m_menuType & ~static_cast<u32>(MenuType_IgnoreTouch)) | MenuType_DimBackground;
    showOptionButtons();
    m_state = State_MainPage;
}

void LKF_OptionMobilePage::onSceneInactive()
{
    m_state = State_Inactive;
    listenToInput(false);
    UIMenuBasic::onSceneInactive();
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
    switch (m_state)
    {
    case State_LanguagePage:
        if (m_languagePage != nullptr && m_languagePage->getState() == LKF_LanguageMenu::State_Closing)
        {
            stopLanguagePage();
            m_state = State_MainPage;
        }
        break;
    case State_CloudPage:
        if (m_cloudPage != nullptr && m_cloudPage->getState() == LKF_iCloudOptionPage::State_Closing)
        {
            stopiCloudOptionPage();
            m_state = State_MainPage;
        }
        break;
    case State_MainPage:
        updateMainOptionPage();
        break;
    default:
        break;
    }
}

void LKF_OptionMobilePage::updateMainOptionPage()
{
    if (const UIItem* button = LKF_MobilePageAnswer::takeButton(*this))
        handleMainButton(button->getFriendlyID().getId());
    // Last, every frame: the Facebook button's text follows the connection,
    // made here or elsewhere.
    if (UIComponent* facebookText = getChildComponent(StringID(FacebookButtonId), false))
    {
        const LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance;
        const bool connected = facebook != nullptr && facebook->isConnected();
        facebookText->setLoc(LocalisationId(connected ? LKF_ConnexionSocialMenu::ConnectedTextId
                                                      : LKF_ConnexionSocialMenu::NotConnectedTextId));
    }
}

void LKF_OptionMobilePage::handleMainButton(u32 id)
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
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
    case LanguageButtonId:
        startLanguagePage();
        break;
    case CloudButtonId:
        startiCloudOptionPage();
        break;
    case SocialConnectionButtonId:
        startConnecxionSocialPage();
        break;
    case FacebookButtonId:
        if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
            facebook->isConnected() ? facebook->disconnect() : facebook->connect();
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

template <typename Page>
Page* LKF_OptionMobilePage::showSubPage(u32 menuId)
{
    UIMenuManager* menus = GameManagerServices::menuManager();
    Page* page = menus != nullptr ? dynamic_cast<Page*>(menus->showUIMenu(StringID(menuId))) : nullptr;
    if (page == nullptr)
        return nullptr;
    if (const LKF_GameManager* manager = LKF_GameManager::getInstance())
        page->setListeningControllerId(static_cast<i32>(manager->getMainPlayerControllerId()));
    return page;
}

void LKF_OptionMobilePage::hideSubPage(UIMenuBasic* page)
{
    // A sub-page whose data keeps the players running while it shows gives
    // that up as it closes.
    page->removeMenuType(MenuType_NoInput);
    if (UIMenuManager* menus = GameManagerServices::menuManager())
    {
        menus->hideUIMenu(page);
        menus->showUIMenu(this);
    }
}

void LKF_OptionMobilePage::startiCloudOptionPage()
{
    if (m_state == State_CloudPage)
        return;
    m_state = State_CloudPage;
    if (m_cloudPage != nullptr)
        return;
    m_cloudPage = showSubPage<LKF_iCloudOptionPage>(CloudMenuId);
    if (m_cloudPage != nullptr)
        m_cloudPage->setOwner(this);
}

void LKF_OptionMobilePage::startHelpPage()
{
    if (m_state == State_HelpPage)
        return;
    m_state = State_HelpPage;
    if (m_helpPage != nullptr)
        return;
    m_helpPage = showSubPage<LKF_HelpMenu>(HelpMenuId);
    if (m_helpPage != nullptr)
    {
        m_helpPage->setPageIndex(0);
        m_helpPage->setOwner(this);
    }
}

void LKF_OptionMobilePage::startLanguagePage()
{
    if (m_state == State_LanguagePage)
        return;
    m_state = State_LanguagePage;
    if (m_languagePage != nullptr)
        return;
    m_languagePage = showSubPage<LKF_LanguageMenu>(LanguageMenuId);
    if (m_languagePage != nullptr)
        m_languagePage->setOwner(this);
}

void LKF_OptionMobilePage::stopiCloudOptionPage()
{
    if (m_cloudPage == nullptr)
        return;
    LKF_iCloudOptionPage* page = m_cloudPage;
    m_cloudPage = nullptr;
    hideSubPage(page);
}

void LKF_OptionMobilePage::startConnecxionSocialPage()
{
    if (m_connexionPage != nullptr)
        return;
    m_connexionPage = showSubPage<LKF_ConnexionSocialMenu>(SocialConnectionMenuId);
    if (m_connexionPage != nullptr)
        m_connexionPage->setOwner(this);
}

void LKF_OptionMobilePage::stopConnecxionSocialPage()
{
    if (m_connexionPage == nullptr)
        return;
    LKF_ConnexionSocialMenu* page = m_connexionPage;
    m_connexionPage = nullptr;
    hideSubPage(page);
}

void LKF_OptionMobilePage::stopHelpPage()
{
    if (m_helpPage == nullptr)
        return;
    LKF_HelpMenu* page = m_helpPage;
    m_helpPage = nullptr;
    hideSubPage(page);
}

void LKF_OptionMobilePage::stopLanguagePage()
{
    if (m_languagePage == nullptr)
        return;
    LKF_LanguageMenu* page = m_languagePage;
    m_languagePage = nullptr;
    hideSubPage(page);
}

void LKF_OptionMobilePage::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller, (void)value;
    if (action.getId() != MenuBackAction)
        return;
    switch (m_state)
    {
    case State_MainPage:
        m_state = State_Leaving;
        break;
    case State_CloudPage:
        stopiCloudOptionPage();
        break;
    case State_HelpPage:
        stopHelpPage();
        break;
    case State_LanguagePage:
        stopLanguagePage();
        break;
    default:
        break;
    }
}
} // namespace ZOR
