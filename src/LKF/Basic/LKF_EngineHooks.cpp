#include "LKF/Basic/LKF_EngineHooks.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Events/LKF_GamePadHook.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/hooks/GameSocialHooks.h"
#include "engine/hooks/InputHooks.h"
#include "engine/hooks/SequenceGameHooks.h"
#include "gameplay/hooks/DetectorHooks.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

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
    // Online, social and gameplay hooks.
    // The platform adapters run the social managers' updates and the local
    // notifications' background and foreground steps.
    GameSocialHooks social;
    social.updateFacebook = &LKF_SocialFBManager::updateInstance;
    social.updateGameCenter = &LKF_SocialGCManager::updateInstance;
    social.updateTwitter = &LKF_SocialTWManager::updateInstance;
    social.addHistoricalFacts = &LKF_PushLocalNotification_Manager::addHistoricalFactsOfInstance;
    social.cancelAllLocalNotifications = &LKF_PushLocalNotification_Manager::cancelAllOfInstance;
    setGameSocialHooks(social);
    // The shared AI helpers refresh a generic detector when they hand a
    // detection over.
    DetectorHooks detectors;
    detectors.refreshDetector = &refreshGenericDetector;
    setDetectorHooks(detectors);
    // The fluids reach the main character's fluid list.
    FluidCharacterHooks fluids;
    fluids.listFluid = &LKF_Tavish::listFluid;
    fluids.unlistFluid = &LKF_Tavish::unlistFluid;
    setFluidCharacterHooks(fluids);
    ZOR_ASSERT_HOOKS_WHOLE(sequenceGameHooks());
    ZOR_ASSERT_HOOKS_WHOLE(inputHooks());
    ZOR_ASSERT_HOOKS_WHOLE(gameSocialHooks());
    ZOR_ASSERT_HOOKS_WHOLE(detectorHooks());
    ZOR_ASSERT_HOOKS_WHOLE(fluidCharacterHooks());
}

void LKF_removeEngineHooks()
{
    // Sequence and input hooks.
    setSequenceGameHooks({});
    setInputHooks({});
    // Online, social and gameplay hooks.
    setGameSocialHooks({});
    setDetectorHooks({});
    setFluidCharacterHooks({});
}
} // namespace ZOR
