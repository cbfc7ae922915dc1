#include "LKF/Interaction/InteractionManager.h"

#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
InteractionManager* InteractionManager::s_instance = nullptr;
Actor* InteractionManager::m_mainCharacter = nullptr;
bool InteractionManager::m_listenerAdded = false;

void InteractionManager::createSingleton()
{
    s_instance = new (MemoryId::mId_System) InteractionManager();
    m_mainCharacter = nullptr;
    m_listenerAdded = false;
}

void InteractionManager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

InteractionManager::~InteractionManager()
{
    m_interactions.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

void InteractionManager::update(f32)
{
    for (auto it = m_interactions.begin(); it != m_interactions.end();)
    {
        if (it->first.getActor() == nullptr)
            it = m_interactions.erase(it);
        else
            ++it;
    }
}

void InteractionManager::setInteraction(ActorRef actor, InGameInteraction* interaction)
{
    if (interaction == nullptr)
    {
        m_interactions.erase(actor);
        return;
    }
    m_interactions[actor] = interaction;
}

InGameInteraction* InteractionManager::getInteraction(ActorRef actor) const
{
    const auto it = m_interactions.find(actor);
    return it != m_interactions.end() ? it->second : nullptr;
}

void TranslateKeyboardGameplayActions(f32 value, const StringID& action, f32& outValue, StringID& outAction)
{
    outValue = value;
    outAction = action;
}
} // namespace ZOR
