#pragma once

#include "core/types.h"

// Audio-session interruptions on the sound adapter's side.
//
// Wwise::audioInterruptCallbackFunction is the sound engine's interruption
// hook: it hands the interruption to the engine driver's sound alert. The
// driver lives in the application layer, above the adapters: its handler is
// EngineDriverHooks::audioInterruption (engine/hooks); tests install their
// own.
//
// AudioInterrupt, created by the application delegate at launch, observes
// the session's interruption notification (a beginning suspends the sound
// engine), is the delegate of the sound alert, and resumes the audio when the
// player answers the alert or the interruption ends.

namespace ZOR
{
namespace Wwise
{
// Calls the driver's handler (when installed) and returns 1.
i32 audioInterruptCallbackFunction(bool interrupted, void* data);
// Makes audioInterruptCallbackFunction the session's sound-engine hook.
void listenToAudioSessionInterruption();
} // namespace Wwise

class AudioInterrupt
{
public:
    AudioInterrupt() = default;
    ~AudioInterrupt();
    AudioInterrupt(const AudioInterrupt&) = delete;
    AudioInterrupt& operator=(const AudioInterrupt&) = delete;

    // Registers for the session's interruption notification; not interrupted.
    void init();
    // The notification: a beginning (type 1) is logged and suspends the
    // sound engine.
    void onInterruption(i32 type);

    void setIsInterrupted(bool interrupted) { m_interrupted = interrupted; }
    bool isInterrupted() const { return m_interrupted; }
    // While interrupted: the sound engine ends its interruption (logged
    // "Application audio restored.") and the flag clears; the driver's alert
    // is cleared in both cases. Otherwise only a log line.
    void resumeAudio();
    // The alert's button.
    void alertViewClickedButtonAtIndex(i32 index);

private:
    bool m_interrupted = false;
    bool m_registered = false;
};
} // namespace ZOR
