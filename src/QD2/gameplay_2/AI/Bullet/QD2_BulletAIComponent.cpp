#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void QD2_BulletAIComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(QD2_EventSetDirection::GetClassCRCStatic(), this);
}

void QD2_BulletAIComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (const auto* direction =
            IRTTIObject::SafeDynamicCast<QD2_EventSetDirection>(event, QD2_EventSetDirection::GetClassCRCStatic()))
        setDirection(direction->getDirection());
}

void QD2_BulletAIComponent::setDirection(const Vec2d& direction)
{
    const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    m_direction = length > 0.00001f ? Vec2d(direction.x / length, direction.y / length) : Vec2d(0.0f, 0.0f);
    const auto* tpl = static_cast<const QD2_BulletAIComponent_Template*>(getTemplate());
    m_flightSpeed = m_speedOverride > 0.0f ? m_speedOverride : (tpl != nullptr ? tpl->m_speed : 0.0f);
}
} // namespace ZOR
