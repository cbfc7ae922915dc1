#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"
#include "core/container/vector.h"
#include "core/types.h"

// Makes a bezier branch grow out and retract: drives the branch's length
// cursor between a rest value (initialValue) and its bounds at a speed in
// length units per second measured on the branch's rest length, with an
// optional easing, and passes the motion down the tree. A growing branch
// starts its sub-branches as its tip passes their attach points; a
// retracting branch retracts its sub-branches at once and stays at full
// length itself until the time they spent growing after it was full has run
// out (shrinkValue climbs above 1 meanwhile).
//
// Only the root branch's component listens to the level events ("open",
// "close", "pause", the two force ids and triggers that toggle); the others
// are driven by their parent's. A sub-branch without a grow component is
// skipped. On a root whose node tweens wait for a trigger, the branch hands
// the triggers on and the component does not listen to them itself (each
// trigger toggles once).

namespace ZOR
{
class LogisticParams;

class QD2_BezierBranchGrowComponent_Template : public QD2_BezierBranchComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchGrowComponent_Template, QD2_BezierBranchComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierBranchComponent* createInstance() const override;
    u32 getInstanceClassCRC() const override;
};

class QD2_BezierBranchGrowComponent : public QD2_BezierBranchComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierBranchGrowComponent, QD2_BezierBranchComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Idle = 0,
        State_Growing = 1,
        State_Shrinking = 2,
    };
    enum Smoothing : u32
    {
        Smoothing_Linear = 0,
        Smoothing_EaseIn = 1,
        Smoothing_EaseOut = 2,
        Smoothing_EaseInOut = 3,
    };
    // Level event ids that jump the whole tree to full length and to none.
    static constexpr u32 ForceGrownId = 0x18751BE5u;
    static constexpr u32 ForceRetractedId = 0xC5443438u;
    // A cursor change smaller than this is no motion.
    static constexpr f32 MinChange = 0.00001f;

    QD2_BezierBranchGrowComponent() = default;
    ~QD2_BezierBranchGrowComponent() override = default;

    // Collects the sub-branches' grow components and the speed; the root's
    // listens to the actor's triggers and generic events and puts the whole
    // tree at rest.
    void onLoaded() override;
    void onDestroy() override;
    void onEvent(Event* event) override;
    void update(f32 dt) override;

    // Jumps to the value (initialValue when negative) without motion and
    // without a published cursor change, the sub-branches with the same
    // argument.
    void forceVal(f32 value);
    // The linear progress eased by the smoothing, in [0, 1].
    f32 getSmoothedValue(f32 value) const;

    u32 getState() const { return m_state; }
    u32 getRequestedState() const { return m_requestedState; }
    // Writes both the state and the requested state (a parent driving its
    // sub-branches).
    void setState(u32 state)
    {
        m_state = state;
        m_requestedState = state;
    }
    f32 getValue() const { return m_value; }
    f32 getShrinkValue() const { return m_shrinkValue; }
    f32 getNormalizedSpeed() const { return m_normalizedSpeed; }
    bool hasChanged() const { return m_changed; }
    const vector<QD2_BezierBranchGrowComponent*>& getSubGrowComponents() const { return m_subGrowComponents; }

    // Per-branch settings (cooked).
    f32 m_initialValue = 1.0f;
    f32 m_minValue = -1.0f;
    f32 m_maxValue = -1.0f;
    f32 m_returnDelay = -1.0f;
    f32 m_restDelay = -1.0f;
    f32 m_speed = 10.0f;
    u32 m_smoothing = Smoothing_Linear;

private:
    // Idle, with both timers reloaded.
    void stop();
    // Sets the branch's cursor when it differs by MinChange at least.
    bool moveCursorTo(f32 value);
    static const LogisticParams& timeCurve();

    f32 m_normalizedSpeed = 0.0f;
    vector<QD2_BezierBranchGrowComponent*> m_subGrowComponents;
    u32 m_state = State_Idle;
    u32 m_requestedState = State_Idle;
    f32 m_value = 0.0f;
    f32 m_shrinkValue = 0.0f;
    bool m_changed = false;
    f32 m_returnTimer = -1.0f;
    f32 m_restTimer = -1.0f;
    bool m_listening = false;
};
} // namespace ZOR
