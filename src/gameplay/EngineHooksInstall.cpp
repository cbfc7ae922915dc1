#include "gameplay/EngineHooksInstall.h"

#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/AnimationHooks.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/hooks/BasicIKRendererHooks.h"
#include "engine/hooks/CameraGameplayHooks.h"
#include "engine/hooks/DlcHooks.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/hooks/RegistryHooks.h"
#include "engine/hooks/RewardGameHooks.h"
#include "engine/hooks/SequenceEventHooks.h"
#include "engine/hooks/SequencePlayerHooks.h"
#include "engine/hooks/TRCGameManagerHooks.h"
#include "engine/hooks/WorldGameplayHooks.h"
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
    // RegistryHooks
    setRegistryHooks(makeRegistryHooks());
    // DlcHooks
    setDlcHooks(makeDlcHooks());
    // WorldGameplayHooks
    setWorldGameplayHooks(makeWorldGameplayHooks());
    // AnimationHooks
    setAnimationHooks(makeAnimationHooks());
    // BasicIKRendererHooks
    setBasicIKRendererHooks(makeBasicIKRendererHooks());
    // FriseHooks
    setFriseHooks(makeFriseHooks());
    // GameMaterialHooks
    setGameMaterialHooks(GameMaterialManager::makeEngineHooks());
    // ActorComponentHooks
    setActorComponentHooks(makeActorComponentHooks());
    // GraphicComponentHooks
    setGraphicComponentHooks(AIUtils::makeGraphicComponentHooks());
    // LinkComponentHooks
    setLinkComponentHooks(makeLinkComponentHooks());
    // CameraGameplayHooks
    setCameraGameplayHooks(makeCameraGameplayHooks());
    // Sequence, cinematic, TRC, reward and factory hooks.
    setSequencePlayerHooks(makeSequencePlayerHooks());
    setSequenceEventHooks(makeSequenceEventHooks());
    setTRCGameManagerHooks(GameManager::makeSystemMessageHooks());
    setRewardGameHooks(GameManager::makeRewardHooks());
    // AudioAdapterHooks: the audio adapter weighs the sound environments for
    // aux sends, and a sound event's target path may name an active player.
    AudioAdapterHooks audio;
    audio.environmentValue = &WwiseEnvironmentComponent::audioEnvironmentValue;
    audio.playerByName = &GameManager::activePlayerOfInstanceByName;
    setAudioAdapterHooks(audio);
    ZOR_ASSERT_HOOKS_WHOLE(registryHooks());
    ZOR_ASSERT_HOOKS_WHOLE(dlcHooks());
    ZOR_ASSERT_HOOKS_WHOLE(worldGameplayHooks());
    ZOR_ASSERT_HOOKS_WHOLE(animationHooks());
    ZOR_ASSERT_HOOKS_WHOLE(basicIKRendererHooks());
    ZOR_ASSERT_HOOKS_WHOLE(friseHooks());
    ZOR_ASSERT_HOOKS_WHOLE(gameMaterialHooks());
    ZOR_ASSERT_HOOKS_WHOLE(actorComponentHooks());
    ZOR_ASSERT_HOOKS_WHOLE(graphicComponentHooks());
    ZOR_ASSERT_HOOKS_WHOLE(linkComponentHooks());
    ZOR_ASSERT_HOOKS_WHOLE(cameraGameplayHooks());
    ZOR_ASSERT_HOOKS_WHOLE(sequencePlayerHooks());
    ZOR_ASSERT_HOOKS_WHOLE(sequenceEventHooks());
    ZOR_ASSERT_HOOKS_WHOLE(trcGameManagerHooks());
    ZOR_ASSERT_HOOKS_WHOLE(rewardGameHooks());
    ZOR_ASSERT_HOOKS_WHOLE(audioAdapterHooks());
}

void removeEngineHooks()
{
    // RegistryHooks
    setRegistryHooks({});
    // DlcHooks
    setDlcHooks({});
    // WorldGameplayHooks
    setWorldGameplayHooks({});
    // AnimationHooks
    setAnimationHooks({});
    // BasicIKRendererHooks
    setBasicIKRendererHooks({});
    // FriseHooks
    setFriseHooks({});
    // GameMaterialHooks
    setGameMaterialHooks({});
    // ActorComponentHooks
    setActorComponentHooks({});
    // GraphicComponentHooks
    setGraphicComponentHooks({});
    // LinkComponentHooks
    setLinkComponentHooks({});
    // CameraGameplayHooks
    setCameraGameplayHooks({});
    // Sequence, cinematic, TRC, reward and factory hooks.
    setSequencePlayerHooks({});
    setSequenceEventHooks({});
    setTRCGameManagerHooks({});
    setRewardGameHooks({});
    // AudioAdapterHooks
    setAudioAdapterHooks({});
}
} // namespace gameplay
} // namespace ZOR
