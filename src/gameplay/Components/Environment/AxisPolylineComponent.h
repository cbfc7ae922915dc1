#pragma once

#include "core/container/vector.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

// Animated platforms that tilt on an axis under the weight of the actors on
// them: a seesaw, a scale pan, a plank on a pivot. Each axis is a bone of the
// actor's skeleton. Actors standing on or hanging from the polylines the
// axis carries pull it down on their side of the pivot, landings and
// transferred forces kick it, and a damped spring pulls it towards the angle
// the weights ask for, never beyond its limit. The angle is added to the
// bone's local angle in the current pose, so the animation draws the tilt
// and the polylines, read back from the animation, follow it.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class AxisPolylineComponent_Template;

class AxisPolylineComponent : public PolylineComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AxisPolylineComponent, PolylineComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct AxisPoly
    {
        // Angular acceleration from landings and forces since the last update.
        f32 m_impulse = 0.0f;
        // Weight torque of the current update.
        f32 m_torque = 0.0f;
        f32 m_angularSpeed = 0.0f;
        // The tilt added to the axis bone.
        f32 m_angle = 0.0f;
        u32 m_boneIndex = InvalidIndex;
        // The bone's start in the skeleton's space (y down) and its angle.
        Vec2d m_pivot = Vec2d(0.0f, 0.0f);
        f32 m_pivotAngle = 0.0f;
    };

    // Where a world point lies about a turning bone, as the axis and the
    // rotating platforms read it.
    struct Lever
    {
        // Distance to the pivot times the actor's horizontal scale.
        f32 m_arm = 0.0f;
        // -1 when gravity turns the point one way about the pivot, +1 the
        // other (also +1 straight below or above the pivot).
        f32 m_side = 1.0f;
        // Sine of the signed angle between the lever and gravity.
        f32 m_sinTurn = 0.0f;
    };

    AxisPolylineComponent() = default;
    ~AxisPolylineComponent() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void readModel() override;
    void processPhysBodyForceEvent(EventForceTransfer* event) override;
    void onNewHangActor(EventHanging* event, ProceduralPolyline* polyline) override;
    void onNewUser(EventStickOnPolyline* event, ProceduralPolyline* polyline) override;

    const vector<AxisPoly>& getAxisStates() const { return m_axisStates; }

    // ---- shared with the rotating platform
    // The bone's start in the skeleton's space (y down, actor scale undone)
    // and its angle there; the origin and 0 without a bone.
    static void calculateRotatingBones(const Actor& actor, const AnimLightComponent* anim, u32 boneIndex, Vec2d& pivot,
                                       f32& pivotAngle);
    // A world point and direction in the frame of a bone whose start is
    // pivot and whose angle is pivotAngle (x along the bone, y down).
    static void transformWorldToLocal(const Actor& actor, const Vec2d& pivot, f32 pivotAngle, const Vec2d& point,
                                      const Vec2d& direction, Vec2d& localPoint, Vec2d& localDirection);
    // The lever of a world point under the gravity there; false when the
    // point lies on the pivot.
    static bool getLever(const Actor& actor, const Vec2d& pivot, f32 pivotAngle, const Vec2d& point, Lever& out);

    void calculateRotatingBones(AxisPoly& state) const;
    void updateAxis(f32 dt, u32 axisIndex, AxisPoly& state);
    void applyWeightFromPoint(const Vec2d& point, f32 weight, AxisPoly& state) const;
    void applyForceFromPoint(const Vec2d& point, f32 force, AxisPoly& state) const;
    // A new user or hanging actor at point on the polyline of that object.
    void applyLand(const ObjectRef& polyline, const Vec2d& point, const Vec2d& speed, f32 weight);

private:
    const AxisPolylineComponent_Template* getAxisTemplate() const;

    vector<AxisPoly> m_axisStates;
};

class AxisPolylineComponent_Template : public PolylineComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AxisPolylineComponent_Template, PolylineComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AxisPolylineComponent)

public:
    struct AxisPoly
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(AxisPoly)

        // Spring towards the target angle.
        f32 m_stiffness = 5.0f;
        // Damping of the angular speed.
        f32 m_damping = 2.5f;
        // Target angle per unit of weight torque.
        f32 m_weightToAngle = 0.05f;
        // The angle stays within minus and plus this.
        Angle m_maxAngle = Angle(0.785f);
        StringID m_boneId;
        // Weights (and landings) of the actors on the axis's polylines.
        f32 m_weightMultiplier = 1.0f;
        // Landing impulses and transferred forces.
        f32 m_forceMultiplier = 0.005f;
        // The animation polylines the axis carries.
        vector<StringID> m_polylineIds;
    };

    // The first axis that carries the animation polyline, with its index
    // (InvalidIndex and null for none).
    const AxisPoly* findAxisPolyFromAnimRef(const StringID& animRef, u32& index) const;

    vector<AxisPoly> m_axes;
};
} // namespace ZOR
