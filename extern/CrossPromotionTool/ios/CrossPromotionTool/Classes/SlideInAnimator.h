#pragma once

#include "CustomViewAnimator.h"

// Slides the info badge in from its edge and out again. A slide started
// while one runs continues from where the picture is shown.

namespace ZOR
{
class SlideInAnimator final : public CustomViewAnimator, private UIKit::CAAnimationDelegate
{
public:
    void setAnimationLength(f32 seconds) override { m_animationLength = seconds; }
    f32 getDuration() const override { return m_animationLength; }
    void startAnimationForSource(AnimationSource* source, UIKit::UIView* view, bool reversed,
                                 UIKit::CGPoint originPos) override;
    bool isAnimationRunning() const override;

    AnimationSource* getAnimationSource() const { return m_animationSource; }
    UIKit::CGPoint getStartPoint() const { return m_startPoint; }
    UIKit::CGPoint getEndPoint() const { return m_endPoint; }

private:
    void animationDidStart(UIKit::CAAnimation& animation) override;
    void animationDidStop(UIKit::CAAnimation& animation, bool finished) override;

    f32 m_animationLength = 0.0f;
    AnimationSource* m_animationSource = nullptr;
    bool m_invert = false;
    UIKit::UIView* m_animView = nullptr;
    UIKit::CGPoint m_startPoint;
    UIKit::CGPoint m_endPoint;
};
} // namespace ZOR
