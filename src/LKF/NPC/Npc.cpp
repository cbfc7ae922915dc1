#include "LKF/NPC/Npc.h"

#include "LKF/NPC/LKF_NPC_Manager.h"

namespace ZOR
{
void Npc::onBecomeActive()
{
    if (LKF_NPC_Manager::s_instance != nullptr)
        LKF_NPC_Manager::s_instance->registerNPC(this);
}

void Npc::onBecomeInactive()
{
    if (LKF_NPC_Manager::s_instance != nullptr)
        LKF_NPC_Manager::s_instance->unregisterNPC(this);
}
} // namespace ZOR
