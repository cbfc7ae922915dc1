#pragma once

#include "core/string/StringID.h"
#include "core/types.h"

// The per-control state merges of the input devices and the evaluation of
// one action-map input against a control's state.

namespace ZOR
{
struct SInputInfo;
class ZInput;

namespace InputUtils
{
// The fixed logic step by which the "Mash", "Tap" and "DoubleTap" timers
// advance at every evaluation (the framework's per-update step).
constexpr f32 LogicStep = 1.0f / 30.0f;

// The query kind of a gesture keyword's id (ZInput::QueryKind), or
// ZInput::Query_Unknown.
i32 TranslateQuery(StringID query);

// Merges a raw axis value into the state: press state and changed flag.
void ProcessAxis(SInputInfo& state, f32 raw);
// Merges a raw button (0 up, 1 down) into the state.
void ProcessButton(SInputInfo& state, i32 raw);
// Copies the touch fields of the raw state.
void ProcessTouch(SInputInfo& state, const SInputInfo& raw);

// Evaluates the input for the player on the control's state; a trigger
// writes frame into the player's firedFrame. True when it triggered.
bool UpdateActionInput(ZInput& input, u32 player, const SInputInfo& state, u32 frame);
} // namespace InputUtils
} // namespace ZOR
