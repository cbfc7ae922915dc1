#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A letter lying in the level, to be picked up and read. Until it is
// revealed it is hidden: neither the player nor the dog is sent to it.

namespace ZOR
{
class LKF_Letter : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Letter, LKF_InteractiveGenComponent)

public:
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    bool m_visible = true;
};

class LKF_Letter_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Letter_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Letter)
};
} // namespace ZOR
