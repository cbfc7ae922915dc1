#include "NewsWindow.h"

#include "NewsViewController.h"

#include <numbers>

namespace ZOR
{
NewsWindow::NewsWindow(UIKit::CGRect frame) : UIWindow(frame)
{
    windowLevel = (UIKit::UIApplication::kWindowLevelNormal + UIKit::UIApplication::kWindowLevelStatusBar) * 0.5;
    m_root = std::make_unique<UIKit::UIView>(bounds());
    addSubview(m_root.get());
}

std::unique_ptr<NewsWindow> NewsWindow::initForNews()
{
    return std::unique_ptr<NewsWindow>(new NewsWindow(UIKit::UIApplication::mainScreenBounds()));
}

void NewsWindow::hide()
{
    hideWindow();
    if (UIKit::UIWindow* game = UIKit::UIApplication::mainWindow())
        game->makeKeyAndVisible();
}

bool NewsWindow::pointInside(UIKit::CGPoint point) const
{
    if (!m_viewController)
        return false;
    if (!m_viewController->passTouchesThroughBackground())
        return UIWindow::pointInside(point);
    if (subviews().empty() || !m_newsView)
        return false;
    return m_newsView->bounds().contains(m_newsView->convertFromWindow(point));
}

UIKit::CGAffineTransform NewsWindow::getTransformForRotationFrom(i64 from, i64 to)
{
    constexpr f64 pi = std::numbers::pi;
    static const f64 angles[4][4] = {
        {0, pi, pi / 2, -pi / 2},
        {pi, 0, -pi / 2, pi / 2},
        {-pi / 2, pi / 2, 0, pi},
        {pi / 2, -pi / 2, pi, 0},
    };
    if (from < 1 || from > 4 || to < 1 || to > 4)
        return {};
    return {angles[from - 1][to - 1]};
}
} // namespace ZOR
