#pragma once

#include "platform/uikit/UIKit.h"

#include <memory>

// The base of the news views' controllers: the orientation the view is laid
// out for, the status-bar orientation watch, and the presentation transform
// every news view is shown with.

namespace ZOR
{
class NewsWindow;

class NewsViewController
{
public:
    NewsViewController();
    virtual ~NewsViewController();
    NewsViewController(const NewsViewController&) = delete;
    NewsViewController& operator=(const NewsViewController&) = delete;

    // Shows this controller in the window: its view becomes the window's root.
    void attachToWindow(NewsWindow* window);

    UIKit::UIView* view() const { return m_view.get(); }
    UIKit::UIView* newsView() const { return m_newsView; }
    UIKit::UIView* backgroundView() const { return m_backgroundView.get(); }
    NewsWindow* window() const { return m_window; }
    void clearWindow() { m_window = nullptr; }
    i64 toRotation() const { return m_toRotation; }
    i64 currentOrientation() const { return m_currentOrientation; }
    void setOrientations(i64 current, i64 to)
    {
        m_currentOrientation = current;
        m_toRotation = to;
    }

    virtual bool passTouchesThroughBackground() const { return false; }
    bool prefersStatusBarHidden() const { return true; }
    u64 supportedInterfaceOrientations() const;
    virtual bool shouldAutorotateToInterfaceOrientation(i64 orientation) const;
    virtual void didRotateFromInterfaceOrientation(i64) {}

    void orientationWillChange(i64 orientation);
    void orientationDidChange();
    // Ends the orientation watch.
    void stopObserving();

    // The transform, frame and centre a news view is shown with.
    void applyPresentationTransform();

protected:
    std::unique_ptr<UIKit::UIView> m_view;
    UIKit::UIView* m_newsView = nullptr;
    std::unique_ptr<UIKit::UIView> m_backgroundView;
    i64 m_toRotation = 0;
    NewsWindow* m_window = nullptr;
    i64 m_currentOrientation = 0;

private:
    u64 m_observer = 0;
};
} // namespace ZOR
