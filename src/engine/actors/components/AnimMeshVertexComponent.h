#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/resources/ResourceID.h"

// AnimMeshVertexComponent: draws an anim-mesh-vertex resource as many
// independent instances on one actor (crowds, foliage, flocks, pets). Each
// instance plays one animation of the resource at its own frame, with its
// own placement, colour and depth. The component keeps the instance list
// (m_runtime, sorted by depth when it is built), advances every frame
// together from the engine's update counter scaled by a play rate (with an
// optional ramp started by EventTrigger), keeps the actor's box up to date,
// optionally splits the instances into depth partitions, and hands them to
// the animation manager's batching in the 3D views or the 2D lists.
//
// Other components (pets, ropes) fill or reorder m_runtime directly and call
// computePartition(true) after changing it.

namespace ZOR
{
class AnimMeshVertexComponent_Template;

// One authored instance.
class SingleAnimData : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SingleAnimData, IRTTIObject, 0x38A1A554u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Mirrored: its x axis negated.
    bool m_flip = false;
    Angle m_angle;
    // Added to the frame when the frames are reset.
    u32 m_startFrame = 0;
    // Friendly name of the animation.
    StringID m_animName;
    // In the actor's space; z is the instance's depth.
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_scale = Vec2d(1.0f, 1.0f);
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Kept in the format, not read.
    u32 m_reservedValue = 0xFFFFFFFFu;
};

// A run of consecutive instances of m_runtime drawn at one depth.
struct AMVPartition
{
    u32 m_first = 0;
    u32 m_count = 0;
    // Depth of the first instance.
    f32 m_depth = 0.0f;
};

class AnimMeshVertexComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimMeshVertexComponent, GraphicComponent, 0x97C46CE1u)
    ZOR_DECLARE_SERIALIZE()

public:
    using InstanceList = vector<SingleAnimData>;
    using RuntimeList = vector<SingleAnimDataRuntime>;
    using PartitionList = vector<AMVPartition>;

    static constexpr u32 InvalidAmvId = 0xFFFFFFFFu;
    // A depth gap above this makes no partitions.
    static constexpr f32 NoPartitionGap = 9.99999f;

    AnimMeshVertexComponent() = default;
    ~AnimMeshVertexComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override;
    bool needsDraw2D() const override;
    // The base's update; the frames (with the play-rate ramp) when the
    // template animates; the actor's box.
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void batchPrimitives2D(const vector<View*>& views) override;
    // The base's load; listens for EventTrigger; grows the actor's box by the
    // serialized bounds when they are valid.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // EventTrigger starts the play-rate ramp up (activate) or down.
    void onEvent(Event* event) override;
    void onUnloadResources() override;
    // The AMV id of the material, the frame base, the instance list, the
    // base batch data and the bounds.
    void onResourceLoaded() override;
    void validate(bool& ok) override { ok = true; }

    // The loaded data of the template's resource, or null.
    AnimMeshVertex* getAnimMeshVertex() const;
    const AnimMeshVertexComponent_Template* getAMVTemplate() const;

    // Animation anim, frame 0, on instance index; nothing for an index past
    // the instance list.
    void setAMVAnim(u32 index, u32 anim);
    // The named animation on instance index (frame 0; animation 0 when the
    // name is unknown); an invalid name restores the authored one. Nothing
    // for an index past the instance list.
    void setAMVAnimByName(u32 index, const StringID& name);

    // Builds m_runtime from the authored instances (when forced or still
    // empty, with loaded data): animation, colour and placement of each,
    // frames reset from the update counter when asked, sorted by depth, then
    // the partitions; forced, the bounds too.
    void computeRuntimeData(bool force, bool resetFrames);
    // Rebuilds the depth partitions; external (another component changed the
    // instance list) leaves none and turns the automatic bounds off for good.
    void computePartition(bool external);
    // local: m_localBounds from the instances' animation boxes. Otherwise
    // grows the actor's box (from m_localBounds when valid, else from the
    // instances placed by the actor).
    void updateAABB(bool local);
    // m_localBounds placed by the actor (scale, flip, angle, position).
    AABB getAABB() const;
    // Advances every instance whose animation exists by n frames (wrapping
    // at its frame count; an animation without frames stays at its frame).
    void addFramesToAllAMV(u32 n);
    // Advances the play-rate ramp by dt (nothing without a ramp duration).
    void computePlayRate(f32 dt);
    // The batch key of this draw: the primitive parameters (colour factor
    // alpha times the component's alpha), the AMV id, the actor's depth plus
    // the depth offset, the views' mask and the actor's box.
    void fillAMVBaseData(const vector<View*>& views);

    // The placement of the instances in the 3D views: the actor's position,
    // angle, scale (or 1 when the template ignores it) and flip, or the
    // identity when the instances are not placed by the actor.
    Transform3d computeActorPlacement() const;

    // The animation slots are the authored instances.
    u32 getSlotCount() const { return m_instances.size(); }
    // A value kept per animation slot for the components that drive the
    // slots (a locked UI item writes 1 into each); 0 until written. The
    // component only keeps it.
    u32 getSlotValue(u32 slot) const { return slot < m_slotValues.size() ? m_slotValues[slot] : 0u; }
    // Nothing for a slot past the slot count.
    void setSlotValue(u32 slot, u32 value);

    InstanceList& getInstances() { return m_instances; }
    const InstanceList& getInstances() const { return m_instances; }
    RuntimeList& getRuntime() { return m_runtime; }
    const RuntimeList& getRuntime() const { return m_runtime; }
    const PartitionList& getPartitions() const { return m_partitions; }
    const AABB& getLocalBounds() const { return m_localBounds; }
    void setLocalBounds(const AABB& box) { m_localBounds = box; }
    f32 getFrameBase() const { return m_frameBase; }
    f32 getPartitionDepthGap() const { return m_partitionDepthGap; }
    void setPartitionDepthGap(f32 gap) { m_partitionDepthGap = gap; }
    bool getAlwaysUpdateBounds() const { return m_alwaysUpdateBounds; }
    void setAlwaysUpdateBounds(bool always) { m_alwaysUpdateBounds = always; }
    bool getAutoBounds() const { return m_autoBounds; }
    bool getUseActorTransform() const { return m_useActorTransform; }
    void setUseActorTransform(bool use) { m_useActorTransform = use; }
    bool getDrawEnabled() const { return m_drawEnabled; }
    void setDrawEnabled(bool enabled) { m_drawEnabled = enabled; }
    f32 getPlayRate() const { return m_playRate; }
    void setPlayRate(f32 rate) { m_playRate = rate; }
    f32 getRateRamp() const { return m_rateRamp; }
    bool isRampDown() const { return m_rampDown; }
    u32 getAmvId() const { return m_amvId; }
    const AMVRenderData& getRenderData() const { return m_renderData; }

    // The engine's update counter, the time base of the frames (0 without
    // the manager registry).
    static u32 getUpdateCounter();

