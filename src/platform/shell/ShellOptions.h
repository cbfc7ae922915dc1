#pragma once

#include "core/types.h"

// What the Linux host tells the shell in place of the device and the package:
// where the package's resources and the application's home are, which device
// it pretends to be, and how the run loop runs. One global record, filled by
// the host (or a test) before the shell starts.

struct NSDictionary;

namespace ZOR
{
struct ShellOptions
{
    static constexpr u32 kPathCapacity = 1024;
    static constexpr u32 kTextCapacity = 128;

    // Process entry.
    char dataFolder[kPathCapacity] = "data"; // stands for the package's resource folder
    char homeFolder[kPathCapacity] = "home"; // the application's home folder
    // Searched for the package resources the data folder lacks (the host's
    // built-in shader groups); empty: none.
    char fallbackDataFolder[kPathCapacity] = "";

    // Device (what the hardware, the device and the main screen answer).
    char model[kTextCapacity] = "iPhone6,1"; // the "hw.machine" value
    char vendorIdentifier[kTextCapacity] = "00000000-0000-0000-0000-000000000000";
    bool hasVendorIdentifier = true;
    f32 boundsWidth = 568.0f; // main screen bounds, in points
    f32 boundsHeight = 320.0f;
    bool answersScale = true; // whether the screen answers 'scale'
    f32 scale = 2.0f;
    bool answersIdiom = true; // whether the device answers 'userInterfaceIdiom'
    i32 idiom = 0;            // 0 phone, 1 tablet

    // Launch options handed to the delegate: whether the launch came from a
    // remote or a local notification, and the options' dictionary as the
    // platform gives it (with the notification's payload; null: none).
    bool launchRemoteNotification = false;
    bool launchLocalNotification = false;
    NSDictionary* launchOptions = nullptr;

    // Install tracker configuration; empty means "not configured".
    char trackerAdvertiserId[kTextCapacity] = "";
    char trackerConversionKey[kTextCapacity] = "";

    // Address of the cross-promotion server ("https://host"); empty: no feed
    // is fetched and no catalogue page is opened.
    char crossPromotionServer[kPathCapacity] = "";

    // Run loop.
    u64 frames = 60;                 // presented frames after which the host terminates (0: no limit)
    const char* script = nullptr;    // life-cycle and touch script (see ShellScript.h)
    bool realTime = false;           // sleep between display refreshes instead of a virtual clock
    bool window = false;             // show the frames in a desktop window where one can be opened
    bool holdWindow = false;         // after the last frame, keep the window up until it is closed
    const char* framesOut = nullptr; // folder every framesEvery-th presented frame is written to as a PNG
    u64 framesEvery = 1;
};

namespace ShellPlatform
{
// The host's options. Tests may change them between runs.
ShellOptions& options();

// Puts every option back to its default.
void resetOptions();

// Copies 'text' into 'out' (capacity 'capacity' bytes, always zero-terminated,
// cut to capacity - 1 bytes). Returns false when it had to cut.
bool copyText(char* out, u32 capacity, const char* text);
} // namespace ShellPlatform
} // namespace ZOR
