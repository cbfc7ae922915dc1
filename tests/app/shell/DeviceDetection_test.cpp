#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "platform/shell/ShellOptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;

namespace
{
class DeviceDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellPlatform::resetOptions();
        MXL_IOSEngine::resetState();
        *MXL_GetDefaultDeviceInfo() = DeviceInfo();
        MXL_GetDefaultDeviceInfo()->vendorIdentifier = "";
    }
    void TearDown() override
    {
        ShellPlatform::resetOptions();
        MXL_IOSEngine::resetState();
        *MXL_GetDefaultDeviceInfo() = DeviceInfo();
    }

    static void detect(const char* model)
    {
        ShellPlatform::copyText(ShellPlatform::options().model, ShellOptions::kTextCapacity, model);
        MXL_IOSEngine::detectHardware(false);
    }
};

struct ModelRow
{
    const char* model;
    u32 deviceID;
    i32 graphicsTier;
    i32 deviceTier;
    u32 family;
    u32 sizeClass;
    u32 pixelsPerInch; // at the screen's scale 2
};

// Every exact model string, the family fall-backs and the simulator.
const ModelRow kRows[] = {
    {"iPhone1,1", 4, 4, 4, 0, 0, 0},   {"iPhone1,2", 5, 4, 4, 0, 0, 0},    {"iPhone2,1", 6, 4, 4, 0, 0, 0},
    {"iPhone3,1", 7, 1, 1, 1, 1, 652}, {"iPhone3,2", 7, 1, 1, 1, 1, 652},  {"iPhone3,3", 7, 1, 1, 1, 1, 652},
    {"iPhone4,1", 8, 1, 1, 1, 1, 652}, {"iPhone4,2", 7, 1, 1, 1, 1, 652},  {"iPhone5,1", 9, 4, 4, 1, 1, 652},
    {"iPhone5,2", 9, 4, 4, 1, 1, 652}, {"iPhone5,3", 9, 4, 4, 1, 1, 652},  {"iPhone5,4", 10, 4, 4, 1, 1, 652},
    {"iPhone5,9", 9, 4, 4, 1, 1, 652}, {"iPhone6,1", 11, 4, 4, 1, 1, 652}, {"iPhone6,2", 11, 4, 4, 1, 1, 652},
    {"iPhone6,3", 9, 4, 4, 1, 1, 652}, {"iPhone7,2", 12, 4, 4, 1, 2, 652}, {"iPhone7,1", 13, 4, 4, 1, 2, 802},
    {"iPod1,1", 14, 4, 4, 0, 0, 0},    {"iPod2,1", 15, 4, 4, 0, 0, 0},     {"iPod3,1", 16, -1, -1, 0, 0, 0},
    {"iPod4,1", 17, 1, 1, 1, 1, 652},  {"iPod5,1", 18, 2, 2, 1, 1, 652},   {"iPad1,1", 22, 4, 4, 0, 0, 0},
    {"iPad1,2", 22, 4, 4, 0, 0, 0},    {"iPad2,1", 23, 1, 2, 2, 3, 264},   {"iPad2,2", 23, 1, 2, 2, 3, 264},
    {"iPad2,3", 23, 1, 2, 2, 3, 264},  {"iPad2,4", 23, 1, 2, 2, 3, 264},   {"iPad2,5", 19, 1, 2, 2, 2, 326},
    {"iPad2,6", 19, 1, 2, 2, 2, 326},  {"iPad2,7", 19, 1, 2, 2, 2, 326},   {"iPad2,8", 23, 1, 2, 2, 3, 264},
    {"iPad3,1", 24, 1, 2, 2, 3, 264},  {"iPad3,2", 24, 1, 2, 2, 3, 264},   {"iPad3,3", 24, 1, 2, 2, 3, 264},
    {"iPad3,4", 25, 4, 4, 2, 3, 528},  {"iPad3,5", 25, 4, 4, 2, 3, 528},   {"iPad3,6", 25, 4, 4, 2, 3, 528},
    {"iPad3,7", 25, 4, 4, 2, 3, 528},  {"iPad4,1", 26, 4, 4, 2, 3, 528},   {"iPad4,2", 26, 4, 4, 2, 3, 528},
    {"iPad4,3", 26, 4, 4, 2, 3, 528},  {"iPad4,4", 20, 4, 4, 2, 2, 652},   {"iPad4,5", 20, 4, 4, 2, 2, 652},
    {"iPad4,6", 20, 4, 4, 2, 2, 652},  {"iPad4,7", 21, 4, 4, 2, 2, 652},   {"iPad4,8", 21, 4, 4, 2, 2, 652},
    {"iPad4,9", 21, 4, 4, 2, 2, 652},  {"iPad4,10", 26, 4, 4, 2, 3, 528},  {"iPad5,4", 27, 4, 4, 2, 3, 528},
    {"i386", 0, 4, 4, 0, 0, 0},        {"x86_64", 0, 4, 4, 0, 0, 0},
};
} // namespace

TEST_F(DeviceDetection, ModelStringsGiveTheirClassAndValues)
{
    for (const ModelRow& row : kRows)
    {
        SetUp();
        detect(row.model);
        const DeviceInfo& info = *MXL_GetDefaultDeviceInfo();
        SCOPED_TRACE(row.model);
        EXPECT_EQ(MXL_IOSEngine::getDeviceID(), row.deviceID);
        EXPECT_EQ(info.graphicsTier, row.graphicsTier);
        EXPECT_EQ(info.deviceTier, row.deviceTier);
        EXPECT_EQ(info.deviceFamily, row.family);
        EXPECT_EQ(info.sizeClass, row.sizeClass);
        EXPECT_EQ(info.pixelsPerInch, row.pixelsPerInch);
        EXPECT_EQ(MXL_IOSEngine::m_targetFrameInterval, 2);
        EXPECT_FLOAT_EQ(MXL_IOSEngine::m_retinaScaleFactor, 2.0f);
    }
}

