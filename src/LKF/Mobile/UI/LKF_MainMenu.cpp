#include "LKF/Mobile/UI/LKF_MainMenu.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenuManager.h"

namespace ZOR
{
namespace LKF_MainMenuPage
{
bool socialEdition()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system == nullptr || !system->isNoSocial_Version();
}
} // namespace LKF_MainMenuPage

void LKF_MainMenu_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
}

void LKF_MainMenu::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

void LKF_MainMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    m_state = 0;
    m_menuType |= MenuType_Unmaskable;
    if (LKF_MainMenuPage::socialEdition())
    {
        UIMenuManager* menus = menuManager();
        m_socialBannerMenu = menus != nullptr ? menus->showUIMenu(StringID(SocialBannerMenuId)) : nullptr;
    }
    m_state = 1;
}

void LKF_MainMenu::onSceneInactive()
{
    m_state = 0;
    m_menuType &= ~static_cast<u32>(MenuType_Unmaskable);
    if (LKF_MainMenuPage::socialEdition())
    {
        if (UIMenuManager* menus = menuManager())
            menus->hideUIMenu(StringID(SocialBannerMenuId));
        m_socialBannerMenu = nullptr;
    }
    UIMenuBasic::onSceneInactive();
}

void LKF_MainMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (m_state == 1)
        updateMainMenuPage();
}

void LKF_MainMenu::updateMainMenuPage()
{
    if (getValidateItem(true) != nullptr)
        return;
    if (getBackItem(false) != nullptr)
        resetValidateState();
}
} // namespace ZOR
