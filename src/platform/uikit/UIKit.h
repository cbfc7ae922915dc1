#pragma once

#include "core/types.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A headless model of the phone's UI kit, as much as the news overlays use:
// geometry, layers with their animations (driven by the media clock, which
// tests and the run loop advance), views and buttons, windows and the
// application's window list, status-bar orientation and screen. Nothing is
// drawn; everything can be read back. Main thread only.

namespace ZOR::UIKit
{
struct CGPoint
{
    f64 x = 0.0;
    f64 y = 0.0;
    bool operator==(const CGPoint&) const = default;
};
struct CGSize
{
    f64 width = 0.0;
    f64 height = 0.0;
    bool operator==(const CGSize&) const = default;
};
struct CGRect
{
    CGPoint origin;
    CGSize size;
    bool contains(CGPoint p) const
    {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.width && p.y < origin.y + size.height;
    }
    bool operator==(const CGRect&) const = default;
};
inline CGRect CGRectMake(f64 x, f64 y, f64 w, f64 h)
{
    return CGRect{{x, y}, {w, h}};
}
// Only rotations are used: the angle in radians.
struct CGAffineTransform
{
    f64 angle = 0.0;
    bool operator==(const CGAffineTransform&) const = default;
};

// The media clock, in seconds. Advancing it runs the layers' animations.
namespace CAMediaClock
{
f64 now();
void advance(f64 seconds);
// Back to 0 (tests).
void reset();
} // namespace CAMediaClock

// Work run once the media clock has moved on by a delay (the run loop's
// timers).
namespace UITimer
{
u64 after(f64 seconds, std::function<void()> work);
void cancel(u64 id);
u32 pendingCount();
} // namespace UITimer

class CAAnimation;
class CALayer;

class CAAnimationDelegate
{
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(CAAnimation&) {}
    // finished: it ran to its end (false: removed before).
    virtual void animationDidStop(CAAnimation&, bool /*finished*/) {}
};

enum class CAMediaTiming
{
    Linear,
    EaseInEaseOut,
};

// A basic (from, to) or keyframe (values at key times) animation of one
// key path: "position" (two values), "opacity", "transform.scale".
class CAAnimation
{
public:
    std::string keyPath;
    std::vector<f64> fromValue;
    std::vector<f64> toValue;
    std::vector<std::vector<f64>> values; // keyframe animation when not empty
    std::vector<f64> keyTimes;
    f64 duration = 0.25;
    CAMediaTiming timing = CAMediaTiming::Linear;
    CAAnimationDelegate* delegate = nullptr;
    bool fillBoth = false;
    bool removedOnCompletion = true;

    // The value at a fraction (0..1) of the duration.
    std::vector<f64> valueAt(f64 fraction) const;

private:
    friend class CALayer;
    f64 m_beginTime = 0.0;
    bool m_started = false;
};

class CALayer
{
public:
    CALayer();
    ~CALayer();
    CALayer(const CALayer&) = delete;
    CALayer& operator=(const CALayer&) = delete;

    CGPoint position;
    CGRect bounds;
    f64 opacity = 1.0;
    CGAffineTransform transform;

    // Replaces the animation under the key (the old one stops unfinished).
    void addAnimation(std::unique_ptr<CAAnimation> animation, const std::string& key);
    CAAnimation* animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    bool hasAnimations() const { return !m_animations.empty(); }
    std::vector<std::string> animationKeys() const;
    // What is shown now: a running animation's value of the key path, else
    // the model value ("position": 2 values, "opacity", "transform.scale").
    std::vector<f64> presentationValue(const std::string& keyPath) const;
    CGPoint presentationPosition() const;

