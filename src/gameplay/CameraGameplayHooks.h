#pragma once

// Gives the engine's camera what it asks of the gameplay layer: the game
// manager's pause, camera zoom and shake configuration, the cheat manager's
// debug pause, camera-subject boxes and linked actors.

namespace ZOR
{
void installCameraGameplayHooks();
} // namespace ZOR
