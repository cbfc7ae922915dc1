#include "UrgentNewsView.h"

#include "NewsManagerBase.h"
#include "UrgentNewsViewController.h"

namespace ZOR
{
void UrgentNewsView::clickButton(UIKit::UIButton& button)
{
    const UrgentNewsButton* record = buttonOf(button);
    if (record == nullptr)
        return;
    CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver();
    if (record->hasURL)
    {
        const std::string url = record->url;
        if (observer)
            observer->urgentNewsContinuedToURL(url.c_str());
        if (m_delegate)
            m_delegate->newsItemClickedWithURL(url);
    }
    else if (observer)
        observer->urgentNewsUserClosed();
    if (m_viewController)
        m_viewController->hideDialog();
}

void UrgentNewsView::layoutSubviews()
{
    fitBoundsToImage();
    for (auto it = m_buttonArray.rbegin(); it != m_buttonArray.rend(); ++it)
        it->button->setFrame(it->rect);
}

void UrgentNewsView::show()
{
    fitBoundsToImage();
}
} // namespace ZOR
