#pragma once

#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"

// System adapter of the iOS build. Platform services (message boxes, alerts,
// the compose sheet, the cloud container, the locale, the user defaults,
// links, the rating prompt, the network state) go through the platform
// layer; the clocks read the process clock of the base, so a host that
// installs a virtual clock gets deterministic frame timing.
//
// Leaving the foreground (resign or background) pauses the sound with pause
// id 8 once per absence; the return resumes it once, re-checks the cloud
// container for the savegame adapter and broadcasts EventSetForeground, then
// EventMobileCallbacks. The game's local-notification manager (through the
// online hooks) schedules its notifications on leaving and cancels them on
// the return.

namespace ZOR
{
class NetworkListener;

class SystemAdapter_iOS : public SystemAdapter
{
public:
    // Where sendScreenShot writes, in the application-support folder.
    static constexpr const char* ScreenshotFileName = "tempscreenShot.jpg";
    // The screenshot path's buffer, terminator included.
    static constexpr u32 ScreenshotPathSize = 256;

    SystemAdapter_iOS();
    ~SystemAdapter_iOS() override;

    using SystemAdapter::getTime;
    using SystemAdapter::messageBox;

    // Creates the iOS input adapter (registry slot, then its initialize),
    // logs whether the cloud container is reachable, the platform's country
    // and language; returns 0.
    int preinitialize();
    // Shows the pending message box, if any (start of every frame, and at
    // once for a box asked on the main thread).
    void updateOniOSThtread();
    // A platform alert with the title, the text and one "Ok" button.
    static void iOSDisplayAssertBox(const char* title, const char* text);
    // Raises the platform exception (PlatformException), which unwinds to
    // the platform entry: the current frame or start-up step ends there.
    [[noreturn]] static void iOSExceptionCall();

    // Creates the network listener (replacing an earlier one); true.
    bool initialize() override;
    // Takes the default frame-buffer size of the device information, gives
    // the graphics adapter its resolution, vertical-blank wait and shader
    // folder, makes its device, then its debug fonts, and starts it; a
    // failure shows "Failed to create OpenGL ES2" and returns false.
    [[nodiscard]] bool openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits,
                                    bool fullScreen, bool flag, const String8& title, bool waitVBlank,
                                    const String8& shadersFolder, bool visible) override;
    void present() override;
    void update(bool skipInput) override;
    bool gameUpdateAllowed() override;
    void setSize(int w, int h) override;
    bool getWindowSize(int& w, int& h) override;
    bool getWindowPos(int& x, int& y) override;
    void timerStart() override { m_timerStopped = false; }
    void timerStop() override { m_timerStopped = true; }
    f64 getTime() override { return m_currentTime; }
    f64 getElapsedTime() override;
    f32 getfPs() override;
    f64 getEllaspedFromStart() override;
    void queryPerformanceCounter(i64* out) override;
    void queryPerformanceFrequency(i64* out) override;
    const char* getPlatformName() const override { return "IOS"; }
    void getTime(Time& time) const override;
    void setBackground() override;
    void setForeground() override;
    void setResignActive() override;
    void resumeSound() override;
    int getProcessorCount() override { return 1; }
    void* allocatePhysicalMemory(u32 alignment, u32 size) override;
    void freePhysicalMemory(void* block) override;

