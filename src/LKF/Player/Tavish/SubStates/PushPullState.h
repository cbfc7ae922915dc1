#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"

namespace ZOR
{
class PushPullState : public LKF_SimpleState
{
public:
    explicit PushPullState(LKF_Tavish* owner);
    void onEnter() override;
    void onUpdate(float dt) override;
    void onExit() override;
};
} // namespace ZOR
