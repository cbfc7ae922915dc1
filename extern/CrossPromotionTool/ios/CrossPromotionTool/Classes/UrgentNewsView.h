#pragma once

#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKit.h"

#include <memory>
#include <string>
#include <vector>

// The urgent-news dialog's view: the picture at its own size, centred, with
// invisible buttons over areas of it, each leading to a web address or
// closing the dialog.

namespace ZOR
{
class UrgentNewsViewController;

class UrgentNewsDelegate
{
public:
    virtual ~UrgentNewsDelegate() = default;
    virtual void newsItemClickedWithURL(const std::string& url) = 0;
    virtual void newsDismissed() = 0;
};

struct UrgentNewsButton
{
    UIKit::CGRect rect;
    bool hasURL = false;
    std::string url;
    std::unique_ptr<UIKit::UIButton> button;
};

class UrgentNewsView final : public UIKit::UIView
{
public:
    using UIView::UIView;
    ~UrgentNewsView() override { tryClean(); }

    void prepareDialogWithImage(std::unique_ptr<UIKit::UIImage> image, i32 numButtons);
    void addDelegate(UrgentNewsDelegate* delegate) { m_delegate = delegate; }
    UrgentNewsDelegate* delegate() const { return m_delegate; }
    // url null: the button closes the dialog.
    void addButtonForRect(UIKit::CGRect rect, const char* url);
    void clickButton(UIKit::UIButton& button);
    void layoutSubviews() override;
    void show();
    void tryClean();

    void setViewController(UrgentNewsViewController* controller) { m_viewController = controller; }
    const UIKit::UIImage* backgroundImage() const { return m_backgroundImage.get(); }
    const std::vector<UrgentNewsButton>& buttons() const { return m_buttonArray; }

private:
    std::unique_ptr<UIKit::UIImage> m_backgroundImage;
    std::vector<UrgentNewsButton> m_buttonArray;
    UrgentNewsViewController* m_viewController = nullptr;
    UrgentNewsDelegate* m_delegate = nullptr;
};
} // namespace ZOR
