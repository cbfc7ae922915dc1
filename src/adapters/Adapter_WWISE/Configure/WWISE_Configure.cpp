#include "adapters/Adapter_WWISE/Configure/WWISE_Configure.h"

#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "adapters/Adapter_WWISE/WwiseHooks/WWISE_Hooks.h"

namespace ZOR
{
namespace Wwise
{
namespace
{
constexpr u32 E = SoundEngine::PluginTypeEffect;
constexpr u32 S = SoundEngine::PluginTypeSource;

// The engine's hook type answers a result; ours only forwards.
SoundEngine::Result interruptionCallback(bool entering, void* cookie)
{
    return audioInterruptCallbackFunction(entering, cookie);
}
} // namespace

const Configure::Codec Configure::kCodecs[CodecCount] = {{0, 4}, {0, 10}};
const Configure::Plugin Configure::kPlugins[PluginCount] = {
    {E, 108}, {E, 109}, {E, 110}, {E, 115}, {E, 118}, {E, 106}, {E, 125}, {E, 131}, {E, 126}, {E, 105},
    {E, 129}, {E, 135}, {E, 136}, {E, 130}, {E, 138}, {E, 139}, {S, 101}, {S, 100}, {S, 102}, {S, 200}};

void Configure::getDefaultSettings(Settings& settings)
{
    settings.memory.maxNumPools = 100;
    SoundEngine::StreamMgr::GetDefaultSettings(settings.stream);
    SoundEngine::StreamMgr::GetDefaultDeviceSettings(settings.device);
    settings.device.ioMemorySize = 0x300000;
    settings.device.granularity = 0x8000;
    SoundEngine::GetDefaultInitSettings(settings.init);
    settings.init.defaultPoolSize = 0xA00000;
    settings.init.assertHook = &Hooks::assertHook;
    SoundEngine::GetDefaultPlatformInitSettings(settings.platform);
    settings.platform.lowerEngineDefaultPoolSize = 0x500000;
    settings.platform.numRefillsInVoice = 2;
    settings.platform.audioSessionCategory = SoundEngine::AudioSessionCategorySoloAmbient;
    settings.platform.muteOtherApps = true;
    settings.platform.interruptionCallback = &interruptionCallback;
    settings.platform.interruptionCookie = nullptr;
    SoundEngine::MusicEngine::GetDefaultInitSettings(settings.music);
}
} // namespace Wwise
} // namespace ZOR
