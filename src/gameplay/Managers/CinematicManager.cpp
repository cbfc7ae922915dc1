#include "gameplay/Managers/CinematicManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
CinematicManager* CinematicManager::s_instance = nullptr;

void CinematicManager::create()
{
    s_instance = new (MemoryId::mId_System) CinematicManager();
}
} // namespace ZOR
