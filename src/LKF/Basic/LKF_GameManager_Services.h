#pragma once

// The engine services the game manager's operations reach through the
// manager registry (null while the registry or the service is missing).

#include "LKF/Basic/LKF_GameDataManager.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/UIItem.h"

namespace ZOR::GameManagerServices
{
inline UIMenuManager* menuManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

inline EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

// Sends the event to the event manager's listeners (nothing without one).
inline void broadcast(Event& event)
{
    if (EventManager* events = eventManager())
        events->broadcastEvent(&event);
}

// The universe of the game data (null without the data manager or a universe).
inline LKF_PersistentGameData_Universe* gameUniverse()
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    return data != nullptr ? data->getGameUniverse() : nullptr;
}

// The current language: the chosen one, the system's while none is chosen.
ZOR_LANGUAGE currentLanguage();

inline bool padConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

// Shows or hides the menu's child of that name, when there is one.
inline void showMenuChild(const UIMenuInterface* menu, const char* name, bool show)
{
    if (UIItemInterface* child = menu != nullptr ? menu->getChildComponent(StringID(name), true) : nullptr)
        child->setIsDisplay(show);
}

// Plays the animation of that name on an item that has one (an on/off
// button shows its state so).
inline void setItemAnim(UIItemInterface* item, const char* anim)
{
    if (auto* basic = dynamic_cast<UIItemBasic*>(item))
        basic->setAnim(StringID(anim));
}

inline f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr ? system->getTime() : 0.0;
}
} // namespace ZOR::GameManagerServices
