#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/resources/ResourceID.h"

// The 3D animation resources (kind 8) that a mesh component keeps for the
// clips it plays directly, with look-ups by path and index. An index outside
// the list, or a resource whose clip is not loaded, gives null, -1 or the
// largest float.

namespace ZOR
{
class Animation3D;
class Path;

class Animation3DList
{
public:
    static constexpr f32 NoFrequency = 3.4028235e38f;

    void reserve(u32 count) { m_resources.reserve(count); }
    bool push_back(const ResourceID& resource) { return m_resources.push_back(resource); }
    void clear() { m_resources.clear(); }
    u32 size() const { return m_resources.size(); }
    const ResourceID& operator[](u32 i) const { return m_resources[i]; }

    bool isInList(const ResourceID& resource) const;
    // Index of the first resource whose path is that path, -1 when none.
    i32 findAnim(const Path& path) const;
    // The loaded clip at index, null when there is none.
    Animation3D* getAnimation3D(i32 index) const;
    // The clip's end frame (not its length), -1 without a loaded clip.
    i32 getAnimation3DFrameLength(i32 index) const;
    // The clip's frames per second, NoFrequency without a loaded clip.
    f32 getAnimation3DFrequency(i32 index) const;

private:
    vector<ResourceID, MemoryId::mId_Animation3D> m_resources;
};
} // namespace ZOR
