// Device detection of the engine driver: the device class from the hardware
// model string, the device data the renderer and the game read, and the
// screen sizes handed to the engine.

#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellDevice.h"
#include "platform/shell/ShellGL.h"

#include <cstring>

namespace ZOR
{
namespace
{
constexpr u32 kUnknown = 1;

const char* const kDeviceNames[] = {
    "Simulator",   "Unknown",     "iPadGeneric", "iPhoneGeneric", "iPhone 2G",   "iPhone 3G", "iPhone 3GS",
    "iPhone 4",    "iPhone 4S",   "iPhone 5",    "iPhone 5C",     "iPhone 5S",   "iPhone 6",  "iPhone 6 Plus",
    "iPodTouch 1", "iPodTouch 2", "iPodTouch 3", "iPodTouch 4",   "iPodTouch 5", "iPad Mini", "iPad Mini2",
    "iPad Mini3",  "iPad 1",      "iPad 2",      "iPad 3",        "iPad 4",      "iPad Air",  "iPad Air 2",
};

struct ModelClass
{
    const char* model;
    u32 deviceID;
};

const ModelClass kModels[] = {
    {"iPhone1,1", 4},  {"iPhone1,2", 5},  {"iPhone2,1", 6},  {"iPhone3,1", 7}, {"iPhone3,2", 7},  {"iPhone3,3", 7},
    {"iPhone4,1", 8},  {"iPhone5,1", 9},  {"iPhone5,2", 9},  {"iPhone5,3", 9}, {"iPhone5,4", 10}, {"iPhone6,1", 11},
    {"iPhone6,2", 11}, {"iPhone7,2", 12}, {"iPhone7,1", 13}, {"iPod1,1", 14},  {"iPod2,1", 15},   {"iPod3,1", 16},
    {"iPod4,1", 17},   {"iPod5,1", 18},   {"iPad1,1", 22},   {"iPad1,2", 22},  {"iPad2,1", 23},   {"iPad2,2", 23},
    {"iPad2,3", 23},   {"iPad2,4", 23},   {"iPad2,5", 19},   {"iPad2,6", 19},  {"iPad2,7", 19},   {"iPad3,1", 24},
    {"iPad3,2", 24},   {"iPad3,3", 24},   {"iPad3,4", 25},   {"iPad3,5", 25},  {"iPad3,6", 25},   {"iPad4,1", 26},
    {"iPad4,2", 26},   {"iPad4,3", 26},   {"iPad4,4", 20},   {"iPad4,5", 20},  {"iPad4,6", 20},   {"iPad4,7", 21},
    {"iPad4,8", 21},   {"iPad4,9", 21},   {"iPad5,4", 27},   {"i386", 0},      {"x86_64", 0},
};

// Families of models that the exact table does not list, first match wins.
const ModelClass kModelFamilies[] = {
    {"iPhone4", 7}, {"iPhone5", 9}, {"iPhone6", 9}, {"iPad2", 23}, {"iPad3", 25}, {"iPad4", 26},
};

struct ClassValues
{
    i32 graphicsTier;
    i32 deviceTier;
    u32 deviceFamily;
    u32 sizeClass;
    u32 density;
    f32 fallbackScale;
};

// The device values of a class; false for class 16, which changes nothing.
// 'setsAll' is false for the classes that only set the tiers and the scale.
bool classValues(u32 deviceID, ClassValues& values, bool& setsAll)
{
    setsAll = true;
    switch (deviceID)
    {
    case 7:
    case 17:
        values = {1, 1, 1, 1, 326, 1.5f};
        return true;
    case 8:
        values = {1, 1, 1, 1, 326, 2.0f};
        return true;
    case 9:
    case 10:
    case 11:
        values = {4, 4, 1, 1, 326, 2.0f};
        return true;
    case 12:
        values = {4, 4, 1, 2, 326, 2.0f};
        return true;
    case 13:
        values = {4, 4, 1, 2, 401, 2.0f};
        return true;
    case 18:
        values = {2, 2, 1, 1, 326, 2.0f};
        return true;
    case 19:
        values = {1, 2, 2, 2, 163, 1.0f};
        return true;
    case 20:
    case 21:
        values = {4, 4, 2, 2, 326, 2.0f};
        return true;
    case 23:
    case 24:
        values = {1, 2, 2, 3, 132, 1.0f};
        return true;
    case 25:
    case 26:
    case 27:
        values = {4, 4, 2, 3, 264, 2.0f};
        return true;
    case 16:
        return false;
    default:
        values = {4, 4, 0, 0, 0, 1.0f};
        setsAll = false;
        return true;
    }
}

u32 classOfModel(const char* model)
{
    for (const ModelClass& entry : kModels)
    {
        if (std::strcmp(entry.model, model) == 0)
            return entry.deviceID;
    }
    for (const ModelClass& entry : kModelFamilies)
    {
        if (std::strstr(model, entry.model))
            return entry.deviceID;
    }
    return kUnknown;
}

// Truncates a non-negative float product to an unsigned integer (negative
// and out-of-range values give 0 and the largest value).
u32 toUnsigned(f32 value)
{
    return Math::checkedFloatToInt<u32>(value);
}
} // namespace

const char* MXL_IOSEngine::deviceName(u32 deviceID)
{
    return deviceID < sizeof(kDeviceNames) / sizeof(kDeviceNames[0]) ? kDeviceNames[deviceID] : "Unknown";
}

void MXL_IOSEngine::detectHardware(bool)
{
    // 1. The model string: first its size, then the text.
    uPtr size = 0;
    char* model = nullptr;
    if (ShellDevice::machineModel(nullptr, &size) == 0 && size > 0)
    {
        model = static_cast<char*>(Memory::mallocCategory(size, MemoryId::mId_System));
        if (model && ShellDevice::machineModel(model, &size) != 0)
            model[0] = '\0';
    }
    if (!model)
    {
        static char empty[1] = "";
        model = empty;
        size = 0;
    }

    // 2. The class: exact model, then model family.
    m_deviceID = classOfModel(model);

    DeviceInfo* info = MXL_GetDefaultDeviceInfo();
    // 3. The vendor identifier (empty when the device reports none).
    if (std::strcmp(model, "x86_64") != 0)
    {
        const char* vendor = nullptr;
        info->vendorIdentifier = ShellDevice::vendorIdentifier(&vendor) ? vendor : "";
    }

    // 4. The class's values.
    ClassValues values = {};
    bool setsAll = false;
    f32 density = 0.0f; // classes without a density keep the default 0
    if (classValues(m_deviceID, values, setsAll))
    {
        info->graphicsTier = values.graphicsTier;
        info->deviceTier = values.deviceTier;
        if (setsAll)
        {
            info->deviceFamily = values.deviceFamily;
            info->sizeClass = values.sizeClass;
            density = f32(values.density);
        }
        m_retinaScaleFactor = values.fallbackScale;
    }
    m_targetFrameInterval = 2;

    // 5. The screen: bounds in points, scale when the screen answers it.
    f32 boundsWidth = 0.0f;
    f32 boundsHeight = 0.0f;
    ShellDevice::screenBounds(boundsWidth, boundsHeight);
    f32 scale = 0.0f;
    if (ShellDevice::screenScale(scale))
        m_retinaScaleFactor = scale;
    m_touchScreenWidth = toUnsigned(boundsWidth > boundsHeight ? boundsWidth : boundsHeight);
    m_touchScreenHeight = toUnsigned(boundsWidth > boundsHeight ? boundsHeight : boundsWidth);

    // 6. Unknown devices: the idiom decides the class and the density.
    if (m_deviceID == kUnknown)
    {
        i32 idiom = 0;
        const bool answersIdiom = ShellDevice::userInterfaceIdiom(idiom);
        if (answersIdiom && idiom == 1)
        {
            density = m_retinaScaleFactor * 132.0f;
            m_deviceID = 2;
        }
        else if (answersIdiom && idiom != 0)
        {
            density = m_retinaScaleFactor * 160.0f;
        }
        else
        {
            density = m_retinaScaleFactor * 163.0f;
            m_deviceID = 3;
        }
    }

    // 7. Pixel sizes and density.
    m_deviceWidth = toUnsigned(f32(m_touchScreenWidth) * m_retinaScaleFactor);
    m_deviceHeight = toUnsigned(f32(m_touchScreenHeight) * m_retinaScaleFactor);
    info->pixelsPerInch = toUnsigned(density * m_retinaScaleFactor);

    // 8. and 9. The sizes handed to the engine.
    MXL_SetTouchScreenRes(int(m_touchScreenWidth), int(m_touchScreenHeight));
    m_engineDeviceWidth = m_deviceWidth;
    m_engineDeviceHeight = m_deviceHeight;
    MXL_SetFrameBufferResolution(int(m_deviceWidth), int(m_deviceHeight));

    // 10. The log.
    ZOR_LOG_INFO("\n\nDetected hardware platform is %s - %s\n\n", model, deviceName(m_deviceID));
    ZOR_LOG_INFO("%s %s", ShellGL::rendererText(), ShellGL::versionText());
    if (size > 0)
        Memory::free(model);
}
} // namespace ZOR
