#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A ladder the characters climb (item type 9). What the climbers read: whether
// it moves (a moving ladder is not offered), whether it is entered from the
// top, its top flag (the top end of a two-part ladder) and its mirror
// setting.

namespace ZOR
{
class LKF_Ladder : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Ladder, LKF_InteractiveGenComponent)

public:
    bool isMoving() const { return m_moving; }
    void setMoving(bool moving) { m_moving = moving; }
    bool isTopEntry() const { return m_topEntry; }
    void setTopEntry(bool topEntry) { m_topEntry = topEntry; }
    bool isTop() const { return m_top; }
    void setTop(bool top) { m_top = top; }
    bool isMirror() const { return m_mirror; }
    void setMirror(bool mirror) { m_mirror = mirror; }
    // The game material of the rungs (invalid: none).
    const StringID& getMaterialId() const { return m_materialId; }
    void setMaterialId(const StringID& id) { m_materialId = id; }

    bool isHatch() const { return m_hatch; }
    void setHatch(bool hatch) { m_hatch = hatch; }
    // The climber faces left on the ladder.
    bool getFaceLeft() const { return m_faceLeft; }
    void setFaceLeft(bool left) { m_faceLeft = left; }
    bool hasTrapDoor() const { return m_hasTrapDoor; }
    bool hasTrapDoorRef() const { return m_hasTrapDoorRef; }
    void setTrapDoor(bool hasTrapDoor, bool hasReference)
    {
        m_hasTrapDoor = hasTrapDoor;
        m_hasTrapDoorRef = hasReference;
    }
    bool isTrapDoorOpened() const { return m_trapDoorOpened; }
    void setTrapDoorOpened(bool opened) { m_trapDoorOpened = opened; }
    bool isTrapDoorPassable() const { return m_trapDoorPassable; }
    void setTrapDoorPassable(bool passable) { m_trapDoorPassable = passable; }
    bool isUpExitUsable() const { return m_upExitUsable; }
    void setUpExitUsable(bool usable) { m_upExitUsable = usable; }
    bool hasDownExit() const { return m_downExit; }
    bool isDownExitUsable() const { return m_downExitUsable; }
    void setDownExit(bool exists, bool usable)
    {
        m_downExit = exists;
        m_downExitUsable = usable;
    }
    f32 getTopExitDepth() const { return m_topExitDepth; }
    f32 getBottomExitDepth() const { return m_bottomExitDepth; }
    void setExitDepths(f32 top, f32 bottom)
    {
        m_topExitDepth = top;
        m_bottomExitDepth = bottom;
    }
    u32 getPhantomShapeId() const { return m_phantomShapeId; }
    void setPhantomShapeId(u32 id) { m_phantomShapeId = id; }

private:
    bool m_moving = false;
    bool m_topEntry = false;
    bool m_top = false;
    bool m_mirror = false;
    StringID m_materialId;
    bool m_hatch = false;
    bool m_faceLeft = false;
    bool m_hasTrapDoor = false;
    bool m_hasTrapDoorRef = false;
    bool m_trapDoorOpened = false;
    bool m_trapDoorPassable = false;
    bool m_upExitUsable = true;
    bool m_downExit = true;
    bool m_downExitUsable = true;
    f32 m_topExitDepth = 0.0f;
    f32 m_bottomExitDepth = 0.0f;
    u32 m_phantomShapeId = 0;
};

class LKF_Ladder_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Ladder_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Ladder)
};
} // namespace ZOR
