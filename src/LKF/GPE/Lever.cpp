#include "LKF/GPE/Lever.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
bool LKF_Lever::RepairLever(const ActorRef& item)
{
    if (!m_needsHandle)
        return false;
    const Actor* actor = AIUtils::getActor(item);
    const LKF_InteractiveGenComponent* handle =
        actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (handle == nullptr || !acceptsItem(handle->getItemType()))
        return false;
    m_handle = item;
    m_needsHandle = false;
    return true;
}
} // namespace ZOR
