#include "engine/AdaptersInterfaces/videoHandle.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

namespace ZOR
{
bool videoHandle::open(const Path& path, int audioTrack, int videoTrack, bool toTexture)
{
    (void)audioTrack, (void)videoTrack;
    m_toTexture = toTexture;
    m_stopped = true;
    String8 name;
    path.toString8(name);
    ZOR_LOG_WARNING("[video] no video decoder on this platform: \"%s\" not played", name.cStr());
    return false;
}

void videoHandle::close(bool fast)
{
    (void)fast;
    m_stopped = true;
}

void videoHandle::update() {}

void videoHandle::render() {}

bool videoHandle::getCurrentTime(f32& time) const
{
    time = m_currentTime;
    return !m_stopped;
}
} // namespace ZOR
