#pragma once

#include "platform/uikit/UIKit.h"

#include <memory>

// The overlay window the news views are shown in: above the game, below the
// status bar. With a controller that lets touches through its background,
// only touches inside the news view are taken; the rest reach the game.

namespace ZOR
{
class NewsViewController;

class NewsWindow final : public UIKit::UIWindow
{
public:
    // A window of the main screen's bounds with its root view.
    static std::unique_ptr<NewsWindow> initForNews();

    UIKit::UIView* root() const { return m_root.get(); }
    // The controller shown (null: none).
    void setNewsViewController(NewsViewController* controller) { m_viewController = controller; }
    NewsViewController* viewController() const { return m_viewController; }
    void setNewsView(UIKit::UIView* view) { m_newsView = view; }
    UIKit::UIView* newsView() const { return m_newsView; }
    // Off the screen; the game's window is key and visible again.
    void hide();

    bool pointInside(UIKit::CGPoint point) const override;

    // The rotation between two orientations (identity for pairs not listed).
    static UIKit::CGAffineTransform getTransformForRotationFrom(i64 from, i64 to);

private:
    explicit NewsWindow(UIKit::CGRect frame);

    std::unique_ptr<UIKit::UIView> m_root;
    UIKit::UIView* m_newsView = nullptr;
    NewsViewController* m_viewController = nullptr;
};
} // namespace ZOR
