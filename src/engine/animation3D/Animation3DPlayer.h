#pragma once

#include "core/types.h"

// The 3D animation player. Start-up and shutdown set up and tear down the
// shared blend-edge storage of all players; the players themselves come with
// the 3D meshes.

namespace ZOR
{
class Animation3DPlayer
{
public:
    // Sets up the shared edge storage (start-up). A second call does nothing.
    static void edgeInit();
    // Releases it (shutdown). Does nothing when not set up.
    static void edgeDestroy();
    static bool isEdgeInitialized() { return s_edgeInitialized; }

private:
    static bool s_edgeInitialized;
};
} // namespace ZOR
