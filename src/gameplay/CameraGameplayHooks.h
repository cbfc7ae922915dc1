#pragma once

#include "engine/hooks/CameraGameplayHooks.h"

// What the engine's camera asks of the gameplay layer: the game manager's
// pause, camera zoom and shake configuration, the cheat manager's debug
// pause, camera-subject boxes and linked actors (installed by
// gameplay::installEngineHooks).

namespace ZOR
{
CameraGameplayHooks makeCameraGameplayHooks();
} // namespace ZOR
