#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Bends the bones of the actor's skeletal animation after the animation has
// built the frame's pose and before it is drawn. Two services:
// - IK targets, one per bone named in the template: a world point that the
//   end of that bone must reach. A bone with a parent is solved as a
//   two-bone chain (the parent is the upper bone); a root bone is turned
//   towards the point and moved so that its end lies on it.
// - Bone angles: named bones whose world angle is forced every frame.
// The component writes the working frame of the animation's frame state.
// Solving is done in track space (y down); whenever anything was written the
// pose is rebuilt from its local values back into model space, and the
// actor's animation renderer is told to recompute its bones.
//
// The renderer (the simple-anim renderer of the gameplay layer) is reached
// through BasicIKRendererHooks, which the gameplay layer installs. Without an animation component
// or without a renderer the component does nothing.

namespace ZOR
{
class AnimLightComponent;
struct AnimBoneDyn;

class BasicIKComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicIKComponent, ActorComponent)

public:
    // Bits of TargetIK::bendFlags.
    enum BendFlags : u32
    {
        Bend_NoNegative = 1, // the lower bone may not end turned negatively against the upper one
        Bend_NoPositive = 2, // ... nor positively
    };

    struct TargetIK
    {
        // The lower (named) bone; below 0 the target is never solved.
        i32 boneIndex = -1;
        // World point to reach.
        Vec2d target{0.0f, 0.0f};
        u32 bendFlags = 0;
        bool enabled = false;
    };

    struct BoneAngle
    {
        StringID boneName;
        u32 boneIndex = 0;
        // Wanted world angle (radians), the actor's rotation included.
        f32 angle = 0.0f;
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceReady() override;
    void Update(f32 dt) override;

    // Replaces the angle of the bone, or adds the bone when the animation
    // has it; a bone the animation lacks is ignored.
    void setBoneAngle(const StringID& name, f32 angle);
    // Forgets every bone angle set so far: those bones follow the animation
    // again.
    void clearBoneAngles() { m_boneAngles.clear(); }
    // Solves one target on the working frame (its positions in track space).
    void computeIK(TargetIK& target);

    vector<TargetIK, MemoryId::mId_Vector>& getTargets() { return m_targets; }
    const vector<BoneAngle, MemoryId::mId_Vector>& getBoneAngles() const { return m_boneAngles; }
    const String8& getErrorText() const { return m_error; }
    // The result of the last update: the pose was rebuilt and the renderer
    // asked to recompute its bones.
    bool getRecomputeBones() const { return m_recomputeBones; }

private:
    AnimLightComponent* m_animation = nullptr;
    ActorComponent* m_renderer = nullptr;
    vector<TargetIK, MemoryId::mId_Vector> m_targets;
    vector<BoneAngle, MemoryId::mId_Vector> m_boneAngles;
    String8 m_error;
    bool m_recomputeBones = false;
};

class BasicIKComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BasicIKComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BasicIKComponent)

public:
    vector<StringID, MemoryId::mId_Vector> m_boneNames;
    bool m_targetsEnabledAtStart = false;
};
} // namespace ZOR
