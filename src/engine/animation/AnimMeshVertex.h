#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimationSerialize.h"

// An anim-mesh-vertex resource (archive version 14): a cooked flip-book of
// textured quads. It holds several animations, each a list of frames, each
// frame a run of quads ("patches") with their corner positions, a
// texture-coordinate set and per-corner opacity.

namespace ZOR
{
class AnimMeshVertex;
struct VertexPCT;

// One placed instance of an anim-mesh-vertex resource as the vertex fill
// sees it. The frame drawn is m_frame modulo the animation's frame count.
struct SingleAnimDataRuntime
{
    u32 m_frame = 0;
    u32 m_anim = 0;
    // Texture-coordinate redirect table (entry k replaces texture index k),
    // shared with its owner; null draws the patches' own coordinates.
    const u32* m_uvRedirect = nullptr;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Placement in the owning component's space; its depth is the
    // instance's depth.
    Transform3d m_transform = Transform3d::Identity();

    void setAnim(u32 anim)
    {
        m_anim = anim;
        m_frame = 0;
    }
    // Frame 0 of the named animation; animation 0 when the name is unknown
    // or there is no data.
    void setAnimByName(const AnimMeshVertex* data, StringID name);
};

class AnimMeshVertex : public AnimationSerialize
{
public:
    static constexpr u32 FormatVersion = 14;
    // A frame's patches go into one run of the manager's batches.
    static constexpr u32 MaxPatchesPerFrame = 341;

    // One frame: a run of patches.
    struct FrameMeshInfo
    {
        static constexpr u32 ArchiveBytes = 8;

        u32 m_firstPatch = 0;
        u32 m_patchCount = 0;

        void serialize(ArchiveMemory& archive);
    };

    // One quad: the first of four consecutive texture coordinates, the
    // opacity steps (low byte: corners 0 and 2, high byte: corners 1 and 3)
    // and the four corners in the animation's space.
    struct PatchData
    {
        static constexpr u32 ArchiveBytes = 36;

        u16 m_uvIndex = 0;
        u16 m_alphaIndices = 0;
        Vec2d m_corners[4];

        void serialize(ArchiveMemory& archive);
    };

    using FrameList = vector<FrameMeshInfo, MemoryId::mId_AnimationContainer>;
    using U32List = vector<u32, MemoryId::mId_AnimationContainer>;

    // Reading checks every count against the bytes left, and what the
    // vertex fill relies on: every frame's run inside the patches and at most
    // MaxPatchesPerFrame long, the four texture coordinates of every patch and
    // of every alternative inside the list. The boxes are kept as read (an
    // animation may lack its box). A refused read logs the archive's failure
    // and leaves every list empty.
    void serialize(ArchiveMemory& archive, bool compressed) override;
    // Empties every list (a refused read leaves nothing behind).
    void clear() override { reset(); }

    u32 getAnimCount() const { return m_animFrames.size(); }
    // The animation index of a friendly name id, 0xFFFFFFFF when absent (or
    // when its entry has no value).
    u32 getAnimIndexByFriendly(StringID name) const;
    // 4 x the patch count of the instance's frame (frame modulo the frame
    // count); 0 for an animation out of range or without frames.
    u32 getVertexCount(u32 anim, u32 frame) const;

    // Writes the vertices of the instance's current frame to out (four
    // per patch, getVertexCount of them): corners placed by placement x the
    // instance's transform at their combined depth, colour = instance colour
    // x colour x the corner's opacity step (clamped to 0..1), texture
    // coordinates from the patch's own index or, with a redirect table (of
    // 4 x m_quadValues entries), the table's entry (kept for an index past
    // the table or when the redirected four leave m_uvs). An
    // animation out of range or without frames writes nothing. True when the
    // frame was written whole.
    bool fillVertexPCT(VertexPCT* out, const SingleAnimDataRuntime& instance, const Transform3d& placement,
                       const Color& colour) const;
    template <bool Redirect>
    bool fillVertexPCT_Tpl(VertexPCT* out, const SingleAnimDataRuntime& instance, const Transform3d& placement,
                           const Color& colour) const;

    vector<FrameList, MemoryId::mId_AnimationContainer> m_animFrames;
    U32List m_quadValues;
    vector<AABB, MemoryId::mId_AnimationContainer> m_animBounds;
    vector<U32List, MemoryId::mId_AnimationContainer> m_uvAlternatives;
    vector<Vec2d, MemoryId::mId_AnimationContainer> m_uvs;
    vector<PatchData, MemoryId::mId_AnimationContainer> m_patches;
    KeyArray<u32> m_animIndexByName;

private:
    // Empties the lists after a refused read.
    void reset();
    bool checkInvariants(ArchiveMemory& archive) const;
};
} // namespace ZOR
