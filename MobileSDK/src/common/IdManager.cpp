#include "common/IdManager.h"

#include "common/SDKLog.h"

IdManager::IdManager()
{
    for (bool& slot : m_free)
        slot = true;
}

signed char IdManager::GetNextId()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < 128; ++i)
    {
        if (m_free[i])
        {
            m_free[i] = false;
            return static_cast<signed char>(i);
        }
    }
    Common_Log(MSDK_LOG_DEBUG, "MSDK -> To much request going on (MSDK_MAX_ID_MANAGER)");
    return -1;
}

void IdManager::FreeId(signed char id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (id >= 0 && id < MaxIds)
        m_free[static_cast<int>(id)] = true;
}
