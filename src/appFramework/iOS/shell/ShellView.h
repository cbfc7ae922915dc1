#pragma once

#include "core/types.h"

// The view objects of the shell: a view with the properties the shell sets
// (scale, opacity, background colour, multiple touches, subviews) and the
// application window that hosts the root view controller's view.

namespace ZOR
{
class ViewController;

class ShellView
{
public:
    static constexpr u32 kMaxSubviews = 8;

    ShellView() = default;
    virtual ~ShellView();
    ShellView(const ShellView&) = delete;
    ShellView& operator=(const ShellView&) = delete;

    // Adds 'view' on top of the subviews (taken from its previous superview).
    void addSubview(ShellView* view);
    void removeFromSuperview();
    u32 subviewCount() const { return m_subviewCount; }
    ShellView* subview(u32 index) const { return m_subviews[index]; }
    ShellView* superview() const { return m_superview; }

    f32 contentScaleFactor = 1.0f;
    bool opaque = true;
    f32 backgroundColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool multipleTouchEnabled = false;

private:
    ShellView* m_subviews[kMaxSubviews] = {};
    u32 m_subviewCount = 0;
    ShellView* m_superview = nullptr;
};

// The application window.
class ShellAppWindow : public ShellView
{
public:
    ViewController* rootViewController = nullptr;
    bool keyAndVisible = false;

    // Sets the root view controller; its view is loaded now when it is not yet.
    void setRootViewController(ViewController* controller);
    void makeKeyAndVisible() { keyAndVisible = true; }
};
} // namespace ZOR
