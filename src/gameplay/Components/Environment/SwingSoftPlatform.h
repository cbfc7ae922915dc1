#pragma once

#include "gameplay/Components/Environment/SoftPlatform.h"

// The soft platform of a rope that characters hang from and swing on. On
// top of the body chain it finds the rope's anchor (first static body) and
// free end, lines the hanging actors up one below the other and tells each
// where it is held (EventGetPolylineConstrainedPosition), and has a stiff
// mode, entered when an actor grabs the rope: the world's gravity and wind on
// the rope are switched off and replaced by a pull along the rope and a
// pendulum swing driven by the hangers' swing impulses and by the sideways
// speed they grabbed with.
//
// Owners set the tuning values and flags right after construction, before
// setOwner and init.

namespace ZOR
{
class EventGetPolylineConstrainedPosition;

class SwingSoftPlatform : public SoftPlatform
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SwingSoftPlatform, SoftPlatform, 0x1F920B47u)

public:
    // At most this many hanging actors are ordered.
    static constexpr u32 MaxOrderedHangers = 32;

    struct SwingBodyData
    {
        f32 m_savedGravityMultiplier = 0.0f;
        f32 m_savedWindMultiplier = 0.0f;
    };

    struct OrderedHangingInfo
    {
        ObjectRef m_actor;
        // The edge the actor is held on, and where on it.
        u32 m_orderedEdge = NoIndex;
        // The edge the actor reported.
        u32 m_edgeIndex = NoIndex;
        f32 m_edgeRatio = 0.0f;
    };

    // Bits of the flag byte.
    enum SwingFlags : u8
    {
        Flag_SwingDisabled = 1u << 0,
        Flag_StiffOnNormalSizeGrab = 1u << 1,
        Flag_StiffOnSmallSizeGrab = 1u << 2,
        Flag_StackHangers = 1u << 3,
    };

    SwingSoftPlatform();
    ~SwingSoftPlatform() override;

    void onEvent(Event* event) override;
    void setOwner(Actor* owner) override;
    void init(const SoftPlatformInitData& data) override;
    // The source's tuning is copied when it is a swinging platform too.
    void init(SoftPlatform* source, u32 firstBody, const StringID& gameMaterial, bool reverse) override;
    void update(f32 dt) override;
    void cut(u32 bodyIndex) override;
    void addForces(f32 dt) override;
    void processHangingNew(EventHanging* event) override;
    void processRopeSwingImpulse(EventRopeSwingImpulse* event) override;
    void processGetConstrainedPosition(EventGetPolylineConstrainedPosition* event);

    // Anchor, end and swing target from the bodies and constraints.
    void computeBodyIndexes();
    // Rebuilds orderedHangers from the hanging actors (first step of update).
    void orderHangers();
    void copyParamsFromSwing(const SwingSoftPlatform* source);
    void setStiffBehavior(bool stiff, bool setForced, bool forcedValue);
    // The swing limit factor: 1 when the push goes the rope's way (same),
    // else falling from 1 to 0 as the angle theta reaches maxSwingAngle and
    // negative beyond it.
    f32 swingLimitFactor(bool same, f32 theta) const;

    // ---- tuning
    f32 m_freeDamping = 0.95f;
    f32 m_gravityShiftAngle = 0.0f;
    f32 m_stiffDamping = 0.95f;
    f32 m_stiffPull = 5.0f;
    f32 m_swingForce = 2.5f;
    f32 m_dragDuration = 0.5f;
    f32 m_landingDragFactor = 10.0f;
    f32 m_maxSwingAngle = 1.5707964f;

    bool hasFlag(u8 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u8 flag, bool on)
    {
        m_flags = on ? static_cast<u8>(m_flags | flag) : static_cast<u8>(m_flags & ~flag);
    }
    u8 getFlags() const { return m_flags; }

    // ---- state
    const vector<SwingBodyData>& getSwingBodyData() const { return m_swingBodyData; }
    u32 getImpulseCount() const { return m_impulseCount; }
    const Vec2d& getImpulseSum() const { return m_impulseSum; }
    u32 getSwingBodyIndex() const { return m_swingBodyIndex; }
    u32 getAnchorBodyIndex() const { return m_anchorBodyIndex; }
    u32 getEndBodyIndex() const { return m_endBodyIndex; }
    const vector<OrderedHangingInfo>& getOrderedHangers() const { return m_orderedHangers; }
    bool isStiff() const { return m_stiff; }
    bool isStiffForced() const { return m_stiffForced; }
    f32 getDragTimer() const { return m_dragTimer; }
    f32 getDragForce() const { return m_dragForce; }

private:
    // The unit vector from the anchor to body target, the angle between it
    // and gravity and the rope's side (+1 or -1); false without an anchor.
    bool ropeAxis(u32 target, Vec2d& axis, f32& theta, f32& side) const;
    void addSwingFrameForces();
    void addStiffRestForces(f32 dt);
    void shiftGravity();
    // Rest length of the constraint whose body A is bodyIndex (0 for none).
    f32 restLengthFrom(u32 bodyIndex) const;

    vector<SwingBodyData> m_swingBodyData;
    u32 m_impulseCount = 0;
    Vec2d m_impulseSum = Vec2d(0.0f, 0.0f);
    u32 m_swingBodyIndex = NoIndex;
    u32 m_anchorBodyIndex = NoIndex;
    u32 m_endBodyIndex = NoIndex;
    vector<OrderedHangingInfo> m_orderedHangers;
    bool m_stiff = false;
    bool m_stiffForced = false;
    f32 m_dragTimer = 0.0f;
    f32 m_dragForce = 0.0f;
    u8 m_flags = Flag_StiffOnNormalSizeGrab | Flag_StiffOnSmallSizeGrab | Flag_StackHangers;
};
} // namespace ZOR
