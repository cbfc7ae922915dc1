#include "LKF/Mobile/LKF_HelpMenu.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIComponent.h"

#include <cstdio>

namespace ZOR
{
namespace
{
EventManager* helpMenuEvents()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

void LKF_HelpMenu::onSceneActive()
{
    UIMenuBasic::onSceneActive();
    if (EventManager* events = helpMenuEvents())
        events->registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    m_state = State_Inactive;
    m_menuType |= MenuType_Unmaskable | MenuType_CanBack;
    m_swiper = m_actor != nullptr ? m_actor->GetComponent<LKF_TouchSwiperComponent>() : nullptr;
    UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    m_helpPagesMenu = menus != nullptr ? menus->showUIMenu(StringID(HelpPagesMenuId)) : nullptr;
    if (m_helpPagesMenu != nullptr)
    {
        m_helpPagesMenu->addMenuType(MenuType_TouchThrough | MenuType_CanBack);
        showPadHints();
    }
    m_state = State_Active;
}

void LKF_HelpMenu::onSceneInactive()
{
    m_state = State_Inactive;
    m_menuType &= ~static_cast<u32>(MenuType_Unmaskable);
    if (EventManager* events = helpMenuEvents())
        events->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
    if (m_helpPagesMenu != nullptr)
    {
        if (UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr)
            menus->hideUIMenu(m_helpPagesMenu);
        m_helpPagesMenu = nullptr;
    }
    UIMenuBasic::onSceneInactive();
}

void LKF_HelpMenu::onEvent(Event* event)
{
    UIMenuBasic::onEvent(event);
    if (event != nullptr && event->IsClassCRC(LKF_EventActivateGamePad::GetClassCRCStatic()) &&
        m_helpPagesMenu != nullptr)
        showPadHints();
}

void LKF_HelpMenu::showPadHints()
{
    InputAdapter* input = InputAdapter::getptr();
    const bool pad = input != nullptr && input->isGamePadConnected();
    for (u32 id : {PadHintAId, PadHintBId})
    {
        auto* hint = dynamic_cast<UIComponent*>(m_helpPagesMenu->getChildComponent(StringID(id), true));
        Actor* actor = hint != nullptr ? hint->GetActor() : nullptr;
        if (TextureGraphicComponent* texture =
                actor != nullptr ? actor->GetComponent<TextureGraphicComponent>() : nullptr)
            texture->setVisible(pad);
    }
}

void LKF_HelpMenu::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    updateMainSocialPage();
}

void LKF_HelpMenu::updateMainSocialPage()
{
    if (m_helpPagesMenu == nullptr)
        return;
    if (m_swiper != nullptr)
        if (auto* counter =
                dynamic_cast<UIComponent*>(m_helpPagesMenu->getChildComponent(StringID(PageNumberTextId), true)))
        {
            char text[32];
            std::snprintf(text, sizeof(text), " %u / %u ", m_swiper->getIndex() + 1, m_swiper->getPageCount());
            counter->setText(String8(text));
        }
    // Closing hides this page, which lets go of the pictures' menu.
    UIMenuInterface* pages = m_helpPagesMenu;
    const UIItemInterface* validated = pages->getValidateItem();
    const bool back = validated == nullptr && pages->getBackItem() != nullptr;
    if (validated == nullptr && !back)
        return;
    if (back || validated->getFriendlyID().getId() == CloseButtonId)
        stopMainSocialPage();
    pages->resetValidateState();
}

void LKF_HelpMenu::stopMainSocialPage()
{
    m_state = State_Closing;
    if (m_owner != nullptr)
        m_owner->stopHelpPage();
    else if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->UI_StopHelpMenu();
}
} // namespace ZOR
