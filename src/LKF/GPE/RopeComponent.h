#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Misc/Rope/RopeComponent.h"

// The game's rope: a rope whose end carries a hook actor (the child linked
// with the tag "Hook"). Every frame the hook and what it holds follow the
// rope's end along the rope's direction there; a sound plays each time the
// end turns back in its swing. The hook pushes the rope back when it is hit
// or walked into.

namespace ZOR
{
class LKF_RopeComponent : public RopeComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_RopeComponent, RopeComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_RopeComponent() = default;
    ~LKF_RopeComponent() override = default;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;

    // The player walked into the hook: the last body of the rope's first
    // section is pushed away from the player's side.
    void addSoftCol(f32 speed, bool fromRight);
    // The hook was hit: the first section is thrown away from the attacker
    // and up against gravity.
    void addForce(bool fromRight);

    const ActorRef& getHook() const { return m_hook; }

    f32 m_pushScale = 50.0f;
    f32 m_pushSideForce = 50.0f;
    f32 m_softCollisionForce = 5.0f;
    StringID m_swingSound;
    f32 m_swingSoundMinDistance = 0.1f;

private:
    ActorRef m_hook;
    Vec2d m_lastEndVelocity = Vec2d(0.0f, 0.0f);
};

class LKF_RopeComponent_Template : public RopeComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_RopeComponent_Template, RopeComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_RopeComponent)

public:
    LKF_RopeComponent_Template() = default;
};
} // namespace ZOR
