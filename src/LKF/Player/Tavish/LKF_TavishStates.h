#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// The player controller's state ids (StringIDs: the hash of the state's text;
// the last four are known by value only), the codes of the wanted direction,
// the interaction kinds the controller starts and animations its files share.

namespace ZOR
{
namespace TavishState
{
constexpr u32 STATE_IDLE = 0xAF6D0821u;
constexpr u32 STATE_MOVE = 0x75E658EEu;
constexpr u32 STATE_UTURN = 0xA889F278u;
constexpr u32 STATE_HIT = 0xAEA373A7u;
constexpr u32 STATE_DEAD = 0xD8734F02u;
constexpr u32 STATE_THROW = 0xC2BE849Au;
constexpr u32 STATE_AIM = 0xFEBA27A5u;
constexpr u32 STATE_AIM_PREPARE = 0xA44960C5u;
constexpr u32 STATE_USE = 0x9BA1E5C0u;
constexpr u32 STATE_GRAB = 0x475A4F69u;
constexpr u32 STATE_GIVE = 0x3A1198F0u;
constexpr u32 STATE_DROP = 0x3025A987u;
constexpr u32 STATE_HEAL = 0x23F90D27u;
constexpr u32 STATE_DRIVE = 0x90A316E2u;
constexpr u32 STATE_DIG = 0x2E3C01D0u;
constexpr u32 STATE_GODEPTH = 0x88580CFBu;
constexpr u32 STATE_MINE_DEFUSE = 0xF22F1236u;
constexpr u32 STATE_CLIMB = 0xA12C322Fu;
constexpr u32 STATE_TRANCHEE = 0x6CDD7A37u;
constexpr u32 STATE_LOCKED = 0xB6540E2Fu;
constexpr u32 STATE_LOCK_AND_PLAY_ANIM = 0xE2765B89u;
constexpr u32 STATE_CELEBRATE = 0x61930E70u;
constexpr u32 STATE_PLAY_WITH_DOG = 0xA0A06B69u;
constexpr u32 STATE_DOG = 0x1E5E17FDu;
// Known by value only.
constexpr u32 STATE_REFUSED = 0x409818AEu;
constexpr u32 STATE_SCRIPTED_WALK = 0x179E45C8u;
constexpr u32 STATE_STRIKE_RUN = 0x4D31A4F8u;
constexpr u32 STATE_DIG_FALL = 0x81EB3549u;
// Every state id, in the order above.
constexpr u32 k_allStates[] = {STATE_IDLE,      STATE_MOVE,          STATE_UTURN,
                               STATE_HIT,       STATE_DEAD,          STATE_THROW,
                               STATE_AIM,       STATE_AIM_PREPARE,   STATE_USE,
                               STATE_GRAB,      STATE_GIVE,          STATE_DROP,
                               STATE_HEAL,      STATE_DRIVE,         STATE_DIG,
                               STATE_GODEPTH,   STATE_MINE_DEFUSE,   STATE_CLIMB,
                               STATE_TRANCHEE,  STATE_LOCKED,        STATE_LOCK_AND_PLAY_ANIM,
                               STATE_CELEBRATE, STATE_PLAY_WITH_DOG, STATE_DOG,
                               STATE_REFUSED,   STATE_SCRIPTED_WALK, STATE_STRIKE_RUN,
                               STATE_DIG_FALL};

// What the probes and the states share: the collision mask of ground and
// environment rays, the wall kinds of a step ahead (checkWalls), the trench
// kinds of a step up and of a drop too deep to walk off (checkTranchee),
// and the item type of a ladder.
constexpr u32 k_maskGround = 2;
constexpr u32 k_wallStepRight = 3;
constexpr u32 k_wallStepLeft = 4;
constexpr u32 k_trancheeStep = 3;
constexpr u32 k_trancheeDrop = 5;
constexpr u32 k_itemTypeLadder = 9;
} // namespace TavishState

// Codes of the wanted direction.
namespace TavishDirection
{
constexpr u32 None = 0;
constexpr u32 Right = 1;
constexpr u32 Left = 2;
constexpr u32 Up = 3;
constexpr u32 Down = 4;
constexpr u32 DownLeft = 7;
constexpr u32 DownRight = 8;
constexpr u32 UpLeft = 9;
constexpr u32 UpRight = 10;
} // namespace TavishDirection

// Animations that several parts of the controller play or check.
namespace TavishAnim
{
inline const StringID k_animThrowWait("THROW_WAIT");
inline const StringID k_animJumpOff("JUMP_OFF");
inline const StringID k_animJumpOffStealth("JUMP_OFF_STEALTH");
inline const StringID k_animRun("RUN");
inline const StringID k_animPunchSlide("PUNCH_SLIDE");
inline const StringID k_animCannotUse("CANNOT_USE");
inline const StringID k_animCannotUseHeavy("CANNOT_USE_HEAVY");
} // namespace TavishAnim

// Interaction kinds the controller starts (any other kind starts nothing).
enum DRCInteractType : u32
{
    DRCInteract_None = 0,
    DRCInteract_Grab = 8,
    DRCInteract_Use = 9,
    DRCInteract_Dog = 11,
    DRCInteract_GoDepth = 17,
    DRCInteract_Receptacle = 19,
    DRCInteract_GrabAlt = 22,
    DRCInteract_PutDown = 23,
};
} // namespace ZOR
