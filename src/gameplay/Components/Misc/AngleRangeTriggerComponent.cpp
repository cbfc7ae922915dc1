#include "gameplay/Components/Misc/AngleRangeTriggerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_angleRangeTwoPi = 6.2831855f;

} // namespace

void AngleRangeTriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void AngleRangeTriggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("minAngle", m_minAngle);
        serializer->Serialize("maxAngle", m_maxAngle);
        serializer->Serialize("margin", m_margin);
        serializer->SerializeEnum("initialEventMode", m_initialEventMode);
    }
    serializer->endMeetsConditionFlags();
    EventSender::serializeGroup(serializer, "enterSender", m_enterSender, flags);
    EventSender::serializeGroup(serializer, "exitSender", m_exitSender, flags);
}

f32 AngleRangeTriggerComponent::wrap(f32 x)
{
    if (x < 0.0f)
        return std::fmod(x, k_angleRangeTwoPi) + k_angleRangeTwoPi;
    if (x >= k_angleRangeTwoPi)
        return std::fmod(x, k_angleRangeTwoPi);
    return x;
}

bool AngleRangeTriggerComponent::inArc(f32 lo, f32 hi, f32 a)
{
    if (lo < hi)
        return lo <= a && a <= hi;
    return a >= lo || a <= hi;
}

void AngleRangeTriggerComponent::initAngles()
{
    const f32 lo = m_minAngle.ToRadians();
    const f32 hi = m_maxAngle.ToRadians();
    const f32 margin = m_margin.ToRadians();
    m_outerMin = wrap(lo - margin);
    m_outerMax = wrap(hi + margin);
    m_innerMax = wrap(hi - margin);
    m_innerMin = wrap(lo + margin);
}

void AngleRangeTriggerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_enterSender.init(m_actor, true);
    m_exitSender.init(m_actor, true);
    initAngles();
}

void AngleRangeTriggerComponent::validate(bool& ok)
{
    ok = true;
    if (m_minAngle.ToRadians() > m_maxAngle.ToRadians())
        m_minAngle = m_maxAngle;
    const f32 range = m_maxAngle.ToRadians() - m_minAngle.ToRadians();
    if (2.0f * m_margin.ToRadians() > range)
    {
        m_margin = Angle(range / 2.0f);
        initAngles();
    }
}

void AngleRangeTriggerComponent::Update(f32)
{
    if (m_actor == nullptr)
        return;
    const f32 a = wrap(m_actor->getAngle());
    switch (m_state)
    {
    case State_Inside:
        if (!inArc(m_outerMin, m_outerMax, a))
        {
            m_state = State_Outside;
            m_exitSender.sendEvent(nullptr, false);
        }
        break;
    case State_Outside:
        // The outside arc, widened by the margin on both sides.
        if (!inArc(m_innerMax, m_innerMin, a))
        {
            m_state = State_Inside;
            m_enterSender.sendEvent(nullptr, false);
        }
        break;
    default:
        // The first update tests the raw bounds.
        if (inArc(m_minAngle.ToRadians(), m_maxAngle.ToRadians(), a))
        {
            m_state = State_Inside;
            if (m_initialEventMode == InitialEnter || m_initialEventMode == InitialBoth)
                m_enterSender.sendEvent(nullptr, false);
        }
        else
        {
            m_state = State_Outside;
            if (m_initialEventMode == InitialExit || m_initialEventMode == InitialBoth)
                m_exitSender.sendEvent(nullptr, false);
        }
        break;
    }
}
} // namespace ZOR
