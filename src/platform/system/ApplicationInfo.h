#pragma once

#include <string>

// What the application package and the device say about themselves on this
// host: the package's identifier, names and versions, the device model and
// the vendor identifier. Tests and the host may set them.

namespace ZOR
{
namespace ApplicationInfo
{
struct Info
{
    std::string bundleIdentifier = "org.zor.lkf";
    std::string displayName = "LKF";
    std::string bundleVersion = "1.0.0";
    std::string shortVersion = "1.0";
    std::string deviceModel = "Linux";
    // Empty: the device offers no identifier for the vendor.
    std::string vendorIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
};

Info get();
void set(const Info& info);
// Back to the defaults above.
void reset();

// The application package's folder (MainBundle's data folder, without
// trailing '/'; "" when none).
std::string bundleFolder();
// The system version text (DeviceLocale's).
std::string systemVersion();
// The local time zone's name ("UTC" when the system names none).
std::string timeZoneName();
// The first preferred language (DeviceLocale's).
std::string preferredLanguage();
} // namespace ApplicationInfo
} // namespace ZOR
