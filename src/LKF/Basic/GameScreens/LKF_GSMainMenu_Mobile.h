#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"

// The main menu screen.

namespace ZOR
{
class LKF_GS_MainMenu_Mobile : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_MainMenu_Mobile, LKF_GameScreen, 0x7E5FA873u)

public:
    // Whether the next activation is the first since the program started
    // (set again by the boot screen's activation).
    static void setFirstActivation(bool first) { s_firstActivation = first; }
    static bool isFirstActivation() { return s_firstActivation; }

private:
    static inline bool s_firstActivation = true;
};
} // namespace ZOR
