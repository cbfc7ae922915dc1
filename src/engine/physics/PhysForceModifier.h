#pragma once

#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/physics/PhysShapes.h"

// Force zones attached to an actor: a box, a circle or a polygon placed by
// an offset and a rotation relative to the actor. For a point inside, a zone
// yields a force (gravity or wind) and a pair of speed multipliers.
//
// Designers describe a zone in a template (shared, cooked); each actor makes
// one instance per template, which reads the zone's parameters from it. The
// instance holds only what is its own: the falloff it was given and, for a
// polygon, its local copy of the polygon and its bounds.
//
// Cooked form of the templates, in order: isRadial, forceVector,
// strengthVariation, gradient, isInverted, lateralStrength, lateralSpeed,
// speedMultiplierX, speedMultiplierY, offset, rotation (inside the super
// group "PhysForceModifier_Template"), then the kind's own fields. strength
// is not cooked: the wind sets it at run time.

namespace ZOR
{
class PhysForceModifier;

class PhysForceModifier_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifier_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~PhysForceModifier_Template() override = default;

    // A new instance of the matching kind, with no template and no falloff.
    virtual PhysForceModifier* createInstance() const = 0;

    // The force is radial: away from the centre (box), towards it (circle),
    // from the centre towards the point (polygon).
    bool m_isRadial = false;
    bool m_isInverted = false;
    // In the zone's frame; only its length counts when radial.
    Vec2d m_forceVector = Vec2d(0.0f, 0.0f);
    // Falloff fraction; 1 or more counts as none.
    f32 m_gradient = 0.0f;
    f32 m_lateralStrength = 0.0f;
    f32 m_lateralSpeed = 0.0f;
    f32 m_speedMultiplierX = 1.0f;
    f32 m_speedMultiplierY = 1.0f;
    // Zone centre and rotation relative to the actor.
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    Angle m_rotation;
    // Multiplier of forceVector, shared by every instance (set by the wind).
    f32 m_strength = 1.0f;
    f32 m_strengthVariation = 0.0f;

protected:
    PhysForceModifier_Template() = default;
};

class PhysForceModifierBox_Template : public PhysForceModifier_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierBox_Template, PhysForceModifier_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysForceModifierBox_Template() = default;
    PhysForceModifier* createInstance() const override;

    f32 m_width = 1.0f;
    f32 m_height = 1.0f;
};

class PhysForceModifierCircle_Template : public PhysForceModifier_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierCircle_Template, PhysForceModifier_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysForceModifierCircle_Template() = default;
    PhysForceModifier* createInstance() const override;

    f32 m_radius = 1.0f;
    // A sector when they differ.
    Angle m_startAngle;
    Angle m_endAngle;
};

class PhysForceModifierPolygon_Template : public PhysForceModifier_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierPolygon_Template, PhysForceModifier_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    PhysForceModifierPolygon_Template() = default;
    PhysForceModifier* createInstance() const override;

    // In the zone's frame.
    PhysShapePolygon m_polygon;
    Vec2d m_direction = Vec2d(1.0f, 0.0f);
    Vec2d m_point = Vec2d(0.0f, 0.0f);
    f32 m_gradientStart = 0.0f;
    f32 m_gradientEnd = 0.0f;
};

class PhysForceModifier : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifier, IRTTIObject)

public:
    PhysForceModifier() = default;
    ~PhysForceModifier() override = default;

    // Polygon only: takes its own copy of the template's polygon and data.
    virtual void copyTemplateDataToInstance(Vec2d at);
    // True when pos lies in the zone; force and speedMultiplier are then
    // written. speed is the object's speed ((0, 0) for gravity). A zone
    // without a template holds nothing.
    virtual bool checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                            const Vec2d& pos, const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const;

    // One placement of the zone's actor and the zone's frame there (axes and
    // origin, scale and flip included): worked out once for the many points
    // a physics step checks while the actor stays put.
    struct Placement
    {
        Vec2d m_actorPos = Vec2d(0.0f, 0.0f);
        f32 m_actorAngle = 0.0f;
        Vec2d m_actorScale = Vec2d(1.0f, 1.0f);
        bool m_actorFlip = false;
        Vec2d m_x = Vec2d(1.0f, 0.0f);
        Vec2d m_y = Vec2d(0.0f, 1.0f);
        Vec2d m_origin = Vec2d(0.0f, 0.0f);
    };
    Placement place(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip) const;
    // checkForce at a placement: the same result, bit for bit.
    virtual bool checkForcePlaced(const Placement& at, const Vec2d& pos, const Vec2d& speed, Vec2d& force,
                                  Vec2d& speedMultiplier) const;
    virtual void growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                          AABB& box) const;

    // The actor's transform (scale and flip included) times the zone's
    // offset and rotation.
    Transform2d getTransform(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip) const;

    // Fades a push as the speed along it nears maxSpeed; up to
    // 1 + opposingBoost times stronger against an opposite speed. A
    // forceScale of 0 or less counts as 1.
    static void applySpeedLimitation(f32 forceScale, f32 maxSpeed, f32 opposingBoost, const Vec2d& speed, Vec2d& force);

    const PhysForceModifier_Template* getTemplate() const { return m_sourceTemplate; }
    // The component gives each instance its template and falloff.
    void setTemplate(const PhysForceModifier_Template* source) { m_sourceTemplate = source; }
    f32 getGradient() const { return m_gradient; }
    void setGradient(f32 gradient) { m_gradient = gradient; }

protected:
    const PhysForceModifier_Template* m_sourceTemplate = nullptr;
    f32 m_gradient = 0.0f;
};

class PhysForceModifierBox : public PhysForceModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierBox, PhysForceModifier)

public:
    bool checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, const Vec2d& pos,
                    const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const override;
    bool checkForcePlaced(const Placement& at, const Vec2d& pos, const Vec2d& speed, Vec2d& force,
                          Vec2d& speedMultiplier) const override;
    void growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                  AABB& box) const override;
};

class PhysForceModifierCircle : public PhysForceModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierCircle, PhysForceModifier)

public:
    bool checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, const Vec2d& pos,
                    const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const override;
    void growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                  AABB& box) const override;
};

class PhysForceModifierPolygon : public PhysForceModifier
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhysForceModifierPolygon, PhysForceModifier)

public:
    // The template's polygon, its bounds placed at 'at' with no angle, and
    // its direction, point and falloff range.
    void copyTemplateDataToInstance(Vec2d at) override;
    bool checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, const Vec2d& pos,
                    const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const override;
    void growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                  AABB& box) const override;

    const PhysShapePolygon& getPolygon() const { return m_polygon; }
    // An area its owner shapes at run time (a polygon in the zone's frame,
    // its box, direction, centre and falloff range), in place of the
    // template's.
    void setArea(const Vec2d* points, u32 count, const AABB& box, const Vec2d& direction, const Vec2d& point,
                 f32 gradientStart, f32 gradientEnd);

private:
    PhysShapePolygon m_polygon;
    AABB m_localAABB = AABB(Vec2d(0.0f, 0.0f));
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    Vec2d m_point = Vec2d(0.0f, 0.0f);
    f32 m_gradientStart = 0.0f;
    f32 m_gradientEnd = 0.0f;
};
} // namespace ZOR
