#pragma once

// The game's tables onto the layers below it (engine/hooks and
// gameplay/hooks), installed from here and only here. The program installs
// them once, before the engine starts, and they stay for the whole run: the
// input adapter announces the pads it finds while it starts, before the game
// interface exists.

#include "engine/hooks/GameSocialHooks.h"
#include "engine/hooks/InputHooks.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "gameplay/hooks/DetectorHooks.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

#include <tuple>

namespace ZOR
{
// The tables the game fills, in the order they are installed.
using LKF_HookTables = std::tuple<SequenceGameHooks, InputHooks, GameSocialHooks, DetectorHooks, FluidCharacterHooks>;

// Installs every table the game fills.
void LKF_installEngineHooks();
// Empties every table LKF_installEngineHooks fills.
void LKF_removeEngineHooks();
} // namespace ZOR
