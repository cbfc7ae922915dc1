#include "engine/actors/components/RenderParamComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
RenderParamComponent::RenderParamComponent()
{
    m_renderParam.m_viewMask = 0xFFFFu;
    m_renderParam.m_weight = 1.0f;
    m_renderParam.m_priority = 10;
    if (!m_renderParam.m_subParams.reserve(SubRenderParam::Kind_Count))
        ZOR_LOG_ERROR("render-parameter component: no memory for its sub-parameters");
    m_renderParam.pushSubRenderParam(m_clearColorParam);
    m_renderParam.pushSubRenderParam(m_lightingParam);
    m_renderParam.pushSubRenderParam(m_miscParam);
    m_renderParam.pushSubRenderParam(m_maskParam);
}

void RenderParamComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    m_clearColorParam.Serialize(serializer, flags);
    m_lightingParam.Serialize(serializer, flags);
    m_miscParam.Serialize(serializer, flags);
    m_maskParam.Serialize(serializer, flags);
    serializer->Serialize("renderPriority", m_renderParam.m_priority);
    serializer->Serialize("viewMask", m_renderParam.m_viewMask);
    serializer->Serialize("ignoreInputs", m_ignoreInputs);
}

void RenderParamComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    m_weightInput.Serialize(serializer, flags);
    m_weightScaleInput.Serialize(serializer, flags);
}

bool RenderParamComponent::needsDraw2DNoScreenRatio() const
{
    return m_actor != nullptr && m_actor->getIs2DNoScreenRatio();
}

void RenderParamComponent::computeUnitScaledAABB()
{
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void RenderParamComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    computeUnitScaledAABB();
    if (m_template != nullptr)
    {
        const RenderParamComponent_Template* tpl = getTemplateAs<RenderParamComponent_Template>();
        if (tpl->m_weightInput.isBound())
        {
            m_weightInputId = tpl->m_weightInput.getId();
            m_weightInputType = tpl->m_weightInput.getType();
            m_weightInputValue = 0.0f;
        }
        if (tpl->m_weightScaleInput.isBound())
        {
            // A bound scale starts at 0 until set; its type is not taken.
            m_weightScaleInputId = tpl->m_weightScaleInput.getId();
            m_weightScaleInputValue = 0.0f;
        }
    }
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
}

void RenderParamComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
        return;
    const EventSetFloatInput* input = static_cast<const EventSetFloatInput*>(event);
    const StringID id = input->getInputId();
    // Both are tested: one input may drive both. An unbound one is never set.
    if (m_weightInputId.isValid() && id == m_weightInputId)
        m_weightInputValue = input->getValue();
    if (m_weightScaleInputId.isValid() && id == m_weightScaleInputId)
        m_weightScaleInputValue = input->getValue();
}

void RenderParamComponent::Update(f32)
{
    computeUnitScaledAABB();
    if (m_ignoreInputs)
    {
        m_renderParam.m_weight = 1.0f;
        return;
    }
    const f32 weight = m_weightInputType == InputType_Float ? m_weightInputValue : 0.0f;
    m_renderParam.m_weight = weight * m_weightScaleInputValue;
}

void RenderParamComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_actor == nullptr)
        return;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(views, &m_renderParam, m_actor->getDepth(),
                                                                           m_actor->getRef());
}
} // namespace ZOR
