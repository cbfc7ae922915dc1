#include "SlideInAnimator.h"

namespace ZOR
{
void SlideInAnimator::startAnimationForSource(AnimationSource* source, UIKit::UIView* view, bool reversed,
                                              UIKit::CGPoint originPos)
{
    if (!source || !view)
        return;
    m_animationSource = source;
    m_invert = reversed;
    m_animView = view;
    m_startPoint = m_endPoint = originPos;
    const UIKit::CGSize size = source->getSourceSize();
    switch (source->getAlignment())
    {
    case 1:
        m_startPoint.y -= size.height;
        break;
    case 2:
        m_startPoint.x -= size.width;
        break;
    case 3:
        m_startPoint.y += size.height;
        break;
    case 4:
        m_startPoint.x += size.width;
        break;
    default:
        break;
    }
    if (reversed)
        std::swap(m_startPoint, m_endPoint);
    UIKit::CALayer& layer = view->layer();
    if (layer.animationForKey("position"))
    {
        const UIKit::CGPoint shown = layer.presentationPosition();
        layer.removeAnimationForKey("position");
        if (!(shown.x == 0.0 && shown.y == 0.0))
            m_startPoint = shown;
    }
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "position";
    animation->fromValue = {m_startPoint.x, m_startPoint.y};
    animation->toValue = {m_endPoint.x, m_endPoint.y};
    animation->duration = m_animationLength;
    animation->timing = UIKit::CAMediaTiming::EaseInEaseOut;
    animation->delegate = this;
    layer.addAnimation(std::move(animation), "position");
}

bool SlideInAnimator::isAnimationRunning() const
{
    return m_animView && m_animView->layer().animationForKey("position");
}

void SlideInAnimator::animationDidStart(UIKit::CAAnimation&)
{
    if (m_animView)
        m_animView->layer().position = m_endPoint;
}

void SlideInAnimator::animationDidStop(UIKit::CAAnimation&, bool finished)
{
    if (finished && m_animationSource)
        m_animationSource->animationDidFinishReversed(m_invert);
}
} // namespace ZOR
