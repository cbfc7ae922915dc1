#include "LKF/Mobile/UI/LKF_CreditsMenu.h"

#include "gameplay/Components/UI/UIItem.h"

namespace ZOR
{
void LKF_CreditsMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_state = State_Active;
}

void LKF_CreditsMenu::onSceneInactive()
{
    m_state = State_Inactive;
    UIMenuBasic::onSceneInactive();
}

void LKF_CreditsMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainCreditsPage();
}

void LKF_CreditsMenu::updateMainCreditsPage()
{
    const UIItem* validated = getValidateItem(true);
    const bool back = validated == nullptr && getBackItem(false) != nullptr;
    if (validated == nullptr && !back)
        return;
    if (back || validated->getFriendlyID().getId() == CloseButtonId)
        m_state = State_Leaving;
    resetValidateState();
}
} // namespace ZOR
