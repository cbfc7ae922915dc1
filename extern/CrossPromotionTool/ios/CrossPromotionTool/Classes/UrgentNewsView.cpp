#include "UrgentNewsView.h"

#include "NewsManagerBase.h"
#include "UrgentNewsViewController.h"

namespace ZOR
{
void UrgentNewsView::prepareDialogWithImage(std::unique_ptr<UIKit::UIImage> image, i32 numButtons)
{
    tryClean();
    m_buttonArray.reserve(numButtons > 0 && numButtons < 64 ? static_cast<size_t>(numButtons) : 0u);
    m_backgroundImage = std::move(image);
}

void UrgentNewsView::addButtonForRect(UIKit::CGRect rect, const char* url)
{
    UrgentNewsButton record;
    record.rect = rect;
    record.hasURL = url != nullptr;
    record.url = url ? url : "";
    record.button = std::make_unique<UIKit::UIButton>(rect);
    record.button->tag = static_cast<i64>(m_buttonArray.size());
    record.button->action = [this](UIKit::UIButton& button) { clickButton(button); };
    addSubview(record.button.get());
    m_buttonArray.push_back(std::move(record));
}

void UrgentNewsView::clickButton(UIKit::UIButton& button)
{
    if (button.tag < 0 || static_cast<size_t>(button.tag) >= m_buttonArray.size())
        return;
    const UrgentNewsButton& record = m_buttonArray[static_cast<size_t>(button.tag)];
    CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver();
    if (record.hasURL)
    {
        const std::string url = record.url;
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
    if (m_backgroundImage)
        setBounds(UIKit::CGRectMake(0, 0, m_backgroundImage->width(), m_backgroundImage->height()));
    for (auto it = m_buttonArray.rbegin(); it != m_buttonArray.rend(); ++it)
        it->button->setFrame(it->rect);
}

void UrgentNewsView::show()
{
    if (m_backgroundImage)
        setBounds(UIKit::CGRectMake(0, 0, m_backgroundImage->width(), m_backgroundImage->height()));
}

void UrgentNewsView::tryClean()
{
    for (UrgentNewsButton& record : m_buttonArray)
        record.button->removeFromSuperview();
    m_buttonArray.clear();
    m_backgroundImage.reset();
}
} // namespace ZOR
