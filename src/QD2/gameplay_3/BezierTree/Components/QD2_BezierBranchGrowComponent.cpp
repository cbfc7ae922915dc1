#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchGrowComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/curves/BaseCurveParams.h"
#include "engine/events/TriggerEvents.h"

#include <cmath>

namespace ZOR
{
// ---- template

void QD2_BezierBranchGrowComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
}

QD2_BezierBranchComponent* QD2_BezierBranchGrowComponent_Template::createInstance() const
{
    return new QD2_BezierBranchGrowComponent();
}

u32 QD2_BezierBranchGrowComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchGrowComponent::GetClassCRCStatic();
}

// ---- component

void QD2_BezierBranchGrowComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("initialValue", m_initialValue);
    serializer->Serialize("minValue", m_minValue);
    serializer->Serialize("maxValue", m_maxValue);
    serializer->Serialize("returnDelay", m_returnDelay);
    serializer->Serialize("restDelay", m_restDelay);
    serializer->Serialize("speed", m_speed);
    serializer->Serialize("smoothing", m_smoothing);
}

void QD2_BezierBranchGrowComponent::onLoaded()
{
    if (m_branch == nullptr)
        return;
    m_branch->getSubComponents<QD2_BezierBranchGrowComponent>(m_subGrowComponents);
    // A branch of no rest length has no speed: it stays where it is put
    // (the branch leaves its inverse rest length at 0).
    m_normalizedSpeed = m_speed * m_branch->getInvRestLength();
    if (m_branch->getInvRestLength() == 0.0f && m_speed != 0.0f)
        ZOR_LOG_WARNING("[QD2_BezierBranchGrowComponent] branch without rest length: it does not grow");
    if (!m_branch->isRoot())
        return;
    if (Actor* actor = m_branch->getActor(); actor != nullptr && !m_listening)
    {
        actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
        actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
        m_listening = true;
    }
    forceVal(-1.0f);
}

void QD2_BezierBranchGrowComponent::onDestroy()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (m_listening && actor != nullptr)
    {
        actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
        actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
    }
    m_listening = false;
}

const LogisticParams& QD2_BezierBranchGrowComponent::timeCurve()
{
    static const LogisticParams curve;
    return curve;
}

f32 QD2_BezierBranchGrowComponent::getSmoothedValue(f32 v) const
{
    const LogisticParams& curve = timeCurve();
    const bool growing = m_state == State_Growing;
    f32 s = v;
    switch (m_smoothing)
    {
    case Smoothing_EaseIn:
        s = growing ? 2.0f * curve.computeValue(v * 0.5f) : 2.0f * curve.computeValue(v * 0.5f + 0.5f) - 1.0f;
        break;
    case Smoothing_EaseOut:
        s = growing ? 2.0f * curve.computeValue(v * 0.5f + 0.5f) - 1.0f : 2.0f * curve.computeValue(v * 0.5f);
        break;
    case Smoothing_EaseInOut:
        s = curve.computeValue(v);
        break;
    default:
        break;
    }
    if (!(s > 0.0f))
        return 0.0f;
    return s < 1.0f ? s : 1.0f;
}

void QD2_BezierBranchGrowComponent::stop()
{
    setState(State_Idle);
    m_returnTimer = m_returnDelay;
    m_restTimer = m_restDelay;
}

bool QD2_BezierBranchGrowComponent::moveCursorTo(f32 value)
{
    if (std::fabs(m_branch->getLengthCursor() - value) < MinChange)
        return false;
    m_branch->setLengthCursor(value);
    return true;
}

void QD2_BezierBranchGrowComponent::forceVal(f32 x)
{
    stop();
    const f32 v = x < 0.0f ? m_initialValue : x;
    if (m_branch != nullptr)
    {
        moveCursorTo(v);
        // A jump, not a motion: nothing is sent to the branch's input.
        m_branch->setPreviousLengthCursor(v);
    }
    m_value = v;
    m_shrinkValue = v;
    for (QD2_BezierBranchGrowComponent* sub : m_subGrowComponents)
    {
        if (sub != nullptr)
            sub->forceVal(x);
    }
}

