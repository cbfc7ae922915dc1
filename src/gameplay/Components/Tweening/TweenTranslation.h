#pragma once

#include "core/math/Angle.h"
#include "core/math/BezierCurve4.h"
#include "gameplay/Components/Tweening/TimeSmoother.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"

// Instructions that move the tween coordinates: a line, a sine wave along an
// axis, a circle around a centre and a ballistic arc. The shared template
// owns the speed profile, the frame chaining and the rotation and scale
// changes; each shape supplies its length and its path and angle over the
// path fraction 0..1.

namespace ZOR
{
class LinkComponent;

class TweenTranslation_Template : public TweenInstruction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenTranslation_Template, TweenInstruction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    // Most segments one sampled path may have; a longer line, a higher
    // frequency or more turns are sampled more sparsely.
    static constexpr u32 MaxPathSegments = 4096;

    void onTemplateLoaded() override;
    void execute(f32 u, TweenCoordinates& k) const override;
    void executeEnd(TweenCoordinates& k) const override;
    void growAABB(const TweenCoordinates& start, AABB& box) const override;
    // The segment count of a sampled path from its float count (from data),
    // cut to MaxPathSegments with the shared bound's line; at least one.
    u32 pathSegments(f32 segments) const;
    virtual Vec3d getPosInternal(f32 u) const = 0;
    virtual f32 getAngleInternal(f32 u) const = 0;

    // The intermediate state for a path point p (already in the tween frame
    // when absolute) and path angle a; scale and rotation progress with
    // progress.
    void applyIntermediate(TweenCoordinates& k, const Vec3d& offset, bool absolute, f32 a, f32 progress) const;
    // The final state at end, with the given direction, curve end angle and
    // end tangent (turned by the frame when tangentInFrame).
    void applyEnd(TweenCoordinates& k, const Vec3d& end, f32 directionAngle, f32 curveEndAngle, f32 endTangent,
                  bool tangentInFrame) const;

    TimeSmoother m_smoother;
    bool m_rotateFrame = false;
    bool m_followCurve = false;
    AngleAmount m_rotation;
    AngleAmount m_angleOffset;
    Vec2d m_scaleDelta = Vec2d::Zero();
    f32 m_speed = -1.0f;
    // Derived at load.
    f32 m_length = -1.0f;
    Vec3d m_offset = Vec3d::Zero();
    f32 m_directionAngle = 0.0f;
    f32 m_curveEndAngle = 0.0f;
    f32 m_endTangentAngle = 0.0f;

protected:
    void serializeBase(CSerializerObject* serializer, u32 flags);
};

class TweenLine_Template : public TweenTranslation_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenLine_Template, TweenTranslation_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenInstruction* createTweenInstruction() const override;
    u32 getInstructionClassCRC() const override;
    void onTemplateLoaded() override;
    void samplePositions(const Transform3d& frame, f32 step, vector<Vec3d>& out) const override;
    Vec3d getPosInternal(f32 u) const override;
    f32 getAngleInternal(f32) const override { return m_curveEndAngle; }

    bool m_ease = false;
};

class TweenSine_Template : public TweenTranslation_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenSine_Template, TweenTranslation_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenInstruction* createTweenInstruction() const override;
    u32 getInstructionClassCRC() const override;
    void onTemplateLoaded() override;
    void growAABB(const TweenCoordinates& start, AABB& box) const override;
    void samplePositions(const Transform3d& frame, f32 step, vector<Vec3d>& out) const override;
    Vec3d getPosInternal(f32 u) const override;
    f32 getAngleInternal(f32 u) const override;
    // (along the axis, across it) at fraction u.
    Vec2d getSinePos(f32 u) const;

    f32 m_amplitude = 1.0f;
    f32 m_frequency = 1.0f;
    f32 m_phaseOffset = 0.0f;
    bool m_ease = false;
    Vec2d m_startPoint = Vec2d::Zero();
    f32 m_startSlope = 0.0f;
};

