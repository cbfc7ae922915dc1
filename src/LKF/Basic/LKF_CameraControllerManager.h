#pragma once

#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"

// The game's camera controller manager (made with id 1 in place of the
// engine's): after each frame step and each teleport it asks the main camera
// controller for the camera limits of the zone it is under and keeps the
// answer (the defaults stay when nobody answers).

namespace ZOR
{
class LKF_CameraControllerManager : public CameraControllerManager
{
public:
    void onEvent(Event* event) override;
    void onEndUpdateProcess(f32 dt) override;
    void setTeleported() override;

    const QD2_CameraLimiterData& getCameraLimiterData() const { return m_limiterData; }
    bool isCameraLimiterAnswered() const { return m_limiterAnswered; }

private:
    void queryCameraLimiter();

    QD2_CameraLimiterData m_limiterData;
    bool m_limiterAnswered = false;
};
} // namespace ZOR
