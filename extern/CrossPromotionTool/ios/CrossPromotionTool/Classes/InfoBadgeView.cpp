#include "InfoBadgeView.h"

#include "NewsManagerBase.h"

namespace ZOR
{
void InfoBadgeView::clickButton(UIKit::UIButton& button)
{
    const InfoBadgeButton* record = buttonOf(button);
    if (record == nullptr)
        return;
    if (!record->hasURL)
        return;
    const std::string url = record->url;
    if (CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver())
        observer->infoBadgeContinuedToURL(url.c_str());
    if (m_delegate)
        m_delegate->infoBadgeItemClickedWithURL(url);
}

void InfoBadgeView::layoutSubviews()
{
    fitBoundsToImage();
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
} // namespace ZOR
