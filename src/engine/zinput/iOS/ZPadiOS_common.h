#pragma once

#include "core/types.h"
#include "engine/zinput/ZInputDevice.h"

// The game pad as an input device: 19 controls read every frame from the
// input adapter's pad snapshot (32 button statuses and 6 axes). A button slot
// counts as down when its status is held or just pressed. The shoulders' slots
// drive the trigger axes.

namespace ZOR
{
class ZPad_iOS : public IInputDevice
{
public:
    static constexpr u32 ControlCount = 19;
    static constexpr u32 ButtonSlots = 32;
    static constexpr u32 AxisSlots = 6;
    // The environment selector of the pad queries.
    static constexpr u32 PadEnvironment = 3;

    explicit ZPad_iOS(u32 index) : IInputDevice(index) {}
    ~ZPad_iOS() override = default;

protected:
    void InitDeviceInfo() override;
    void UpdateDeviceInfo(SDeviceInfo& raw) override;
};
} // namespace ZOR
