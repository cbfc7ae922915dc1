#pragma once

#include "core/math/Angle.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Maps the world angle of one bone, between two angles, to the cursor of the
// animation the actor plays: the bone at the minimum angle shows the start,
// at the maximum the end. Runs after each animation update only.

namespace ZOR
{
class AnimLightComponent;
class EventAnimUpdated;

class PlayAnimBasedOnBoneAngleComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnimBasedOnBoneAngleComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;

    void processAnimUpdated(EventAnimUpdated* event);

    // The cursor of a bone angle: the shortest turn from the minimum to the
    // angle over the shortest turn from the minimum to the maximum, clamped
    // to [0, 1]. False (no cursor) for equal minimum and maximum.
    static bool computeCursor(f32 boneAngle, f32 minAngle, f32 maxAngle, f32& cursor);

private:
    AnimLightComponent* m_animComponent = nullptr;
};

class PlayAnimBasedOnBoneAngleComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnimBasedOnBoneAngleComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimBasedOnBoneAngleComponent)

public:
    StringID m_bone;
    Angle m_minAngle;
    Angle m_maxAngle = Angle(1.5707964f);
};
} // namespace ZOR