class TweenCircle_Template : public TweenTranslation_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenCircle_Template, TweenTranslation_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenInstruction* createTweenInstruction() const override;
    u32 getInstructionClassCRC() const override;
    void onTemplateLoaded() override;
    void growAABB(const TweenCoordinates& start, AABB& box) const override;
    void samplePositions(const Transform3d& frame, f32 step, vector<Vec3d>& out) const override;
    Vec3d getPosInternal(f32 u) const override;
    f32 getAngleInternal(f32 u) const override;

    Vec3d m_center = Vec3d::Zero();
    f32 m_turns = 1.0f;
    f32 m_radius = -1.0f;
    f32 m_centerAngle = 0.0f;
};

class TweenBallistic_Template : public TweenTranslation_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenBallistic_Template, TweenTranslation_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    enum TangentMode : u32
    {
        Tangent_Incoming = 0,
        Tangent_Given = 1,
        Tangent_Auto = 2,
    };

    TweenInstruction* createTweenInstruction() const override;
    u32 getInstructionClassCRC() const override;
    // The arc is laid out per actor when it becomes active.
    void onTemplateLoaded() override {}
    Vec3d getPosInternal(f32) const override { return Vec3d::Zero(); }
    f32 getAngleInternal(f32) const override { return 0.0f; }

    u32 m_tangentMode = Tangent_Incoming;
    Vec3d m_tangent = Vec3d(1.0f, 0.0f, 0.0f);
    bool m_disableCollisions = true;
};

class TweenTranslation : public TweenInstruction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenTranslation, TweenInstruction)
    ZOR_DECLARE_SERIALIZE()
};

class TweenLine : public TweenTranslation
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenLine, TweenTranslation)
};

class TweenSine : public TweenTranslation
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenSine, TweenTranslation)
};

class TweenCircle : public TweenTranslation
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenCircle, TweenTranslation)
};

using TweenBezier = BezierEdge4<Vec3d>;

// Arc from p0 to p3: both inner points half the chord above their ends, or
// the first one at p0 + tangent.
TweenBezier getBallisticBezier(const Vec3d& p0, const Vec3d& p3);
TweenBezier getBallisticBezier(const Vec3d& p0, const Vec3d& p3, const Vec3d& tangent);
// Direction of the curve's (x, y) derivative at t; 0 when it is too short.
f32 getBezierAngle(const TweenBezier& bezier, f32 t);

class TweenBallistic : public TweenTranslation
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenBallistic, TweenTranslation)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 Unset = 3.4028235e38f;

    void onActorLoaded() override;
    void onBecomeActive(const TweenCoordinates& start) override;
    void onBecomeInactive() override;
    f32 getDuration() const override { return m_duration; }
    void execute(f32 u, TweenCoordinates& k) const override;
    void executeEnd(TweenCoordinates& k) const override;

    void initBezier(const TweenCoordinates& k);
    TweenBezier getBezier(const TweenCoordinates& k) const;
    void disableCollisions(bool disable);
    Vec3d getPosInternal(f32 u) const { return m_bezier.getPos(u); }

    Vec3d m_target = Vec3d(Unset, Unset, Unset);
    Vec3d m_tangent = Vec3d(Unset, Unset, Unset);
    TweenBezier m_bezier;
    f32 m_startCurveAngle = 0.0f;
    f32 m_duration = 0.0f;
    TimeSmoother m_smoother;
    f32 m_chordAngle = 0.0f;
    f32 m_endCurveAngle = 0.0f;
    f32 m_curveRotation = 0.0f;
    LinkComponent* m_linkComponent = nullptr;

private:
    const TweenBallistic_Template* ballisticTemplate() const;
    // The arc's end point for start coordinates k.
    Vec3d getEndPoint(const TweenCoordinates& k) const;
};
} // namespace ZOR
