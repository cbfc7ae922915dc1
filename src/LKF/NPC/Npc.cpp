#include "LKF/NPC/Npc.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/NPC/LKF_NPC_Manager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"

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

u32 Npc::getPlayerFaction()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const Actor* player = manager != nullptr ? manager->getMainActivePlayer().getActor() : nullptr;
    const LKF_Tavish* character = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    return character != nullptr ? character->getFaction() : 0u;
}
} // namespace ZOR
