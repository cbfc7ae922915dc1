#include "gameplay/DRCInteractManager.h"

#include "core/log/Log.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/Actor.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
DRCInteractManager* DRCInteractManager::ms_instance = nullptr;

void DRCInteractManager::registerActor(Actor* actor, u32 priority)
{
    u32 index = 0;
    while (index < m_actors.size() && m_actors[index].priority <= priority)
        ++index;
    InteractActor entry;
    entry.actor = actor;
    entry.priority = priority;
    if (!m_actors.insert(entry, index))
        ZOR_LOG_ERROR("DRCInteractManager: no memory to register an actor");
}

void DRCInteractManager::unregisterActor(Actor* actor)
{
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i].actor == actor)
        {
            m_actors.removeAt(i);
            return;
        }
    }
}

void DRCInteractManager::listenTo(TouchSurfacesManager* touches)
{
    if (m_touches != nullptr)
        m_touches->removeListener(this, TouchSurfacesManager::Environment_Gameplay);
    m_touches = touches;
    if (m_touches != nullptr)
        m_touches->addListener(this, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
    m_down.clear();
}

i32 DRCInteractManager::findDown(const TouchData& touch) const
{
    for (u32 i = 0; i < m_down.size(); ++i)
    {
        if (m_down[i].touch.touchId == touch.touchId && m_down[i].touch.controllerId == touch.controllerId)
            return static_cast<i32>(i);
    }
    return -1;
}

void DRCInteractManager::Receive(const TouchDataList& touches)
{
    for (u32 t = 0; t < touches.size(); ++t)
    {
        const TouchData& touch = touches[t];
        const i32 down = findDown(touch);
        if (touch.state == TouchData::State_Ended)
        {
            if (down >= 0)
                m_down.removeAt(static_cast<u32>(down));
            sendInteraction(touch, TouchData::State_Ended);
            sendInteraction(touch, TouchData::State_None);
            continue;
        }
        if (touch.state != TouchData::State_Began && touch.state != TouchData::State_Moved)
            continue;
        if (down >= 0)
        {
            m_down[static_cast<u32>(down)].touch = touch;
            m_down[static_cast<u32>(down)].recorded = true;
        }
        else
        {
            DownTouch entry;
            entry.touch = touch;
            entry.recorded = true;
            if (!m_down.push_back(entry))
                ZOR_LOG_ERROR("DRCInteractManager: no memory to follow a touch");
        }
        sendInteraction(touch, touch.state);
    }
}

void DRCInteractManager::endDownTouches()
{
    while (!m_down.empty())
    {
        const TouchData touch = m_down.back().touch;
        m_down.pop_back();
        sendInteraction(touch, TouchData::State_None);
    }
}

void DRCInteractManager::update()
{
    if (m_touches != nullptr && (m_touches->isEnvironmentPaused(TouchSurfacesManager::Environment_Gameplay) ||
                                 !m_touches->isEnvironmentActive(TouchSurfacesManager::Environment_Gameplay)))
    {
        endDownTouches();
        return;
    }
    // An interaction may end a touch (an actor that stops the game): the
    // list is read again after each send.
    for (u32 i = 0; i < m_down.size(); ++i)
    {
        if (m_down[i].recorded)
        {
            m_down[i].recorded = false;
            continue;
        }
        TouchData held = m_down[i].touch;
        held.screenPrevPos = held.screenPos;
        held.screenDelta = Vec2d(0.0f, 0.0f);
        held.rawPrevPos = held.rawPos;
        held.rawDelta = Vec2d(0.0f, 0.0f);
        sendInteraction(held, HeldState);
    }
}

u32 DRCInteractManager::sendInteraction(const TouchData& touch, u32 state)
{
    // The actors are taken by reference first: an interaction may make an
    // actor leave the list, or destroy it.
    SafeArray<ObjectRef, 16, MemoryId::mId_SafeArray> receivers;
    for (u32 i = 0; i < m_actors.size(); ++i)
    {
        if (m_actors[i].actor != nullptr && !receivers.push_back(m_actors[i].actor->getRef()))
            ZOR_LOG_ERROR("DRCInteractManager: no memory for the receivers of a touch");
    }
    EventDRCInteract interact;
    TouchData data = touch;
    data.state = state;
    interact.setTouch(data);
    for (u32 i = 0; i < receivers.size(); ++i)
    {
        Actor* actor = AIUtils::getActor(receivers[i]);
        if (actor == nullptr)
            continue;
        interact.setResult(0);
        actor->onEvent(&interact);
        if (interact.getResult() != 0 && state != TouchData::State_None)
            return interact.getResult();
    }
    return 0;
}
} // namespace ZOR
