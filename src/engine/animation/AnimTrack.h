#pragma once

#include "core/container/FastArray.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimationSerialize.h"

#include <span>

// One cooked animation of a 2D skeleton (track archive, version 40): per bone
// quantized position-angle-scale keys and depth-alpha keys, the patch
// templates and polylines in use per frame range, the frame markers, the
// root's position per frame, bounding boxes and flags. Read once, then shared
// read-only by every animation that plays it; sampling writes only the
// caller's pose and cache arrays.
//
// Time is counted in frames of 1/60 s (FrameDuration); a track lasts
// m_lastFrame + 1 frames.

namespace ZOR
{
class AnimInfo;
class AnimMarkerEvent;
class AnimSkeleton;
class AnimTemplateLookup;
class SubAnimSet;
struct AnimBoneDyn;
struct AnimPatchZTexture;

// The keys of one bone: m_pasKeys[m_firstPAS .. m_firstPAS + m_pasCount - 1]
// and likewise in m_zalKeys. A bone's keys are sorted by frame.
struct AnimTrackBonesList
{
    u16 m_firstPAS = 0;
    u16 m_pasCount = 0;
    u16 m_firstZAL = 0;
    u16 m_zalCount = 0;
};

// A quantized position-angle-scale key (12 bytes in the archive: u16 frame,
// then five i16 in this order).
struct AnimTrackBonePAS
{
    u16 m_frame = 0;
    i16 m_angle = 0;
    i16 m_posX = 0;
    i16 m_posY = 0;
    i16 m_scaleX = 0;
    i16 m_scaleY = 0;
};

// A depth-alpha key (8 bytes in the archive: u16 frame, f32 z, i16 alpha).
struct AnimTrackBoneZAL
{
    u16 m_frame = 0;
    // In 1/255 units.
    i16 m_alpha = 0;
    f32 m_z = 0.0f;
};

// A patch template of a bank of the animation set.
struct TemplateRef
{
    StringID m_bankId;
    StringID m_templateId;
};

// The patch templates drawn from m_frame on.
struct AnimTrackBML
{
    f32 m_frame = 0.0f;
    vector<TemplateRef, MemoryId::mId_Animation> m_templates;

    // The templates below are found through lookup in the set; a template
    // (or its material) that is not found is skipped. Defined with the
    // patch lists (AnimPatchList.cpp).

    // Marks (1) each template that carries at least one bone of the set's
    // skeleton enabled in boneMask, the others 0; unchanged without a
    // skeleton or with an empty mask.
    void setComputeTab(const SubAnimSet& set, const AnimTemplateLookup& lookup,
                       const vector<u8, MemoryId::mId_Animation>& boneMask,
                       vector<u8, MemoryId::mId_Animation>& computeTab) const;
    // Appends an entry (depth 0) per patch of every drawn template: all with
    // an empty computeTab, else those whose byte is non-zero. Answers the
    // list's new count.
    u32 getCurrentPatchs(const SubAnimSet& set, const AnimTemplateLookup& lookup,
                         const vector<u8, MemoryId::mId_Animation>& computeTab,
                         SafeArray<AnimPatchZTexture>& patches) const;
    // Places the patch points of the bone-driven templates from the pose
    // (boneCount records) into the instance's template buffers.
    void dynamicBonesToTemplate(AnimInfo& instance, const AnimTemplateLookup& lookup, const AnimBoneDyn* bones,
                                u32 boneCount) const;
};

// The skeleton polylines active from m_frame on.
struct AnimTrackPolyline
{
    f32 m_frame = 0.0f;
    vector<StringID, MemoryId::mId_Animation> m_polylines;
};

// The markers of one frame, owned by the track.
struct AnimTrackFrameEvents
{
    f32 m_frame = 0.0f;
    vector<AnimMarkerEvent*, MemoryId::mId_Animation> m_events;
};

// Read and written back, not consulted.
struct AnimTrackFrameSoundEvents
{
    StringID m_soundName;
    u32 m_soundValue0 = 0;
    u32 m_soundValue1 = 0;
};

// The values of one bone sampled from a track, neutral by default.
struct AnimTrackBone
{
    f32 m_posX = 0.0f;
    f32 m_posY = 0.0f;
    f32 m_angle = 0.0f;
    f32 m_scaleX = 1.0f;
    f32 m_scaleY = 1.0f;
    f32 m_z = 0.0f;
    f32 m_alpha = 0.0f;
};

// One slot of the caller's per-bone cache of decoded position-angle-scale
// keys: three consecutive slots per bone (3 x bone index .. + 2), emptied
// (frame -1) whenever the track sampled through them changes. The first
// slot's m_keyIndex is also the depth-alpha search's hint.
struct AnimTrackBonePASCut
{
    // The key's frame; negative for an empty slot.
    f32 m_frame = -1.0f;
    f32 m_angle = 0.0f;
    f32 m_posX = 0.0f;
    f32 m_posY = 0.0f;
    f32 m_scaleX = 0.0f;
    f32 m_scaleY = 0.0f;
    i32 m_keyIndex = -1;

    void setEmpty() { m_frame = -1.0f; }
};

class AnimTrack : public AnimationSerialize
{
public:
    static constexpr u32 FormatVersion = 40;
    static constexpr f32 FrameDuration = 0.016666668f;

    // Bit 0: the track uses alpha. Bit 1: the animation faces right by default.
    static constexpr u32 Flag_UsesAlpha = 0x1;
    static constexpr u32 Flag_DefaultFacingRight = 0x2;

    using PASKeyList = FastArray<AnimTrackBonePAS>;
    using EventList = SafeArray<AnimMarkerEvent*>;

    AnimTrack();
    ~AnimTrack() override;
    AnimTrack(const AnimTrack&) = delete;
    AnimTrack& operator=(const AnimTrack&) = delete;

