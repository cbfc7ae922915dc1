#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A usable item that starts a dialogue; the player tells it from other items
// by its class.

namespace ZOR
{
class LKF_Dialog : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Dialog, LKF_InteractiveGenComponent)
};

class LKF_Dialog_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Dialog_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Dialog)
};
} // namespace ZOR
