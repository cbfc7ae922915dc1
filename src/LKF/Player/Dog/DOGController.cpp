#include "LKF/Player/Dog/DOGController.h"

#include "core/serializer/CSerializerObject.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
DOGController::DOGController() = default;

DOGController::~DOGController() = default;

void DOGController::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    ActorComponent::SerializeImpl(serializer, flags);
}

void DOGController::SetActivity(u32 activity, bool clearObeyTarget)
{
    if (activity == m_activity)
        return;
    if (m_activity == DOG_Activity_Obey && clearObeyTarget)
        m_obeyTarget = ActorRef();
    if (activity == DOG_Activity_Waiting || activity == DOG_Activity_Roaming)
        m_acceptsOrders = true;
    if (activity == DOG_Activity_PlayWithMaster)
        m_activityTimeLimit = 0.0f;
    m_activity = activity;
    m_activityTime = 0.0f;
}

bool DOGController::CanFollowMaster(const ActorRef& master) const
{
    if (!m_canFollow)
        return false;
    const Actor* masterActor = master.getActor();
    if (masterActor != nullptr && m_actor != nullptr &&
        std::fabs(masterActor->get2DPos().y - m_actor->get2DPos().y) > 1.5f)
        return false;
    if (m_activity == DOG_Activity_Disturb)
        return false;
    return CanAcceptOrder();
}
} // namespace ZOR
