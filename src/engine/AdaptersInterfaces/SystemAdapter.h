#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/system/SystemInfo.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/AdaptersInterfaces/SystemTime.h"

// The system adapter: the engine's access to the services of the operating
// system (window and graphics start, clocks, message boxes, application
// state, languages). One implementation per platform derives from it and is
// created at start-up by the init factory.
//
// While it exists, the adapter is also the core's SystemInfoProvider, so that
// generated names carry the user name and time it gives.
//
// Clocks: the performance counter and the "now" of the frame clock read the
// process clock below. By default it is the monotonic system clock; a host
// may install its own counter (for example a virtual clock advanced one frame
// at a time), which makes frame timing deterministic.

namespace ZOR
{
struct ZOR_THREAD_EVENT;

// The engine's languages (32-bit); 18 means that no language was chosen.
enum ZOR_LANGUAGE : i32
{
    ZOR_LANGUAGE_ENGLISH = 0,
    ZOR_LANGUAGE_FRENCH = 1,
    ZOR_LANGUAGE_JAPANESE = 2,
    ZOR_LANGUAGE_GERMAN = 3,
    ZOR_LANGUAGE_SPANISH = 4,
    ZOR_LANGUAGE_ITALIAN = 5,
    ZOR_LANGUAGE_KOREAN = 6,
    ZOR_LANGUAGE_TRADITIONALCHINESE = 7,
    ZOR_LANGUAGE_PORTUGUESE = 8,
    ZOR_LANGUAGE_SIMPLIFIEDCHINESE = 9,
    ZOR_LANGUAGE_POLISH = 10,
    ZOR_LANGUAGE_RUSSIAN = 11,
    ZOR_LANGUAGE_DUTCH = 12,
    ZOR_LANGUAGE_DANISH = 13,
    ZOR_LANGUAGE_NORWEGIAN = 14,
    ZOR_LANGUAGE_SWEDISH = 15,
    ZOR_LANGUAGE_FINISH = 16,
    ZOR_LANGUAGE_BRAZILIAN = 17,
    ZOR_LANGUAGE_UNKNOWN = 18,
};

// Answers of a message box.
enum ZOR_MESSAGEBOX_RESULT : i32
{
    ZOR_MESSAGEBOX_RESULT_NO = 0,
    ZOR_MESSAGEBOX_RESULT_YES = 1,
    ZOR_MESSAGEBOX_RESULT_CANCEL = 2,
    ZOR_MESSAGEBOX_RESULT_OK = 3,
};

// The pointer's icons; touch devices show none and keep the default.
struct CursorIcon
{
    enum Type : i32
    {
        Default = 0,
    };
};

// Receives the new screen size from broadcastEventResize.
class SystemAdapter_Listener
{
public:
    virtual ~SystemAdapter_Listener() = default;
    virtual void onResize(u32 width, u32 height) = 0;
};

class SystemAdapter : public TemplateSingleton<SystemAdapter>, public SystemInfoProvider
{
public:
    // Process clock: counter ticks and their frequency (ticks per second).
    using PerformanceCounterFunction = i64 (*)(void* user);

    // Becomes the singleton instance and the core's system-information provider.
    SystemAdapter();
    ~SystemAdapter() override;

    SystemAdapter(const SystemAdapter&) = delete;
    SystemAdapter& operator=(const SystemAdapter&) = delete;

    // ---- Process clock (static: the host installs it before the engine starts).
    // Installs a counter with its frequency; a null counter or a frequency
    // below 1 restores the monotonic system clock (nanoseconds).
    static void setPerformanceClock(PerformanceCounterFunction counter, i64 frequency, void* user);
    static bool hasCustomPerformanceClock();
    static i64 readClockCounter();
    static i64 readClockFrequency();
    // The process clock in seconds.
    static f64 readClockSeconds();

    // ---- Languages.
    // Name, bare name or locale code of a language, ignoring case; 18 when
    // nothing matches.
    static ZOR_LANGUAGE stringToLanguage(const String8& text);
    static void languageToString(ZOR_LANGUAGE language, String8& out);
    static void getLanguageToCodeStr(ZOR_LANGUAGE language, String8& out);
    static const char* getLanguageISOCode(ZOR_LANGUAGE language);
    static ZOR_LANGUAGE filterSupportedLanguages(ZOR_LANGUAGE wanted, const ZOR_LANGUAGE* supported, u32 count,
                                                 ZOR_LANGUAGE fallback);