    // ---- Message boxes and dialogs.
    // A fatal box: it cannot answer. On the main thread the box is shown as
    // an alert at once and the platform exception ends the current frame or
    // start-up step (the call does not return). From another thread the box
    // waits for the main thread's next frame, the framework's event is
    // signalled and OK is returned at once.
    ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 style) override;
    // Disables the pad cursor and shows an alert with one button; its press
    // gives the cursor back.
    void displayWarningDialog(String8& title, String8& text) override;
    // Broadcasts EventDisablePadCursor with the value.
    void disablePadCursor(bool disable) override;
    bool isTwitterAvailable() override;
    // 4 before any sheet, 0 while one is shown, 1 sent, 3 cancelled, 2 any other end.
    int getTwitterState() override { return m_twitterState; }
    void displayTwitter(const char* text, const char* url, const char* image) override;
    // Result of the compose sheet that just closed.
    void setComposeResult(int result) { m_composeResult = result; }

    // ---- Cloud documents.
    // Whether the cloud container exists; with 'path', its folder (made when
    // missing), emptied when there is none.
    bool isCloudAvailable(String8* path) const;
    // Keeps the account's identity token in the user defaults and, with a
    // network connection on a system of version 7 or later, asks for every
    // save document of the container to be brought to the device.
    void retrieveiCloudExistingDocument();
    u32 getCloudQueryCount() const { return m_cloudQueries; }

    // ---- Locale and device.
    String8 getSystemCountryISO() const override;
    String8 getOSVersion() override;
    // The device's first preferred language, mapped by the texts it holds
    // (French, Japanese, German, Spanish, Italian, any Portuguese as
    // Brazilian, Polish, Russian, Dutch, Simplified Chinese; else English).
    // The arguments are ignored.
    ZOR_LANGUAGE getSystemLanguage(const ZOR_LANGUAGE* supported, u32 count, ZOR_LANGUAGE fallback) const override;
    static ZOR_LANGUAGE languageOfPreferredLanguage(const char* preferred);

    // ---- Network state (0 until initialize).
    int getCurrentNetworkConnectionType() override;
    int getCurrentRadioAccessTechnology() override;

    // ---- Links and social apps. Parts of a link that come from outside
    // data are percent-encoded before they are put in another link.
    void openURL(const String8& url) const override;
    // Opens the account's page in the Twitter app, else the web address.
    void openURLInAppTwitter(const String8& url) const override;
    // Opens the page's profile in the Facebook app (its id looked up over
    // HTTPS; an id that is not all digits is not used), else the web address.
    void openURLInAppFB(const String8& url) const override;
    bool openingAppFB() override;
    bool isAppFBInstalled() override;
    // The account name of a Twitter web address (the address unchanged when
    // it is not one).
    static String8 twitterAccountOf(const String8& url);
    // The Facebook page name of a web address: the text after its last '/'.
    static String8 facebookPageOf(const String8& url);
    // The "id" of a page record when it is one or more digits and nothing
    // else; false otherwise.
    static bool pageIdOfRecord(const char* json, u32 length, String8& id);

    // ---- Rating prompt: each callback broadcasts EventAppRatingCallbacks.
    void appRating_PromptForRating();
    void appRating_UserDidAttempToRateApp();
    void appRating_UserDidDeclineToRateApp();
    void appRating_UserDidRequestReminderToRateApp();
    void appRating_TryLanching();
    bool appRating_canLaunchAppRating();
    void appRating_stopLaunchAppRating();
    u32 getRatingCallbackCount(u32 kind) const { return kind < 4 ? m_ratingCallbacks[kind] : 0; }

    // ---- User settings (absent keys read as 0 and false).
    static unsigned getSaveForGameHeadPhones();
    static void setSaveForGameHeadPhones(unsigned value);
    static bool getSaveForGameBdWasSeen();
    static void setSaveForGameBdWasSeen(bool value);

    // ---- Screenshot.
    // Writes the graphics adapter's capture as a JPEG file (see writeScreenShot).
    void sendScreenShot() override;
    // Encodes an RGBA capture (rows from the top) as a baseline JPEG of the
    // same size, quality 100, and writes it as tempscreenShot.jpg in the
    // application-support folder, replacing the previous one; the capture
    // then holds the stream. Nothing is written when the encoding fails or
    // the path does not fit; false then.
    [[nodiscard]] bool writeScreenShot(u8* capture, u32 width, u32 height);

    // One line to the platform log; 1.
    static int iOSLogFinal(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The device gives no user name: always "unknown user".
    String8 userName() const override;
    // Local time formatted by strftime as "%m-%d_%H-%M".
    String8 dateTime() const override;

    // The root view controller (alerts, compose sheet).
    void setViewController(void* viewController) { m_viewController = viewController; }
    void* getViewController() const { return m_viewController; }

    // 1 remote notification, 2 local notification (written by the delegate).
    u32 launchNotificationKind = 0;

    bool isSoundPaused() const { return m_soundPaused; }
    bool isTimerStopped() const { return m_timerStopped; }
    bool isPadCursorDisabled() const { return m_padCursorDisabled; }
    u64 getPresentCount() const { return m_presentCount; }
    const NetworkListener* getNetworkListener() const { return m_networkListener; }

    static f64 getSystemTime();

private:
    // Pauses the sound once per absence (resign or background).
    void pauseSoundOnce();
    // Now, in seconds, on the process clock when the host installed one,
    // else the wall clock.
    static f64 now();
    void broadcastRatingCallback(i32 kind);

    Mutex m_boxLock;
    String8 m_boxTitle;
    String8 m_boxText;
    u32 m_boxStyle = 0;
    bool m_boxPending = false;
    bool m_soundPaused = false;
    bool m_timerStopped = true;
    bool m_padCursorDisabled = false;
    u64 m_frameCount = 0;
    u64 m_presentCount = 0;
    f64 m_fps = 0.0;
    int m_windowWidth = 2048;
    int m_windowHeight = 1536;
    i64 m_startSecond = 0;
    f64 m_startTime = 0.0;
    f64 m_currentTime = 0.0;
    f64 m_lastPresentTime = 0.0;
    f64 m_lastFpsTime = 0.0;
    u32 m_mainThreadId = 0;
    void* m_viewController = nullptr;
    NetworkListener* m_networkListener = nullptr;
    int m_twitterState = 4;
    int m_composeResult = -1;
    u32 m_ratingCallbacks[4] = {0, 0, 0, 0};
    u32 m_cloudQueries = 0;
};
} // namespace ZOR
