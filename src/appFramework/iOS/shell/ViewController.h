#pragma once

#include "core/types.h"

// The root view controller: loading its view starts the engine; it receives
// memory warnings and shows the compose sheet for the system adapter.

namespace ZOR
{
class ShellView;
class ShellGLContext;
class ShellDisplayLink;

class ViewController
{
public:
    ViewController() = default;
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view when it is not loaded (which starts the engine) and puts
    // it in 'window'.
    void loadViewIfNeeded(ShellView* window);
    bool isViewLoaded() const { return m_view != nullptr; }
    ShellView* view() const { return m_view; }

    void viewDidLoad();
    void viewWillAppear(bool) {}
    void viewDidAppear(bool) { isDisplayed = true; }
    void viewWillDisappear(bool) { isDisplayed = false; }
    void viewDidDisappear(bool) {}
    bool shouldAutorotate() const { return true; }
    bool shouldAutorotateToInterfaceOrientation(i32) const { return true; }
    u32 supportedInterfaceOrientations() const { return 24; }
    void didRotateFromInterfaceOrientation(i32) {}
    void didReceiveMemoryWarning();

    bool isTwitterAvailable() const;
    void displayTwitter(const char* text, const char* url, const char* imageName);

    ShellDisplayLink* displayLink = nullptr;
    i64 animationFrameInterval = 0;
    bool inBackground = false;
    bool isDisplayed = false;
    i64 twitterState = 0; // 0 open, 1 sent, 2 other result, 3 cancelled
    ShellGLContext* context = nullptr;

    // The compose sheet's completion.
    static void onComposeDone(i32 result, void* controller);

    // The movie player's notifications. End of playback: the player leaves
    // full screen, stops, its view is removed, the driver drops it and the
    // opaque GL view comes back (finishMovie does it without a controller).
    void movieDidFinish() { finishMovie(); }
    static void finishMovie();
    // A paused player that has not reached its end plays on.
    static void videoPlaybackStateChanged();

private:
    ShellView* m_view = nullptr;
};
} // namespace ZOR
