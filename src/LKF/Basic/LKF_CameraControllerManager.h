#pragma once

#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "core/math/Vec3d.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"

// The game's camera controller manager (made with id 1 in place of the
// engine's): after each frame step and each teleport it asks the main camera
// controller for the camera limits of the zone it is under and keeps the
// answer (the reset values stay when nobody answers), and it moves the
// in-game camera's look-at point by an offset on request and by the view
// offset of a game viewport that is switched on or off (EventViewport, which
// it listens to from construction to destruction).

namespace ZOR
{
class LKF_CameraControllerManager : public CameraControllerManager
{
public:
    LKF_CameraControllerManager();
    ~LKF_CameraControllerManager() override;

    // The base's handling; then an EventViewport of a game viewport with a
    // non-zero view offset moves the camera by the offset (switched on) or
    // by its opposite (switched off).
    void onEvent(Event* event) override;
    void onEndUpdateProcess(f32 dt) override;
    void setTeleported() override;

    const QD2_CameraLimiterData& getCameraLimiterData() const { return m_limiterData; }
    bool isCameraLimiterAnswered() const { return m_limiterAnswered; }

    // Asks the main camera controller for the limits (reset values without
    // one).
    void computeLimits();
    // Adds the offset to the look-at offset of the in-game camera's camera
    // modifier, when there is one.
    void setMainCamOffset(const Vec3d& offset);

private:
    QD2_CameraLimiterData m_limiterData;
    bool m_limiterAnswered = false;
    bool m_viewportListened = false;
};
} // namespace ZOR
