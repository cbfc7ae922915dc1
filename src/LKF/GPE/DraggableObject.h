#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// An object the player pushes or pulls along the ground. What the player
// reads: whether it can move further left or right, its move mode (0 push
// only, 1 pull only, 2 both) and whether it is moving. The character that
// drags it also reads its snap grid (the rail positions a move goes
// between), its option bits (0x40 refuses the use), its self-moving option,
// and writes its in-use flag and last-position record; the finished flag
// ends a use.

namespace ZOR
{
class LKF_DraggableObject : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DraggableObject, LKF_InteractiveGenComponent)

public:
    static constexpr u32 Move_PushOnly = 0;
    static constexpr u32 Move_PullOnly = 1;
    static constexpr u32 Move_Both = 2;

    bool canMoveLeft() const { return m_canMoveLeft; }
    bool canMoveRight() const { return m_canMoveRight; }
    void setCanMove(bool left, bool right)
    {
        m_canMoveLeft = left;
        m_canMoveRight = right;
    }
    u32 getMoveMode() const { return m_moveMode; }
    void setMoveMode(u32 mode) { m_moveMode = mode; }
    bool getIsMoving() const { return m_moving; }
    void setIsMoving(bool moving) { m_moving = moving; }

    static constexpr u32 Option_NoUse = 0x40;
    // Two positions are the same snap within this distance.
    static constexpr f32 SnapTolerance = 0.1f;

    void setSnapGrid(f32 origin, f32 step)
    {
        m_snapOrigin = origin;
        m_snapStep = step;
    }
    f32 getSnapOrigin() const { return m_snapOrigin; }
    f32 getSnapStep() const { return m_snapStep; }
    // The snap index of x: floor((x - origin) / step + 0.5); 0 with a zero
    // step (a grid of one position).
    i32 getSnapIndex(f32 x) const;
    f32 getSnapPosition(i32 index) const { return m_snapOrigin + m_snapStep * static_cast<f32>(index); }
    // The snap index of the object's actor, and the one after it.
    i32 getCurrentSnapId() const;
    i32 getNextSnapId() const { return getCurrentSnapId() + 1; }
    // The actor's x lies within SnapTolerance of its snap index's position
    // (of that index when one is given).
    bool isOnSnap() const;
    bool isOnSnap(i32 index) const;

    u32 getOptions() const { return m_options; }
    void setOptions(u32 options) { m_options = options; }
    bool isSelfMoving() const { return m_selfMoving; }
    void setSelfMoving(bool selfMoving) { m_selfMoving = selfMoving; }
    bool isInUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    const Vec2d& getLastPosition() const { return m_lastPosition; }
    void setLastPosition(const Vec2d& pos) { m_lastPosition = pos; }

    // Read by the dog that pulls the object: while blocked it lets go; with
    // the end-animation option the object plays its end animation when it
    // can move no further.
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool hasEndAnim() const { return m_endAnim; }
    void setEndAnim(bool on) { m_endAnim = on; }

private:
    bool m_canMoveLeft = true;
    bool m_canMoveRight = true;
    u32 m_moveMode = Move_Both;
    bool m_moving = false;
    f32 m_snapOrigin = 0.0f;
    f32 m_snapStep = 1.0f;
    u32 m_options = 0;
    bool m_selfMoving = false;
    bool m_inUse = false;
    bool m_finished = false;
    Vec2d m_lastPosition = Vec2d(0.0f, 0.0f);
    bool m_blocked = false;
    bool m_endAnim = false;
};

class LKF_DraggableObject_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DraggableObject_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_DraggableObject)
};
} // namespace ZOR
