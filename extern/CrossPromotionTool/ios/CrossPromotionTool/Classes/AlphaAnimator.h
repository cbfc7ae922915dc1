#pragma once

#include "CustomViewAnimator.h"

// Fades a view in (forward) or out (backward).

namespace ZOR
{
class AlphaAnimator final : public CustomViewAnimator, private UIKit::CAAnimationDelegate
{
public:
    void setAnimationLength(f32 seconds) override { m_animationLength = seconds; }
    f32 getDuration() const override { return m_animationLength; }
    void startAnimationForSource(AnimationSource* source, UIKit::UIView* view, bool reversed,
                                 UIKit::CGPoint originPos) override;
    bool isAnimationRunning() const override;

private:
    void animationDidStart(UIKit::CAAnimation& animation) override;
    void animationDidStop(UIKit::CAAnimation& animation, bool finished) override;

    f32 m_animationLength = 0.0f;
    AnimationSource* m_animationSource = nullptr;
    bool m_invert = false;
    UIKit::UIView* m_animView = nullptr;
};
} // namespace ZOR
