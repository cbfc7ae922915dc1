#pragma once

// The gameplay layer's tables of engine/hooks: installEngineHooks installs
// every one of them (gameplay::createGameInterface does it before the engine
// starts), removeEngineHooks sets each back to empty.

namespace ZOR::gameplay
{
void installEngineHooks();
void removeEngineHooks();
} // namespace ZOR::gameplay
