#include "LKF/Mobile/Social/LKF_ConnexionSocialMenu.h"

#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "core/string/LocalisationId.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"

namespace ZOR
{
void LKF_ConnexionSocialMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_menuType |= MenuType_CanBack;
    m_state = State_Active;
}

void LKF_ConnexionSocialMenu::onSceneInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onSceneInactive();
}

void LKF_ConnexionSocialMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainSocialPage();
}

void LKF_ConnexionSocialMenu::close()
{
    m_state = State_Closing;
    if (m_owner != nullptr)
        m_owner->stopConnecxionSocialPage();
}

void LKF_ConnexionSocialMenu::updateMainSocialPage()
{
    if (const UIItem* button = getValidateItem(true))
    {
        switch (button->getFriendlyID().getId())
        {
        case TwitterButtonId:
            if (LKF_SocialTWManager* twitter = LKF_SocialTWManager::s_instance)
                twitter->isConnected() ? twitter->disconnect() : twitter->connect();
            break;
        case FacebookButtonId:
            if (LKF_SocialFBManager* facebook = LKF_SocialFBManager::s_instance)
                facebook->isConnected() ? facebook->disconnect() : facebook->connect();
            break;
        case CloseButtonId:
            close();
            break;
        default:
            break;
        }
        resetValidateState();
    }
    else if (getBackItem(false) != nullptr)
    {
        close();
        resetValidateState();
    }

    const auto showState = [this](u32 id, bool connected)
    {
        if (UIComponent* text = getChildComponent(StringID(id), false))
            text->setLoc(LocalisationId(connected ? ConnectedTextId : NotConnectedTextId));
    };
    showState(FacebookButtonId,
              LKF_SocialFBManager::s_instance != nullptr && LKF_SocialFBManager::s_instance->isConnected());
    showState(TwitterButtonId,
              LKF_SocialTWManager::s_instance != nullptr && LKF_SocialTWManager::s_instance->isConnected());
}
} // namespace ZOR
