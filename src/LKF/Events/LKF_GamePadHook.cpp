#include "LKF/Events/LKF_GamePadHook.h"

#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
void broadcastGamePadActivation(bool active)
{
    EventManager* events = Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
    if (!events)
        return;
    LKF_EventActivateGamePad event;
    event.setConnected(active);
    events->broadcastEvent(&event);
}
} // namespace

InputHooks makeLKFInputHooks()
{
    InputHooks hooks;
    hooks.gamePadActivation = &broadcastGamePadActivation;
    return hooks;
}
} // namespace ZOR
