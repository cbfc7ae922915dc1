#include "LKF/gameplayEntryPoint.h"

#include "LKF/Basic/LKF_GameInterface.h"
#include "core/memory/Memory.h"

namespace ZOR
{
namespace gameplay
{
GameInterface* createLKFGameInterface()
{
    return new (MemoryId::mId_Blackboard) LKF_GameInterface();
}

void installLKFGameInterface()
{
    setGameInterfaceCreator(&createLKFGameInterface);
}
} // namespace gameplay
} // namespace ZOR
