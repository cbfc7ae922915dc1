#include "gameplay/Managers/PadRumbleManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
PadRumbleManager* PadRumbleManager::s_instance = nullptr;

void PadRumbleManager::create()
{
    s_instance = new (MemoryId::mId_System) PadRumbleManager();
}
} // namespace ZOR
