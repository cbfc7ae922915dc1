#include "engine/actors/components/FogBoxComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/FogManager.h"
#include "engine/events/EventShow.h"

#include <algorithm>

namespace ZOR
{
void FogBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // Scene data only: checkpoints and persistent data hold nothing of it.
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("fadeMargin", m_fadeMargin);
        serializer->Serialize("fogDepthA", m_fogDepthA);
        serializer->Serialize("fogDepthB", m_fogDepthB);
        serializer->Serialize("fogColorA", m_fogColorA);
        serializer->Serialize("fogColorB", m_fogColorB);
        serializer->Serialize("thresholdEnabled", m_thresholdEnabled);
        serializer->Serialize("threshold", m_threshold);
    }
    serializer->endMeetsConditionFlags();
}

void FogBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void FogBoxComponent::updateAABB()
{
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void FogBoxComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_currentColorA = m_fogColorA;
    m_currentColorB = m_fogColorB;
    updateAABB();
    if (m_actor != nullptr)
        m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_baseAlphaB = m_currentColorB.m_a;
    m_baseAlphaA = m_currentColorA.m_a;
}

void FogBoxComponent::onPostPropertyChange()
{
    m_currentColorA = m_fogColorA;
    m_currentColorB = m_fogColorB;
    m_baseAlphaB = m_fogColorB.m_a;
    m_baseAlphaA = m_fogColorA.m_a;
}

void FogBoxComponent::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(EventShow::GetClassCRCStatic()))
        return;
    const EventShow* show = static_cast<const EventShow*>(event);
    const f32 time = show->getFadeDuration();

    // A new colour: a transition from colour B, or at once.
    if (show->getApplyColor() && show->getColor() != m_currentColorA)
    {
        m_transitionFrom = m_currentColorB;
        m_transitionTo = show->getColor();
        m_colorTimeLeft = time;
        m_colorDuration = time;
        if (!(time > 0.0f))
        {
            m_currentColorB = show->getColor();
            m_currentColorA = show->getColor();
            m_transitionFrom = show->getColor();
        }
    }

    if (show->getApplyAlpha())
    {
        const f32 alpha = show->getAlpha();
        m_targetAlphaFactor = alpha;
        if (show->getApplyColor())
            m_baseAlphaB = m_transitionTo.m_a;
        else if (m_baseAlphaB == -1.0f)
            m_baseAlphaB = m_currentColorB.m_a;
        if (!(time > 0.0f) || alpha == m_alphaFactor)
        {
            m_currentColorB.m_a = m_baseAlphaB * alpha;
            m_currentColorA.m_a = m_baseAlphaA * alpha;
            m_alphaFactor = alpha;
            m_alphaTimeLeft = 0.0f;
            m_alphaDuration = 0.0f;
        }
        else
        {
            // The fade starts from the factor reached, not from the alpha
            // shown at this moment.
            m_alphaTimeLeft = time;
            m_alphaDuration = time;
        }
    }

    m_hideAtFadeEnd = show->getDisplayFlagB();
    m_destroyAtFadeEnd = show->getDisplayFlagA();
}

void FogBoxComponent::Update(f32 dt)
{
    updateAABB();
    updateColorTransitions(dt);
}

bool FogBoxComponent::isColorTransitionRunning() const
{
    return m_transitionFrom != m_transitionTo && m_colorDuration > 0.0f;
}

bool FogBoxComponent::isAlphaFadeRunning() const
{
    return m_alphaDuration > 0.0f && m_alphaTimeLeft > 0.0f && m_targetAlphaFactor != m_alphaFactor;
}

void FogBoxComponent::updateColorTransitions(f32 dt)
{
    bool settled = true;
    if (isColorTransitionRunning())
    {
        m_colorTimeLeft = std::max(m_colorTimeLeft - dt, 0.0f);
        const f32 f = 1.0f - m_colorTimeLeft / m_colorDuration;
        if (f >= 1.0f)
        {
            m_transitionFrom = m_transitionTo;
            m_currentColorA = m_transitionTo;
            m_currentColorB = m_transitionTo;
        }
        else
        {
            Color c;
            if (f >= ColorSnapHigh)
                c = m_transitionTo;
            else if (f <= ColorSnapLow)
                c = m_transitionFrom;
            else
                c = m_transitionFrom * (1.0f - f) + m_transitionTo * f;
            m_currentColorA = c;
            m_currentColorB = c;
            settled = false;
        }
    }

    // After the colour step: while both run, these alphas replace its ones.
    if (isAlphaFadeRunning())
    {
        m_alphaTimeLeft = std::max(m_alphaTimeLeft - dt, 0.0f);
        const f32 p = 1.0f - m_alphaTimeLeft / m_alphaDuration;
        if (p >= 1.0f)
        {
            m_alphaFactor = m_targetAlphaFactor;
            m_currentColorB.m_a = m_targetAlphaFactor * m_baseAlphaB;
            m_currentColorA.m_a = m_targetAlphaFactor * m_baseAlphaA;
        }
        else
        {
            // Linear, no snapping.
            const f32 a = m_alphaFactor + p * (m_targetAlphaFactor - m_alphaFactor);
            m_currentColorB.m_a = m_baseAlphaB * a;
            m_currentColorA.m_a = m_baseAlphaA * a;
            return;
        }
    }

    if (!settled || m_actor == nullptr)
        return;
    // Neither flag is cleared: the action is repeated on every update while
    // it holds.
    if (m_hideAtFadeEnd)
        m_actor->setIsRunning(false);
    else if (m_destroyAtFadeEnd)
        m_actor->requestDestruction();
}

void FogBoxComponent::batchPrimitives(const vector<View*>&)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_actor == nullptr)
        return;
    const FogParam volume(m_actor->getAABB(), m_fadeMargin, m_fogDepthA, m_currentColorA, m_fogDepthB, m_currentColorB,
                          m_thresholdEnabled, m_threshold);
    adapter->getFogManager().addFogBox(volume);
}
} // namespace ZOR
