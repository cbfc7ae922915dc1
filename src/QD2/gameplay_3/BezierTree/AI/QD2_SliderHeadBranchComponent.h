#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// Lets the player pull or push a bezier branch by its head: while a swipe
// holds the head, the branch's length cursor follows the touch along the
// branch; once the swipe ends the branch waits, then slides back to full
// length. The touch events come to the head actor; other interactive
// sub-components of the branch learn through the branch's head lock that
// the slider took the head (and the slider that another one did).
//
// The smoothing and follow factors are shares of the remaining gap per
// update. The slider stops listening to its head when it is destroyed.

namespace ZOR
{
class QD2_SliderHeadBranchComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SliderHeadBranchComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;

    f32 m_swipeSensitivity = 0.1f;
    f32 m_swipeTargetSmoothing = 0.1f;
    f32 m_swipeCursorFollow = 0.1f;
    f32 m_returnTargetSmoothing = 0.01f;
    f32 m_returnCursorFollow = 0.01f;
    f32 m_releaseDelay = 2.0f;
};

class QD2_SliderHeadBranchComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_SliderHeadBranchComponent, QD2_BezierBranchComponent)

public:
    enum SliderState : u32
    {
        Idle = 0,
        Sliding = 1,
        Released = 2,
        Returning = 3,
    };
    // The swipe's answer to its sender.
    static constexpr u32 SwipeResult = 4;
    // A returning branch this close to full length is back.
    static constexpr f32 ReturnedGap = 0.0005f;

    QD2_SliderHeadBranchComponent() = default;
    ~QD2_SliderHeadBranchComponent() override = default;

    void onLoaded() override {}
    void onStartDestroy() override;
    void onDestroy() override;
    void onEvent(Event* event) override;
    // Listens to the head's taps (ignored), swipes and swipe ends.
    void onHeadLoaded(Actor* head) override;
    void update(f32 dt) override;

    void updateState(f32 dt);
    void changeState(SliderState newState);

    u32 getState() const { return m_state; }
    const Vec2d& getTouchPos() const { return m_touchPos; }
    f32 getTarget() const { return m_target; }
    f32 getSmoothedTarget() const { return m_smoothedTarget; }
    f32 getStateTime() const { return m_stateTime; }

private:
    const QD2_SliderHeadBranchComponent_Template* getSliderTemplate() const;
    void stopListening();

    u32 m_state = Idle;
    Vec2d m_touchPos = Vec2d::Zero();
    f32 m_target = 1.0f;
    f32 m_smoothedTarget = 1.0f;
    f32 m_stateTime = 0.0f;
    // The head this component listens to.
    ActorRef m_listenedHead;
};
} // namespace ZOR
