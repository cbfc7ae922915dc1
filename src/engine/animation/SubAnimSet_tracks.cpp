// The sub-animation code that reads loaded tracks and skeletons: finding a
// sub-animation's track, its duration and markers, the bone counts checked
// against the skeleton, and the frame events a time cursor collects. The
// rest of the sets and cursors works on the plain values these give.

#include "core/math/AABB.h"
#include "core/string/String8.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
namespace
{
const AnimTrack* loadedTrack(const ResourceID& id)
{
    const Resource* resource = id.getResource();
    if (!resource || resource->getType() != Resource::ResourceType_AnimTrack)
        return nullptr;
    return static_cast<const AnimTrackResource*>(resource)->getTrack();
}

bool lookupLoadedTrack(const SubAnim_Template& subAnim, SubAnimTrackInfo& out)
{
    ResourceManager* manager = ResourceManager::getptr();
    if (!manager)
        return false;
    const ResourceID id = manager->findResource(subAnim.m_trackPath, Resource::ResourceType_AnimTrack);
    const AnimTrack* track = loadedTrack(id);
    if (!track)
        return false;
    out.m_resource = id;
    out.m_duration = track->getDuration();
    const u32 markerClass = AnimAnimationEvent::GetClassCRCStatic();
    out.m_startMarkerFrame =
        subAnim.m_startMarker.isValid() ? track->GetEventFrame(markerClass, subAnim.m_startMarker) : -1.0f;
    out.m_stopMarkerFrame =
        subAnim.m_stopMarker.isValid() ? track->GetEventFrame(markerClass, subAnim.m_stopMarker) : -1.0f;
    return true;
}

AnimSkeleton* loadedSkeleton(const ResourceID& id)
{
    const Resource* resource = id.getResource();
    if (!resource || resource->getType() != Resource::ResourceType_AnimSkeleton)
        return nullptr;
    return static_cast<const AnimSkeletonResource*>(resource)->getSkeleton();
}

i32 skeletonBoneCount(const ResourceID& id)
{
    const AnimSkeleton* skeleton = loadedSkeleton(id);
    return skeleton ? static_cast<i32>(skeleton->getBoneCount()) : -1;
}

i32 trackBoneListCount(const ResourceID& id)
{
    const AnimTrack* track = loadedTrack(id);
    return track ? static_cast<i32>(track->m_bonesLists.size()) : -1;
}
} // namespace

bool SubAnim_Template::resolveMarkers(String8&, const ResourceContainer*) const
{
    return resolveMarkers(&lookupLoadedTrack);
}

AnimTrack* SubAnim_Template::getTrack() const
{
    return const_cast<AnimTrack*>(loadedTrack(m_trackResource));
}

bool SubAnimSet_Template::resolveMarkers(String8&, const ResourceContainer*) const
{
    return resolveMarkers(&lookupLoadedTrack);
}

bool SubAnimSet::resolveMarkers(String8&, const ResourceContainer*, const ResourceContainer*)
{
    return resolveMarkers(&lookupLoadedTrack);
}

AnimSkeleton* SubAnimSet::getSkeleton() const
{
    if (AnimSkeleton* own = loadedSkeleton(m_localPackage.m_skeletonResource))
        return own;
    return m_template != nullptr ? loadedSkeleton(m_template->m_package.m_skeletonResource) : nullptr;
}

AnimTrack* SubAnimSet::getTrack(const StringID& name) const
{
    if (AnimTrack* own = m_localPackage.getTrack(name))
        return own;
    return m_template != nullptr ? m_template->m_package.getTrack(name) : nullptr;
}

bool SubAnimSet::fillGlobalBoundingBox(AABB& box) const
{
    for (const SubAnim* subAnim : m_subAnims)
    {
        const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
        const AnimTrack* track = t != nullptr ? t->getTrack() : nullptr;
        if (track != nullptr)
            box.grow(AABB(track->m_boxMin, track->m_boxMax));
    }
    return box.isValid();
}

bool SubAnimSet::tracksUsesAlpha() const
{
    return m_localPackage.tracksUsesAlpha() || (m_template != nullptr && m_template->m_package.tracksUsesAlpha());
}

bool SubAnimSet::tracksUsesScissor() const
{
    return m_localPackage.tracksUsesScissor() || (m_template != nullptr && m_template->m_package.tracksUsesScissor());
}

AnimTrack* AnimResourcePackage::getTrack(const StringID& name) const
{
    ResourceID id;
    return getTrackResource(name, id) ? const_cast<AnimTrack*>(loadedTrack(id)) : nullptr;
}

AnimSkeleton* AnimResourcePackage::getSkeleton() const
{
    return loadedSkeleton(m_skeletonResource);
}

bool AnimResourcePackage::tracksUsesAlpha() const
{
    for (u32 i = 0; i < m_tracks.size(); ++i)
    {
        const AnimTrack* track = getTrack(m_tracks[i].m_name);
        if (track && (track->m_flags & AnimTrack::Flag_UsesAlpha) != 0)
            return true;
    }
    return false;
}

bool AnimResourcePackage::tracksUsesScissor() const
{
    for (u32 i = 0; i < m_tracks.size(); ++i)
    {
        const AnimTrack* track = getTrack(m_tracks[i].m_name);
        if (track && track->m_scissorMin.x <= track->m_scissorMax.x && track->m_scissorMin.y <= track->m_scissorMax.y)
            return true;
    }
    return false;
}

bool SubAnimSet::checkTrackSkeleton(String8& error) const
{
    return checkTrackSkeleton(error, &skeletonBoneCount, &trackBoneListCount);
}

void SubAnimFrameInfo::collectEvents(const SubAnim& subAnim, const SubAnimFrameRanges& ranges,
                                     MarkerList& markers) const
{
    const SubAnim_Template& t = *subAnim.getTemplate();
    const AnimTrack* track = t.getTrack();
    if (track)
    {
        for (u32 i = 0; i < ranges.m_count; ++i)
            track->GetEvents(ranges.m_ranges[i].m_from, ranges.m_ranges[i].m_to, &markers, false);
    }
    // Every event handed out carries the name of the sub-animation that
    // produced it last.
    for (u32 i = 0; i < markers.size(); ++i)
    {
        if (markers[i])
            markers[i]->m_subAnimName = t.m_name;
    }
}
} // namespace ZOR
