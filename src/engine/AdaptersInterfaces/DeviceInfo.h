#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The device description: what device detection found (family, screen class,
// density, tiers, vendor identifier), the sizes of the frame buffer and touch
// space, and the application's folders. The shell fills the one global
// gDeviceInfo before the engine starts; the system adapter keeps a copy made at
// start-up, and that copy's orientation and sizes are the ones the running
// engine uses.

namespace ZOR
{
class DeviceInfo
{
public:
    // 0 and 1: the two portrait orientations; 2 and 3: the two landscape ones.
    enum DeviceOrientation : u32
    {
        Orientation_Portrait = 0,
        Orientation_PortraitUpsideDown = 1,
        Orientation_LandscapeLeft = 2,
        Orientation_LandscapeRight = 3,
    };

    DeviceInfo() = default;
    DeviceInfo(const DeviceInfo& other) { *this = other; }
    ~DeviceInfo() = default;

    // Copies the sixteen 32-bit values, then the six strings; assigning an
    // object to itself copies the values and leaves the strings.
    DeviceInfo& operator=(const DeviceInfo& other);

    // Stores the home folder and derives the Documents, Library, Application
    // Support and tmp folders by appending "/Documents/", "/Library/",
    // "/Library/Application Support/" and "/tmp/". A null or empty text empties
    // the home folder and the four folders. When called on
    // gDeviceInfo, the folders also become the core file layer's device folders.
    void setAppHomeDirectory(const char* home);

    static bool isPortrait(u32 orientation) { return orientation < 2; }

private:
    // Hands the Documents and Application Support folders of gDeviceInfo to
    // the core's file layer.
    void publishFolders() const;

public:
    u32 deviceFamily = 0; // 0 not detected, 1 phone, 2 tablet
    DeviceOrientation orientation = Orientation_LandscapeLeft;
    u32 sizeClass = 0; // 1 to 3
    u32 pixelsPerInch = 0;
    i32 graphicsTier = -1;              // 1 (lowest) to 4
    i32 deviceTier = -1;                // 1 (lowest) to 4
    u32 reserved0 = 0;                  // kept at its default
    u32 reserved1 = 0;                  // kept at its default
    u32 defaultFrameBufferWidth = 1280; // landscape order
    u32 defaultFrameBufferHeight = 720;
    u32 frameBufferWidth = 1280;
    u32 frameBufferHeight = 720;
    u32 touchScreenWidth = 1280; // points
    u32 touchScreenHeight = 720;
    f32 scaleFactor0 = 1.0f; // kept at its default
    f32 scaleFactor1 = 1.0f; // kept at its default
    String8 appHomeDirectory;
    String8 documentsDirectory;
    String8 libraryDirectory;
    String8 applicationSupportDirectory;
    String8 tmpDirectory;
    String8 vendorIdentifier;
};

// The one device description of the process.
extern DeviceInfo gDeviceInfo;
} // namespace ZOR
