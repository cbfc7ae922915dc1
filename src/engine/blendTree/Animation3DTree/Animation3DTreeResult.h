#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/blendTree/BlendTreeResult.h"

// The result of a 3D animation tree: the clips to play this frame, each with
// its time, weight and the user properties sampled at the current frame, and
// the summary fields (cursor, finished, looped) of the main contribution.

namespace ZOR
{
class Animation3DInfo;

// One played 3D clip.
class Animation3DTreeResultLeaf
{
public:
    // The sampled state of one user property of a clip.
    struct UserPropertyKey
    {
        i32 m_keyIndex = 0;
        u32 m_value = 0;
    };
    using UserPropertyList = vector<UserPropertyKey, MemoryId::mId_Vector>;

    // Which clip; null when the leaf has none. Not owned.
    const Animation3DInfo* m_animInfo = nullptr;
    // Time in the clip, in seconds.
    f32 m_time = 0.0f;
    f32 m_weight = 1.0f;
    // Set when the playing node's time wrapped in its last update.
    bool m_nodeFlag = false;
    UserPropertyList m_userProperties;
    // The playing node's previous sampling. Not owned.
    const UserPropertyList* m_previousUserProperties = nullptr;
};

class Animation3DTreeResult : public BlendTreeResult<Animation3DTreeResult>
{
public:
    using LeafList = vector<Animation3DTreeResultLeaf, MemoryId::mId_Vector>;

    static const char* getObjName() { return nullptr; }

    // The base merge, then every leaf of other (an Animation3DTreeResult)
    // scaled by weight in place and appended; the main contribution gives
    // its cursor, finished and looped fields. Nothing but weights changes,
    // whatever isDominant says.
    void updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight) override;
    // An additive layer's leaves, unchanged; the summary fields stay.
    void addLayer(BlendTreeResultBase* layer) override;
    void clearMemory() override;
    void clear() override;

    LeafList m_resultLeaves;
    // Normalised position of the main leaf; the 3D leaves do not write it.
    f32 m_cursor = 0.0f;
    bool m_isFinished = false;
    bool m_isLooped = false;
};
} // namespace ZOR
