#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimTrack.h"

// The frame state of one skeletal animation instance: the pose of every bone
// for the frame on screen and for the frame being built, the pose kept from
// the previous animation while a change of animation is blended, the world
// points of the skeleton's polylines, the patch sources of each played
// sub-animation, the patch-point buffers of the patch templates, and the
// values the drawing code reads.
//
// SetFrame turns the played sub-animations (index, track time in frames,
// weight) into a pose in model space: y up, the root bone at the origin. It
// may run on a job thread; with m_doubleBuffered it writes only the working
// frame, and the frame becomes the one on screen only through
// copyWorkingToCurrent. After the first frame of a given set of
// sub-animations and polylines it allocates nothing.

namespace ZOR
{
class AnimSkeleton;
class SubAnimSet;

// One played sub-animation as the frame builder sees it.
struct AnimFrameInfo
{
    // Index into the sub-animation set; one outside the set (-1 included)
    // means no sub-animation.
    i32 m_subAnimIndex = -1;
    // Track time in frames.
    f32 m_time = 0.0f;
    f32 m_weight = 1.0f;
    // The sub-animation contributes patches and polylines.
    bool m_usePatches = true;
    // Per-bone selection handed to the track; empty selects every bone.
    vector<u8, MemoryId::mId_Animation> m_computeTab;
};

// The sampling cursors of one played-sub-animation slot: three per bone,
// emptied whenever the slot plays another track.
struct AnimFrameCache
{
    const AnimTrack* m_track = nullptr;
    vector<AnimTrackBonePASCut, MemoryId::mId_Animation> m_cursors;
};

// The patch source of one played sub-animation in a frame.
struct AnimBMLInfo
{
    // Null when the sub-animation does not use patches.
    const AnimTrackBML* m_bml = nullptr;
    // One byte per template of m_bml, 0 for a template not drawn; empty
    // draws every template.
    vector<u8, MemoryId::mId_Animation> m_computeTab;
};

// One complete frame.
struct AnimFrameData
{
    vector<AnimBoneDyn, MemoryId::mId_Animation> m_bones;
    vector<AnimBMLInfo, MemoryId::mId_Animation> m_bmlInfos;
    vector<u32, MemoryId::mId_Animation> m_subAnimIndices;
    vector<StringID, MemoryId::mId_Animation> m_polylineIds;
    // The points of every registered polyline, each at its registered offset.
    vector<Vec2d, MemoryId::mId_Animation> m_polylinePoints;

    // Empties the five lists (their storage is kept).
    void clear();
};

// A contiguous range of a buffer.
struct IndexSize
{
    u32 m_start = 0;
    u32 m_count = 0;
};

class AnimInfo
{
public:
    using FrameInfoList = vector<AnimFrameInfo, MemoryId::mId_Animation>;

    // Stands for the frame-info list of an instance that has none: one entry
    // without sub-animation, so it builds nothing.
    static const FrameInfoList ms_defaultVecFrameInfo;

    AnimInfo();
    ~AnimInfo();
    AnimInfo(const AnimInfo&) = delete;
    AnimInfo& operator=(const AnimInfo&) = delete;

    // Builds the working frame from the frame infos. Nothing of the frame
    // changes when the list is empty, the set has no skeleton with bones, or
    // an entry has no sub-animation, no track or a track whose bone count is
    // not the skeleton's.
    void SetFrame();
    // Track space to model space on the working frame: y flipped, bone ends
    // and lengths, then every bone and the global data moved so that the root
    // bone sits at the origin (with resetRoot, the root's local position is
    // first put at (0, 1)). False when the skeleton has no root.
    bool ComputeBonesFromLocalToWorld(bool resetRoot);
    // The world points of the working frame's active polylines.
    void ComputePolylinePoints();
    // The first point of the polyline in the current frame (current, or
    // always when not double-buffered) or the working frame. An unregistered
    // polyline is registered at the same offset in all three frames. Null
    // when the skeleton has no such polyline or it has no points.
    Vec2d* getPolylinePointBuffer(StringID id, bool current);
    vector<Vec2d, MemoryId::mId_Animation>& getCurrentPolylineDyn(bool current);
    // The working frame's patch sources, sub-animation indices and active
    // polylines, from the frame infos.
    void updateCurFrameData();
    // Publishes the working frame when it has bones. Without double
    // buffering the frame built is already the one on screen.
    void copyWorkingToCurrent();

