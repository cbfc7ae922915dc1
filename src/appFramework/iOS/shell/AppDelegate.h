#pragma once

#include "core/types.h"
#include "platform/shell/ShellApplication.h"

// The application delegate: turns the platform's launch, life-cycle, URL,
// remote-control and notification callbacks into calls on the engine driver,
// the sound engine, the mobile SDK and the system adapter.

struct NSDictionary;
struct UILocalNotification;

namespace ZOR
{
class AudioInterrupt;
class EAGLView;
class ShellAppWindow;
class ViewController;

class AppDelegate : public ShellApplicationDelegate
{
public:
    using CompletionHandler = void (*)(void* user);

    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The application's interface description: the window, then the GL view
    // (created from the description, which runs device detection), then the
    // view controller. Called before launch.
    [[nodiscard]] bool loadInterface();

    // The running application's delegate (null when none).
    static AppDelegate* sharedDelegate();
    // Hands over the shared delegate's stored background-session completion
    // handler and clears its copy; false when none is stored (the engine
    // driver's EngineDriverHooks::takeBackgroundSessionCompletionHandler).
    static bool takeBackgroundSessionCompletionHandler(CompletionHandler& handler, void*& user);

    // ---- Platform callbacks.
    bool didFinishLaunching(const ShellLaunchOptions& options) override;
    bool openURL(const char* url) override;
    void willResignActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void didBecomeActive() override;
    void willTerminate() override;
    void remoteControlReceived(i32 type, i32 subtype) override;
    void didReceiveMemoryWarning() override;
    void touches(ShellTouchPhase phase, const ShellTouch* touches, u32 count) override;
    void layoutSubviews() override;

    bool canBecomeFirstResponder() const { return true; }
    // 'token' is the device token's bytes; they are handed on, never logged.
    void didRegisterForRemoteNotifications(const u8* token, u32 size);
    void didFailToRegisterForRemoteNotifications(const char* error);
    void didRegisterUserNotificationSettings();
    // The notification's payload (user info) and the local notification go
    // to the mobile SDK, then the completion handler is called.
    void handleActionForRemoteNotification(NSDictionary* userInfo, CompletionHandler handler, void* user);
    void handleActionForLocalNotification(UILocalNotification* notification, CompletionHandler handler, void* user);
    void handleEventsForBackgroundURLSession(CompletionHandler handler, void* user);

    // Rating-prompt outcomes, forwarded to the system adapter.
    void ratingDidRequestReminder();
    void ratingDidPromptForRating();
    void ratingDidOptToRate();
    void ratingDidDecline();

    // The movie view: the GL view turns transparent over the controller's view.
    void startMovieView();
    void stopMovieView();

    // The log line of a sound-engine wake-up result.
    static void logWakeUpResult(i32 result);

    ShellAppWindow* window = nullptr;
    EAGLView* glView = nullptr;
    ViewController* viewController = nullptr;
    AudioInterrupt* soundAlertDelegate = nullptr; // owned
    CompletionHandler backgroundSessionCompletionHandler = nullptr;
    void* backgroundSessionCompletionUser = nullptr;

private:
    void setSubviewsBackground(const f32 (&colour)[4]);
};
} // namespace ZOR
