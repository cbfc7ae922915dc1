#include "engine/animation3D/Animation3DPlayer.h"

namespace ZOR
{
bool Animation3DPlayer::s_edgeInitialized = false;

void Animation3DPlayer::edgeInit()
{
    s_edgeInitialized = true;
}

void Animation3DPlayer::edgeDestroy()
{
    s_edgeInitialized = false;
}
} // namespace ZOR
