// The two functions of the animation files that need the track's class: the
// track loader and the track's deletion by its resource. Until the track
// archive reader is part of the build, no track can be created, so the
// loader fails and a resource never holds a track.
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimTrackResource.h"

#if __has_include("engine/animation/AnimTrack.h")
#include "core/file/FileServer.h"
#include "engine/animation/AnimTrack.h"
#define ZOR_ANIM_TRACK_READER 1
#else
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#endif

namespace ZOR
{
bool AnimManager::loadAnimTrack(AnimTrackResource* resource, const Path& path, bool flag)
{
    if (resource == nullptr)
        return false;
#ifdef ZOR_ANIM_TRACK_READER
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    if (track == nullptr)
        return false;
    const FileServer* server = FileServer::getptr();
    if (!track->loadFile(path, server != nullptr ? server->getPlatform() : Platform(), flag))
    {
        delete track;
        return false;
    }
    resource->setTrack(track);
    return true;
#else
    (void)flag;
    String8 name;
    path.toString8(name);
    ZOR_LOG_ERROR("animation track \"%s\": no track reader in this build", name.cStr());
    return false;
#endif
}

void AnimTrackResource::deleteTrack()
{
#ifdef ZOR_ANIM_TRACK_READER
    delete m_track;
#endif
    m_track = nullptr;
}
} // namespace ZOR
