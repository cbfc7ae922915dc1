#pragma once

#include "engine/zinput/ZInputManager.h"

// The game's input filter: pad and keyboard actions reach a listener only
// from the main player's controller, or from any controller while there is
// no main player.

namespace ZOR
{
class LKF_InputListener : public IInputListener
{
public:
    bool canReceive(u32 controller) const override;
};
} // namespace ZOR
