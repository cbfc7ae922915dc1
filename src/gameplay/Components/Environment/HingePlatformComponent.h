#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

// Bones of an actor's skeleton that act as hinges. Each hinge bone pivots
// about its start, away from the pose the animation gives it, under the
// weight of the actors on the collision polylines its branch carries, under
// wind, hits, landings and the push of moving polylines, and swings back on
// a damped spring. A platform record gives one surface polyline a tilt bone
// that leans toward the actors on it and a scale bone that gives under their
// weight. The angles and scales are written into the animation's current
// pose every update; the animation rebuilds that pose every frame, so the
// written angle is the whole hinge angle, never an increment.

namespace ZOR
{
class PhysPhantom;
class PhysShapePolyline;
class HingePlatformComponent_Template;

class HingePlatformComponent : public PolylineComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HingePlatformComponent, PolylineComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // One hinge bone of the template, same index.
    struct HingeBoneData
    {
        u32 m_boneIndex = InvalidIndex;
        // The leaf record of a row without children.
        u32 m_leafIndex = InvalidIndex;
        // The skeleton parent's index while that parent is a hinge bone.
        u32 m_parentBoneIndex = InvalidIndex;
        u32 m_parentRow = InvalidIndex;
        // Spring target, relative to the animated pose.
        f32 m_targetAngle = 0.0f;
        // Added to the bone's animated local angle.
        f32 m_angle = 0.0f;
        f32 m_angularSpeed = 0.0f;
        // Set by the platforms whose scale bone this is.
        f32 m_platformScale = 1.0f;
        f32 m_restScaleX = 1.0f;
        // Gravity direction in the bone's frame, this update.
        Vec2d m_localGravity = Vec2d(0.0f, 0.0f);
        // The bone's end at the last animation update.
        Vec2d m_lastEnd = Vec2d(0.0f, 0.0f);
        SafeArray<u32, 4> m_children;
        // Optional detection polyline along the bone, with its phantom.
        PolyLine* m_polyline = nullptr;
        PhysShapePolyline* m_shape = nullptr;
        PhysPhantom* m_phantom = nullptr;
    };

    struct PlatformData
    {
        u32 m_scaleBoneIndex = InvalidIndex;
        u32 m_scaleRow = InvalidIndex;
        u32 m_tiltBoneIndex = InvalidIndex;
        u32 m_tiltRow = InvalidIndex;
        f32 m_scaleSpeed = 0.0f;
        f32 m_targetScale = 1.0f;
        // Optional detection polyline along the surface, with its phantom.
        PolyLine* m_polyline = nullptr;
        PhysShapePolyline* m_shape = nullptr;
        PhysPhantom* m_phantom = nullptr;
    };

    // A row without children and the animated local angles of its bone and
    // of each skeleton ancestor, leaf first.
    struct LeafData
    {
        u32 m_row = InvalidIndex;
        SafeArray<f32, 8> m_chainAngles;
    };

    HingePlatformComponent() = default;
    ~HingePlatformComponent() override;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void validate(bool&) override {}

    void readModel() override;
    void processNewUser(EventStickOnPolyline* event) override;
    void processNewHanging(EventHanging* event) override;
    void processHitStim(HitStim* stim) override;
    void processAnimUpdated(EventAnimUpdated* event) override;
    void processPhysBodyForceEvent(EventForceTransfer* event) override;
    void processQueryBlockHits(EventQueryBlocksHits* event) override;

    const vector<HingeBoneData>& getRows() const { return m_rows; }
    const vector<PlatformData>& getPlatformRecords() const { return m_platformRecords; }
    const vector<LeafData>& getLeaves() const { return m_leaves; }
    const SafeArray<f32, 8>& getWeights() const { return m_weights; }
    const SafeArray<f32, 8>& getTorques() const { return m_torques; }
    const SafeArray<u32, 8>& getOrder() const { return m_order; }

