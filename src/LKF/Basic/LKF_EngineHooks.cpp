#include "LKF/Basic/LKF_EngineHooks.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Events/LKF_GamePadHook.h"
#include "engine/hooks/InputHooks.h"
#include "engine/hooks/SequenceGameHooks.h"

namespace ZOR
{
void LKF_installEngineHooks()
{
    // Sequence and input hooks.
    SequenceGameHooks sequence;
    sequence.canInterrupt = &LKF_GameDataManager::canInterruptCutSceneCallback;
    sequence.alreadySeen = &LKF_GameDataManager::cutSceneAlreadySeenCallback;
    setSequenceGameHooks(sequence);
    setInputHooks(makeLKFInputHooks());
}

void LKF_removeEngineHooks()
{
    // Sequence and input hooks.
    setSequenceGameHooks({});
    setInputHooks({});
}
} // namespace ZOR
