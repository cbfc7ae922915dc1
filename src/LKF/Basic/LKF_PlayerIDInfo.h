#pragma once

#include "gameplay/Managers/PlayerIDInfo.h"

// The game's player identity record: the engine's, without fields of its
// own, under the game's class id.

namespace ZOR
{
class LKF_PlayerIDInfo : public PlayerIDInfo
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PlayerIDInfo, PlayerIDInfo)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