    // Starts blending out of the frame on screen with the given weight
    // (none, -1, when that frame is empty or there are no frame infos).
    void setPrev(f32 factor);
    void clearPrev();
    // Mirrors the kept previous pose (a blend across a change of facing).
    void flipPrev();

    // Patch-point buffers of the patch templates of the current frame.
    void clearTemplatesBuffer();
    // Null when the template has no buffer.
    AnimPatchPointDyn* getTemplatePatchPointBuffer(const AnimTemplate* t);
    // Reserves a buffer of the template's point count; null for a template
    // without points.
    AnimPatchPointDyn* addTemplatePatchPointBuffer(const AnimTemplate* t);

    // The skeleton of the set, null without one.
    AnimSkeleton* getSkeleton() const;
    const FrameInfoList& getFrameInfos() const
    {
        return m_frameInfos != nullptr ? *m_frameInfos : ms_defaultVecFrameInfo;
    }
    u32 getWorkingIndex() const { return m_doubleBuffered ? 1u - m_current : m_current; }
    AnimFrameData& getWorkingFrame() { return m_frames[getWorkingIndex()]; }
    AnimFrameData& getCurrentFrame() { return m_frames[m_current]; }
    AnimFrameData& getPreviousFrame() { return m_frames[2]; }

    SubAnimSet* m_subAnimSet = nullptr;
    f32 m_z = 0.0f;
    // Model space; empty (min above max) means no scissor.
    AABB m_scissor{Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f)};
    // The scissor box is a fraction of the viewport rather than projected.
    bool m_scissorInScreenRatio = false;
    // World box, set by the component each update.
    AABB m_aabb{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    // -1: one group of patches; else the first patch of the second layer.
    i32 m_splitIndex = -1;
    u32 m_passIndex = 0;
    bool m_doubleBuffered = false;
    // Keep the root's local angle; when false it is forced to 0.
    bool m_useRootRotation = true;
    bool m_mirrored = false;
    bool m_shortestAngleBlend = true;
    f32 m_zSpread = 0.0f;
    AnimGlobalData m_globalData;
    // Copied from the graphic template each frame; nothing reads it.
    Color m_reservedColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Finds the patch templates a bone mask selects; null: the sub-animation
    // set's texture banks.
    const AnimTemplateLookup* m_templateLookup = nullptr;
    // The component's list; null means ms_defaultVecFrameInfo.
    const FrameInfoList* m_frameInfos = nullptr;
    vector<AnimFrameCache, MemoryId::mId_Animation> m_frameCache;
    u32 m_hSubdivision = 2;
    u32 m_vSubdivision = 2;
    u32 m_vertexFormat = 0x4005;
    // Index (0 or 1) of the frame on screen.
    u32 m_current = 0;
    // 0 and 1: current and working frame (see m_current); 2: the previous
    // frame kept for blending.
    AnimFrameData m_frames[3];
    // Weight of the previous frame in the blend; -1 when there is none.
    f32 m_prevFactor = 0.0f;
    // Only the skeleton's minimal bone list.
    bool m_minimalUpdate = false;

    u32 m_templatePointCapacity = 16;
    vector<AnimPatchPointDyn, MemoryId::mId_Animation> m_templatePoints;
    u32 m_templatePointCount = 0;
    vector<const AnimTemplate*, MemoryId::mId_Animation> m_templates;
    vector<IndexSize, MemoryId::mId_Animation> m_templateRanges;

    u32 m_polylineCapacity = 2;
    // Offset of each registered polyline in every frame's m_polylinePoints.
    KeyArray<u32> m_polylineOffsets;

private:
    // The track of an entry's sub-animation; null for an index outside the
    // set or a sub-animation without a loaded track.
    const AnimTrack* getTrack(const AnimFrameInfo& info) const;
    void blendWithPrevious(AnimFrameData& working);
};
} // namespace ZOR
