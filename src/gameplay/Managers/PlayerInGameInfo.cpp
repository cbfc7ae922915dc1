#include "gameplay/Managers/PlayerInGameInfo.h"

namespace ZOR
{
PlayerInGameInfo::~PlayerInGameInfo() = default;

bool PlayerInGameInfo::isDetectable(const ObjectRef&) const
{
    return true;
}

PhysPhantom* PlayerInGameInfo::getPhantom() const
{
    return nullptr;
}

bool PlayerInGameInfo::isDead() const
{
    return false;
}
} // namespace ZOR
