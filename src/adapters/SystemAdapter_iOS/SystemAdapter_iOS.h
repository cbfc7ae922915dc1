#pragma once

#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"

// System adapter of the iOS build. Platform services (message boxes, the
// compose sheet) go through the platform layer; the clocks read the process
// clock of the base, so a host that installs a virtual clock gets
// deterministic frame timing.

namespace ZOR
{
class SystemAdapter_iOS : public SystemAdapter
{
public:
    SystemAdapter_iOS();
    ~SystemAdapter_iOS() override;

    using SystemAdapter::getTime;
    using SystemAdapter::messageBox;

    // Creates the iOS input adapter (registry slot, then its initialize),
    // logs the platform's country and language; returns 0.
    int preinitialize();
    // Shows the message box queued by another thread, if any (start of every frame).
    void updateOniOSThtread();

    bool initialize() override;
    // Takes the default frame-buffer size of the device information, sets
    // the graphics adapter's resolution and starts it; a failure shows
    // "Failed to create OpenGL ES2" and returns false.
    bool openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits, bool fullScreen, bool flag,
                      const String8& title, bool waitVBlank, const String8& shadersFolder, bool visible) override;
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
    // Logs the box through the platform layer and returns its answer (the
    // default, or a scripted one). From another thread the box waits for
    // the main thread's next frame and the default is returned at once.
    ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 style) override;
    void displayWarningDialog(String8& title, String8& text) override;
    bool isTwitterAvailable() override;
    int getTwitterState() override { return m_twitterState; }
    void displayTwitter(const char* text, const char* url, const char* image) override;
    void disablePadCursor(bool disable) override;
    // Result of the compose sheet that just closed (0 cancelled, 1 sent).
    void setComposeResult(int result) { m_composeResult = result; }

    // The device gives no user name: always "unknown user".
    String8 userName() const override;
    // Local time formatted by strftime as "%m-%d_%H-%M".
    String8 dateTime() const override;

    // Rating-prompt outcomes, called by the application delegate. They are
    // counted here; the game's rating manager hears of them through the
    // rating event once the engine's events exist.
    void appRating_PromptForRating();
    void appRating_UserDidAttempToRateApp();
    void appRating_UserDidDeclineToRateApp();
    void appRating_UserDidRequestReminderToRateApp();
    u32 getRatingCallbackCount(u32 kind) const { return kind < 4 ? m_ratingCallbacks[kind] : 0; }

    // The root view controller (alerts, compose sheet).
    void setViewController(void* viewController) { m_viewController = viewController; }
    void* getViewController() const { return m_viewController; }

    // 1 remote notification, 2 local notification (written by the delegate).
    u32 launchNotificationKind = 0;

    bool isSoundPaused() const { return m_soundPaused; }
    bool isTimerStopped() const { return m_timerStopped; }
    bool isPadCursorDisabled() const { return m_padCursorDisabled; }
    u64 getPresentCount() const { return m_presentCount; }

    static f64 getSystemTime();

private:
    // Pauses the sound once per absence (resign or background).
    void pauseSoundOnce();
    // Now, in seconds, on the process clock when the host installed one,
    // else the wall clock.
    static f64 now();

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
    u64 m_mainThreadId = 0;
    void* m_viewController = nullptr;
    int m_twitterState = 4;
    int m_composeResult = -1;
    u32 m_ratingCallbacks[4] = {0, 0, 0, 0};
};
} // namespace ZOR
