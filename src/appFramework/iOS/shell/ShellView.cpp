#include "appFramework/iOS/shell/ShellView.h"

#include "appFramework/iOS/shell/ViewController.h"
#include "core/log/Log.h"

namespace ZOR
{
ShellView::~ShellView()
{
    removeFromSuperview();
    while (m_subviewCount > 0)
        m_subviews[m_subviewCount - 1]->removeFromSuperview();
}

void ShellView::addSubview(ShellView* view)
{
    if (!view || view == this)
        return;
    view->removeFromSuperview();
    if (m_subviewCount == kMaxSubviews)
    {
        ZOR_LOG_ERROR("a view holds at most %u subviews", kMaxSubviews);
        return;
    }
    m_subviews[m_subviewCount++] = view;
    view->m_superview = this;
}

void ShellView::removeFromSuperview()
{
    ShellView* parent = m_superview;
    if (!parent)
        return;
    for (u32 i = 0; i < parent->m_subviewCount; ++i)
    {
        if (parent->m_subviews[i] != this)
            continue;
        for (u32 j = i + 1; j < parent->m_subviewCount; ++j)
            parent->m_subviews[j - 1] = parent->m_subviews[j];
        parent->m_subviews[--parent->m_subviewCount] = nullptr;
        break;
    }
    m_superview = nullptr;
}

void ShellAppWindow::setRootViewController(ViewController* controller)
{
    rootViewController = controller;
    if (controller)
        controller->loadViewIfNeeded(this);
}
} // namespace ZOR