protected:
    // Whether the bounds and partitions follow the instances.
    bool instanceBoundsEnabled() const;

    InstanceList m_instances;
    f32 m_frameBase = 0.0f;
    bool m_alwaysUpdateBounds = false;
    bool m_autoBounds = true;
    AMVRenderData m_renderData;
    PartitionList m_partitions;
    bool m_useActorTransform = true;
    RuntimeList m_runtime;
    AABB m_localBounds = AABB(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    u32 m_amvId = InvalidAmvId;
    f32 m_partitionDepthGap = 10.0f;
    bool m_drawEnabled = true;
    f32 m_playRate = 1.0f;
    f32 m_rateRamp = 0.0f;
    bool m_rampDown = false;
    // One per slot once any is written (see setSlotValue).
    vector<u32> m_slotValues;
};

class AnimMeshVertexComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimMeshVertexComponent_Template, GraphicComponent_Template, 0x35E20242u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimMeshVertexComponent)

public:
    AnimMeshVertexComponent_Template() = default;
    ~AnimMeshVertexComponent_Template() override = default;

    // Adds the anim-mesh-vertex resource and the material to the actor
    // template's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    // Bounds and depth partitions follow the instances.
    bool m_instanceBounds = true;
    // Frames advance every update.
    bool m_animate = false;
    // Kept in the format, not read.
    bool m_reservedFlag = true;
    // Drawn in the 2D lists instead of the 3D views.
    bool m_draw2D = false;
    Path m_amvPath;
    GFXMaterialSerializable m_material;
    // The actor's scale is part of the placement.
    bool m_useActorScale = true;
    // Run time: the resource made from m_amvPath.
    ResourceID m_amvResource;
    // Seconds of the play-rate ramp; 0 or less: no ramp.
    f32 m_rateRampDuration = 0.0f;

private:
    bool m_materialLoaded = false;
};
} // namespace ZOR
