#include "LKF/Basic/LKF_GameDataManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
void LKF_GameDataManager::create()
{
    GameDataManager::s_instance = new (MemoryId::mId_System) LKF_GameDataManager();
}
} // namespace ZOR
