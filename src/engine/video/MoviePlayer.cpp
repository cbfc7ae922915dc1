#include "engine/video/MoviePlayer.h"

#include "core/file/Path.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"

namespace ZOR
{
MoviePlayer::~MoviePlayer()
{
    closeHandle();
}

void MoviePlayer::closeHandle()
{
    if (!m_handle)
        return;
    if (VideoAdapter* video = VideoAdapter::getptr())
        video->close(m_handle);
    m_handle = nullptr;
    m_fadeSpeed = 0.0f;
    m_fadingOut = false;
}

void MoviePlayer::startFade(f32 from, f32 to, f32 duration)
{
    m_alpha = from;
    m_fadeTarget = to;
    m_fadeSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
    if (m_fadeSpeed == 0.0f)
        m_alpha = to;
}

void MoviePlayer::open(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource,
                       bool toTexture)
{
    if (path.isEmpty())
        return;
    m_hasTriedToPlay = true;
    closeHandle();
    VideoAdapter* video = VideoAdapter::getptr();
    if (video)
    {
        m_handle = toTexture ? video->openToTexture(path, audioTrack, videoTrack, flag, resource)
                             : video->open(path, audioTrack, videoTrack, flag, resource);
    }
    if (!m_handle)
    {
        if (m_listener)
            m_listener->onMovieStopped();
        return;
    }
    m_handle->setOptions(m_loop, m_option1, m_option2);
    // The platform's player does not report the movie's length.
    m_duration = 0.0f;
    m_fadingOut = false;
    m_alpha = 1.0f;
    m_fadeSpeed = 0.0f;
    if (m_fadeInTime > 0.0f)
        startFade(0.0f, 1.0f, m_fadeInTime);
    if (m_listener)
        m_listener->onMovieStarted();
}

void MoviePlayer::play(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource)
{
    open(path, audioTrack, videoTrack, flag, resource, false);
}

void MoviePlayer::playToTexture(const Path& path, int audioTrack, int videoTrack, bool flag, ResourceID& resource)
{
    open(path, audioTrack, videoTrack, flag, resource, true);
}

void MoviePlayer::stop()
{
    if (!m_handle || m_handle->isStopped())
        return;
    m_handle->stop();
    closeHandle();
    if (m_listener)
        m_listener->onMovieStopped();
}

void MoviePlayer::update(f32 dt)
{
    if (!m_handle)
        return;
    if (m_handle->isStopped())
    {
        closeHandle();
        return;
    }
    if (m_fadeSpeed > 0.0f)
    {
        const f32 step = m_fadeSpeed * dt;
        const bool up = m_fadeTarget > m_alpha;
        m_alpha = up ? m_alpha + step : m_alpha - step;
        if ((up && m_alpha >= m_fadeTarget) || (!up && m_alpha <= m_fadeTarget))
        {
            m_alpha = m_fadeTarget;
            m_fadeSpeed = 0.0f;
            if (m_listener)
                m_listener->onFadeInEnded();
        }
    }
    f32 time = 0.0f;
    if (!m_fadingOut && m_fadeOutTime > 0.0f && m_duration > 0.0f && m_handle->getCurrentTime(time) &&
        m_duration - time <= m_fadeOutTime)
    {
        m_fadingOut = true;
        startFade(1.0f, 0.0f, m_fadeOutTime);
    }
}

ResourceID MoviePlayer::getTexture() const
{
    return m_handle ? m_handle->getTexture() : ResourceID();
}
} // namespace ZOR
