#include "engine/AdaptersInterfaces/DeviceInfo.h"

#include "core/file/DeviceFolders.h"

namespace ZOR
{
DeviceInfo gDeviceInfo;

DeviceInfo& DeviceInfo::operator=(const DeviceInfo& other)
{
    deviceFamily = other.deviceFamily;
    orientation = other.orientation;
    sizeClass = other.sizeClass;
    pixelsPerInch = other.pixelsPerInch;
    graphicsTier = other.graphicsTier;
    deviceTier = other.deviceTier;
    reserved0 = other.reserved0;
    reserved1 = other.reserved1;
    defaultFrameBufferWidth = other.defaultFrameBufferWidth;
    defaultFrameBufferHeight = other.defaultFrameBufferHeight;
    frameBufferWidth = other.frameBufferWidth;
    frameBufferHeight = other.frameBufferHeight;
    touchScreenWidth = other.touchScreenWidth;
    touchScreenHeight = other.touchScreenHeight;
    scaleFactor0 = other.scaleFactor0;
    scaleFactor1 = other.scaleFactor1;
    if (this == &other)
        return *this;
    appHomeDirectory = other.appHomeDirectory;
    documentsDirectory = other.documentsDirectory;
    libraryDirectory = other.libraryDirectory;
    applicationSupportDirectory = other.applicationSupportDirectory;
    tmpDirectory = other.tmpDirectory;
    vendorIdentifier = other.vendorIdentifier;
    return *this;
}

void DeviceInfo::setAppHomeDirectory(const char* home)
{
    if (home == nullptr || home[0] == 0)
    {
        // No home: no folder either, so nothing is ever placed at the root of
        // the file system.
        appHomeDirectory = "";
        documentsDirectory = "";
        libraryDirectory = "";
        applicationSupportDirectory = "";
        tmpDirectory = "";
        publishFolders();
        return;
    }
    appHomeDirectory.setText(home);
    documentsDirectory = appHomeDirectory + "/Documents/";
    libraryDirectory = appHomeDirectory + "/Library/";
    applicationSupportDirectory = appHomeDirectory + "/Library/Application Support/";
    tmpDirectory = appHomeDirectory + "/tmp/";
    publishFolders();
}

void DeviceInfo::publishFolders() const
{
    // Only the process's device description places the core's files.
    if (this != &gDeviceInfo)
        return;
    if (documentsDirectory.getLen() == 0)
        DeviceFolders::clearFolders();
    else
        DeviceFolders::setFolders(documentsDirectory.cStr(), applicationSupportDirectory.cStr());
}
} // namespace ZOR
