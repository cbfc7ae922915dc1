#include "gameplay/AI/EventDelayHandler.h"

#include "core/memory/Memory.h"

namespace ZOR
{
EventDelayHandler* EventDelayHandler::s_instance = nullptr;

void EventDelayHandler::create()
{
    s_instance = new (MemoryId::mId_System) EventDelayHandler();
}

void EventDelayHandler::destroy()
{
    if (s_instance == nullptr)
        return;
    delete s_instance;
    s_instance = nullptr;
}

void EventDelayHandler::update(f32)
{
    ++m_updateCount;
}
} // namespace ZOR
