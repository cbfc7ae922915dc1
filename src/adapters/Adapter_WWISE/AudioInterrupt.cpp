#include "adapters/Adapter_WWISE/AudioInterrupt.h"

#include "core/log/Log.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "platform/hooks/SoundEngineHooks.h"
#include "platform/media/AudioSession.h"
#include "platform/soundengine/SoundEngine.h"

namespace ZOR
{
namespace
{
void onSessionInterruption(void* user, AudioSession::InterruptionType type)
{
    static_cast<AudioInterrupt*>(user)->onInterruption(i32(type));
}
} // namespace

i32 Wwise::audioInterruptCallbackFunction(bool interrupted, void* data)
{
    // A program without the driver shows no alert.
    if (auto audioInterruption = engineDriverHooks().audioInterruption)
        audioInterruption(interrupted, data);
    return 1;
}

void Wwise::listenToAudioSessionInterruption()
{
    SoundEngineHooks hooks;
    hooks.interruption = &audioInterruptCallbackFunction;
    setSoundEngineHooks(hooks);
}

AudioInterrupt::~AudioInterrupt()
{
    if (m_registered)
        AudioSession::removeInterruptionObserver(&onSessionInterruption, this);
}

void AudioInterrupt::init()
{
    if (!m_registered)
        m_registered = AudioSession::addInterruptionObserver(&onSessionInterruption, this);
    m_interrupted = false;
}

void AudioInterrupt::onInterruption(i32 type)
{
    if (type != AudioSession::InterruptionType_Began)
        return;
    ZOR_LOG_INFO("Interruption notification received!");
    SoundEngine::Suspend(true);
}

void AudioInterrupt::resumeAudio()
{
    if (!m_interrupted)
    {
        ZOR_LOG_INFO("Audio session interruption already ended. No need to end it again. Cancelled.");
        return;
    }
    if (AudioSession::endSoundEngineInterruption() == 1)
    {
        ZOR_LOG_INFO("Application audio restored.\n");
        m_interrupted = false;
    }
    // The engine driver's alert (EngineDriverHooks); a program without the
    // driver shows none.
    if (auto clearSoundAlert = engineDriverHooks().clearSoundAlert)
        clearSoundAlert();
}

void AudioInterrupt::alertViewClickedButtonAtIndex(i32)
{
    resumeAudio();
}
} // namespace ZOR
