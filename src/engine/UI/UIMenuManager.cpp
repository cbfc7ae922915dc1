#include "engine/UI/UIMenuManager.h"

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

UIMenu* UIMenuManager::showUIMenu(const StringID&)
{
    return nullptr;
}

void UIMenuManager::hideUIMenu(const StringID&) {}

bool UIMenuManager::isDisplayUIMenu(const StringID&) const
{
    return false;
}

UIMenu* UIMenuManager::getUIMenu(const StringID&) const
{
    return nullptr;
}
} // namespace ZOR
