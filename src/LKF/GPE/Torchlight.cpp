#include "LKF/GPE/Torchlight.h"

#include <cmath>

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void LKF_Torchlight::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("lightOn", m_lightOn);
    serializer->Serialize("lightPath", m_lightPath);
    serializer->Serialize("lightOffset", m_lightOffset);
    serializer->Serialize("lightScale", m_lightScale);
    serializer->Serialize("lightAngle", m_lightAngle);
    serializer->Serialize("conePath", m_conePath);
    serializer->Serialize("coneOffset", m_coneOffset);
    serializer->Serialize("coneScale", m_coneScale);
    serializer->Serialize("coneAngle", m_coneAngle);
    serializer->Serialize("farDetectionPath", m_farDetectionPath);
    serializer->Serialize("farDetectionOffset", m_farDetectionOffset);
    serializer->Serialize("farDetectionScale", m_farDetectionScale);
    serializer->Serialize("farDetectionAngle", m_farDetectionAngle);
    serializer->Serialize("detectionEnabled", m_detectionEnabled);
}

void LKF_Torchlight::onFinalizeLoad()
{
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(LKF_EventOccludeFarTorchLight::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventActivateTorchLight::GetClassCRCStatic(), this);
    }
    ActivateFarDetection(m_lightOn);
}

void LKF_Torchlight::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventActivateTorchLight::GetClassCRCStatic()))
        ActivateTorchLight(static_cast<LKF_EventActivateTorchLight*>(event)->getLightOn());
    else if (event->IsClassCRC(LKF_EventOccludeFarTorchLight::GetClassCRCStatic()))
        ActivateFarDetection(!static_cast<LKF_EventOccludeFarTorchLight*>(event)->getOcclude());
}

void LKF_Torchlight::ActivateTorchLight(bool on)
{
    m_activated = on;
    if (m_actor != nullptr)
        m_actor->setEnabled(on);
}

void LKF_Torchlight::ActivateFarDetection(bool on)
{
    m_farDetectionOn = on;
}

f32 LKF_Torchlight::getDistanceDetection() const
{
    return std::fabs(m_farDetectionOffset.x);
}
} // namespace ZOR
