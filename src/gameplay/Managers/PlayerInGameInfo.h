#pragma once

#include "core/object/ObjectRef.h"

// What a player's actor tells about itself in game: whether it is dead,
// whether a given actor may detect it, and its phantom. The actor's
// controller creates and owns it; the player keeps a pointer to the one of
// its current actor. The base answers for an actor without such state:
// alive, detectable by anyone, no phantom.

namespace ZOR
{
class PhysPhantom;

class PlayerInGameInfo
{
public:
    PlayerInGameInfo() = default;
    virtual ~PlayerInGameInfo();
    PlayerInGameInfo(const PlayerInGameInfo&) = delete;
    PlayerInGameInfo& operator=(const PlayerInGameInfo&) = delete;

    virtual bool isDetectable(const ObjectRef& byActor) const;
    virtual PhysPhantom* getPhantom() const;
    virtual bool isDead() const;
};
} // namespace ZOR
