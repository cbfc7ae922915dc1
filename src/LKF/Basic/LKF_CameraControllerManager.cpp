#include "LKF/Basic/LKF_CameraControllerManager.h"

namespace ZOR
{
void LKF_CameraControllerManager::onEvent(Event* event)
{
    CameraControllerManager::onEvent(event);
}

void LKF_CameraControllerManager::onEndUpdateProcess(f32 dt)
{
    CameraControllerManager::onEndUpdateProcess(dt);
    queryCameraLimiter();
}

void LKF_CameraControllerManager::setTeleported()
{
    CameraControllerManager::setTeleported();
    queryCameraLimiter();
}

void LKF_CameraControllerManager::queryCameraLimiter()
{
    QD2_EventQueryCameraLimiter query;
    if (ICameraController* main = getMainCameraController())
        main->onCameraEvent(&query);
    m_limiterData = query.m_data;
    m_limiterAnswered = query.m_answered;
}
} // namespace ZOR
