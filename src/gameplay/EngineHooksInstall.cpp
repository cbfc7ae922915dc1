#include "gameplay/EngineHooksInstall.h"

#include "gameplay/AI/AIUtils.h"
#include "gameplay/CameraGameplayHooks.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Sound/WwiseEnvironmentComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/Managers/CinematicSequenceHooks.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/WorldGameplayHooksInstall.h"

namespace ZOR
{
namespace gameplay
{
void installEngineHooks()
{
    // The audio adapter weighs the sound environments for aux sends, and a
    // sound event's target path may name an active player.
    AudioAdapterHooks audio;
    audio.environmentValue = &WwiseEnvironmentComponent::audioEnvironmentValue;
    audio.playerByName = &GameManager::activePlayerOfInstanceByName;
    hooks::installHookTables(
        LayerHookTables{makeRegistryHooks(), makeDlcHooks(), makeWorldGameplayHooks(), makeAnimationHooks(),
                        makeBasicIKRendererHooks(), makeFriseHooks(), GameMaterialManager::makeEngineHooks(),
                        makeActorComponentHooks(), AIUtils::makeGraphicComponentHooks(), makeLinkComponentHooks(),
                        makeCameraGameplayHooks(), makeSequencePlayerHooks(), makeSequenceEventHooks(),
                        GameManager::makeSystemMessageHooks(), GameManager::makeRewardHooks(), audio});
}

void removeEngineHooks()
{
    hooks::removeHookTables<LayerHookTables>();
}
} // namespace gameplay
} // namespace ZOR
