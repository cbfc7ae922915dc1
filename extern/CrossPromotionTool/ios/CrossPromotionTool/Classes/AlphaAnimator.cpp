#include "AlphaAnimator.h"

namespace ZOR
{
void AlphaAnimator::startAnimationForSource(AnimationSource* source, UIKit::UIView* view, bool reversed, UIKit::CGPoint)
{
    if (!source || !view)
        return;
    m_animationSource = source;
    m_invert = reversed;
    m_animView = view;
    f64 from = reversed ? 1.0 : 0.0;
    const f64 to = reversed ? 0.0 : 1.0;
    UIKit::CALayer& layer = view->layer();
    if (layer.animationForKey("opacity"))
    {
        from = layer.presentationValue("opacity")[0];
        layer.removeAnimationForKey("opacity");
    }
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "opacity";
    animation->fromValue = {from};
    animation->toValue = {to};
    animation->duration = m_animationLength;
    animation->timing = UIKit::CAMediaTiming::EaseInEaseOut;
    animation->delegate = this;
    layer.addAnimation(std::move(animation), "opacity");
}

bool AlphaAnimator::isAnimationRunning() const
{
    return m_animView && m_animView->layer().animationForKey("opacity");
}

void AlphaAnimator::animationDidStart(UIKit::CAAnimation&)
{
    if (m_animView)
        m_animView->layer().opacity = m_invert ? 0.0 : 1.0;
}

void AlphaAnimator::animationDidStop(UIKit::CAAnimation&, bool finished)
{
    if (finished && m_animationSource)
        m_animationSource->animationDidFinishReversed(m_invert);
}
} // namespace ZOR
