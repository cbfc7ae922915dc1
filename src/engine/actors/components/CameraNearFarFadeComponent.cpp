#include "engine/actors/components/CameraNearFarFadeComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"

namespace ZOR
{
void CameraNearFarFadeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("nearTarget", m_nearTarget);
    serializer->Serialize("fadeTarget", m_fadeTarget);
    serializer->Serialize("farTarget", m_farTarget);
}

void CameraNearFarFadeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("blendInput", m_blendInput);
    serializer->Serialize("nearInput", m_nearInput);
    serializer->Serialize("farInput", m_farInput);
    serializer->Serialize("fadeInput", m_fadeInput);
}

void CameraNearFarFadeComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventSetFloatInputClassId, this);
}

void CameraNearFarFadeComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSetFloatInputClassId) || m_template == nullptr)
        return;
    const auto* tpl = getTemplateAs<CameraNearFarFadeComponent_Template>();
    const EventSetFloatInput* input = static_cast<const EventSetFloatInput*>(event);
    const StringID& name = input->getInputId();
    if (name == tpl->m_blendInput)
        m_blendFactor = input->getValue();
    else if (name == tpl->m_nearInput)
        m_nearNow = input->getValue();
    else if (name == tpl->m_farInput)
        m_farNow = input->getValue();
    else if (name == tpl->m_fadeInput)
        m_fadeNow = input->getValue();
}

void CameraNearFarFadeComponent::batchPrimitives(const vector<View*>& views)
{
    for (View* view : views)
    {
        Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        if (camera == nullptr)
            continue;
        f32 nearPlane = camera->getNear();
        f32 farPlane = camera->getFar();
        f32 fade = camera->getNearFade();
        if (m_fadeTarget > 0.0f)
            fade += (m_fadeTarget - fade) * m_blendFactor;
        if (m_nearTarget > 0.0f)
            nearPlane += (m_nearTarget - nearPlane) * m_blendFactor;
        if (m_farTarget > 0.0f)
            farPlane += (m_farTarget - farPlane) * m_blendFactor;
        // One-shot values reach the first view of the list only.
        if (m_fadeNow > 0.0f)
        {
            fade = m_fadeNow;
            m_fadeNow = 0.0f;
        }
        if (m_farNow > 0.0f)
        {
            farPlane = m_farNow;
            m_farNow = 0.0f;
        }
        if (m_nearNow > 0.0f)
        {
            nearPlane = m_nearNow;
            m_nearNow = 0.0f;
        }
        camera->setNear(nearPlane);
        camera->setFar(farPlane);
        camera->setNearFade(fade);
    }
}
} // namespace ZOR
