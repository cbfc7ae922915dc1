#include "gameplay/Managers/LinkManager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LinkManager* LinkManager::s_instance = nullptr;

void LinkManager::create()
{
    s_instance = new (MemoryId::mId_Blackboard) LinkManager();
}

void LinkManager::destroy()
{
    if (s_instance == nullptr)
        return;
    delete s_instance;
    s_instance = nullptr;
}
} // namespace ZOR
