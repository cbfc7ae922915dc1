#include "platform/uikit/UIKit.h"

#include "platform/shell/ShellOptions.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ZOR::UIKit
{
namespace
{
f64 g_uikitNow = 0.0;
std::set<CALayer*>& uikitLayers()
{
    static std::set<CALayer*> layers;
    return layers;
}

struct UIKitApplicationState
{
    std::vector<UIWindow*> windows;
    UIWindow* keyWindow = nullptr;
    UIWindow* mainWindow = nullptr;
    i64 orientation = 0; // 0: from the screen's shape
    bool activityIndicator = false;
    u64 nextObserver = 1;
    std::vector<std::pair<u64, UIApplication::OrientationObserver>> observers;
};
UIKitApplicationState& uikitApp()
{
    static UIKitApplicationState state;
    return state;
}

f64 uikitEase(f64 t)
{
    // The standard ease-in-ease-out curve (0.42, 0, 0.58, 1), solved for x.
    f64 lo = 0.0;
    f64 hi = 1.0;
    auto bezier = [](f64 s, f64 p1, f64 p2)
    {
        const f64 u = 1.0 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    for (int i = 0; i < 40; ++i)
    {
        const f64 mid = (lo + hi) / 2;
        if (bezier(mid, 0.42, 0.58) < t)
            lo = mid;
        else
            hi = mid;
    }
    return bezier((lo + hi) / 2, 0.0, 1.0);
}
} // namespace

f64 CAMediaClock::now()
{
    return g_uikitNow;
}

namespace
{
struct UIKitTimer
{
    u64 id;
    f64 due;
    std::function<void()> work;
};
std::vector<UIKitTimer>& uikitTimers()
{
    static std::vector<UIKitTimer> timers;
    return timers;
}
u64 g_uikitNextTimer = 1;
} // namespace

u64 UITimer::after(f64 seconds, std::function<void()> work)
{
    uikitTimers().push_back({g_uikitNextTimer, g_uikitNow + seconds, std::move(work)});
    return g_uikitNextTimer++;
}

void UITimer::cancel(u64 id)
{
    auto& timers = uikitTimers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [id](const UIKitTimer& t) { return t.id == id; }),
                 timers.end());
}

u32 UITimer::pendingCount()
{
    return static_cast<u32>(uikitTimers().size());
}

void CAMediaClock::advance(f64 seconds)
{
    g_uikitNow += seconds;
    CALayer::tickAll();
    for (;;)
    {
        auto& timers = uikitTimers();
        auto due = std::find_if(timers.begin(), timers.end(), [](const UIKitTimer& t) { return t.due <= g_uikitNow; });
        if (due == timers.end())
            break;
        std::function<void()> work = std::move(due->work);
        timers.erase(due);
        work();
    }
}

void CAMediaClock::reset()
{
    g_uikitNow = 0.0;
    uikitTimers().clear();
}

std::vector<f64> CAAnimation::valueAt(f64 fraction) const
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (timing == CAMediaTiming::EaseInEaseOut)
        fraction = uikitEase(fraction);
    auto mix = [](const std::vector<f64>& a, const std::vector<f64>& b, f64 t)
    {
        std::vector<f64> out(a.size());
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            out[i] = a[i] + (b[i] - a[i]) * t;
        return out;
    };
    if (values.empty())
        return mix(fromValue, toValue, fraction);
    for (size_t i = 1; i < values.size() && i < keyTimes.size(); ++i)
        if (fraction <= keyTimes[i])
        {
            const f64 span = keyTimes[i] - keyTimes[i - 1];
            return mix(values[i - 1], values[i], span > 0 ? (fraction - keyTimes[i - 1]) / span : 1.0);
        }
    return values.back();
}

CALayer::CALayer() {}

CALayer::~CALayer()
{
    uikitLayers().erase(this);
}

void CALayer::addAnimation(std::unique_ptr<CAAnimation> animation, const std::string& key)
{
    removeAnimationForKey(key);
    animation->m_beginTime = CAMediaClock::now();
    animation->m_started = false;
    m_animations[key] = std::move(animation);
    uikitLayers().insert(this);
}

