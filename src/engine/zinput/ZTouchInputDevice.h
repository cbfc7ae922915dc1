#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/ZInputDevice.h"

// The touch screen as an input device: one control, "TOUCH", that reports
// the last touch completed since the previous refresh (start and end points
// in screen coordinates and duration). The device listens to the gameplay
// touch environment from its first refresh on, for the touches of its own
// controller.

namespace ZOR
{
class ZTouchInputDevice : public IInputDevice, public ITouchListener
{
public:
    explicit ZTouchInputDevice(u32 index) : IInputDevice(index) {}
    // Leaves the gameplay touch environment when the input adapter still exists.
    ~ZTouchInputDevice() override;

    bool isTouchDevice() const override { return true; }
    // Records presses and releases of this device's controller.
    void Receive(const TouchDataList& touches) override;

protected:
    void InitDeviceInfo() override;
    void UpdateDeviceInfo(SDeviceInfo& raw) override;

private:
    f64 m_pressTime = 0.0;
    f64 m_releaseTime = -1.0;
    Vec2d m_pressPoint;
    Vec2d m_releasePoint;
    bool m_listening = false;
};
} // namespace ZOR
