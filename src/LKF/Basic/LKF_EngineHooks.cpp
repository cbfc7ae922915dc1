#include "LKF/Basic/LKF_EngineHooks.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Events/LKF_GamePadHook.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "LKF/Mobile/Social/LKF_SocialFBManager.h"
#include "LKF/Mobile/Social/LKF_SocialGCManager.h"
#include "LKF/Mobile/Social/LKF_SocialTWManager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/hooks/EngineHooks.h"

namespace ZOR
{
void LKF_installEngineHooks()
{
    // Cut scenes may be skipped, and a seen one is recorded in the save data.
    SequenceGameHooks sequence;
    sequence.canInterrupt = &LKF_GameDataManager::canInterruptCutSceneCallback;
    sequence.alreadySeen = &LKF_GameDataManager::cutSceneAlreadySeenCallback;
    // The platform adapters run the social managers' updates and the local
    // notifications' background and foreground steps.
    GameSocialHooks social;
    social.updateFacebook = &LKF_SocialFBManager::updateInstance;
    social.updateGameCenter = &LKF_SocialGCManager::updateInstance;
    social.updateTwitter = &LKF_SocialTWManager::updateInstance;
    social.addHistoricalFacts = &LKF_PushLocalNotification_Manager::addHistoricalFactsOfInstance;
    social.cancelAllLocalNotifications = &LKF_PushLocalNotification_Manager::cancelAllOfInstance;
    // The shared AI helpers refresh a generic detector when they hand a
    // detection over.
    DetectorHooks detectors;
    detectors.refreshDetector = &refreshGenericDetector;
    // The fluids reach the main character's fluid list.
    FluidCharacterHooks fluids;
    fluids.listFluid = &LKF_Tavish::listFluid;
    fluids.unlistFluid = &LKF_Tavish::unlistFluid;
    hooks::installHookTables(LKF_HookTables{sequence, makeLKFInputHooks(), social, detectors, fluids});
}

void LKF_removeEngineHooks()
{
    hooks::removeHookTables<LKF_HookTables>();
}
} // namespace ZOR