    // ---- Non-virtual services.
    // When force is false and the silent flag is set, returns the default
    // result without showing anything; otherwise the platform's box.
    ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 style,
                                     ZOR_MESSAGEBOX_RESULT defaultResult, bool force);
    // The template database's form (buttons, icon, flags): shows the box with
    // the buttons as its style; the silent flag returns the OK answer.
    ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 buttons, u32 icon, u32 flags);
    // Tells every resize listener, in registration order.
    void broadcastEventResize(u32 width, u32 height);
    void addResizeListener(SystemAdapter_Listener* listener);
    void removeResizeListener(SystemAdapter_Listener* listener);
    bool isInSystemPause() const { return m_inSystemPause; }
    bool isNoSocial_Version() const { return m_noSocialVersion; }
    void setIsNoSocial_Version(bool value) { m_noSocialVersion = value; }
    void updatePatchVersion() {}

    // ---- Virtual operations, in slot order, with the base's harmless
    // defaults. The operations every platform must give (the clocks, the
    // platform name, the processor count, the platform's box) keep a body
    // here too, so that a stand-in only writes what it changes.
    virtual bool initialize() { return false; }
    [[nodiscard]] virtual bool openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits,
                                            bool fullScreen, bool flag, const String8& title, bool waitVBlank,
                                            const String8& shadersFolder, bool visible);
    virtual void terminate() {}
    virtual void present() {}
    virtual void update(bool skipInput) { (void)skipInput; }
    virtual bool gameUpdateAllowed() { return true; }
    virtual bool getWindowSize(int& w, int& h);
    virtual bool getWindowPos(int& x, int& y);
    virtual bool getFullScreenSize(int& w, int& h);
    virtual bool exitRequested() const { return m_exitRequested; }
    virtual void resetExitRequest() { m_exitRequested = false; }
    virtual void requestExit() { m_exitRequested = true; }
    virtual void setSize(int w, int h);
    virtual void setPositionAndSize(int x, int y, int w, int h);
    virtual void addTextToTitle(const String8& text) { (void)text; }
    virtual void timerStart() {}
    virtual void timerStop() {}
    // The frame clock (seconds) and the time since the previous frame.
    virtual f64 getTime() { return 0.0; }
    virtual f64 getElapsedTime() { return 0.0; }
    virtual f32 getfPs() { return 0.0f; }
    virtual bool isAllowResize() { return true; }
    virtual void setWindowCloseCb(void* callback) { (void)callback; }
    virtual void* registerWindow(u32 width, u32 height, const String8& title);
    // Broadcast EventMobileCallbacks with the kind 0 (background) or 1
    // (foreground).
    virtual void setBackground();
    virtual void setForeground();
    virtual void setResignActive() {}
    virtual void resumeSound() {}
    // Links and social apps.
    virtual void openURL(const String8& url) const { (void)url; }
    virtual void openURLInAppFB(const String8& url) const { (void)url; }
    virtual void openURLInAppTwitter(const String8& url) const { (void)url; }
    virtual void disablePadCursor(bool disable) { (void)disable; }
    virtual bool isHDDMode() const { return false; }
    virtual bool isBackAndSelectButtonsInverted() const { return false; }
    // The device's language (the base answers English, arguments ignored).
    virtual ZOR_LANGUAGE getSystemLanguage(const ZOR_LANGUAGE* supported, u32 count, ZOR_LANGUAGE fallback) const;
    virtual int getSystemRegion() const { return 0; }
    virtual int getSystemCountry() const { return 6; }
    virtual String8 getSystemCountryISO() const { return String8("ZZ"); }
    virtual String8 getOSVersion() { return String8("OS x.x.x"); }
    // Name of the user running the game.
    String8 userName() const override = 0;
    virtual String8 getUserSystemName(u32 index) const;
    // Local date and time as a short text for generated names.
    String8 dateTime() const override = 0;
    virtual void getTime(Time& time) const { (void)time; }
    virtual f64 getEllaspedFromStart() { return 0.0; }
    virtual f64 getTimeWithoutActivity() { return 0.0; }
    virtual bool isFakeFullScreenMode() { return false; }
    virtual bool isFullScreenMode() { return true; }
    virtual void setTopmost(bool topmost) { (void)topmost; }
    // Performance counter (ticks) and its frequency (ticks per second).
    virtual void queryPerformanceCounter(i64* out);
    virtual void queryPerformanceFrequency(i64* out);
    virtual void registerClipBoardFormat() {}
    virtual const char* getPlatformName() const { return ""; }
    virtual void toggleFakeFullscreen() {}
    virtual void toggleFullScreen() {}
    virtual void changeDisplayMode(bool fullScreen, int width, int height);
    virtual void setCursorIcon(CursorIcon::Type icon) { (void)icon; }
    virtual CursorIcon::Type getCursorIcon() const { return CursorIcon::Default; }
    virtual void enableCursor(bool enable) { (void)enable; }
    virtual bool isCursorEnabled() { return true; }
    virtual void setMousePos(int x, int y) { (void)x, (void)y; }
    // The platform's box; the base shows nothing and answers OK.
    virtual ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 style);
    virtual void killProcess() {}
    virtual void* allocatePhysicalMemory(u32 alignment, u32 size);
    virtual void freePhysicalMemory(void* block) { (void)block; }
    virtual void launchExe(const char* path, const char* arguments, bool wait, bool hidden, const char* folder);
    virtual int getProcessorCount() { return 1; }
    virtual void hideSplashScreen() {}
    // 0 no connection, 1 WiFi, 2 cellular.
    virtual int getCurrentNetworkConnectionType() { return 0; }
    // The radio access technology of a cellular connection (0 unknown).
    virtual int getCurrentRadioAccessTechnology() { return 0; }
    virtual bool isTwitterAvailable() { return false; }
    virtual int getTwitterState() { return 4; }
    virtual bool openingAppFB() { return false; }
    virtual bool isAppFBInstalled() { return false; }
    virtual void displayWarningDialog(String8& title, String8& text);
    virtual void displayTwitter(const char* text, const char* url, const char* image);
    // Writes the graphics adapter's capture where the game shares it.
    virtual void sendScreenShot() {}
    virtual String8 recordModuleName() { return String8(); }
    virtual void launchExe(const char* path, const char* arguments, bool wait, bool hidden);

    // Name of the module being recorded (empty).
    static String8 m_szModuleName;

    // ---- Fields the framework reads and writes.
    DeviceInfo& getDeviceInfo() { return m_deviceInfo; }
    const DeviceInfo& getDeviceInfo() const { return m_deviceInfo; }
    void setFrameworkEvent(ZOR_THREAD_EVENT* event) { m_frameworkEvent = event; }
    ZOR_THREAD_EVENT* getFrameworkEvent() const { return m_frameworkEvent; }
    bool isSilent() const { return m_silent; }
    void setSilent(bool silent) { m_silent = silent; }
    bool isAutoFocus() const { return m_autoFocus; }
    void setAutoFocus(bool autoFocus) { m_autoFocus = autoFocus; }
    bool getSkipDisplay() const { return m_skipDisplay; }
    void setSkipDisplay(bool skip) { m_skipDisplay = skip; }
    // Compared with each pickable's platform mask by scene loading.
    u32 getPlatformMask() const { return m_platformMask; }
    void setPlatformMask(u32 mask) { m_platformMask = mask; }
    // Set while the game shows its comic-strip pages.
    bool isInComicStrip() const { return m_inComicStrip; }
    void setIsInComicStrip(bool inComicStrip) { m_inComicStrip = inComicStrip; }

protected:
    void* m_windowHandle = nullptr;
    DeviceInfo m_deviceInfo;
    ZOR_THREAD_EVENT* m_frameworkEvent = nullptr;
    bool m_inSystemPause = false;
    bool m_exitRequested = false;
    bool m_silent = false;
    bool m_autoFocus = true;
    bool m_skipDisplay = false;
    bool m_noSocialVersion = false;
    bool m_inComicStrip = false;
    u32 m_platformMask = 0x400;
    vector<SystemAdapter_Listener*> m_listeners;
};
} // namespace ZOR
