#pragma once

#include "engine/resources/Resource.h"

namespace ZOR
{
class AnimTrack;

// A 2D animation track ("anm"), loaded through AnimManager::loadAnimTrack. It
// answers with the identity of its base.
class AnimTrackResource : public Resource
{
public:
    explicit AnimTrackResource(const Path& path) : Resource(path) {}
    // Deletes the track if still present.
    ~AnimTrackResource() override;

    ResourceType getType() const override { return ResourceType_AnimTrack; }
    // True at once when already loaded with its track; otherwise loads when
    // the path's extension is exactly "anm".
    [[nodiscard]] bool tryLoadFile() override;
    // Deletes the track.
    void flushPhysicalData() override;

    // Null until loaded.
    AnimTrack* getTrack() const { return m_track; }
    // Takes ownership (a track held before is deleted).
    void setTrack(AnimTrack* track);

private:
    // Deletes the track (defined beside the track loader).
    void deleteTrack();

    AnimTrack* m_track = nullptr;
};
} // namespace ZOR
