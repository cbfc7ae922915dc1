#include "gameplay/AI/AIUtils.h"

#include "engine/events/TriggerEvents.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/WorldManager.h"

namespace ZOR
{
bool AIUtils::matchEvent(const Event* expected, const Event* received)
{
    if (expected == nullptr || received == nullptr)
        return false;
    if (!received->IsClassCRC(expected->GetObjectClassCRC()))
        return false;
    if (expected->IsClassCRC(EventTrigger::GetClassCRCStatic()))
        return static_cast<const EventTrigger*>(expected)->getActivated() ==
               static_cast<const EventTrigger*>(received)->getActivated();
    if (expected->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        return static_cast<const EventGeneric*>(expected)->getId() ==
               static_cast<const EventGeneric*>(received)->getId();
    return true;
}

void AIUtils::setAlwaysActive(Pickable* pickable, bool alwaysActive)
{
    if (pickable == nullptr || pickable->getIs2D())
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->getWorldUpdate().setAlwaysActive(pickable, alwaysActive);
}
} // namespace ZOR
