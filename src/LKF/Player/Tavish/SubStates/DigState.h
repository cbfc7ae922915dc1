#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"
#include "core/types.h"

// The dig: steers the character's dig shape and speed while the dig
// animation runs, restarts in a new direction on a swipe and ends when the
// character has been in the air too long.

namespace ZOR
{
class DigState : public LKF_SimpleState
{
public:
    explicit DigState(LKF_Tavish* owner);

    void onExit() override;
    virtual void onEnterDig();
    virtual void onUpdateDig(float dt);

    u32 getAirFrames() const { return m_airFrames; }
    bool hasExited() const { return m_exited; }

private:
    u32 m_airFrames = 0;
    bool m_exited = false;
};
} // namespace ZOR
