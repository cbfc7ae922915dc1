#include "engine/actors/components/Camera/CameraControllerManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
CameraControllerManager* CameraControllerManager::s_managers[MAX_MANAGERS] = {};

void CameraControllerManager::init(u32 count)
{
    if (count > MAX_MANAGERS)
        count = MAX_MANAGERS;
    for (u32 id = 0; id < count; ++id)
    {
        if (s_managers[id] == nullptr)
            s_managers[id] = new (MemoryId::mId_System) CameraControllerManager(id);
    }
}

void CameraControllerManager::destroy()
{
    for (CameraControllerManager*& manager : s_managers)
    {
        delete manager;
        manager = nullptr;
    }
}

void CameraControllerManager::onEndUpdateProcess(u32 mask, f32 dt)
{
    for (u32 id = 0; id < MAX_MANAGERS; ++id)
    {
        if (s_managers[id] != nullptr && (mask & (1u << id)) != 0)
            s_managers[id]->onEndUpdate(dt);
    }
}

bool CameraControllerManager::getShakeConfig(u32, const StringID&, CameraShake&)
{
    return false;
}

CameraControllerManager* CameraControllerManager::getManager(u32 id)
{
    return id < MAX_MANAGERS ? s_managers[id] : nullptr;
}

u32 CameraControllerManager::getManagerCount()
{
    u32 count = 0;
    for (const CameraControllerManager* manager : s_managers)
        count += manager != nullptr ? 1 : 0;
    return count;
}

void CameraControllerManager::onEndUpdate(f32)
{
    ++m_endUpdateCount;
}
} // namespace ZOR