TEST_F(DeviceDetection, UnknownModelsAreClassedByIdiom)
{
    struct IdiomRow
    {
        bool answers;
        i32 idiom;
        u32 deviceID;
        u32 pixelsPerInch; // base density times the scale twice
    };
    const IdiomRow rows[] = {
        {true, 1, 2, 528},  // tablet: 132
        {true, 0, 3, 652},  // phone: 163
        {true, 5, 1, 640},  // neither: 160, stays unknown
        {false, 1, 3, 652}, // no answer: as a phone
    };
    for (const IdiomRow& row : rows)
    {
        SetUp();
        ShellPlatform::options().answersIdiom = row.answers;
        ShellPlatform::options().idiom = row.idiom;
        detect("iPad5,3");
        SCOPED_TRACE(row.idiom);
        EXPECT_EQ(MXL_IOSEngine::getDeviceID(), row.deviceID);
        EXPECT_EQ(MXL_GetDefaultDeviceInfo()->pixelsPerInch, row.pixelsPerInch);
        EXPECT_EQ(MXL_GetDefaultDeviceInfo()->graphicsTier, 4);
        EXPECT_EQ(MXL_GetDefaultDeviceInfo()->deviceFamily, 0u);
    }
}

TEST_F(DeviceDetection, ScreenSizesReachTheEngineInLandscapeOrder)
{
    // Bounds in portrait order: the longer side becomes the width.
    ShellPlatform::options().boundsWidth = 320.0f;
    ShellPlatform::options().boundsHeight = 568.0f;
    detect("iPhone6,1");
    EXPECT_EQ(MXL_IOSEngine::m_touchScreenWidth, 568u);
    EXPECT_EQ(MXL_IOSEngine::m_touchScreenHeight, 320u);
    EXPECT_EQ(MXL_IOSEngine::m_deviceWidth, 1136u);
    EXPECT_EQ(MXL_IOSEngine::m_deviceHeight, 640u);
    EXPECT_EQ(MXL_IOSEngine::m_engineDeviceWidth, 1136u);
    EXPECT_EQ(MXL_IOSEngine::m_engineDeviceHeight, 640u);
    const DeviceInfo& info = *MXL_GetDefaultDeviceInfo();
    EXPECT_EQ(info.touchScreenWidth, 568u);
    EXPECT_EQ(info.touchScreenHeight, 320u);
    EXPECT_EQ(info.frameBufferWidth, 1136u);
    EXPECT_EQ(info.frameBufferHeight, 640u);
    EXPECT_EQ(info.defaultFrameBufferWidth, 1136u);
    EXPECT_STREQ(info.vendorIdentifier.cStr(), "00000000-0000-0000-0000-000000000000");
}

TEST_F(DeviceDetection, FallbackScaleAppliesOnlyWhenTheScreenDoesNotAnswer)
{
    ShellPlatform::options().answersScale = false;
    ShellPlatform::options().boundsWidth = 480.0f;
    ShellPlatform::options().boundsHeight = 320.0f;
    detect("iPhone3,1");
    EXPECT_FLOAT_EQ(MXL_IOSEngine::m_retinaScaleFactor, 1.5f);
    EXPECT_EQ(MXL_IOSEngine::m_deviceWidth, 720u);
    EXPECT_EQ(MXL_IOSEngine::m_deviceHeight, 480u);
    EXPECT_EQ(MXL_GetDefaultDeviceInfo()->pixelsPerInch, 489u); // 326 x 1.5

    SetUp();
    ShellPlatform::options().answersScale = false;
    detect("iPod3,1"); // changes nothing: the initial 2.0 stays
    EXPECT_FLOAT_EQ(MXL_IOSEngine::m_retinaScaleFactor, 2.0f);

    SetUp();
    ShellPlatform::options().answersScale = false;
    detect("iPhone1,1");
    EXPECT_FLOAT_EQ(MXL_IOSEngine::m_retinaScaleFactor, 1.0f);
    EXPECT_EQ(MXL_IOSEngine::m_deviceWidth, 568u);
}

TEST_F(DeviceDetection, VendorIdentifier)
{
    ShellPlatform::options().hasVendorIdentifier = false;
    MXL_GetDefaultDeviceInfo()->vendorIdentifier = "old";
    detect("iPhone6,1");
    EXPECT_STREQ(MXL_GetDefaultDeviceInfo()->vendorIdentifier.cStr(), "");

    // The simulator's "x86_64" skips the question.
    SetUp();
    MXL_GetDefaultDeviceInfo()->vendorIdentifier = "kept";
    detect("x86_64");
    EXPECT_STREQ(MXL_GetDefaultDeviceInfo()->vendorIdentifier.cStr(), "kept");
}

TEST_F(DeviceDetection, LogNamesTheDevice)
{
    EXPECT_STREQ(MXL_IOSEngine::deviceName(0), "Simulator");
    EXPECT_STREQ(MXL_IOSEngine::deviceName(11), "iPhone 5S");
    EXPECT_STREQ(MXL_IOSEngine::deviceName(17), "iPodTouch 4");
    // "iPhone7,2" (class 12) is the smaller phone, "iPhone7,1" (class 13, 401 dpi) the larger one.
    EXPECT_STREQ(MXL_IOSEngine::deviceName(12), "iPhone 6");
    EXPECT_STREQ(MXL_IOSEngine::deviceName(13), "iPhone 6 Plus");
    EXPECT_STREQ(MXL_IOSEngine::deviceName(26), "iPad Air");
    EXPECT_STREQ(MXL_IOSEngine::deviceName(99), "Unknown");
}
