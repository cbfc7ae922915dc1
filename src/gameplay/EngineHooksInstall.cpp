#include "gameplay/EngineHooksInstall.h"

#include "engine/hooks/AudioAdapterHooks.h"
#include "gameplay/Components/Sound/WwiseEnvironmentComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR::gameplay
{
void installEngineHooks()
{
    // The audio adapter weighs the sound environments for aux sends, and a
    // sound event's target path may name an active player.
    AudioAdapterHooks audio;
    audio.environmentValue = &WwiseEnvironmentComponent::audioEnvironmentValue;
    audio.playerByName = &GameManager::activePlayerOfInstanceByName;
    setAudioAdapterHooks(audio);
}

void removeEngineHooks()
{
    setAudioAdapterHooks({});
}
} // namespace ZOR::gameplay
