#include "InfoBadgeViewController.h"

#include "InfoBadgeManager.h"
#include "NewsWindow.h"
#include "platform/system/PlatformServices.h"

#include <algorithm>

namespace ZOR
{
InfoBadgeViewController::InfoBadgeViewController(NewsWindow* window, InfoBadgeManager& manager) : m_manager(manager)
{
    const UIKit::CGRect frame = UIKit::UIApplication::applicationFrame();
    m_infoBadgeView = std::make_unique<InfoBadgeView>(frame);
    m_newsView = m_infoBadgeView.get();
    m_backgroundView = std::make_unique<UIKit::UIView>(frame);
    m_backgroundView->userInteractionEnabled = false;
    m_infoBadgeView->setBounds(frame);
    m_view->addSubview(m_backgroundView.get());
    m_view->addSubview(m_infoBadgeView.get());
    attachToWindow(window);
    window->setNewsView(m_infoBadgeView.get());
}

void InfoBadgeViewController::show()
{
    m_infoBadgeView->setState(InfoBadgeStateHidden);
    applyPresentationTransform();
    m_infoBadgeView->setFrame(m_view->bounds());
    m_backgroundView->setFrame(m_view->bounds());
    m_infoBadgeView->setViewController(this);

    const UIKit::CGRect windowFrame = m_window ? m_window->frame() : UIKit::UIApplication::mainScreenBounds();
    f64 W = windowFrame.size.width;
    f64 H = windowFrame.size.height;
    const i64 orientation = UIKit::UIApplication::statusBarOrientation();
    if (orientation == 3 || orientation == 4)
    {
        if (DeviceLocale::getSystemVersionNumber() < 8.0)
            std::swap(W, H);
        else
        {
            W = std::max(windowFrame.size.width, windowFrame.size.height);
            H = std::min(windowFrame.size.width, windowFrame.size.height);
        }
    }
    const UIKit::CGPoint origin = m_manager.getOrigin();
    const f64 ox = origin.x != 0.0 ? origin.x : W / 2;
    const f64 oy = origin.y != 0.0 ? origin.y : H / 2;
    const UIKit::UIImage* picture = m_infoBadgeView->backgroundImage();
    const f64 w = picture ? picture->width() : 0.0;
    const f64 h = picture ? picture->height() : 0.0;
    m_infoBadgeView->setFrame(UIKit::CGRectMake(0, 0, w, h));
    UIKit::CGPoint centre{w / 2, h / 2};
    switch (m_manager.getAlignment())
    {
    case 0:
        centre = {ox, oy};
        break;
    case 1:
        centre = {ox, h / 2};
        break;
    case 2:
        centre = {w / 2, oy};
        break;
    case 3:
        centre = {ox, H - h / 2};
        break;
    case 4:
        centre = {W - w / 2, oy};
        break;
    default:
        break;
    }
    m_infoBadgeView->setCenter(centre);
    m_infoBadgeView->setState(InfoBadgeStateAppearing);
    m_infoBadgeView->layoutIfNeeded();
    m_viewOrigin = m_infoBadgeView->layer().position;
}

void InfoBadgeViewController::hideDialog()
{
    const u64 state = m_infoBadgeView->getState();
    if (state != InfoBadgeStateAppearing && state != InfoBadgeStateVisible)
        return;
    m_infoBadgeView->setState(InfoBadgeStateDisappearing);
    if (CustomViewAnimator* animator = m_manager.getCustomAnimator())
        animator->startAnimationForSource(&m_manager, m_infoBadgeView.get(), true, m_viewOrigin);
    else
        m_manager.animationDidFinishReversed(true);
}

void InfoBadgeViewController::alertDidFadeOut()
{
    m_view->removeFromSuperview();
    if (m_window)
        m_window->hide();
    m_window = nullptr;
    stopObserving();
    // Last: the delegate lets go of this controller.
    if (InfoBadgeDelegate* delegate = m_infoBadgeView->delegate())
        delegate->newsDidDisappear();
}
} // namespace ZOR
