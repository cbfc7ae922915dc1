#pragma once

// The game's tables onto the layers below it (engine/hooks and
// gameplay/hooks), installed from here and only here: the game interface
// installs them when it is made and removes them when it goes.

namespace ZOR
{
// Installs every table the game fills.
void LKF_installEngineHooks();
// Empties every table LKF_installEngineHooks fills.
void LKF_removeEngineHooks();
} // namespace ZOR
