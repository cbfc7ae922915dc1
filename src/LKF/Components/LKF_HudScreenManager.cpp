#include "LKF/Components/LKF_HudScreenManager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
EventManager* events()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

LKF_HudScreenManager::~LKF_HudScreenManager()
{
    stopListening();
}

void LKF_HudScreenManager::start(u32 eventClassId)
{
    m_open = false;
    m_closing = false;
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = game != nullptr ? game->getGameConfig() : nullptr;
    m_hudIconSetting = config != nullptr ? config->m_hudIconSetting : 0.0f;
    if (m_listening && m_listenedClassId == eventClassId)
        return;
    stopListening();
    if (EventManager* manager = events())
    {
        manager->registerEvent(eventClassId, this);
        m_listenedClassId = eventClassId;
        m_listening = true;
    }
}

void LKF_HudScreenManager::stopListening()
{
    if (!m_listening)
        return;
    if (EventManager* manager = events())
        manager->unregisterEvent(m_listenedClassId, this);
    m_listening = false;
}

bool LKF_HudScreenManager::open(bool force)
{
    if (m_open || (!force && !m_canBeOpenInGame))
        return false;
    m_open = true;
    m_closing = false;
    return true;
}

void LKF_HudScreenManager::close(bool animated)
{
    if (m_open && animated)
        m_closing = true;
    m_open = false;
}
} // namespace ZOR
