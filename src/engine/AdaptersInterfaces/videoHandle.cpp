#include "engine/AdaptersInterfaces/videoHandle.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

namespace ZOR
{
namespace
{
videoHandle::PlatformMovieFunctions s_movieFunctions;
} // namespace

void videoHandle::setPlatformMovieFunctions(const PlatformMovieFunctions* functions)
{
    s_movieFunctions = functions ? *functions : PlatformMovieFunctions();
}

bool videoHandle::open(const Path& path, int audioTrack, int videoTrack, bool toTexture)
{
    (void)audioTrack, (void)videoTrack;
    if (m_open)
        close(false);
    if (!path.getExtension().equals(String8("mp4"), true))
    {
        String8 name;
        path.toString8(name);
        ZOR_LOG_WARNING("[video] only mp4 movies can be played: \"%s\" not played", name.cStr());
        return false;
    }
    m_toTexture = toTexture;
    m_currentTime = 0.0f;
    const String8 name = path.getBasenameWithoutExtension();
    if (s_movieFunctions.playMovie)
        s_movieFunctions.playMovie(name.cStr());
    else
        ZOR_LOG_WARNING("[video] no movie player is installed: \"%s\" not played", name.cStr());
    m_open = true;
    m_stopped = false;
    return true;
}

void videoHandle::close(bool fast)
{
    (void)fast;
    m_open = false;
    m_stopped = true;
    m_toTexture = false;
    m_texture = ResourceID();
    m_resourceId = ResourceID();
}

void videoHandle::update() {}

void videoHandle::render()
{
    const bool playing = s_movieFunctions.isMoviePlaying && s_movieFunctions.isMoviePlaying();
    if (!m_stopped && !playing)
        close(false);
}

void videoHandle::stop()
{
    if (s_movieFunctions.stopMovie)
        s_movieFunctions.stopMovie();
    m_stopped = true;
}

bool videoHandle::getCurrentTime(f32& time) const
{
    time = m_currentTime;
    return !m_stopped;
}
} // namespace ZOR
