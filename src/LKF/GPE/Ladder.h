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

private:
    bool m_moving = false;
    bool m_topEntry = false;
    bool m_top = false;
    bool m_mirror = false;
    StringID m_materialId;
};

class LKF_Ladder_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Ladder_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Ladder)
};
} // namespace ZOR
