#include "engine/video/MoviePlayer.h"

#include "core/file/Path.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"

namespace ZOR
{
MoviePlayer::~MoviePlayer()
{
    if (videoHandle* handle = getHandle())
        VideoAdapter::getptr()->close(handle);
    m_handleId = 0;
}

videoHandle* MoviePlayer::getHandle() const
{
    const VideoAdapter* video = VideoAdapter::getptr();
    return video && m_handleId != 0 ? video->findHandle(m_handleId) : nullptr;
}

void MoviePlayer::resetFade()
{
    m_fading = false;
    m_fadeTime = 0.0f;
    m_fadeFrom = 0.0f;
    m_fadeTo = 0.0f;
}

void MoviePlayer::startFade(f32 from, f32 to, f32 duration, f32 time)
{
    m_fading = true;
    m_fadeFrom = from;
    m_fadeTo = to;
    m_fadeDuration = duration;
    m_fadeTime = time;
}

videoHandle* MoviePlayer::open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource,
                               bool toTexture)
{
    if (path.isEmpty())
        return getHandle();
    // One movie at a time: the previous one ends first (replacing its handle
    // would leave it open, playing and out of reach).
    if (m_handleId != 0)
        closeMovie();
    videoHandle* handle = nullptr;
    if (VideoAdapter* video = VideoAdapter::getptr())
    {
        handle = toTexture ? video->openToTexture(path, audioTrack, videoTrack, flag, resource)
                           : video->open(path, audioTrack, videoTrack, flag, resource);
        if (handle && !handle->isOpen())
        {
            video->close(handle);
            handle = nullptr;
        }
    }
    m_handleId = handle ? handle->getId() : 0;
    m_fadeOutStarted = false;
    if (handle)
    {
        handle->setFlags(m_handleFlag1, m_handleFlag2, m_handleFlag3);
        m_duration = handle->getDuration();
        if (m_listener)
            m_listener->onMovieStarted();
    }
    else if (m_listener)
    {
        m_listener->onMovieStopped();
    }
    m_started = true;
    if (handle && m_fadeInDuration > 0.0f)
        startFade(0.0f, 1.0f, m_fadeInDuration, 0.0f);
    return handle;
}

videoHandle* MoviePlayer::play(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource)
{
    return open(path, audioTrack, videoTrack, flag, resource, false);
}

videoHandle* MoviePlayer::playToTexture(const Path& path, int audioTrack, int videoTrack, bool flag,
                                        ResourceID& resource)
{
    return open(path, audioTrack, videoTrack, flag, resource, true);
}

void MoviePlayer::stop()
{
    videoHandle* handle = getHandle();
    if (!handle || handle->isStopped())
        return;
    handle->stop();
    closeMovie();
}

void MoviePlayer::closeMovie()
{
    if (videoHandle* handle = getHandle())
        VideoAdapter::getptr()->close(handle);
    m_handleId = 0;
    resetFade();
    m_fadeDuration = m_fadeInDuration;
    if (m_listener)
        m_listener->onMovieStopped();
}

void MoviePlayer::pause()
{
    videoHandle* handle = getHandle();
    if (!handle)
        return;
    handle->pause();
    if (m_listener)
        m_listener->onMoviePaused();
}

void MoviePlayer::update(f32 dt)
{
    videoHandle* handle = getHandle();
    if (!handle)
    {
        // Closed behind the player's back: the movie is over for it too.
        if (m_handleId != 0)
            closeMovie();
        return;
    }
    if (handle->isStopped())
    {
        closeMovie();
        return;
    }
    f32 time = 0.0f;
    if (!handle->getCurrentTime(time))
        return;
    if (m_fading)
    {
        m_fadeTime += dt;
        f32 k = m_fadeDuration > 0.0f ? m_fadeTime / m_fadeDuration : 1.0f;
        k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        f32 opacity = m_fadeFrom + (m_fadeTo - m_fadeFrom) * k;
        const f32 low = m_fadeFrom < m_fadeTo ? m_fadeFrom : m_fadeTo;
        const f32 high = m_fadeFrom < m_fadeTo ? m_fadeTo : m_fadeFrom;
        opacity = opacity < low ? low : (opacity > high ? high : opacity);
        handle->setOpacity(opacity);
        if (opacity == m_fadeTo)
        {
            resetFade();
            m_fadeDuration = 0.0f;
            if (m_listener)
                m_listener->onFadeInEnded();
        }
        return;
    }
    const f32 left = m_duration - time;
    if (!m_fadeOutStarted && m_fadeOutDuration > 0.0f && left <= m_fadeOutDuration)
    {
        m_fadeOutStarted = true;
        startFade(1.0f, 0.0f, m_fadeOutDuration, m_fadeOutDuration - left);
        if (m_listener)
            m_listener->onMovieStopped();
    }
}

ResourceID MoviePlayer::getTexture() const
{
    const videoHandle* handle = getHandle();
    return handle ? handle->getTexture() : ResourceID();
}
} // namespace ZOR
