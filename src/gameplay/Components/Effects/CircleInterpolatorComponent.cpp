#include "gameplay/Components/Effects/CircleInterpolatorComponent.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <algorithm>

namespace ZOR
{
namespace
{
const CircleInterpolatorComponent_Template* circleTemplateOf(const CircleInterpolatorComponent& component)
{
    const ActorComponent_Template* tpl = component.getTemplate();
    return tpl ? tpl->DynamicCast<CircleInterpolatorComponent_Template>(
                     CircleInterpolatorComponent_Template::GetClassCRCStatic())
               : nullptr;
}
} // namespace

void CircleInterpolatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InterpolatorComponent");
    InterpolatorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InterpolatorComponent");
}

void CircleInterpolatorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InterpolatorComponent_Template");
    InterpolatorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InterpolatorComponent_Template");
    serializer->Serialize("innerRadius", m_innerRadius);
    serializer->Serialize("outerRadius", m_outerRadius);
}

void CircleInterpolatorComponent::Update(f32)
{
    const auto* tpl = circleTemplateOf(*this);
    if (m_actor != nullptr && tpl != nullptr)
    {
        const f32 r = std::max(tpl->m_innerRadius, tpl->m_outerRadius);
        const Vec2d pos = m_actor->get2DPos();
        m_actor->growAABB(AABB(pos - Vec2d(r, r), pos + Vec2d(r, r)));
    }
    sendEventInput(getInputValue());
}

f32 CircleInterpolatorComponent::getInputValue() const
{
    const auto* tpl = circleTemplateOf(*this);
    const f32 inner = tpl ? tpl->m_innerRadius : 1.0f;
    const f32 outer = tpl ? tpl->m_outerRadius : 2.0f;
    const Vec2d centre = m_actor ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    const f32 d = (getInputPos() - centre).norm();
    if (outer == inner)
        return d <= inner ? 1.0f : 0.0f;
    const f32 t = std::max(0.0f, (d - inner) / (outer - inner));
    return t >= 1.0f ? 0.0f : 1.0f - t;
}
} // namespace ZOR
