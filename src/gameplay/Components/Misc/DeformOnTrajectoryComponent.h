#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/TrajectoryProvider.h"

// Makes a chain of bones of the actor's skeleton follow the path the actor
// travelled, like a tail or a rope behind a moving head: the actor's
// positions are recorded a fixed step apart, and each listed bone is turned
// so that the joints lie on that recorded trail. At each activation the
// trail starts again, hanging straight below the actor.

namespace ZOR
{
class AnimLightComponent;

class DeformOnTrajectoryComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeformOnTrajectoryComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct BoneData
    {
        u32 boneIndex = 0xFFFFFFFFu; // skeleton index; 0xFFFFFFFF when not found
        f32 boneLength = 0.0f;
    };

    DeformOnTrajectoryComponent() = default;
    ~DeformOnTrajectoryComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Records the actor's position on the trail, then bends the bones.
    void Update(f32 dt) override;
    // Finds the animation; asks the actor's simple animation renderer to
    // rebuild the world bones from the local angles written here.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onResourceReady() override;

    // Resolves the listed bones and their lengths.
    void initBones();
    // Lays the trail out anew, straight below the actor along its up vector,
    // long enough for the whole chain.
    void initTrajectory();
    void placeBonesOnTrajectory();

    const vector<BoneData>& getBoneData() const { return m_boneData; }
    const TrajectoryProvider& getTrail() const { return m_trail; }
    // The spacing in use: the template's, or 0.1 when that is not positive.
    f32 getTrailStep() const;

private:
    AnimLightComponent* m_animComponent = nullptr;
    vector<BoneData> m_boneData;
    TrajectoryProvider m_trail;
    bool m_trailBuilt = false;
};

class DeformOnTrajectoryComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DeformOnTrajectoryComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DeformOnTrajectoryComponent)

public:
    vector<StringID> m_bones; // from the root of the chain outwards
    f32 m_trailStep = 0.1f;   // distance between two recorded points
};
} // namespace ZOR
