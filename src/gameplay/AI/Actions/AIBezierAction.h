#pragma once

#include "core/math/Vec3d.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI move along a cubic Bezier path given by EventSetupBezier:
// in a set time with an easing, or at a set speed (the straight distance
// between the ends standing for the path's length), optionally turned along
// the path, with the physics held off; it may leave the actor with the
// path's end speed. The progress is given to the animation.

namespace ZOR
{
class PhysComponent;

class AIBezierAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBezierAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Also listens for EventSetupBezier on the actor.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { (void)ok; }
    void update(f32 dt) override;
    void onEvent(Event* event) override;
    void updateAnimInputs() override;
    void onActivate() override;
    void onDeactivate() override;

    // Stores the path and puts the actor at its start.
    void setupBezier(const Vec3d& p0, const Vec3d& p1, const Vec3d& p2, const Vec3d& p3);
    // x in [0, 1] eased by the type (0 linear, 1 to 4 ease in of degree 2 to
    // 5, 5 to 8 ease out of degree 2 to 5; any other type 0).
    static f32 ease(u32 type, f32 x);

    f32 getProgress() const { return m_t; }

    // The path progress animation input.
    static constexpr u32 ProgressInputId = 0x4C335752u;

private:
    f32 m_elapsed = 0.0f;
    f32 m_t = 0.0f;
    Vec3d m_p0 = Vec3d::Zero();
    Vec3d m_p1 = Vec3d::Zero();
    Vec3d m_p2 = Vec3d::Zero();
    Vec3d m_p3 = Vec3d::Zero();
    bool m_savedPhysDisabled = false;
    PhysComponent* m_physComponent = nullptr;
};

class AIBezierAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBezierAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIBezierAction)

public:
    static constexpr u32 DefaultAnimation = 0xF21A3C5Bu;

    AIBezierAction_Template() { m_animation = StringID(DefaultAnimation); }

    bool m_orientAlongPath = false;
    bool m_keepEndSpeed = false;
    f32 m_pathSpeed = 1.0f;
    // Above 0: the path takes this long, eased by m_easeType.
    f32 m_pathDuration = 0.0f;
    u32 m_easeType = 0;
};
} // namespace ZOR
