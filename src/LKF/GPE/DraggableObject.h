#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// An object the player pushes or pulls along the ground. What the player
// reads: whether it can move further left or right, its move mode (0 push
// only, 1 pull only, 2 both) and whether it is moving.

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

private:
    bool m_canMoveLeft = true;
    bool m_canMoveRight = true;
    u32 m_moveMode = Move_Both;
    bool m_moving = false;
};

class LKF_DraggableObject_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DraggableObject_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_DraggableObject)
};
} // namespace ZOR