void QD2_BezierBranchGrowComponent::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
    {
        const StringID& id = generic->getId();
        if (id == StringID("pause"))
            stop();
        else if (id == StringID("open"))
            setState(State_Growing);
        else if (id == StringID("close"))
            setState(State_Shrinking);
        else if (id == StringID(ForceGrownId))
            forceVal(1.0f);
        else if (id == StringID(ForceRetractedId))
            forceVal(0.0f);
        return;
    }
    if (const auto* trigger = IRTTIObject::SafeDynamicCast<EventTrigger>(event, EventTrigger::GetClassCRCStatic()))
    {
        if (!trigger->getActivated())
            return;
        u32 next = State_Growing;
        if (m_state == State_Growing)
            next = State_Shrinking;
        else if (m_state == State_Shrinking)
            next = State_Growing;
        else
            next = m_value < 0.5f ? State_Growing : State_Shrinking;
        // A trigger re-sent while a checkpoint is restored only feeds the
        // next toggle before the update: the update takes requestedState.
        if (trigger->getFromRetriggerOnCheckpoint())
            m_state = next;
        else
            m_requestedState = next;
    }
}

void QD2_BezierBranchGrowComponent::update(f32 dt)
{
    m_state = m_requestedState;
    m_changed = false;
    if (m_branch == nullptr)
        return;
    f32 p = 0.0f;
    switch (m_state)
    {
    case State_Shrinking:
        for (QD2_BezierBranchGrowComponent* sub : m_subGrowComponents)
        {
            if (sub != nullptr)
                sub->setState(State_Shrinking);
        }
        p = m_shrinkValue - m_normalizedSpeed * dt;
        m_shrinkValue = p;
        break;
    case State_Growing:
        p = m_value + m_normalizedSpeed * dt;
        break;
    default:
        if (m_returnTimer < 0.0f && m_restTimer < 0.0f)
            return;
        m_returnTimer -= dt;
        m_restTimer -= dt;
        if (std::fabs(m_value - m_initialValue) > MinChange)
        {
            if (m_returnTimer < 0.0f && m_returnDelay >= 0.0f)
                setState(m_value > m_initialValue ? State_Shrinking : State_Growing);
        }
        else if (m_restTimer < 0.0f && m_restDelay >= 0.0f)
            setState(m_value < 0.5f ? State_Growing : State_Shrinking);
        return;
    }

    // Bounds: unset ones stop a motion towards the rest point at it.
    const f32 c = m_branch->getLengthCursor();
    const f32 i = m_initialValue;
    const f32 lower = m_minValue >= 0.0f ? m_minValue : (c < i ? 0.0f : i);
    const f32 upper = m_maxValue >= 0.0f ? m_maxValue : (c > i ? 1.0f : i);
    const f32 s = getSmoothedValue(p);

    bool moved = false;
    if (c != i && m_state == State_Growing && s >= upper)
    {
        moved = moveCursorTo(upper);
        if (upper < 1.0f)
            stop();
        p = upper;
    }
    else if (c != i && m_state == State_Shrinking && s <= lower)
    {
        moved = moveCursorTo(lower);
        stop();
        p = lower;
    }
    else
        moved = moveCursorTo(s);
    m_changed = moved;
    if (moved)
    {
        const f32 clamped = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
        m_value = clamped;
        m_shrinkValue = clamped;
    }

    if (m_state != State_Growing)
        return;
    // The sub-branches whose attach point the tip has passed grow too; their
    // motion (of their previous update) keeps this branch growing.
    const vector<QD2_BezierSubBranch*>& subs = m_branch->getSubBranches();
    bool subChanged = false;
    for (u32 k = 0; k < m_subGrowComponents.size() && k < subs.size(); ++k)
    {
        QD2_BezierBranchGrowComponent* sub = m_subGrowComponents[k];
        if (sub == nullptr || subs[k] == nullptr || !(subs[k]->m_distance < m_branch->getGrownLength()))
            continue;
        sub->setState(State_Growing);
        subChanged = subChanged || sub->m_changed;
    }
    m_changed = m_changed || subChanged;
    if (moved)
        return;
    if (subChanged)
        m_shrinkValue += m_normalizedSpeed * dt;
    else
        stop();
}
} // namespace ZOR