CAAnimation* CALayer::animationForKey(const std::string& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void CALayer::removeAnimationForKey(const std::string& key)
{
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return;
    std::unique_ptr<CAAnimation> removed = std::move(it->second);
    m_animations.erase(it);
    if (removed->delegate)
        removed->delegate->animationDidStop(*removed, false);
}

void CALayer::removeAllAnimations()
{
    while (!m_animations.empty())
        removeAnimationForKey(m_animations.begin()->first);
}

std::vector<std::string> CALayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : m_animations)
        keys.push_back(entry.first);
    return keys;
}

std::vector<f64> CALayer::presentationValue(const std::string& keyPath) const
{
    for (const auto& entry : m_animations)
        if (entry.second->keyPath == keyPath)
        {
            const CAAnimation& a = *entry.second;
            const f64 elapsed = CAMediaClock::now() - a.m_beginTime;
            return a.valueAt(a.duration > 0 ? elapsed / a.duration : 1.0);
        }
    if (keyPath == "position")
        return {position.x, position.y};
    if (keyPath == "opacity")
        return {opacity};
    return {1.0};
}

CGPoint CALayer::presentationPosition() const
{
    const std::vector<f64> value = presentationValue("position");
    return value.size() >= 2 ? CGPoint{value[0], value[1]} : position;
}

void CALayer::tick(std::vector<std::function<void()>>& events)
{
    for (auto& entry : m_animations)
    {
        CAAnimation* animation = entry.second.get();
        if (!animation->m_started)
        {
            animation->m_started = true;
            const std::string key = entry.first;
            events.push_back(
                [this, key, animation]
                {
                    if (uikitLayers().count(this) && animationForKey(key) == animation && animation->delegate)
                        animation->delegate->animationDidStart(*animation);
                });
        }
        if (CAMediaClock::now() - animation->m_beginTime >= animation->duration)
        {
            const std::string key = entry.first;
            events.push_back(
                [this, key, animation]
                {
                    if (!uikitLayers().count(this) || animationForKey(key) != animation)
                        return;
                    std::unique_ptr<CAAnimation> done = std::move(m_animations[key]);
                    m_animations.erase(key);
                    if (done->delegate)
                        done->delegate->animationDidStop(*done, true);
                });
        }
    }
}

void CALayer::tickAll()
{
    std::vector<std::function<void()>> events;
    const std::vector<CALayer*> layers(uikitLayers().begin(), uikitLayers().end());
    for (CALayer* layer : layers)
        layer->tick(events);
    for (auto& event : events)
        event();
    for (auto it = uikitLayers().begin(); it != uikitLayers().end();)
        it = (*it)->m_animations.empty() ? uikitLayers().erase(it) : std::next(it);
}

UIView::UIView(CGRect frame)
{
    setFrame(frame);
}

UIView::~UIView()
{
    for (UIView* child : m_subviews)
        child->m_superview = nullptr;
    removeFromSuperview();
}

CGRect UIView::frame() const
{
    const CGSize size = m_layer.bounds.size;
    return CGRect{{m_layer.position.x - size.width / 2, m_layer.position.y - size.height / 2}, size};
}

void UIView::setFrame(CGRect frame)
{
    m_layer.bounds.size = frame.size;
    m_layer.position = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

void UIView::addSubview(UIView* view)
{
    if (!view || view == this)
        return;
    view->removeFromSuperview();
    view->m_superview = this;
    m_subviews.push_back(view);
}

void UIView::removeFromSuperview()
{
    if (!m_superview)
        return;
    auto& siblings = m_superview->m_subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_superview = nullptr;
}

UIWindow* UIView::window() const
{
    const UIView* view = this;
    while (view->m_superview)
        view = view->m_superview;
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(view));
}

CGPoint UIView::convertFromSuperview(CGPoint point) const
{
    const CGRect f = frame();
    return {point.x - f.origin.x + m_layer.bounds.origin.x, point.y - f.origin.y + m_layer.bounds.origin.y};
}

