#include "LKF/Mobile/Social/LKF_SocialMenu.h"

#include "LKF/Mobile/LKF_MobilePageAnswer.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
void LKF_SocialMenu::onBecomeActive()
{
    UIMenuBasic::onBecomeActive();
    m_menuType |= MenuType_DimBackground;
    m_state = State_Active;
}

void LKF_SocialMenu::onBecomeInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onBecomeInactive();
}

void LKF_SocialMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainSocialPage();
}

void LKF_SocialMenu::updateMainSocialPage()
{
    // Any other button only clears the answer.
    if (LKF_MobilePageAnswer::takeButton(*this) != nullptr)
        resetValidateState();
}
} // namespace ZOR
