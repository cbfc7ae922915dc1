#pragma once

#include "NewsButtonView.h"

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

class UrgentNewsView final : public NewsButtonView<UrgentNewsView, UrgentNewsButton>
{
public:
    using NewsButtonView::NewsButtonView;
    ~UrgentNewsView() override { tryClean(); }

    void addDelegate(UrgentNewsDelegate* delegate) { m_delegate = delegate; }
    UrgentNewsDelegate* delegate() const { return m_delegate; }
    // Buttons added with a null url close the dialog.
    void clickButton(UIKit::UIButton& button);
    void layoutSubviews() override;
    void show();

    void setViewController(UrgentNewsViewController* controller) { m_viewController = controller; }

private:
    UrgentNewsViewController* m_viewController = nullptr;
    UrgentNewsDelegate* m_delegate = nullptr;
};
} // namespace ZOR
