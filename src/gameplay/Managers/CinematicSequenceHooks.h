#pragma once

#include "engine/sequenceplayer/SequencePlayerComponent.h"

// What the sequence players and their events reach of the gameplay layer:
// the players' records of the cinematic manager (a trajectory's placement of
// a player's actor, the depth a player is given back at, the placing of a
// player's actor on an actor of the sequence by EventSequenceSetPlayerPos),
// the behaviour-tree node templates of the behaviour-tree events, and the
// moving-children and viewport components of the trajectory events.

namespace ZOR
{
void fillCinematicSequenceHooks(SequencePlayerComponent::GameHooks& hooks);
void installSequenceEventHooks();
} // namespace ZOR
