#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI bumper kick: the actor is stopped and pushed along the
// bump direction at activation; finished on landing (never on the first
// update).

namespace ZOR
{
class AIBumperAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBumperAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void validate(bool& ok) override { (void)ok; }
    void update(f32 dt) override;
    void onActivate() override;

    // ---- new virtual operations, in slot order
    // The unit vector of direction, or none for a vector of length 1e-5 or
    // less.
    virtual void setData(const Vec2d& direction);

    const Vec2d& getBumpDirection() const { return m_bumpDirection; }

private:
    bool m_firstFrame = false;
    Vec2d m_bumpDirection = Vec2d(0.0f, 0.0f);
};

class AIBumperAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBumperAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBumperAction)

public:
    // Bounce.
    static constexpr u32 DefaultAnimation = 0x19244CF4u;

    AIBumperAction_Template() { m_animation = StringID(DefaultAnimation); }

    f32 m_bumpForce = 500.0f;
};
} // namespace ZOR
