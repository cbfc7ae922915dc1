#pragma once

#include "gameplay/Components/UI/UIMenu.h"

// What the player answered on a front-end page this frame: its validated
// button, or the back action. Every page leaves by its close button or by a
// back action; the page sets its own leaving state.

namespace ZOR::LKF_MobilePageAnswer
{
// The close button of every front-end page.
inline constexpr u32 CloseButtonId = 0xBF5A27DEu;

struct Answer
{
    // The validated button; null when none.
    const UIItem* button = nullptr;
    // The close button was validated or, without a button, the back action
    // was taken.
    bool leave = false;
};

inline Answer read(const UIMenuBasic& page)
{
    Answer answer;
    answer.button = page.getValidateItem(true);
    answer.leave = answer.button != nullptr ? answer.button->getFriendlyID().getId() == CloseButtonId
                                            : page.getBackItem(false) != nullptr;
    return answer;
}
} // namespace ZOR::LKF_MobilePageAnswer