    // Runs every layer's animations up to the clock's time.
    static void tickAll();

private:
    void tick(std::vector<std::function<void()>>& events);
    std::map<std::string, std::unique_ptr<CAAnimation>> m_animations;
};

class UIWindow;

class UIView
{
public:
    explicit UIView(CGRect frame = {});
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    CALayer& layer() { return m_layer; }
    const CALayer& layer() const { return m_layer; }

    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const { return m_layer.bounds; }
    void setBounds(CGRect bounds) { m_layer.bounds = bounds; }
    CGPoint center() const { return m_layer.position; }
    void setCenter(CGPoint center) { m_layer.position = center; }
    CGAffineTransform transform() const { return m_layer.transform; }
    void setTransform(CGAffineTransform transform) { m_layer.transform = transform; }
    f64 alpha() const { return m_layer.opacity; }
    void setAlpha(f64 alpha) { m_layer.opacity = alpha; }
    u32 backgroundColor = 0; // RGBA, 0 clear
    bool userInteractionEnabled = true;
    i64 tag = 0;

    // Subviews are not owned; a view leaves its superview when it goes.
    void addSubview(UIView* view);
    void removeFromSuperview();
    UIView* superview() const { return m_superview; }
    const std::vector<UIView*>& subviews() const { return m_subviews; }
    // The window the view is in (null when none).
    UIWindow* window() const;

    // A point of the superview's (or, for a window, the screen's)
    // coordinates in this view's, and back.
    CGPoint convertFromSuperview(CGPoint point) const;
    // A point of the window's coordinates in this view's.
    CGPoint convertFromWindow(CGPoint point) const;
    virtual bool pointInside(CGPoint point) const;
    // The deepest view that takes a touch at the point (own coordinates).
    UIView* hitTest(CGPoint point);
    virtual void layoutSubviews() {}
    void layoutIfNeeded() { layoutSubviews(); }
    virtual void touchUpInside() {}

private:
    CALayer m_layer;
    UIView* m_superview = nullptr;
    std::vector<UIView*> m_subviews;
};

class UIButton : public UIView
{
public:
    using UIView::UIView;
    // The action sent on touch-up-inside.
    std::function<void(UIButton&)> action;
    void touchUpInside() override
    {
        if (action)
            action(*this);
    }
};

// A text label (nothing is drawn; the text can be read back).
class UILabel : public UIView
{
public:
    using UIView::UIView;
    std::string text;
};

class UIWindow : public UIView
{
public:
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    f64 windowLevel = 0.0;
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return m_visible; }
    // Off the screen (and out of the application's list).
    void hideWindow();
    // A touch at a screen point: the deepest view that takes it, or null.
    UIView* touchAt(CGPoint point);
    // Sends touch-up-inside to what takes a touch at the point; false when
    // nothing takes it.
    bool tapAt(CGPoint point);

private:
    bool m_visible = false;
};

// The application: its windows, the status bar and the main screen.
namespace UIApplication
{
constexpr f64 kWindowLevelNormal = 0.0;
constexpr f64 kWindowLevelStatusBar = 1000.0;

// The visible windows, lowest level first.
std::vector<UIWindow*> windows();
UIWindow* keyWindow();
// The game's own window (the first window), set by the shell or a test.
void setMainWindow(UIWindow* window);
UIWindow* mainWindow();
// The view a touch at a screen point reaches, searched from the highest
// window down (each window's own test decides whether it takes it).
UIView* touchAt(CGPoint point);
// 1 portrait, 2 upside down, 3 and 4 landscape.
i64 statusBarOrientation();
// Told to the observers of orientation changes (will, then did).
void setStatusBarOrientation(i64 orientation);
using OrientationObserver = std::function<void(bool didChange, i64 orientation)>;
u64 addOrientationObserver(OrientationObserver observer);
void removeOrientationObserver(u64 id);
// The main screen's bounds and application frame (the shell's screen, in
// points, turned for the status bar's orientation).
CGRect mainScreenBounds();
CGRect applicationFrame();
bool networkActivityIndicatorVisible();
void setNetworkActivityIndicatorVisible(bool visible);
// Windows, orientation and observers as at start (tests).
void reset();
} // namespace UIApplication
} // namespace ZOR::UIKit
