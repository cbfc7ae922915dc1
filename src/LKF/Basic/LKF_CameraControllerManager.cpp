#include "LKF/Basic/LKF_CameraControllerManager.h"

#include "engine/actors/components/Camera/CameraModifierComponent.h"

namespace ZOR
{
void LKF_CameraControllerManager::onEvent(Event* event)
{
    CameraControllerManager::onEvent(event);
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
