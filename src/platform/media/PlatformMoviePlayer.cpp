#include "platform/media/PlatformMoviePlayer.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellRunLoop.h"

#include <cstring>
#include <new>

namespace ZOR
{
namespace
{
f64 s_playbackDuration = 2.0;
u32 s_createdCount = 0;
} // namespace

void PlatformMoviePlayer::setPlaybackDuration(f64 seconds)
{
    const f64 minimum = 1.0 / ShellClock::kRefreshRate;
    s_playbackDuration = seconds > minimum ? seconds : minimum;
}

f64 PlatformMoviePlayer::getPlaybackDuration()
{
    return s_playbackDuration;
}

u32 PlatformMoviePlayer::getCreatedCount()
{
    return s_createdCount;
}

PlatformMoviePlayer::PlatformMoviePlayer(const char* filePath) : m_duration(s_playbackDuration)
{
    const size_t length = filePath ? std::strlen(filePath) : 0;
    const size_t kept = length < sizeof(m_path) ? length : sizeof(m_path) - 1;
    if (kept)
        std::memcpy(m_path, filePath, kept);
    m_path[kept] = '\0';
    ++s_createdCount;
}

PlatformMoviePlayer::~PlatformMoviePlayer()
{
    detachClock();
}

bool PlatformMoviePlayer::addObserver(Notification kind, Observer observer, void* user)
{
    if (kind >= Notification_Count || !observer || m_observerCount[kind] == kMaxObservers)
        return false;
    m_observers[kind][m_observerCount[kind]++] = {observer, user};
    return true;
}

void PlatformMoviePlayer::setFullscreen(bool fullscreen, bool)
{
    m_fullscreen = fullscreen;
}

void PlatformMoviePlayer::detachClock()
{
    delete m_clock;
    m_clock = nullptr;
}

void PlatformMoviePlayer::play()
{
    if (m_state == PlaybackState_Playing)
        return;
    m_state = PlaybackState_Playing;
    if (!m_clock)
    {
        m_clock = new (MemoryId::mId_System) ShellDisplayLink(&PlatformMoviePlayer::onRefresh, this);
        if (m_clock)
            m_clock->addToRunLoop(ShellRunLoop::main());
    }
    ZOR_LOG_INFO("[platform] movie \"%s\" plays for %.2f s (not shown: no video decoding)", m_path, m_duration);
    post(Notification_PlaybackStateDidChange);
}

void PlatformMoviePlayer::pause()
{
    if (m_state != PlaybackState_Playing)
        return;
    m_state = PlaybackState_Paused;
    post(Notification_PlaybackStateDidChange);
}

void PlatformMoviePlayer::stop()
{
    m_state = PlaybackState_Stopped;
    m_time = 0.0;
    detachClock();
}

void PlatformMoviePlayer::post(Notification kind)
{
    // An observer may drop the player: the list is copied first and nothing
    // of the player is touched afterwards.
    ObserverEntry entries[kMaxObservers];
    const u32 count = m_observerCount[kind];
    for (u32 i = 0; i < count; ++i)
        entries[i] = m_observers[kind][i];
    for (u32 i = 0; i < count; ++i)
        entries[i].function(entries[i].user, this);
}

void PlatformMoviePlayer::onRefresh(void* user)
{
    PlatformMoviePlayer* player = static_cast<PlatformMoviePlayer*>(user);
    if (player->m_state != PlaybackState_Playing)
        return;
    player->m_time += 1.0 / ShellClock::kRefreshRate;
    // A small margin keeps accumulated rounding from adding a refresh.
    if (player->m_time + 1.0e-9 < player->m_duration)
        return;
    if (player->m_repeatMode == RepeatMode_One)
    {
        player->m_time = 0.0;
        return;
    }
    player->m_time = player->m_duration;
    player->m_state = PlaybackState_Stopped;
    // The player ended: its observers usually drop it.
    player->post(Notification_PlaybackDidFinish);
}
} // namespace ZOR
