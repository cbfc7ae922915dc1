#pragma once

#include "core/container/vector.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// The shape a digging actor empties or fills dig regions with: a circle (a
// radius) or the polygon of its template, set at an offset from the actor
// (mirrored for a flipped actor, turned with it). While it is active, or once
// after a pulse request, each update hands it to the dig region manager,
// which applies it to every registered region.

namespace ZOR
{
class PhysShape;
class QD2_EventDigEnable;

// The trail through which a region chains the regrowth delays of one
// shape's consecutive dig steps.
struct DiggingInteract
{
    i32 lastCell = -2147483647 - 1;
    f32 delay = 1e-5f;
    ActorRef region;
    f32 nextDelay = 0.0f;
    i32 nextCell = -2147483647 - 1;
    f32 rampCellsLeft = 0.0f;
};

class QD2_DigShapeComponent_Template;

class QD2_DigShapeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigShapeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum DigMode : u32
    {
        Dig = 0,
        Fill = 1,
    };

    // Animation markers that switch the shape off and on.
    static constexpr u32 k_markerDigOff = 1808488813u;
    static constexpr u32 k_markerDigOn = 329218837u;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void processEventDigEnable(const QD2_EventDigEnable* event);

    const QD2_DigShapeComponent_Template* getTemplate() const;

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isPulse() const { return m_pulse; }
    void setPulse(bool pulse) { m_pulse = pulse; }
    // Older names of the active switch.
    bool isEnabled() const { return m_active; }
    void setEnabled(bool enabled) { m_active = enabled; }

    // The raw offset of the shape's centre (the player's dig state writes it).
    const Vec2d& getRawOffset() const { return m_offset; }
    void setOffset(const Vec2d& offset) { m_offset = offset; }
    // The offset in the world: scaled by the actor, x mirrored when it is
    // flipped, turned with it when the template says so.
    Vec2d getOffset() const;
    // Where the shape digs: the actor's 2D position plus getOffset().
    Vec2d getShapePos() const;
    void updateCurrentPos();
    void getDigShapeTransform(Transform2d& out) const;
    void getDigShapeTransformFromPos(Transform2d& out, const Vec2d& pos) const;
    // The template's polygon points (none for a circle).
    const vector<Vec2d, MemoryId::mId_Physics>* getDigShapePointList() const;
    bool isDigShapePolygon() const;
    bool getSendEventToSelf() const;
    bool getPulseOnEnable() const;
    void updateAABB();

    DigMode getMode() const { return m_mode; }
    void setMode(DigMode mode) { m_mode = mode; }
    f32 getRadius() const { return m_radius; }
    void setRadius(f32 radius) { m_radius = radius; }
    DiggingInteract& getTrail() { return m_trail; }
    const DiggingInteract& getTrail() const { return m_trail; }
    const Vec3d& getPrevPos() const { return m_prevPos; }
    const Vec3d& getCurrentPos() const { return m_currentPos; }

    // ---- cooked fields
    DigMode m_mode = Dig;
    f32 m_radius = 2.0f;

private:
    f32 actorAngle() const;
    Vec2d actorScale() const;

    DiggingInteract m_trail;
    Vec3d m_prevPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_currentPos = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_active = true;
    bool m_pulse = false;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
};

class QD2_DigShapeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigShapeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_DigShapeComponent)

public:
    QD2_DigShapeComponent_Template() = default;
    ~QD2_DigShapeComponent_Template() override;
    QD2_DigShapeComponent_Template(const QD2_DigShapeComponent_Template&) = delete;
    QD2_DigShapeComponent_Template& operator=(const QD2_DigShapeComponent_Template&) = delete;

    bool m_startActive = true;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    Vec2d m_shapeScale = Vec2d(1.0f, 1.0f);
    bool m_followActorAngle = true;
    bool m_sendEventToActor = false;
    bool m_pulseOnEnable = false;
    f32 m_enableDuration = 0.5f;
    PhysShape* m_shape = nullptr; // owned; none for a circle
};
} // namespace ZOR
