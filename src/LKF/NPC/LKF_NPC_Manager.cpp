#include "LKF/NPC/LKF_NPC_Manager.h"

#include "core/memory/Memory.h"

namespace ZOR
{
LKF_NPC_Manager* LKF_NPC_Manager::s_instance = nullptr;

void LKF_NPC_Manager::createSingleton()
{
    s_instance = new (MemoryId::mId_System) LKF_NPC_Manager();
}

void LKF_NPC_Manager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

LKF_NPC_Manager::~LKF_NPC_Manager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool LKF_NPC_Manager::registerNPC(Npc* npc)
{
    if (npc == nullptr)
        return false;
    if (m_npcs.find(npc) != SafeArray<Npc*>::InvalidIndex)
        return true;
    return m_npcs.push_back(npc);
}

void LKF_NPC_Manager::unregisterNPC(Npc* npc)
{
    const u32 at = m_npcs.find(npc);
    if (at != SafeArray<Npc*>::InvalidIndex)
        m_npcs.removeAtUnordered(at);
}
} // namespace ZOR
