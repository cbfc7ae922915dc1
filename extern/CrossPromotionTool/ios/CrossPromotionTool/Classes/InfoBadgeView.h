#pragma once

#include "NewsButtonView.h"

#include <memory>
#include <string>
#include <vector>

// The info badge's view: the picture with invisible link buttons over it.
// Only the buttons take touches.

namespace ZOR
{
class CustomViewAnimator;
class InfoBadgeViewController;

class InfoBadgeDelegate
{
public:
    virtual ~InfoBadgeDelegate() = default;
    virtual void infoBadgeItemClickedWithURL(const std::string& url) = 0;
    virtual void newsDidDisappear() = 0;
};

struct InfoBadgeButton
{
    UIKit::CGRect rect;
    bool hasURL = false;
    std::string url;
    std::unique_ptr<UIKit::UIButton> button;
};

enum InfoBadgeState : u64
{
    InfoBadgeStateHidden = 0,
    InfoBadgeStateAppearing = 1,
    InfoBadgeStateVisible = 2,
    InfoBadgeStateDisappearing = 3,
};

class InfoBadgeView final : public NewsButtonView<InfoBadgeView, InfoBadgeButton>
{
public:
    using NewsButtonView::NewsButtonView;
    ~InfoBadgeView() override { tryClean(); }

    void addDelegate(InfoBadgeDelegate* delegate) { m_delegate = delegate; }
    InfoBadgeDelegate* delegate() const { return m_delegate; }
    // Buttons added with a null url do nothing.
    void clickButton(UIKit::UIButton& button);
    void layoutSubviews() override;
    bool pointInside(UIKit::CGPoint point) const override;

    u64 getState() const { return m_state; }
    void setState(u64 state) { m_state = state; }
    void setAnimator(CustomViewAnimator* animator) { m_animator = animator; }
    void setViewController(InfoBadgeViewController* controller) { m_viewController = controller; }

private:
    InfoBadgeViewController* m_viewController = nullptr;
    InfoBadgeDelegate* m_delegate = nullptr;
    CustomViewAnimator* m_animator = nullptr;
    u64 m_state = InfoBadgeStateHidden;
};
} // namespace ZOR
