#include "engine/animation/AnimTrackResource.h"

#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimManager.h"

namespace ZOR
{
AnimTrackResource::~AnimTrackResource()
{
    deleteTrack();
}

bool AnimTrackResource::tryLoadFile()
{
    if (isPhysicallyLoaded() && m_track != nullptr)
        return true;
    if (!AnimArchive::hasExtension(getPath().getExtension(), "anm"))
        return false;
    AnimManager* manager = AnimManager::getptr();
    return manager != nullptr && manager->loadAnimTrack(this, getPath(), true);
}

void AnimTrackResource::flushPhysicalData()
{
    deleteTrack();
}

void AnimTrackResource::setTrack(AnimTrack* track)
{
    if (track != m_track)
        deleteTrack();
    m_track = track;
}
} // namespace ZOR
