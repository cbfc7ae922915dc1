#pragma once

#include "engine/actors/ActorComponent.h"

// Markers other code reads on an actor.
//
// LKF_Cover marks an actor as cover from gunshots: the shot logic looks for
// it on what its phantoms touch. It holds nothing and does nothing.
//
// LKF_OccluderGPE is the occluder of a usable item such as a hiding place.
// The item switches it on and off (LKF_InteractiveGenComponent::
// ActivateOccluder): while on, the actor's generic detector detects; while
// off, the detector is disabled and emptied and, once the actor is loaded,
// the actor leans towards the side the player character faces, or away from
// it while he turns round.

namespace ZOR
{
class GenericDetectorComponent;

class LKF_Cover : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Cover, ActorComponent)

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void onFinalizeLoad() override;

    // The actor's phantom, found when the load finished (null without one).
    ActorComponent* getPhantom() const { return m_phantom; }

private:
    ActorComponent* m_phantom = nullptr;
};

class LKF_Cover_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Cover_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Cover)
};

class LKF_OccluderGPE : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_OccluderGPE, ActorComponent)

public:
    // The lean angle, in radians, towards the player's facing.
    static constexpr f32 LeanAngle = 0.7306029f;
    // The player character's state while he turns round.
    static constexpr u32 TurningStateId = 0xA889F278u;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    // Leans the actor while the occluder is off (see above).
    void Update(f32 dt) override;

    // On: the detector detects and the leaning stops (the actor keeps its
    // last angle). Off: the detector is disabled and emptied, and a loaded
    // actor starts leaning.
    void setActivateOccluder(bool on);
    bool isOccluding() const { return m_occluding; }
    bool isLeaning() const { return m_leaning; }

private:
    GenericDetectorComponent* m_detector = nullptr;
    bool m_occluding = true;
    bool m_leaning = false;
};

class LKF_OccluderGPE_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_OccluderGPE_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_OccluderGPE)
};
} // namespace ZOR
