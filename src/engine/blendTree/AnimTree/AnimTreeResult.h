#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/types.h"
#include "engine/blendTree/BlendTreeResult.h"

// The result of a 2D animation tree: the sub-animations to play this frame,
// each with its time cursor, weight, patch flag and the frame events crossed
// this frame, and the summary fields (cursor, finished, looped) of the leaf
// that last wrote the result as the main contribution.

namespace ZOR
{
class AnimMarkerEvent;
class SubAnimFrameInfo;

// One played sub-animation.
struct AnimTreeResultLeaf
{
    using EventList = SafeArray<AnimMarkerEvent*, 8, MemoryId::mId_SafeArray>;

    // One merge into a parent: the weight scales; patches stay only for the
    // dominant contribution, events only for the main one.
    void updateBlend(bool isMain, bool isDominant, f32 weight);

    // The time cursor of the leaf node that made the entry (not owned).
    SubAnimFrameInfo* m_frameInfo = nullptr;
    // Frame events crossed this update (owned by the track).
    EventList m_events;
    f32 m_weight = 1.0f;
    bool m_usePatches = true;
    bool m_useEvents = true;
};

class AnimTreeResult : public BlendTreeResult<AnimTreeResult>
{
public:
    static const char* getObjName() { return nullptr; }

    // The base merge, then every leaf of other (a AnimTreeResult) merged
    // in place and appended; the main contribution gives its cursor,
    // finished and looped fields (the last one merged wins).
    void updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight) override;
    // An additive layer's leaves, unchanged; the summary fields stay.
    void addLayer(BlendTreeResultBase* layer) override;
    void clearMemory() override;
    void clear() override;

    vector<AnimTreeResultLeaf, MemoryId::mId_Vector> m_resultLeaves;
    // Normalised position (0 to 1) of the main leaf in its sub-animation.
    f32 m_cursor = 0.0f;
    bool m_isFinished = false;
    bool m_isLooped = false;
};
} // namespace ZOR
