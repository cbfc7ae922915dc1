#pragma once

#include "LKF/Basic/GameScreens/LKF_GameScreen.h"

// The screen that runs a map.

namespace ZOR
{
class LKF_GS_Gameplay : public LKF_GameScreen
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LKF_GS_Gameplay, LKF_GameScreen, 0x123FB11Fu)
};
} // namespace ZOR
