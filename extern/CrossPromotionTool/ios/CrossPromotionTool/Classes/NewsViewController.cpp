#include "NewsViewController.h"

#include "NewsWindow.h"
#include "platform/shell/ShellOptions.h"
#include "platform/system/PlatformServices.h"

namespace ZOR
{
NewsViewController::NewsViewController()
{
    m_toRotation = m_currentOrientation = UIKit::UIApplication::statusBarOrientation();
    m_view = std::make_unique<UIKit::UIView>(UIKit::UIApplication::applicationFrame());
    m_view->backgroundColor = 0;
    m_observer = UIKit::UIApplication::addOrientationObserver(
        [this](bool didChange, i64 orientation)
        {
            if (didChange)
                orientationDidChange();
            else
                orientationWillChange(orientation);
        });
}

NewsViewController::~NewsViewController()
{
    stopObserving();
}

void NewsViewController::stopObserving()
{
    if (m_observer)
        UIKit::UIApplication::removeOrientationObserver(m_observer);
    m_observer = 0;
}

void NewsViewController::attachToWindow(NewsWindow* window)
{
    window->setNewsViewController(this);
    window->root()->addSubview(m_view.get());
    m_window = window;
}

u64 NewsViewController::supportedInterfaceOrientations() const
{
    return m_toRotation == 3 || m_toRotation == 4 ? 24u : 30u;
}

bool NewsViewController::shouldAutorotateToInterfaceOrientation(i64 orientation) const
{
    if (m_toRotation == 2)
        return orientation == 2;
    if (m_toRotation == 1)
        return orientation == 1;
    return (orientation == 3 || orientation == 4) && (m_toRotation == 3 || m_toRotation == 4);
}

void NewsViewController::orientationWillChange(i64 orientation)
{
    if (!shouldAutorotateToInterfaceOrientation(orientation))
        return;
    const ShellOptions& device = ShellPlatform::options();
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "transform.rotation";
    animation->fromValue = {m_view->transform().angle};
    animation->toValue = {0.0};
    animation->duration = device.answersIdiom && device.idiom == 1 ? 0.8 : 0.6;
    m_view->layer().addAnimation(std::move(animation), "transform.rotation");
    m_view->setTransform(NewsWindow::getTransformForRotationFrom(orientation, orientation));
}

void NewsViewController::orientationDidChange()
{
    const i64 orientation = UIKit::UIApplication::statusBarOrientation();
    if (!shouldAutorotateToInterfaceOrientation(orientation))
        return;
    m_view->setFrame(UIKit::UIApplication::applicationFrame());
    m_currentOrientation = orientation;
    didRotateFromInterfaceOrientation(orientation);
}

void NewsViewController::applyPresentationTransform()
{
    if (DeviceLocale::getSystemVersionNumber() < 8.0)
        m_view->setTransform(NewsWindow::getTransformForRotationFrom(1, m_toRotation));
    else
        m_view->setTransform(NewsWindow::getTransformForRotationFrom(m_currentOrientation, m_toRotation));
    if (m_window)
    {
        m_view->setFrame(m_window->frame());
        m_view->setCenter(m_window->center());
    }
}
} // namespace ZOR
