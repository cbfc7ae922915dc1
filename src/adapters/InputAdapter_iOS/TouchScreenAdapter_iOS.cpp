#include "adapters/InputAdapter_iOS/TouchScreenAdapter_iOS.h"

#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"

namespace ZOR
{
namespace
{
const DeviceInfo& currentDeviceInfo()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getDeviceInfo() : gDeviceInfo;
}
} // namespace

u32 TouchScreenAdapter_iOS::getScreenWidth() const
{
    return currentDeviceInfo().touchScreenWidth;
}

u32 TouchScreenAdapter_iOS::getScreenHeight() const
{
    return currentDeviceInfo().touchScreenHeight;
}
} // namespace ZOR