CGPoint UIView::convertFromWindow(CGPoint point) const
{
    std::vector<const UIView*> chain;
    for (const UIView* view = this; view->m_superview; view = view->m_superview)
        chain.push_back(view);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = (*it)->convertFromSuperview(point);
    return point;
}

bool UIView::pointInside(CGPoint point) const
{
    return m_layer.bounds.contains(point);
}

UIView* UIView::hitTest(CGPoint point)
{
    if (!userInteractionEnabled || m_layer.opacity <= 0.01 || !pointInside(point))
        return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it)
        if (UIView* hit = (*it)->hitTest((*it)->convertFromSuperview(point)))
            return hit;
    return this;
}

UIWindow::UIWindow(CGRect frame) : UIView(frame) {}

UIWindow::~UIWindow()
{
    hideWindow();
    if (uikitApp().mainWindow == this)
        uikitApp().mainWindow = nullptr;
}

void UIWindow::makeKeyAndVisible()
{
    auto& app = uikitApp();
    if (!m_visible)
    {
        m_visible = true;
        auto at = std::upper_bound(app.windows.begin(), app.windows.end(), windowLevel,
                                   [](f64 level, const UIWindow* w) { return level < w->windowLevel; });
        app.windows.insert(at, this);
    }
    app.keyWindow = this;
}

bool UIWindow::isKeyWindow() const
{
    return uikitApp().keyWindow == this;
}

void UIWindow::hideWindow()
{
    auto& app = uikitApp();
    m_visible = false;
    app.windows.erase(std::remove(app.windows.begin(), app.windows.end(), this), app.windows.end());
    if (app.keyWindow == this)
        app.keyWindow = nullptr;
}

UIView* UIWindow::touchAt(CGPoint point)
{
    return hitTest(convertFromSuperview(point));
}

bool UIWindow::tapAt(CGPoint point)
{
    UIView* view = touchAt(point);
    if (!view)
        return false;
    view->touchUpInside();
    return true;
}

namespace UIApplication
{
std::vector<UIWindow*> windows()
{
    return uikitApp().windows;
}

UIWindow* keyWindow()
{
    return uikitApp().keyWindow;
}

void setMainWindow(UIWindow* window)
{
    uikitApp().mainWindow = window;
}

UIWindow* mainWindow()
{
    return uikitApp().mainWindow;
}

UIView* touchAt(CGPoint point)
{
    const std::vector<UIWindow*> list = uikitApp().windows;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (UIView* view = (*it)->touchAt(point))
            return view;
    return nullptr;
}

i64 statusBarOrientation()
{
    if (uikitApp().orientation != 0)
        return uikitApp().orientation;
    const ShellOptions& options = ShellPlatform::options();
    return options.boundsWidth > options.boundsHeight ? 3 : 1;
}

void setStatusBarOrientation(i64 orientation)
{
    auto& app = uikitApp();
    const auto observers = app.observers;
    for (const auto& observer : observers)
        observer.second(false, orientation);
    app.orientation = orientation;
    for (const auto& observer : observers)
        observer.second(true, orientation);
}

u64 addOrientationObserver(OrientationObserver observer)
{
    auto& app = uikitApp();
    app.observers.emplace_back(app.nextObserver, std::move(observer));
    return app.nextObserver++;
}

void removeOrientationObserver(u64 id)
{
    auto& list = uikitApp().observers;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& o) { return o.first == id; }), list.end());
}

CGRect mainScreenBounds()
{
    const ShellOptions& options = ShellPlatform::options();
    return CGRectMake(0, 0, options.boundsWidth, options.boundsHeight);
}

CGRect applicationFrame()
{
    return mainScreenBounds();
}

bool networkActivityIndicatorVisible()
{
    return uikitApp().activityIndicator;
}

void setNetworkActivityIndicatorVisible(bool visible)
{
    uikitApp().activityIndicator = visible;
}

void reset()
{
    auto& app = uikitApp();
    const auto windows = app.windows;
    for (UIWindow* window : windows)
        window->hideWindow();
    app.keyWindow = nullptr;
    app.orientation = 0;
    app.activityIndicator = false;
    app.observers.clear();
}
} // namespace UIApplication
} // namespace ZOR::UIKit
