#include "AlertAnimations.h"

namespace ZOR::AlertAnimations
{
void doPopInAnimation(UIKit::UIView& view, UIKit::CAAnimationDelegate* delegate)
{
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "transform.scale";
    animation->values = {{0.6}, {1.1}, {0.9}, {1.0}};
    animation->keyTimes = {0.0, 0.6, 0.8, 1.0};
    animation->duration = kDuration;
    animation->delegate = delegate;
    view.layer().addAnimation(std::move(animation), "transform.scale");
}

void doFadeInAnimation(UIKit::UIView& view, UIKit::CAAnimationDelegate* delegate)
{
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "opacity";
    animation->fromValue = {0.0};
    animation->toValue = {1.0};
    animation->duration = kDuration;
    animation->timing = UIKit::CAMediaTiming::Linear;
    animation->delegate = delegate;
    view.layer().addAnimation(std::move(animation), "opacity");
}
} // namespace ZOR::AlertAnimations
