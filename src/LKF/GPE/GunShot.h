#pragma once

#include "core/math/Vec3d.h"
#include "engine/actors/ActorComponent.h"

// A single bullet, spawned at a muzzle by whoever shoots and fired once: at
// the given point, or at the given actor. It keeps where it was fired and
// whether it was; its flight, hits and impact come with the combat objects.

namespace ZOR
{
class Actor;

class LKF_GunShot : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GunShot, ActorComponent)

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Fires at the target actor's position when one is given, else at
    // target point.
    void fire(const Actor* target, bool option, const Vec3d& targetPoint);

    bool isFired() const { return m_fired; }
    const Vec3d& getTargetPoint() const { return m_targetPoint; }

private:
    bool m_fired = false;
    Vec3d m_targetPoint = Vec3d(0.0f, 0.0f, 0.0f);
};

class LKF_GunShot_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GunShot_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_GunShot)
};
} // namespace ZOR
