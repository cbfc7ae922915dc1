#include "engine/zinput/TouchSurfacesManager.h"

#include "core/log/Log.h"
#include "engine/zinput/TouchSurface.h"
#include "engine/zinput/ZInputManager.h"
#include "engine/zinput/ZTouchInputDevice.h"

namespace ZOR
{
namespace
{
bool validEnvironment(u32 environment)
{
    return environment < TouchSurfacesManager::Environment_Count;
}
} // namespace

void TouchSurfacesManager::registerTouchSurface(TouchSurface* surface)
{
    if (!surface)
        return;
    for (u32 i = 0; i < m_surfaces.size(); ++i)
    {
        if (m_surfaces[i] == surface)
            return;
    }
    if (!m_surfaces.push_back(surface))
    {
        ZOR_LOG_ERROR("[TouchSurfacesManager] no memory to register a touch surface");
        return;
    }
    if (ZInputManager* input = ZInputManager::getptr())
        input->addDevice<ZTouchInputDevice>(surface->getControllerId());
}

void TouchSurfacesManager::unregisterTouchSurface(TouchSurface* surface)
{
    for (u32 i = 0; i < m_surfaces.size(); ++i)
    {
        if (m_surfaces[i] != surface)
            continue;
        m_surfaces[i] = m_surfaces.back();
        m_surfaces.pop_back();
        if (ZInputManager* input = ZInputManager::getptr())
            input->removeTouchDevice(surface->getControllerId());
        return;
    }
}

void TouchSurfacesManager::addListener(ITouchListener* listener, ObjectRef owner, u32 priority, Environment environment)
{
    if (!validEnvironment(environment) || !listener)
        return;
    listener->enabled = true;
    SafeArray<ListenerEntry, 8, MemoryId::mId_SafeArray>& list = m_listeners[environment];
    u32 position = 0;
    while (position < list.size() && list[position].priority <= priority)
        ++position;
    ListenerEntry entry;
    entry.listener = listener;
    entry.owner = owner;
    entry.priority = priority;
    if (!list.insert(entry, position))
        ZOR_LOG_ERROR("[TouchSurfacesManager] no memory for a touch listener of priority %u", priority);
}

void TouchSurfacesManager::removeListener(ITouchListener* listener, Environment environment)
{
    if (!validEnvironment(environment))
        return;
    SafeArray<ListenerEntry, 8, MemoryId::mId_SafeArray>& list = m_listeners[environment];
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i].listener == listener)
        {
            list.removeAt(i);
            return;
        }
    }
}

void TouchSurfacesManager::setEnvironmentActive(bool active, Environment environment)
{
    if (!validEnvironment(environment) || m_active[environment] == active)
        return;
    m_active[environment] = active;
    m_activityChanged[environment] = true;
}

void TouchSurfacesManager::pauseEnvironment(bool paused, Environment environment)
{
    if (validEnvironment(environment))
        m_paused[environment] = paused;
}

u32 TouchSurfacesManager::getListenerCount(Environment environment) const
{
    return validEnvironment(environment) ? m_listeners[environment].size() : 0u;
}

bool TouchSurfacesManager::isEnvironmentActive(Environment environment) const
{
    return validEnvironment(environment) && m_active[environment];
}

bool TouchSurfacesManager::isEnvironmentPaused(Environment environment) const
{
    return validEnvironment(environment) && m_paused[environment];
}

void TouchSurfacesManager::update()
{
    for (u32 i = 0; i < m_surfaces.size(); ++i)
        m_surfaces[i]->update();
    dispatchEventsToListeners();
}

void TouchSurfacesManager::postUpdate()
{
    for (u32 i = 0; i < m_surfaces.size(); ++i)
        m_surfaces[i]->postUpdate();
}

void TouchSurfacesManager::dispatchEventsToListeners()
{
    m_batch.clear();
    for (u32 s = 0; s < m_surfaces.size(); ++s)
    {
        TouchSurface* surface = m_surfaces[s];
        if (!surface->hasNewData())
            continue;
        for (u32 t = 0; t < surface->getTouchCount(); ++t)
        {
            const TouchData& touch = surface->getTouch(t);
            if (touch.state != TouchData::State_None && !m_batch.push_back(touch))
                ZOR_LOG_ERROR("[TouchSurfacesManager] no memory for the touch batch");
        }
        surface->clearNewData();
    }

    for (u32 e = 0; e < Environment_Count; ++e)
    {
        const Environment environment = static_cast<Environment>(e);
        if (m_paused[e])
        {
            m_activityChanged[e] = false;
            continue;
        }
        if (m_activityChanged[e])
        {
            m_activityChanged[e] = false;
            if (m_batch.empty())
                continue;
            // Announce the change: the touches end for an environment that
            // went inactive and begin again for one that came back.
            m_changedBatch = m_batch;
            for (u32 t = 0; t < m_changedBatch.size(); ++t)
            {
                TouchData& touch = m_changedBatch[t];
                if (!m_active[e])
                    touch.state = TouchData::State_Ended;
                else if (touch.state == TouchData::State_Moved)
                    touch.state = TouchData::State_Began;
            }
            dispatchToEnvironment(m_changedBatch, environment);
        }
        else if (m_active[e] && !m_batch.empty())
        {
            dispatchToEnvironment(m_batch, environment);
        }
    }
}

void TouchSurfacesManager::dispatchToEnvironment(const TouchDataList& batch, Environment environment)
{
    SafeArray<ListenerEntry, 8, MemoryId::mId_SafeArray>& list = m_listeners[environment];
    // The size is read again after each call: listeners added or removed by
    // a listener take effect in this loop.
    for (u32 i = 0; i < list.size(); ++i)
    {
        ITouchListener* listener = list[i].listener;
        if (listener && listener->enabled)
            listener->Receive(batch);
    }
}
} // namespace ZOR
