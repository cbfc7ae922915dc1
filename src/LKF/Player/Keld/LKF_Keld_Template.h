#pragma once

#include "LKF/Player/Tavish/LKF_Tavish_Template.h"

// The template of LKF_Keld: the player character's template, no field of
// its own.

namespace ZOR
{
class LKF_Keld_Template : public LKF_Tavish_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Keld_Template, LKF_Tavish_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;
};
} // namespace ZOR
