#pragma once

#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"

// What the sequence players and their events reach of the gameplay layer
// (installed by gameplay::installEngineHooks): the game manager's and the
// cinematic manager's operations, the players' records of the cinematic
// manager (a trajectory's placement of a player's actor, the depth a player
// is given back at, the placing of a player's actor on an actor of the
// sequence by EventSequenceSetPlayerPos), the dialogue components of the text
// events, the tutorial banner, the behaviour-tree node templates of the
// behaviour-tree events, and the moving-children and viewport components of
// the trajectory events.

namespace ZOR
{
// The cinematic manager's entries of the sequence players' table.
void fillCinematicSequenceHooks(SequencePlayerHooks& hooks);

namespace gameplay
{
// The sequence players' table (GameInterface.cpp).
SequencePlayerHooks makeSequencePlayerHooks();
// The sequence events' table.
SequenceEventHooks makeSequenceEventHooks();
} // namespace gameplay
} // namespace ZOR
