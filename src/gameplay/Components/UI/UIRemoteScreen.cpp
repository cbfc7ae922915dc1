#include "gameplay/Components/UI/UIRemoteScreen.h"

#include "engine/UI/UIMenuManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
bool isRemoteUI()
{
    const UIMenuManager* menus = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
    return menus != nullptr && menus->useRemoteUI();
}
} // namespace ZOR
