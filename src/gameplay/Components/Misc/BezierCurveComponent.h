#pragma once

#include "core/math/BezierCurve.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// BezierCurveComponent: a cubic bezier curve placed with its actor. The
// points are instance data, in the actor's local space; at load the edges
// are sampled for their lengths, and the actor's box is kept around the
// curve as the level placed it. Other components use it as a path.

namespace ZOR
{
class BezierCurveComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BezierCurveComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Samples per edge when the lengths are measured.
    static constexpr u32 EdgeSampleCount = 100;

    BezierCurveComponent() = default;
    ~BezierCurveComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    // Builds the edges, takes the length and grows the box.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void Update(f32 dt) override;

    // A local curve point in the world as the actor was placed: x mirrored
    // when the actor is flipped, turned by its initial angle and, with
    // addPosition, moved by its initial position.
    Vec3d actorTransform(const Vec3d& local, bool addPosition) const;
    // Grows the actor's box by the box from its current position over every
    // placed point and control point of the curve.
    void updateAABB();

    const BezierCurve& getCurve() const { return m_curve; }
    BezierCurve& getCurve() { return m_curve; }
    // Total length once the edges are built.
    f32 getLength() const { return m_length; }

private:
    BezierCurve m_curve;
    f32 m_length = 0.0f;
};

class BezierCurveComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BezierCurveComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BezierCurveComponent)

public:
    BezierCurveComponent_Template() = default;
    ~BezierCurveComponent_Template() override = default;

    // Kept in the format; nothing reads them.
    bool m_reservedFlag = false;
    u32 m_reservedCount = 4;
};
} // namespace ZOR
