#include "gameplay/Components/Misc/AfterFxControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "gameplay/AI/AIUtils.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void AfterFxControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("useRadius", m_useRadius);
    serializer->Serialize("useBox", m_useBox);
    serializer->Serialize("nearDistance", m_nearDistance);
    serializer->Serialize("farDistance", m_farDistance);
    serializer->Serialize("nearColor", m_nearColor);
    serializer->Serialize("farColor", m_farColor);
    m_box.Serialize(serializer, flags);
    serializer->Serialize("toggleAfterFx", m_toggleAfterFx);
}

const AfterFxControllerComponent_Template* AfterFxControllerComponent::getControllerTemplate() const
{
    return getTemplateAs<AfterFxControllerComponent_Template>();
}

void AfterFxControllerComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    m_afterFx = m_actor != nullptr ? m_actor->GetComponent<AfterFxComponent>() : nullptr;
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (m_afterFx != nullptr && tpl != nullptr)
        m_afterFx->setColor(tpl->m_farColor);
    updateAABB();
}

void AfterFxControllerComponent::Update(f32)
{
    if (m_actor == nullptr)
        return;
    const Actor* player = AIUtils::getLeadLivePlayer(m_actor, PlayerIteratorType);
    if (player == nullptr)
        return;
    applyPlayerPosition(player->get2DPos());
}

f32 AfterFxControllerComponent::computeDistance(const Vec2d& playerPos) const
{
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return NoZoneDistance;
    const Vec2d actorPos = m_actor->get2DPos();
    if (tpl->m_useRadius)
        return (playerPos - actorPos).norm();
    if (tpl->m_useBox)
    {
        const Vec2d scale = m_actor->getScale();
        const f32 w = std::fabs(tpl->m_box.m_max.x - tpl->m_box.m_min.x) * scale.x * 0.5f;
        const f32 h = std::fabs(tpl->m_box.m_max.y - tpl->m_box.m_min.y) * scale.y * 0.5f;
        const f32 dx = std::min(std::fabs(playerPos.x - actorPos.x) - w, 0.0f);
        const f32 dy = std::min(std::fabs(playerPos.y - actorPos.y) - h, 0.0f);
        return std::max(dx, dy);
    }
    return NoZoneDistance;
}

f32 AfterFxControllerComponent::computeMix(f32 distance) const
{
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (tpl == nullptr)
        return 1.0f;
    const f32 span = tpl->m_farDistance - tpl->m_nearDistance;
    if (span > 0.0f)
    {
        const f32 clamped = std::min(std::max(distance, tpl->m_nearDistance), tpl->m_farDistance);
        return (clamped - tpl->m_nearDistance) / span;
    }
    return distance <= tpl->m_nearDistance ? 0.0f : 1.0f;
}

Color AfterFxControllerComponent::computeColor(f32 t) const
{
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (tpl == nullptr)
        return Color(1.0f, 1.0f, 1.0f, 1.0f);
    if (t >= 0.98f)
        return tpl->m_farColor;
    if (t <= 0.02f)
        return tpl->m_nearColor;
    const Color& n = tpl->m_nearColor;
    const Color& f = tpl->m_farColor;
    return Color(n.m_r * (1.0f - t) + f.m_r * t, n.m_g * (1.0f - t) + f.m_g * t, n.m_b * (1.0f - t) + f.m_b * t,
                 n.m_a * (1.0f - t) + f.m_a * t);
}

void AfterFxControllerComponent::applyPlayerPosition(const Vec2d& playerPos)
{
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (tpl == nullptr)
        return;
    const f32 t = computeMix(computeDistance(playerPos));
    const bool far = t == 1.0f;
    if (tpl->m_toggleAfterFx)
    {
        if (m_afterFx != nullptr)
        {
            if (!far && m_wasFar)
                m_afterFx->setActive(true);
            else if (far && !m_wasFar)
                m_afterFx->setActive(false);
        }
        m_wasFar = far;
    }
    if (m_afterFx != nullptr)
        m_afterFx->setColor(computeColor(t));
    updateAABB();
}

void AfterFxControllerComponent::updateAABB()
{
    const AfterFxControllerComponent_Template* tpl = getControllerTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    AABB box(pos);
    if (tpl->m_useRadius)
    {
        const f32 half = std::max(tpl->m_farDistance, 0.0f);
        box = AABB(pos - Vec2d(half, half), pos + Vec2d(half, half));
    }
    else if (tpl->m_useBox)
    {
        const Vec2d scale = m_actor->getScale();
        const Vec2d grow(tpl->m_farDistance, tpl->m_farDistance);
        const Vec2d a = tpl->m_box.m_min * scale;
        const Vec2d b = tpl->m_box.m_max * scale;
        const Vec2d lo(std::min(a.x, b.x), std::min(a.y, b.y));
        const Vec2d hi(std::max(a.x, b.x), std::max(a.y, b.y));
        box = AABB(pos + lo - grow, pos + hi + grow);
    }
    m_actor->growAABB(box);
}
} // namespace ZOR
