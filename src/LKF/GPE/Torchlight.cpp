#include "LKF/GPE/Torchlight.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"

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

void LKF_Torchlight::disableDetector()
{
    if (m_detector == nullptr)
        return;
    m_detector->m_disabled = true;
    m_detector->m_actorsInside.clear();
    m_detector->m_contactPositions.clear();
}

void LKF_Torchlight::onFinalizeLoad()
{
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(LKF_EventOccludeFarTorchLight::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventActivateTorchLight::GetClassCRCStatic(), this);
    }
    if (EventManager* events = GameManagerServices::eventManager(); events != nullptr && !m_broadcastsListened)
    {
        events->registerEvent(LKF_EventOccludeFarTorchLight::GetClassCRCStatic(), this);
        events->registerEvent(LKF_EventActivateTorchLight::GetClassCRCStatic(), this);
        m_broadcastsListened = true;
    }
    m_links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    m_phantom = m_actor != nullptr ? m_actor->GetComponent<PhantomComponent>() : nullptr;
    m_detector = m_actor != nullptr ? m_actor->GetComponent<GenericDetectorComponent>() : nullptr;
    if (!m_detectionEnabled)
    {
        disableDetector();
        if (m_phantom != nullptr)
        {
            EventDisableCollision disable;
            disable.setDisable(true);
            m_phantom->onEvent(&disable);
        }
        m_detector = nullptr;
        m_phantom = nullptr;
    }
    ActivateFarDetection(m_lightOn);
    generateSpawner();
}

void LKF_Torchlight::onStartDestroy(bool)
{
    if (EventManager* events = GameManagerServices::eventManager(); events != nullptr && m_broadcastsListened)
    {
        events->unregisterEvent(LKF_EventOccludeFarTorchLight::GetClassCRCStatic(), this);
        events->unregisterEvent(LKF_EventActivateTorchLight::GetClassCRCStatic(), this);
    }
    m_broadcastsListened = false;
    m_lightSpawner.clear();
    m_coneSpawner.clear();
    m_farDetectionSpawner.clear();
}

void LKF_Torchlight::generateSpawner()
{
    if (m_actor == nullptr)
        return;
    struct Element
    {
        const Path& path;
        ActorRef& ref;
        ActorSpawner& spawner;
    };
    const Element elements[] = {{m_lightPath, m_light, m_lightSpawner},
                                {m_farDetectionPath, m_farDetection, m_farDetectionSpawner},
                                {m_conePath, m_cone, m_coneSpawner}};
    for (const Element& e : elements)
    {
        if (e.path.isEmpty() || e.ref.getActor() != nullptr)
            continue;
        e.spawner.registerInPool(ObjectRef(m_actor->getRef()), &m_actor->getResourceContainer(), e.path, 1, 1);
        ActorSpawner::Spawn& spawn = e.spawner.spawnActor(m_actor->getPos(), 0.0f, false, nullptr);
        e.ref = spawn.m_actorRef;
    }
    m_needsBind = true;
}

void LKF_Torchlight::Update(f32)
{
    if (!m_needsBind || m_actor == nullptr)
        return;
    for (ActorSpawner* spawner : {&m_lightSpawner, &m_coneSpawner, &m_farDetectionSpawner})
    {
        if (spawner->getPendingCount() > 0)
            spawner->update(m_actor->getScene());
    }
    const Actor* light = m_light.getActor();
    if (light == nullptr || m_lightSpawner.getPendingCount() > 0 || !light->isPhysicalReady())
        return;
    bindElementsLight();
    m_needsBind = false;
}

void LKF_Torchlight::bindElement(Actor* element, const Vec2d& scale, const Vec3d& offset, f32 angle)
{
    element->setEnabled(true);
    if (element->getScale() != scale)
        element->setScale(scale);
    AIUtils::createRunTimeParentBind(element, m_actor, 0, 0, true, false, true);
    if (Bind* bind = element->getParentBind())
    {
        bind->m_localPos = offset;
        bind->m_initialLocalPos = offset;
        bind->m_localAngle = angle;
        bind->m_initialLocalAngle = angle;
    }
}

void LKF_Torchlight::bindElementsLight()
{
    Actor* light = m_light.getActor();
    Actor* cone = m_cone.getActor();
    Actor* far = m_farDetection.getActor();
    if (!m_lightOn)
    {
        for (Actor* element : {light, cone, far})
        {
            if (element != nullptr)
                element->setEnabled(false);
        }
        return;
    }
    if (m_actor == nullptr)
        return;
    if (light != nullptr)
        bindElement(light, m_lightScale, m_lightOffset, m_lightAngle.ToRadians());
    if (cone != nullptr)
        bindElement(cone, m_coneScale, m_coneOffset, m_coneAngle.ToRadians());
    if (far == nullptr)
    {
        disableDetector();
        return;
    }
    // The shapes sit ahead of the torch, mirrored with it; the bind
    // mirrors the offset by itself.
    const f32 x = m_actor->isFlipped() ? -m_farDetectionOffset.x : m_farDetectionOffset.x;
    if (m_phantom != nullptr)
        m_phantom->m_offset = Vec2d(x, m_farDetectionOffset.y);
    if (m_detector != nullptr)
        m_detector->m_instanceOffset = Vec2d(x, m_farDetectionOffset.y);
    bindElement(far, m_farDetectionScale, m_farDetectionOffset, m_farDetectionAngle.ToRadians());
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
    Actor* light = m_light.getActor();
    Actor* cone = m_cone.getActor();
    Actor* far = m_farDetection.getActor();
    if (on)
    {
        if (m_actor != nullptr)
            m_actor->setEnabled(true);
        if (light != nullptr)
            light->setEnabled(m_lightOn);
        if (cone != nullptr)
            cone->setEnabled(m_lightOn);
        if (far != nullptr)
            far->setEnabled(m_lightOn && m_farDetectionOn);
        return;
    }
    for (Actor* element : {light, cone, far})
    {
        if (element != nullptr)
            element->setEnabled(false);
    }
    if (m_actor != nullptr)
        m_actor->setEnabled(false);
}

void LKF_Torchlight::ActivateFarDetection(bool on, bool)
{
    if (on == m_farDetectionOn)
        return;
    m_farDetectionOn = on;
    Actor* far = m_farDetection.getActor();
    if (!on)
    {
        if (far != nullptr && far->isEnabled())
            far->setEnabled(false);
        disableDetector();
        return;
    }
    if (far != nullptr && !far->isEnabled())
    {
        far->setEnabled(true);
        if (m_detector != nullptr)
            m_detector->m_disabled = false;
    }
}

f32 LKF_Torchlight::getDistanceDetection() const
{
    const Actor* far = m_farDetection.getActor();
    const f32 half = far != nullptr ? far->getAABB().getWidth() * 0.5f : 0.0f;
    return half + std::fabs(m_farDetectionOffset.x);
}
} // namespace ZOR
