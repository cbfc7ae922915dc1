#pragma once

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"

// Slides the info badge in from its edge and out again.

namespace ZOR
{
class SlideInAnimator final : public CrossPromotionNews::AnimatorInterface
{
public:
    void setAnimationLength(f32 seconds) override { m_animationLength = seconds; }
    f32 getDuration() const { return m_animationLength; }

private:
    f32 m_animationLength = 0.0f;
};
} // namespace ZOR
