#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
void BoxInterpolatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InterpolatorComponent");
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("InterpolatorComponent");
    // The boxes are placed data: cooked and runtime archives, not checkpoints.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
    {
        m_innerBox.Serialize(serializer, flags);
        m_outerBox.Serialize(serializer, flags);
    }
    serializer->endMeetsConditionFlags();
}

void BoxInterpolatorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // The interpolators' shared template part: the base, then the input and
    // where the tested position comes from.
    serializer->OpenGroupSuper("InterpolatorComponent_Template");
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("inputName", m_inputName);
    serializer->Serialize("usePlayerPosition", m_usePlayerPosition);
    serializer->Serialize("spareFlag1", m_spareFlag1);
    serializer->Serialize("spareFlag2", m_spareFlag2);
    serializer->Serialize("spareMode", m_spareMode);
    serializer->CloseGroupSuper("InterpolatorComponent_Template");
}

void BoxInterpolatorComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_linkComponent = m_actor ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void BoxInterpolatorComponent::sendEventInput(f32 value)
{
    const auto* tpl = static_cast<const BoxInterpolatorComponent_Template*>(getTemplate());
    EventSetFloatInput input;
    input.setInputId(tpl ? tpl->m_inputName : StringID(StringID::InvalidId));
    input.setValue(value);
    if (m_actor)
        m_actor->onEvent(&input);
    if (m_linkComponent)
        m_linkComponent->sendEventToChildren(&input, false);
}

Vec2d BoxInterpolatorComponent::getInputPos() const
{
    return Vec2d(0.0f, 0.0f);
}

namespace
{
// How far v is from [innerMin, innerMax] towards [outerMin, outerMax]: 0
// inside the inner range, 1 at or beyond the outer range.
f32 axisFraction(f32 v, f32 innerMin, f32 innerMax, f32 outerMin, f32 outerMax)
{
    if (v < innerMin)
        return innerMin > outerMin ? (innerMin - v) / (innerMin - outerMin) : 1.0f;
    if (v > innerMax)
        return outerMax > innerMax ? (v - innerMax) / (outerMax - innerMax) : 1.0f;
    return 0.0f;
}
} // namespace

f32 BoxInterpolatorComponent::CalculateInterpolationValue()
{
    Vec2d local = getInputPos();
    if (m_actor)
    {
        const Vec3d origin = m_actor->getPos();
        const f32 dx = local.x - origin.x;
        const f32 dy = local.y - origin.y;
        const f32 angle = -m_actor->getAngle();
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        local = Vec2d(dx * c - dy * s, dx * s + dy * c);
        const Vec2d scale = m_actor->getScale();
        local.x = scale.x != 0.0f ? local.x / scale.x : 0.0f;
        local.y = scale.y != 0.0f ? local.y / scale.y : 0.0f;
    }
    // Published when it reaches an end, and at every computation between.
    if (m_innerBox.contains(local))
    {
        if (m_interpolationValue < 1.0f)
        {
            m_interpolationValue = 1.0f;
            sendEventInput(1.0f);
        }
    }
    else if (m_outerBox.contains(local))
    {
        const f32 fx = axisFraction(local.x, m_innerBox.getMin().x, m_innerBox.getMax().x, m_outerBox.getMin().x,
                                    m_outerBox.getMax().x);
        const f32 fy = axisFraction(local.y, m_innerBox.getMin().y, m_innerBox.getMax().y, m_outerBox.getMin().y,
                                    m_outerBox.getMax().y);
        m_interpolationValue = std::clamp(1.0f - std::max(fx, fy), 0.0f, 1.0f);
        sendEventInput(m_interpolationValue);
    }
    else if (m_interpolationValue > 0.0f)
    {
        m_interpolationValue = 0.0f;
        sendEventInput(0.0f);
    }
    return m_interpolationValue;
}
} // namespace ZOR
