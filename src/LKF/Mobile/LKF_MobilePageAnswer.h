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

// The validated button for the page to act on, or null: none, or the page
// is leaving (its state becomes Page::State_Leaving and its answer is
// cleared).
template <typename Page>
const UIItem* takeButton(Page& page)
{
    const Answer answer = read(page);
    if (!answer.leave)
        return answer.button;
    page.setState(Page::State_Leaving);
    page.resetValidateState();
    return nullptr;
}
} // namespace ZOR::LKF_MobilePageAnswer
