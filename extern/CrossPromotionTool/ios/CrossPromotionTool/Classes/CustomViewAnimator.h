#pragma once

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"
#include "platform/uikit/UIKit.h"

// The interfaces of the info badge's animator and of what it animates.

namespace ZOR
{
class AnimationSource
{
public:
    virtual ~AnimationSource() = default;
    // The size of the animated picture.
    virtual UIKit::CGSize getSourceSize() const = 0;
    // 1 top, 2 left, 3 bottom, 4 right, anything else none.
    virtual u64 getAlignment() const = 0;
    // An animation ran to its end; reversed: it was the backward one.
    virtual void animationDidFinishReversed(bool reversed) = 0;
};

class CustomViewAnimator : public CrossPromotionNews::AnimatorInterface
{
public:
    virtual f32 getDuration() const = 0;
    virtual void startAnimationForSource(AnimationSource* source, UIKit::UIView* view, bool reversed,
                                         UIKit::CGPoint originPos) = 0;
    virtual bool isAnimationRunning() const = 0;
};
} // namespace ZOR
