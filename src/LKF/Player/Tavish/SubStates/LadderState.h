#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"

namespace ZOR
{
class LadderState : public LKF_SimpleState
{
public:
    explicit LadderState(LKF_Tavish* owner);
    void onEnter() override;
    void onUpdate(float dt) override;
    void onExit() override;
};
} // namespace ZOR