    // Reads or writes the archive. compressed selects the LZO1X form of the
    // position-angle-scale keys. A read that runs past the data, holds a
    // count the data cannot hold, a key range outside its key array, a
    // marker type outside 1..5 or a packed key block that does not unpack to
    // exactly its stated size leaves the archive failed and the track
    // cleared. Paths of the track id and the resource ids are registered in
    // the animation manager's id-to-path table, once the whole archive was
    // read; writing takes them from there (an id without entry writes the
    // empty path).
    void serialize(ArchiveMemory& archive, bool compressed) override;
    // Deletes every marker and empties every list.
    void clear() override;
    // True when the source file's last write time differs from the cooked one.
    bool needRecook() override;

    // (m_lastFrame + 1) frames, in seconds.
    f32 getDuration() const { return (m_lastFrame + 1.0f) * FrameDuration; }

    // Sampling. t is in frames.
    // One bone's values at t into values (filled neutral by the caller),
    // through the bone's three cache slots; false when the bone has no keys.
    bool fillTrackAtIndex(AnimTrackBone& values, AnimTrackBonePASCut* slots, const AnimTrackBonesList& ranges,
                          f32 t) const;
    // Adds this track's values at t, with weight w, into the pose states
    // (indexed by bone index), using three cache slots per bone. Visits the
    // skeleton's minimal bones when minimal is set, else the bones 0 .. up to
    // the fewer of the states and the track's bone lists. A bone whose mask
    // byte is 0 is left as it is (an empty mask masks nothing); bones whose
    // state, cache slots or key lists lie outside the arrays are skipped.
    void ComputeAnimFrame(const AnimSkeleton& skeleton, std::span<AnimBoneDyn> states,
                          std::span<AnimTrackBonePASCut> caches, f32 t, f32 w, bool applyDepth,
                          std::span<const u8> mask, bool minimal) const;
    // Poses every bone in two walks, the local values bone after bone, then
    // model space in the skeleton's evaluation order (its m_orderLinks), with
    // the same values as SetTPause, ComputeAnimFrame of
    // this track alone with no mask, the root's local angle zeroed when
    // zeroRootAngle, ComputeBonesGlobalPos, ComputeBonesEnd with y inverted
    // and Translate by rootOffset (the root's local position mirrored in x
    // and moved down by 1, which it returns; the caller moves its global
    // data by it) done one after the other. False, with nothing touched,
    // when the walk cannot stand for them: states, bone lists or caches not
    // one per bone (three caches), a default pose short of a bone, a
    // skeleton without links or of more than MaxPoseBones bones.
    static constexpr u32 MaxPoseBones = 256;
    bool ComputeModelPose(const AnimSkeleton& skeleton, std::span<AnimBoneDyn> states,
                          std::span<AnimTrackBonePASCut> caches, f32 t, f32 w, bool applyDepth, bool zeroRootAngle,
                          Vec2d& rootOffset) const;
    // Sets m_pasKeysInOrder from the keys as they are; reading calls it, and
    // so must code that fills the keys itself, once they are all in place.
    void notePASKeyOrder();

    // The entry in force at t (the last one whose frame is at most t rounded
    // to the nearest frame), or null before the first entry.
    const AnimTrackBML* GetAnimBMLFrame(f32 t) const;
    const AnimTrackPolyline* GetAnimPolylineFrame(f32 t) const;

    // Markers. Appends the markers of the frames in [from, to) to out (when
    // given) and returns how many; animation markers only when
    // includeAnimationEvents. The markers stay the track's.
    u32 GetEvents(f32 from, f32 to, EventList* out, bool includeAnimationEvents) const;
    // The frame of the first marker of exactly that class with that name, or -1.
    f32 GetEventFrame(u32 classId, StringID nameId) const;

    f32 m_lastFrame = 0.0f;
    Vec2d m_boxMin;
    Vec2d m_boxMax;
    // A rectangle whose minimum exceeds its maximum on an axis clips nothing.
    Vec2d m_scissorMin;
    Vec2d m_scissorMax;
    u32 m_flags = 0;
    StringID m_trackId;
    u64 m_sourceTime = 0;
    vector<StringID, MemoryId::mId_Animation> m_resourceIds;
    vector<AnimTrackBonesList, MemoryId::mId_Animation> m_bonesLists;
    PASKeyList m_pasKeys;
    // Every bone's position-angle-scale keys have frames that never decrease
    // (as notePASKeyOrder last found them): a key search may then step from
    // its hint to a near key instead of halving, to the same key. False until
    // noted; cleared with the keys.
    bool m_pasKeysInOrder = false;
    vector<AnimTrackBoneZAL, MemoryId::mId_Animation> m_zalKeys;
    f32 m_angleRange = 0.0f;
    f32 m_positionRange = 0.0f;
    f32 m_scaleRange = 0.0f;
    vector<Vec2d, MemoryId::mId_Animation> m_rootPositions;
    vector<AnimTrackBML, MemoryId::mId_Animation> m_templateKeys;
    vector<AnimTrackPolyline, MemoryId::mId_Animation> m_polylineKeys;
    vector<AnimTrackFrameEvents, MemoryId::mId_Animation> m_frameEvents;
    vector<AnimTrackFrameSoundEvents, MemoryId::mId_Animation> m_soundEvents;

private:
    [[nodiscard]] bool read(ArchiveMemory& archive, bool compressed);
    void write(ArchiveMemory& archive, bool compressed);
    [[nodiscard]] bool readPASKeys(ArchiveMemory& archive, bool compressed);
    void writePASKeys(ArchiveMemory& archive, bool compressed);
    bool checkKeyRanges(ArchiveMemory& archive) const;
};
} // namespace ZOR
