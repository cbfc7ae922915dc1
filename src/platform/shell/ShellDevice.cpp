#include "platform/shell/ShellDevice.h"

#include "platform/shell/ShellOptions.h"

#include <cstring>

namespace ZOR
{
int ShellDevice::machineModel(char* buffer, uPtr* size)
{
    if (!size)
        return -1;
    const char* model = ShellPlatform::options().model;
    const uPtr needed = std::strlen(model) + 1;
    if (!buffer)
    {
        *size = needed;
        return 0;
    }
    if (*size < needed)
        return -1;
    std::memcpy(buffer, model, needed);
    *size = needed;
    return 0;
}

bool ShellDevice::vendorIdentifier(const char** text)
{
    const ShellOptions& options = ShellPlatform::options();
    if (!options.hasVendorIdentifier)
        return false;
    *text = options.vendorIdentifier;
    return true;
}

void ShellDevice::screenBounds(f32& width, f32& height)
{
    width = ShellPlatform::options().boundsWidth;
    height = ShellPlatform::options().boundsHeight;
}

bool ShellDevice::screenScale(f32& scale)
{
    if (!ShellPlatform::options().answersScale)
        return false;
    scale = ShellPlatform::options().scale;
    return true;
}

bool ShellDevice::userInterfaceIdiom(i32& idiom)
{
    if (!ShellPlatform::options().answersIdiom)
        return false;
    idiom = ShellPlatform::options().idiom;
    return true;
}
} // namespace ZOR
