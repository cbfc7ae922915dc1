// The track loader and the track's deletion by its resource: the two places
// of the animation manager and resources that need the track's class.
#include "core/file/FileServer.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"

namespace ZOR
{
bool AnimManager::loadAnimTrack(AnimTrackResource* resource, const Path& path, bool flag)
{
    if (resource == nullptr)
        return false;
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
}

void AnimTrackResource::deleteTrack()
{
    delete m_track;
    m_track = nullptr;
}
} // namespace ZOR
