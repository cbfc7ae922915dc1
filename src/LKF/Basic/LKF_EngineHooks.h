#pragma once

// The game's tables of engine/hooks: LKF_installEngineHooks installs every
// one of them (the program does it before the engine starts),
// LKF_removeEngineHooks sets each back to empty.

namespace ZOR
{
void LKF_installEngineHooks();
void LKF_removeEngineHooks();
} // namespace ZOR
