#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Environment/PolylineComponent.h"

// Animated platforms that turn freely about a bone, like a wheel or a paddle
// drum: the weight of the actors standing on or hanging from the polylines a
// part carries turns it, landings and transferred forces kick it, friction
// slows it down; no spring, no limit (the angle wraps). The angle is added
// to the bone's local angle in the current pose and the polylines follow
// the animation.

namespace ZOR
{
class RotatingPolylineComponent_Template;

class RotatingPolylineComponent : public PolylineComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RotatingPolylineComponent, PolylineComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct RotatingPoly
    {
        // Angular acceleration gathered since the last update.
        f32 m_acceleration = 0.0f;
        f32 m_angularSpeed = 0.0f;
        // The rotation added to the bone, in [-pi, pi].
        f32 m_angle = 0.0f;
        u32 m_boneIndex = InvalidIndex;
        // The bone's start in the skeleton's space (y down) and its angle.
        Vec2d m_pivot = Vec2d(0.0f, 0.0f);
        f32 m_pivotAngle = 0.0f;
    };

    RotatingPolylineComponent() = default;
    ~RotatingPolylineComponent() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void readModel() override;
    void processNewUser(EventStickOnPolyline* event) override;
    void processNewHanging(EventHanging* event) override;
    void processPhysBodyForceEvent(EventForceTransfer* event) override;

    const vector<RotatingPoly>& getRotatingStates() const { return m_rotatingStates; }

    // Only the size of force counts; it always acts along gravity.
    void applyForceFromPoint(const Vec2d& point, const Vec2d& force, f32 factor, RotatingPoly& state) const;
    void updateRotatingPoly(f32 dt, u32 partIndex, const Vec2d& gravity, RotatingPoly& state);

private:
    const RotatingPolylineComponent_Template* getRotatingTemplate() const;
    // A landing at point (projected on the edge's line when project is set)
    // or at ratio along the edge; nothing for an edge the polyline lacks.
    void applyLanding(const ObjectRef& polyline, u32 edgeIndex, const Vec2d* point, f32 ratio, const Vec2d& speed,
                      f32 weight);

    vector<RotatingPoly> m_rotatingStates;
};

class RotatingPolylineComponent_Template : public PolylineComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RotatingPolylineComponent_Template, PolylineComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RotatingPolylineComponent)

public:
    struct RotatingPoly
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(RotatingPoly)

        // Angular speed lost per second, towards zero.
        f32 m_friction = 1.0f;
        // Multiplies every force applied to the part.
        f32 m_forceFactor = 0.025f;
        StringID m_boneId;
        // The animation polylines the part carries.
        vector<StringID> m_polylineIds;
    };

    // The first part that carries the animation polyline, with its index
    // (InvalidIndex and null for none).
    const RotatingPoly* findRotatingPolyFromAnimRef(const StringID& animRef, u32& index) const;

    vector<RotatingPoly> m_rotatingPolys;
};
} // namespace ZOR
