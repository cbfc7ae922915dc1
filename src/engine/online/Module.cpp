#include "engine/online/Module.h"

namespace ZOR::online
{
void Module::connect(bool)
{
    if (m_enabled && m_state == State_Disconnected)
        m_state = State_Connecting;
}
} // namespace ZOR::online
