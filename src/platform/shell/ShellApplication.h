#pragma once

#include "core/types.h"
#include "platform/shell/ShellScript.h"

// The application loop of the Linux shell, standing in for the platform's
// application object: it launches the delegate, makes it active, turns the
// main run loop (and with it the display links) and delivers the life-cycle
// events, touches and the other platform callbacks until the application
// terminates.
//
// Events come from three sources:
// - a life-cycle script (ShellScript), run command by command, so that tests
//   get the same sequence every time;
// - SIGINT and SIGTERM, which terminate the application at the next refresh;
// - the desktop window, where one is open (closing it terminates; the mouse
//   is touch 0).
// Direction keys of the window and of the script drive the keyboard's game
// controller (ShellKeyPad.h), which hears of every touch that begins and of
// every presented frame.
// Without a script the loop runs until 'frames' frames were presented.

struct NSDictionary;

namespace ZOR
{
class ShellWindow;

struct ShellLaunchOptions
{
    bool remoteNotification = false;    // launched from a remote notification
    bool localNotification = false;     // launched from a local notification
    NSDictionary* dictionary = nullptr; // the launch options as the platform gives them (null: none)
};

// What the platform calls on the application: the delegate's callbacks and,
// through it, the key view's touches and layout.
class ShellApplicationDelegate
{
public:
    virtual ~ShellApplicationDelegate() = default;

    virtual bool didFinishLaunching(const ShellLaunchOptions& options) = 0;
    virtual bool openURL(const char* url) = 0;
    virtual void willResignActive() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
    virtual void didBecomeActive() = 0;
    virtual void willTerminate() = 0;
    // A remote-control event: event type (2 = remote control) and subtype.
    virtual void remoteControlReceived(i32 type, i32 subtype) = 0;
    virtual void didReceiveMemoryWarning() = 0;

    // The key view: touches and layout.
    virtual void touches(ShellTouchPhase phase, const ShellTouch* touches, u32 count) = 0;
    virtual void layoutSubviews() = 0;
};

// Receives the answers a script gives for the next message boxes.
using ShellMessageBoxAnswer = void (*)(i32 answer);

struct ShellRunSettings
{
    u64 frames = 60; // without a script: presented frames before terminating (0: no limit)
    const ShellScript* script = nullptr;
    ShellLaunchOptions launch;
    ShellMessageBoxAnswer messageBoxAnswer = nullptr;
    ShellWindow* window = nullptr; // an open desktop window, polled every refresh
    // A run that presents nothing for this many refreshes in a row (no display
    // link, or frames abandoned) while it waits for frames is terminated.
    u64 idleRefreshLimit = 600;
};

namespace ShellApplication
{
// Runs the application: launch, active, the events, then terminate. Returns
// 0 when the run ended as asked (script done, frames presented, terminate
// command, signal or closed window) and 1 when it stopped because frames
// were awaited that never came.
int run(ShellApplicationDelegate& delegate, const ShellRunSettings& settings);

// Keeps an open window up, showing the last frame it was given, until the
// user closes it or SIGINT or SIGTERM arrives. The application has terminated:
// the mouse is ignored.
void holdWindow(ShellWindow& window);

// Asks the running loop to terminate at its next refresh (as SIGTERM does).
void requestTerminate();

// Whether a SIGINT or SIGTERM arrived since the run began.
bool signalReceived();
} // namespace ShellApplication
} // namespace ZOR
