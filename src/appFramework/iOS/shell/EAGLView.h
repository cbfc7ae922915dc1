#pragma once

#include "appFramework/iOS/shell/ShellView.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellScript.h"

// The GL view: its layer is the GL layer whose drawable backs the engine's
// colour render buffer; it creates the GL context, runs device detection and
// owns the display link that calls the engine driver.

namespace ZOR
{
class ShellDisplayLink;

class EAGLView : public ShellView
{
public:
    EAGLView() = default;
    ~EAGLView() override;

    // Creation from the application's interface description: device
    // detection, colour format, GL context. False when the base fails.
    bool initWithCoder();

    ShellGLLayer& layer() { return m_layer; }

    void layoutSubviews();
    void startAnimation();
    void stopAnimation();
    // Values below 1 are ignored.
    void setAnimationFrameInterval(i64 interval);
    i64 animationFrameInterval() const { return m_animationFrameInterval; }
    bool isAnimating() const { return m_animating; }
    // One display-link tick (or a layout): the view's context current, one
    // engine frame.
    void drawFrame();

    void touchesBegan(const ShellTouch* touches, u32 count);
    void touchesMoved(const ShellTouch* touches, u32 count);
    void touchesEnded(const ShellTouch* touches, u32 count);
    void touchesCancelled(const ShellTouch* touches, u32 count);

    void setNeedsDisplay() {}
    bool shouldAutorotate() const { return true; }
    u32 supportedInterfaceOrientations() const { return 24; }

    ShellGLContext* context() const { return m_context; }
    ShellDisplayLink* displayLink() const { return m_displayLink; }

private:
    static void onDisplayLink(void* view);

    ShellGLLayer m_layer;
    ShellGLContext* m_context = nullptr;
    i64 m_animationFrameInterval = 0;
    bool m_animating = false;
    ShellDisplayLink* m_displayLink = nullptr;
};
} // namespace ZOR
