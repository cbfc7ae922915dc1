#pragma once

#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"

// The sound-engine adapter. It keeps its running state and the pauses asked
// of it; banks, events and the sound engine itself come with the audio
// subsystem, so nothing is heard yet.

namespace ZOR
{
class Adapter_WWISE : public Adapter_AudioMiddleware
{
public:
    Adapter_WWISE() = default;
    ~Adapter_WWISE() override = default;

    void init(bool recordOutput) override;
    void update(f32 dt) override;
    void destroy() override;
    void fastDestroy() override;
    bool isRunning() const override { return m_running; }
    void pauseImmediate(AudioPauseID id) override;
    void resumeImmediate(AudioPauseID id) override;
    void unregisterObjectRef(ObjectRef ref) override;

    bool isRecordingOutput() const { return m_recordOutput; }
    u64 getUpdateCount() const { return m_updateCount; }
    // Bit n set while pause id n (0 to 31) holds the sound.
    u32 getPauseMask() const { return m_pauseMask; }
    u32 getUnregisteredCount() const { return m_unregistered; }

private:
    bool m_running = false;
    bool m_recordOutput = false;
    u64 m_updateCount = 0;
    u32 m_pauseMask = 0;
    u32 m_unregistered = 0;
};
} // namespace ZOR
