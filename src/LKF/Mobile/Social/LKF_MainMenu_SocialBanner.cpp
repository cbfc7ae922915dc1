#include "LKF/Mobile/Social/LKF_MainMenu_SocialBanner.h"

#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/UIItem.h"

namespace ZOR
{
namespace
{
LKF_GS_MainMenu_Mobile* bannerMainMenuScreen()
{
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? dynamic_cast<LKF_GS_MainMenu_Mobile*>(manager->currentGameScreen()) : nullptr;
}
} // namespace

LKF_TouchSliderComponent* LKF_MainMenu_SocialBanner::slider() const
{
    return m_actor != nullptr ? m_actor->GetComponent<LKF_TouchSliderComponent>() : nullptr;
}

void LKF_MainMenu_SocialBanner::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_state = State_Inactive;
    m_menuType |= MenuType_TouchThrough;
    if (LKF_TouchSliderComponent* panel = slider())
    {
        const LKF_GS_MainMenu_Mobile* screen = bannerMainMenuScreen();
        m_isOpen = screen != nullptr && screen->isMainPageFromSocial();
        if (m_isOpen)
            panel->open(true);
        else
            panel->close(true);
    }
    updateButtonsStates();
    m_state = State_Active;
}

void LKF_MainMenu_SocialBanner::onSceneInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onSceneInactive();
}

void LKF_MainMenu_SocialBanner::updateButtonsStates()
{
    GameManagerServices::setItemAnim(getChildComponent(StringID(ToggleButtonId), true), m_isOpen ? "Opened" : "Closed");
    for (u32 id : {SocialPageButtonId, GameCenterButtonId, CatalogButtonId})
        if (UIComponent* item = getChildComponent(StringID(id), true))
            item->setIsLocked(!m_isOpen, UIItemInterface::UIState_LockedByGame);
}

void LKF_MainMenu_SocialBanner::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainPage();
}

void LKF_MainMenu_SocialBanner::updateMainPage()
{
    const UIItem* button = getValidateItem(true);
    if (button == nullptr)
        return;
    switch (button->getFriendlyID().getId())
    {
    case ToggleButtonId:
        m_isOpen = !m_isOpen;
        if (LKF_TouchSliderComponent* panel = slider())
        {
            if (m_isOpen)
                panel->open(false);
            else
                panel->close(false);
        }
        updateButtonsStates();
        break;
    case GameCenterButtonId:
        if (LKF_SocialGCManager* gameCentre = LKF_SocialGCManager::s_instance)
            gameCentre->connect();
        break;
    case CatalogButtonId:
        // Without a network the manager has warned the player instead.
        if (!LKF_SocialManager::checkCurrentNetworkConnectionType(0))
            if (CrossPromotionAdapter* promotion = CrossPromotionAdapter::getptr())
                promotion->displayCatalog();
        break;
    case SocialPageButtonId:
        if (LKF_GS_MainMenu_Mobile* screen = bannerMainMenuScreen())
            screen->startSocialMenu();
        break;
    default:
        break;
    }
    resetValidateState();
}
} // namespace ZOR
