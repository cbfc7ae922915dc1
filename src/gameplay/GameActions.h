#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// The ids of the game's input actions, as the input listeners receive them:
// the StringID of the action's name in the input configuration (spelt out
// where the name is known).

namespace ZOR
{
namespace GameActions
{
// The first stick's axes: the value is the stick's deflection.
constexpr u32 MoveX = StringID::StrToCRC("MOVEX");
constexpr u32 MoveY = StringID::StrToCRC("MOVEY");
// The second (camera) stick's axes.
constexpr u32 CamX = StringID::StrToCRC("CAMX");
constexpr u32 CamY = StringID::StrToCRC("CAMY");
// The pad's four directions, pressed.
constexpr u32 Left = 0x0D285D26u;
constexpr u32 Right = 0xD577FB11u;
constexpr u32 Up = 0x00F56CC5u;
constexpr u32 Down = 0x5DB70B7Du;
// Releases of the directions, two across and two up or down.
constexpr u32 StopX = 0x45CCABC6u;
constexpr u32 StopXAlt = 0xB76F53F1u;
constexpr u32 StopY = 0x20882F23u;
constexpr u32 StopYAlt = 0x91206404u;
// The buttons: A fires or uses, B leaves; the second fire button fires as A
// does where a game element takes it.
constexpr u32 PressButtonA = StringID::StrToCRC("PRESS_BUTTON_A");
constexpr u32 PressButtonB = StringID::StrToCRC("PRESS_BUTTON_B");
constexpr u32 FireAlt = 0xEAD2F18Au;
} // namespace GameActions
} // namespace ZOR
