#include "LKF/Basic/LKF_CameraControllerManager.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/GPE/LKF_ViewportComponent.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
using GameManagerServices::eventManager;
} // namespace

LKF_CameraControllerManager::LKF_CameraControllerManager()
{
    if (EventManager* events = eventManager())
    {
        events->registerEvent(EventViewport::GetClassCRCStatic(), this);
        m_viewportListened = true;
    }
}

LKF_CameraControllerManager::~LKF_CameraControllerManager()
{
    if (!m_viewportListened)
        return;
    if (EventManager* events = eventManager())
        events->unregisterEvent(EventViewport::GetClassCRCStatic(), this);
}

void LKF_CameraControllerManager::onEvent(Event* event)
{
    CameraControllerManager::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventViewport::GetClassCRCStatic()))
        return;
    const auto* viewportEvent = static_cast<const EventViewport*>(event);
    const auto* viewport = IRTTIObject::SafeDynamicCast<LKF_ViewportComponent>(
        viewportEvent->getViewport(), LKF_ViewportComponent::GetClassCRCStatic());
    if (viewport == nullptr || viewport->getViewOffset() == Vec3d::Zero())
        return;
    const Vec3d& offset = viewport->getViewOffset();
    setMainCamOffset(viewportEvent->getActive() ? offset : Vec3d(-offset.x, -offset.y, -offset.z));
}

void LKF_CameraControllerManager::onEndUpdateProcess(f32 dt)
{
    CameraControllerManager::onEndUpdateProcess(dt);
    computeLimits();
}

void LKF_CameraControllerManager::setTeleported()
{
    CameraControllerManager::setTeleported();
    computeLimits();
}

void LKF_CameraControllerManager::computeLimits()
{
    QD2_EventQueryCameraLimiter query;
    if (ICameraController* main = getMainCameraController())
        main->onCameraEvent(&query);
    m_limiterData = query.m_data;
    m_limiterAnswered = query.m_answered;
}

void LKF_CameraControllerManager::setMainCamOffset(const Vec3d& offset)
{
    const ICameraController* camera = getInGameCamera();
    if (CameraModifierComponent* modifier = camera != nullptr ? camera->getCameraModifier(false) : nullptr)
        modifier->addLookAtOffset(offset);
}
} // namespace ZOR
