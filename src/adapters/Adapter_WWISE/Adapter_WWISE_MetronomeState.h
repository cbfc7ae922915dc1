#pragma once

#include "adapters/Adapter_WWISE/Adapter_WWISE.h"
#include "core/thread/Mutex.h"

#include <atomic>

// One music metronome of the sound adapter: follows one music event (the last
// posted on it with music callbacks), feeds the metronome manager with the
// music's timing, and holds sounds and events back until a musical point
// (beat, bar, grid, entry, exit, user cue) of that music. The engine's thread
// hands its notifications through a fixed ring; nothing is allocated there.

namespace ZOR
{
namespace SoundEngine
{
struct MusicSyncCallbackInfo;
}

class Adapter_WWISE::MetronomeState
{
public:
    static constexpr u32 BeatInfoCount = 32;
    static constexpr u32 PendingCount = 32;
    static constexpr u32 NotificationCount = 128;

    MetronomeState(Adapter_WWISE& adapter, MetronomeType type);
    ~MetronomeState();
    MetronomeState(const MetronomeState&) = delete;
    MetronomeState& operator=(const MetronomeState&) = delete;

    void attach(SoundPlayingID id);
    void detach(SoundPlayingID id);
    // Engine thread: true when the notification is for the tracked id.
    bool musicCallBack(const SoundEngine::MusicSyncCallbackInfo* info);
    // False (dropped) when PendingCount wait already.
    bool playOnNext(const AudioPlayRequest& request);
    bool sendEventOnNext(const AudioSendEventRequest& request);
    void update();
    static void sendEvent(const AudioSendEventRequest& request);

    SoundPlayingID getTrackedId() const { return SoundPlayingID(m_tracked.load()); }
    u32 getPendingPlayCount() const { return m_playCount; }
    u32 getPendingSendCount() const { return m_sendCount; }
    u32 getBarCounter() const { return m_barCounter; }
    u32 getBarIndex() const { return m_barIndex; }

private:
    struct BeatInfo
    {
        f32 beat = 0.0f;
        f32 bar = 0.0f;
        f32 grid = 0.0f;
        f32 gridOffset = 0.0f;
    };
    struct Notification
    {
        u32 type = 0;
        u32 cue = 0;
    };

    void updateTiming();
    // Whether a notification releases a request of that sync point; drop is
    // set for a request that can no longer be released.
    static bool releases(const Notification& note, AudioSyncPlayAt playAt, u32 cue, bool& drop);

    Adapter_WWISE& m_adapter;
    MetronomeType m_type;
    std::atomic<u32> m_tracked{0};
    u32 m_beatsPerBar = 0;
    u32 m_segmentLength = 0;
    u32 m_barLength = 0;
    std::atomic<u32> m_latestBeat{0};
    std::atomic<u32> m_beatCounter{0};
    BeatInfo m_beats[BeatInfoCount];
    u32 m_barCounter = 0;
    u32 m_barIndex = 0;
    AudioPlayRequest* m_plays[PendingCount] = {};
    u32 m_playCount = 0;
    AudioSendEventRequest* m_sends[PendingCount] = {};
    u32 m_sendCount = 0;
    Mutex m_notificationLock;
    Notification m_notifications[NotificationCount];
    u32 m_notifyRead = 0;
    u32 m_notifyWrite = 0;
    u32 m_notifyFree = NotificationCount;
};
} // namespace ZOR
