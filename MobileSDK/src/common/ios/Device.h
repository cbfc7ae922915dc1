#pragma once

#include <string>

// What the SDK's services tell their servers about the device and the
// application: ids, clocks, locale, folders, the user agent and the proxy.
// Texts returned as const char* stay valid for the process (or, for
// DeviceDateTime, until the same thread calls it again); those marked new
// belong to the caller.

// The device id (keychain id, else the legacy id); null when neither exists.
const char* DeviceUID();
// The legacy id, or null (asked again at the next call).
const char* DeviceLegacyUID();
// The MD5 of the text's bytes as 32 lowercase hexadecimal digits; "" for a
// null or empty text.
std::string stringFromMD5(const char* text);
// The hardware address of the Wi-Fi interface "en0"; "" when there is none.
std::string MacAddress();

// Milliseconds of the monotonic clock; a test may replace the clock.
unsigned long long DeviceTime();
void DeviceSetTimeSource(unsigned long long (*source)());
unsigned long long DeviceTimeEpoch();
// "yyyy-MM-dd HH:mm:ss" local time, in a buffer of the calling thread, valid
// until that thread calls again.
const char* DeviceDateTime();
const char* DeviceTimezone();
const char* DeviceLanguage();
const char* DeviceModel();
// New text: "iOS " and the system version.
char* DeviceOsVersion();
const char* DeviceGameVersion();

// The file areas' folders (null when the host gave none).
const char* DevicePublicGameDataFolder();
const char* DevicePublicUserDataFolder();
const char* DevicePrivateUserDataFolder();
const char* DevicePublicCacheFolder();
const char* DevicePrivateCacheFolder();

// The user agent "id;name;version;(iOS;apple model;system version)".
const char* DeviceUserAgent();
// Bytes of the user agent with its terminator for a null buffer; otherwise
// copies at most size bytes (terminated) and returns the count copied.
unsigned long getUserAgent(char* buffer, unsigned long size);

// The proxy host for the URL, or null. Waits for a pending automatic
// configuration at most DEVICE_PROXY_WAIT_MS; never call it on the main
// thread (it answers null there at once, with a log line).
constexpr unsigned int DEVICE_PROXY_WAIT_MS = 5000;
const char* DeviceProxyName(const char* url);
int DeviceProxyPort();
void Resetproxy();
// −1 pending, 1 no answer, 2 direct, 3 HTTP or HTTPS proxy, 4 SOCKS proxy.
int getProxyParam(const char* url);
const char* getProxyURL();
int getProxyPort();
// Forgets every cached answer (tests: a new launch).
void DeviceForgetCaches();
