#pragma once

#include "engine/AdaptersInterfaces/TouchScreenAdapter.h"

// The device's touch screen. Its size is the touch-screen size of the system
// adapter's device data (the global device data before the adapter exists).

namespace ZOR
{
class TouchScreenAdapter_iOS : public TouchScreenAdapter
{
public:
    TouchScreenAdapter_iOS() = default;
    ~TouchScreenAdapter_iOS() override = default;

    u32 getScreenWidth() const override;
    u32 getScreenHeight() const override;
};
} // namespace ZOR
