#pragma once

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKit.h"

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

class InfoBadgeView final : public UIKit::UIView
{
public:
    using UIView::UIView;
    ~InfoBadgeView() override { tryClean(); }

    void prepareDialogWithImage(std::unique_ptr<UIKit::UIImage> image, i32 numButtons);
    void addDelegate(InfoBadgeDelegate* delegate) { m_delegate = delegate; }
    InfoBadgeDelegate* delegate() const { return m_delegate; }
    // url null: the button does nothing.
    void addButtonForRect(UIKit::CGRect rect, const char* url);
    void clickButton(UIKit::UIButton& button);
    void layoutSubviews() override;
    bool pointInside(UIKit::CGPoint point) const override;
    void tryClean();

    u64 getState() const { return m_state; }
    void setState(u64 state) { m_state = state; }
    void setAnimator(CustomViewAnimator* animator) { m_animator = animator; }
    void setViewController(InfoBadgeViewController* controller) { m_viewController = controller; }
    const UIKit::UIImage* backgroundImage() const { return m_backgroundImage.get(); }
    const std::vector<InfoBadgeButton>& buttons() const { return m_buttonArray; }

private:
    std::unique_ptr<UIKit::UIImage> m_backgroundImage;
    std::vector<InfoBadgeButton> m_buttonArray;
    InfoBadgeViewController* m_viewController = nullptr;
    InfoBadgeDelegate* m_delegate = nullptr;
    CustomViewAnimator* m_animator = nullptr;
    u64 m_state = InfoBadgeStateHidden;
};
} // namespace ZOR
