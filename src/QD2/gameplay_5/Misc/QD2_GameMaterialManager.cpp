#include "QD2/gameplay_5/Misc/QD2_GameMaterialManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
void QD2_GameMaterialManager::create()
{
    GameMaterialManager::s_instance = new (MemoryId::mId_System) QD2_GameMaterialManager();
}
} // namespace ZOR
