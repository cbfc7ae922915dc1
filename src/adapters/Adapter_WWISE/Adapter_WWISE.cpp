#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "core/log/Log.h"

namespace ZOR
{
void Adapter_WWISE::init(bool recordOutput)
{
    m_recordOutput = recordOutput;
    m_running = true;
    ZOR_LOG_INFO("[Adapter_WWISE] audio started%s", recordOutput ? " (recording output)" : "");
}

void Adapter_WWISE::update(f32 dt)
{
    (void)dt;
    if (m_running)
        ++m_updateCount;
}

void Adapter_WWISE::destroy()
{
    m_running = false;
    m_pauseMask = 0;
}

void Adapter_WWISE::fastDestroy()
{
    m_running = false;
}

void Adapter_WWISE::pauseImmediate(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask |= 1u << id;
}

void Adapter_WWISE::resumeImmediate(AudioPauseID id)
{
    if (id < 32)
        m_pauseMask &= ~(1u << id);
}

void Adapter_WWISE::unregisterObjectRef(ObjectRef ref)
{
    (void)ref;
    ++m_unregistered;
}
} // namespace ZOR