    // ---- the simulation, in update order
    void orderBonesRecursive(u32 row, vector<bool>& visited);
    void storeLeafLocalAngle();
    void calculateCurrentWeights();
    void calculateTargetAngle();
    void updateMovingPolylines();
    void processMovingPolyline(f32 forceFactor, f32 resistance, ProceduralPolyline* polyline);
    void addForces();
    void applyForces(f32 dt);
    void updatePlatforms(f32 dt);
    void updateTransforms(f32 dt);
    void updateHinges();
    // A landing or hang on edge edgeIndex of platform k pushes it at position.
    void applyLanding(ProceduralPolyline* polyline, u32 k, u32 edgeIndex, const Vec2d& position, const Vec2d& speed,
                      f32 weight);
    void applyForceOnPlatform(const Vec2d& position, const Vec2d& force, f32 maxTilt, ProceduralPolyline* polyline,
                              PlatformData& platform);
    // Into the frame of the leaf's bone: minus every angle of its chain.
    Vec2d transformVectorToLocalLeaf(const LeafData& leaf, const Vec2d& v) const;

private:
    const HingePlatformComponent_Template* getHingeTemplate() const;
    // The first row whose bone is boneIndex (missing bones match each other).
    u32 rowOfBone(u32 boneIndex) const;
    u32 platformOf(const StringID& polylineId) const;
    // The procedural polyline of a platform the reference names, with its
    // platform index in k; null when it names none (or has no polyline).
    ProceduralPolyline* platformPolylineOf(const ObjectRef& polylineRef, u32& k) const;
    // The animated local angle of the bone in the current pose (0 without).
    f32 poseLocalAngle(u32 boneIndex) const;
    Vec2d toActorFrame(const Vec2d& v) const;
    bool boneStart(u32 boneIndex, Vec2d& out) const;
    bool boneEnd(u32 boneIndex, Vec2d& out) const;
    // A two-point polyline owned by the actor with its shape and phantom.
    void makeDetector(PolyLine*& polyline, PhysShapePolyline*& shape, PhysPhantom*& phantom);
    void freeDetectors();
    void insertPhantoms(bool insert);

    vector<HingeBoneData> m_rows;
    vector<PlatformData> m_platformRecords;
    vector<LeafData> m_leaves;
    SafeArray<f32, 8> m_weights;
    SafeArray<f32, 8> m_torques;
    SafeArray<u32, 8> m_order;
    Vec2d m_gravityDir = Vec2d(0.0f, -1.0f);
    f32 m_lastDt = 0.0f;
    bool m_phantomsInWorld = false;
};

class HingePlatformComponent_Template : public PolylineComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HingePlatformComponent_Template, PolylineComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HingePlatformComponent)

public:
    struct HingeBoneData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(HingeBoneData)

        StringID m_boneName;
        // Stored; nothing reads it.
        StringID m_spareBoneName;
        // Arc of the weight target (and of the spring target with
        // clampTarget).
        Angle m_minAngle;
        Angle m_maxAngle;
        f32 m_boneWeight = 0.0f;
        // Scales wind, hit and push torques down (nothing from 20 on); the
        // weight target's dead zone is 0.05 of it.
        f32 m_resistance = 0.0f;
        f32 m_hitFactor = 5.0f;
        f32 m_windFactor = 1.0f;
        f32 m_spareFactor = 1.0f;
        f32 m_stiffness = 5.0f;
        f32 m_damping = 0.2f;
        // Angular speed per unit the bone's end moved between frames.
        f32 m_motionFactor = 20.0f;
        bool m_keepBoneScale = false;
        bool m_noPhantom = false;
        bool m_softenEnabled = false;
        Angle m_softenStart;
        Angle m_softenEnd;
        f32 m_softenFactor = 1.0f;
        bool m_softenReturnOnly = false;
        bool m_clampTarget = false;
    };

    struct PlatformData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(PlatformData)

        StringID m_polylineId;
        StringID m_scaleBone;
        StringID m_tiltBone;
        Angle m_maxTilt;
        f32 m_minWeight = 1.0f;
        f32 m_minWeightCompression = 0.5f;
        f32 m_maxWeight = 10.0f;
        f32 m_maxWeightCompression = 0.5f;
        f32 m_minScale = 0.1f;
        f32 m_scaleStiffness = 5.0f;
        f32 m_scaleDamping = 0.2f;
        f32 m_leanWeight = 0.0f;
        bool m_noPhantom = true;
        f32 m_hitImpulse = 1.0f;
        bool m_downHitsOnly = false;

        // Scale taken off by one actor of that weight.
        f32 compression(f32 weight) const;
    };

    struct MovingPolylineData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(MovingPolylineData)

        StringID m_polylineId;
        f32 m_resistance = 0.0f;
        f32 m_forceFactor = 100.0f;
    };

    HingePlatformComponent_Template() = default;

    vector<HingeBoneData> m_hingeBones;
    vector<PlatformData> m_platforms;
    vector<MovingPolylineData> m_movingPolylines;
};
} // namespace ZOR
