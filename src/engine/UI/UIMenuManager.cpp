#include "engine/UI/UIMenuManager.h"

#include "core/memory/Memory.h"
#include "core/string/StringID.h"
#include "engine/UI/UIMenu.h"

namespace ZOR
{
void UIMenuManager::init()
{
    m_initialized = true;
}

void UIMenuManager::loadMenus()
{
    m_menusLoaded = true;
}

void UIMenuManager::update(f32 dt)
{
    ++m_updateCount;
    if (m_maskRefreshDelay > 0.0)
    {
        m_maskRefreshDelay -= static_cast<f64>(dt);
        if (m_maskRefreshDelay < 0.0)
            m_maskRefreshDelay = 0.0;
    }
}

UIMenuManager::~UIMenuManager()
{
    for (u32 i = 0; i < m_menus.size(); ++i)
        delete m_menus[i];
}

UIMenu* UIMenuManager::addUIMenu(const StringID& menuId)
{
    if (UIMenu* existing = getUIMenu(menuId))
        return existing;
    UIMenu* menu = new (MemoryId::mId_MenuManager) UIMenu(menuId);
    if (!menu)
        return nullptr;
    if (!m_menus.push_back(menu))
    {
        delete menu;
        return nullptr;
    }
    return menu;
}

UIMenu* UIMenuManager::showUIMenu(const StringID& menuId)
{
    UIMenu* menu = getUIMenu(menuId);
    if (menu)
        menu->setDisplayed(true);
    return menu;
}

void UIMenuManager::hideUIMenu(const StringID& menuId)
{
    if (UIMenu* menu = getUIMenu(menuId))
    {
        menu->setDisplayed(false);
        menu->clearAnswer();
    }
}

bool UIMenuManager::isDisplayUIMenu(const StringID& menuId) const
{
    const UIMenu* menu = getUIMenu(menuId);
    return menu && menu->isDisplayed();
}

UIMenu* UIMenuManager::getUIMenu(const StringID& menuId) const
{
    for (u32 i = 0; i < m_menus.size(); ++i)
    {
        if (m_menus[i]->getID() == menuId)
            return m_menus[i];
    }
    return nullptr;
}
} // namespace ZOR
