#include "InfoBadgeView.h"

#include "NewsManagerBase.h"

namespace ZOR
{
void InfoBadgeView::prepareDialogWithImage(std::unique_ptr<UIKit::UIImage> image, i32 numButtons)
{
    tryClean();
    m_buttonArray.reserve(numButtons > 0 && numButtons < 64 ? static_cast<size_t>(numButtons) : 0u);
    m_backgroundImage = std::move(image);
}

void InfoBadgeView::addButtonForRect(UIKit::CGRect rect, const char* url)
{
    InfoBadgeButton record;
    record.rect = rect;
    record.hasURL = url != nullptr;
    record.url = url ? url : "";
    record.button = std::make_unique<UIKit::UIButton>(rect);
    record.button->tag = static_cast<i64>(m_buttonArray.size());
    record.button->action = [this](UIKit::UIButton& button) { clickButton(button); };
    addSubview(record.button.get());
    m_buttonArray.push_back(std::move(record));
}

void InfoBadgeView::clickButton(UIKit::UIButton& button)
{
    if (button.tag < 0 || static_cast<size_t>(button.tag) >= m_buttonArray.size())
        return;
    const InfoBadgeButton& record = m_buttonArray[static_cast<size_t>(button.tag)];
    if (!record.hasURL)
        return;
    const std::string url = record.url;
    if (CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver())
        observer->infoBadgeContinuedToURL(url.c_str());
    if (m_delegate)
        m_delegate->infoBadgeItemClickedWithURL(url);
}

void InfoBadgeView::layoutSubviews()
{
    if (m_backgroundImage)
        setBounds(UIKit::CGRectMake(0, 0, m_backgroundImage->width(), m_backgroundImage->height()));
    for (InfoBadgeButton& record : m_buttonArray)
        record.button->setFrame(record.rect);
}

bool InfoBadgeView::pointInside(UIKit::CGPoint point) const
{
    for (const UIView* child : subviews())
        if (child->pointInside(child->convertFromSuperview(point)))
            return true;
    return false;
}

void InfoBadgeView::tryClean()
{
    for (InfoBadgeButton& record : m_buttonArray)
        record.button->removeFromSuperview();
    m_buttonArray.clear();
    m_backgroundImage.reset();
}
} // namespace ZOR
