#include "UrgentNewsViewController.h"

#include "AlertAnimations.h"
#include "NewsWindow.h"

namespace ZOR
{
UrgentNewsViewController::UrgentNewsViewController(NewsWindow* window)
{
    const UIKit::CGRect frame = UIKit::UIApplication::applicationFrame();
    m_urgentNewsView = std::make_unique<UrgentNewsView>(frame);
    m_urgentNewsView->backgroundColor = 0;
    m_newsView = m_urgentNewsView.get();
    m_backgroundView = std::make_unique<UIKit::UIView>(frame);
    m_backgroundView->backgroundColor = 0x00000080u;
    m_backgroundView->userInteractionEnabled = false;
    m_urgentNewsView->setBounds(frame);
    m_view->addSubview(m_backgroundView.get());
    m_view->addSubview(m_urgentNewsView.get());
    attachToWindow(window);
    window->setNewsView(m_urgentNewsView.get());
}

UrgentNewsViewController::~UrgentNewsViewController()
{
    if (m_fadeTimer)
        UIKit::UITimer::cancel(m_fadeTimer);
}

void UrgentNewsViewController::show()
{
    applyPresentationTransform();
    const UIKit::CGRect bounds = m_view->bounds();
    m_urgentNewsView->setFrame(bounds);
    m_backgroundView->setFrame(UIKit::CGRectMake(bounds.origin.x - 256, bounds.origin.y - 256, bounds.size.width + 512,
                                                 bounds.size.height + 512));
    m_urgentNewsView->setViewController(this);
    m_urgentNewsView->layoutIfNeeded();
    AlertAnimations::doPopInAnimation(*m_urgentNewsView);
    AlertAnimations::doFadeInAnimation(*m_backgroundView);
}

void UrgentNewsViewController::hideDialog()
{
    if (m_fadeTimer)
        return;
    auto fade = std::make_unique<UIKit::CAAnimation>();
    fade->keyPath = "opacity";
    fade->fromValue = {m_view->alpha()};
    fade->toValue = {0.0};
    fade->duration = 0.2;
    m_view->layer().addAnimation(std::move(fade), "opacity");
    m_view->setAlpha(0.0);
    m_fadeTimer = UIKit::UITimer::after(kFadeOutSeconds,
                                        [this]
                                        {
                                            m_fadeTimer = 0;
                                            alertDidFadeOut();
                                        });
}

void UrgentNewsViewController::alertDidFadeOut()
{
    m_view->removeFromSuperview();
    if (m_window)
        m_window->hide();
    m_window = nullptr;
    stopObserving();
    // Last: the delegate lets go of this controller.
    if (UrgentNewsDelegate* delegate = m_urgentNewsView->delegate())
        delegate->newsDismissed();
}
} // namespace ZOR
