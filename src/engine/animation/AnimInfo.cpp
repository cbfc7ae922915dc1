#include "engine/animation/AnimInfo.h"

#include "core/math/Angle.h"
#include "engine/animation/AnimPatchList.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/SubAnimSet.h"

#include <span>

namespace ZOR
{
namespace
{
AnimInfo::FrameInfoList makeDefaultFrameInfos()
{
    AnimInfo::FrameInfoList list;
    list.emplace_back();
    return list;
}

// Element-wise copy that keeps the target's storage (and that of its
// elements) whenever it is large enough.
template <typename List>
bool copyList(List& to, const List& from)
{
    if (!to.resize(from.size()))
        return false;
    for (u32 i = 0; i < from.size(); ++i)
        to[i] = from[i];
    return true;
}

void copyBmlInfo(AnimBMLInfo& to, const AnimBMLInfo& from)
{
    to.m_bml = from.m_bml;
    copyList(to.m_computeTab, from.m_computeTab);
}

bool copyBmlInfos(vector<AnimBMLInfo, MemoryId::mId_Animation>& to,
                  const vector<AnimBMLInfo, MemoryId::mId_Animation>& from)
{
    if (!to.resize(from.size()))
        return false;
    for (u32 i = 0; i < from.size(); ++i)
        copyBmlInfo(to[i], from[i]);
    return true;
}

// Grows capacity by doubling until it holds count.
u32 grownCapacity(u32 capacity, u32 count)
{
    if (capacity == 0)
        capacity = 1;
    while (capacity < count && capacity < 0x80000000u)
        capacity *= 2;
    return capacity < count ? count : capacity;
}
} // namespace

const AnimInfo::FrameInfoList AnimInfo::ms_defaultVecFrameInfo = makeDefaultFrameInfos();

void AnimFrameData::clear()
{
    m_bones.clear();
    m_bmlInfos.clear();
    m_subAnimIndices.clear();
    m_polylineIds.clear();
    m_polylinePoints.clear();
}

AnimInfo::AnimInfo() = default;

AnimInfo::~AnimInfo()
{
    clearPrev();
}

AnimSkeleton* AnimInfo::getSkeleton() const
{
    return m_subAnimSet != nullptr ? m_subAnimSet->getSkeleton() : nullptr;
}

const AnimTrack* AnimInfo::getTrack(const AnimFrameInfo& info) const
{
    if (m_subAnimSet == nullptr)
        return nullptr;
    const SubAnim* subAnim = m_subAnimSet->getSubAnimAt(info.m_subAnimIndex);
    if (subAnim == nullptr || subAnim->getTemplate() == nullptr)
        return nullptr;
    return subAnim->getTemplate()->getTrack();
}

void AnimInfo::SetFrame()
{
    const FrameInfoList& infos = getFrameInfos();
    if (infos.empty())
        return;
    AnimSkeleton* skeleton = getSkeleton();
    if (skeleton == nullptr || skeleton->getBoneCount() == 0)
        return;
    const u32 boneCount = skeleton->getBoneCount();
    for (const AnimFrameInfo& info : infos)
    {
        const AnimTrack* track = getTrack(info);
        if (track == nullptr || track->m_bonesLists.size() != boneCount)
            return;
    }

    AnimFrameData& working = getWorkingFrame();
    if (working.m_bones.size() < boneCount && !working.m_bones.resize(boneCount))
        return;
    const std::span<AnimBoneDyn> bones(working.m_bones.data(), working.m_bones.size());

    bool cachesReady = m_frameCache.size() >= infos.size() || m_frameCache.resize(infos.size());
    for (u32 i = 0; cachesReady && i < infos.size(); ++i)
    {
        // The cache keeps the frame's track: the passes below pose with it.
        const AnimTrack* track = getTrack(infos[i]);
        AnimFrameCache& cache = m_frameCache[i];
        if (cache.m_track != track)
        {
            cachesReady = cache.m_cursors.resize(3 * boneCount);
            for (AnimTrackBonePASCut& cursor : cache.m_cursors)
                cursor.setEmpty();
            cache.m_track = cachesReady ? track : nullptr;
        }
    }

    // One track at full pose with nothing to blend: the pose is built by the
    // track in two walks over the bones instead of the passes below.
    if (cachesReady && infos.size() == 1 && !m_minimalUpdate && !(m_prevFactor > 0.0f) && infos[0].m_computeTab.empty())
    {
        const AnimFrameInfo& info = infos[0];
        AnimFrameCache& cache = m_frameCache[0];
        const i32 root = skeleton->getRootIndex();
        Vec2d offset(0.0f, 0.0f);
        if (root >= 0 &&
            cache.m_track->ComputeModelPose(
                *skeleton, bones, std::span<AnimTrackBonePASCut>(cache.m_cursors.data(), cache.m_cursors.size()),
                info.m_time, info.m_weight, info.m_usePatches, !m_useRootRotation, offset))
        {
            updateCurFrameData();
            skeleton->Translate(bones.data(), 0, offset, m_globalData, false);
            ComputePolylinePoints();
            return;
        }
    }

    skeleton->SetTPause(working.m_bones.data(), boneCount);
    if (!cachesReady)
        return;
    for (u32 i = 0; i < infos.size(); ++i)
    {
        const AnimFrameInfo& info = infos[i];
        AnimFrameCache& cache = m_frameCache[i];
        cache.m_track->ComputeAnimFrame(
            *skeleton, bones, std::span<AnimTrackBonePASCut>(cache.m_cursors.data(), cache.m_cursors.size()),
            info.m_time, info.m_weight, info.m_usePatches,
            std::span<const u8>(info.m_computeTab.data(), info.m_computeTab.size()), m_minimalUpdate);
    }

    if (m_minimalUpdate)
    {
        updateCurFrameData();
    }
    else
    {
        AnimFrameData& previous = getPreviousFrame();
        if (m_prevFactor > 0.5f)
        {
            // The old animation's patches stay on screen through the first
            // half of the blend.
            copyBmlInfos(working.m_bmlInfos, previous.m_bmlInfos);
            copyList(working.m_polylineIds, previous.m_polylineIds);
            copyList(working.m_subAnimIndices, previous.m_subAnimIndices);
        }
        else
        {
            updateCurFrameData();
        }
        if (m_prevFactor > 0.0f)
            blendWithPrevious(working);
    }

    const i32 root = skeleton->getRootIndex();
    if (root < 0)
        return;
    if (!m_useRootRotation)
        working.m_bones[static_cast<u32>(root)].m_angleLocal = 0.0f;
    skeleton->ComputeBonesGlobalPos(working.m_bones.data(), m_minimalUpdate);
    ComputeBonesFromLocalToWorld(false);
    ComputePolylinePoints();
}

void AnimInfo::blendWithPrevious(AnimFrameData& working)
{
    const AnimFrameData& previous = getPreviousFrame();
    const f32 f = m_prevFactor;
    const u32 count =
        working.m_bones.size() < previous.m_bones.size() ? working.m_bones.size() : previous.m_bones.size();
    for (u32 b = 0; b < count; ++b)
    {
        AnimBoneDyn& w = working.m_bones[b];
        const AnimBoneDyn& p = previous.m_bones[b];
        w.m_posLocal = w.m_posLocal * (1.0f - f) + p.m_posLocal * f;
        w.m_scale = w.m_scale * (1.0f - f) + p.m_scale * f;
        w.m_alpha = (1.0f - f) * w.m_alpha + f * p.m_alpha;
        const f32 d = m_shortestAngleBlend ? getShortestAngleDelta(w.m_angleLocal, p.m_angleLocal)
                                           : p.m_angleLocal - w.m_angleLocal;
        w.m_angleLocal += f * d;
    }
}

bool AnimInfo::ComputeBonesFromLocalToWorld(bool resetRoot)
{
    AnimSkeleton* skeleton = getSkeleton();
    if (skeleton == nullptr)
        return false;
    const i32 root = skeleton->getRootIndex();
    AnimFrameData& working = getWorkingFrame();
    if (root < 0 || static_cast<u32>(root) >= working.m_bones.size() ||
        working.m_bones.size() < skeleton->getBoneCount())
        return false;
    AnimBoneDyn* bones = working.m_bones.data();
    const u32 count = working.m_bones.size();
    AnimBoneDyn& rootBone = bones[root];
    Vec2d delta(0.0f, 0.0f);
    if (resetRoot)
    {
        rootBone.m_posLocal = Vec2d(0.0f, 1.0f);
        skeleton->ComputeBonesGlobalPos(bones, m_minimalUpdate);
    }
    else
    {
        delta = Vec2d(-rootBone.m_posLocal.x, rootBone.m_posLocal.y - 1.0f);
    }
    // Track space has y down: y becomes 1 - y, then the root goes to the
    // origin.
    skeleton->ComputeBonesEnd(bones, count, true, m_minimalUpdate);
    skeleton->Translate(bones, count, delta, m_globalData, m_minimalUpdate);
    return true;
}

void AnimInfo::ComputePolylinePoints()
{
    m_globalData.process();
    const AnimSkeleton* skeleton = getSkeleton();
    if (skeleton == nullptr)
        return;
    AnimFrameData& working = getWorkingFrame();
    for (u32 i = 0; i < working.m_polylineIds.size(); ++i)
    {
        const StringID id = working.m_polylineIds[i];
        AnimPolyline* polyline = nullptr;
        if (!skeleton->getPolyline(id, polyline) || polyline->getPointCount() == 0)
            continue;
        Vec2d* out = getPolylinePointBuffer(id, false);
        if (out != nullptr)
            polyline->ComputeGlobalPos(working.m_bones.data(), out, m_globalData);
    }
}

Vec2d* AnimInfo::getPolylinePointBuffer(StringID id, bool current)
{
    const u32 frameIndex = current || !m_doubleBuffered ? m_current : 1u - m_current;
    AnimFrameData& frame = m_frames[frameIndex];
    const AnimSkeleton* skeleton = getSkeleton();
    AnimPolyline* polyline = nullptr;
    if (skeleton == nullptr || !skeleton->getPolyline(id, polyline) || polyline->getPointCount() == 0)
        return nullptr;
    const u32 pointCount = polyline->getPointCount();

    if (const u32* offset = m_polylineOffsets.get(id.getId()))
    {
        // A frame emptied since (the previous frame after clearPrev) gets its
        // room back at the same offset.
        const u32 end = *offset + pointCount;
        if (frame.m_polylinePoints.size() < end)
        {
            m_polylineCapacity = grownCapacity(m_polylineCapacity, end);
            if (!frame.m_polylinePoints.reserve(m_polylineCapacity) || !frame.m_polylinePoints.resize(end))
                return nullptr;
        }
        return frame.m_polylinePoints.data() + *offset;
    }

    // Every frame keeps the same offset for a polyline: the arrays of all
    // three grow together.
    u32 offset = frame.m_polylinePoints.size();
    for (const AnimFrameData& f : m_frames)
        offset = f.m_polylinePoints.size() > offset ? f.m_polylinePoints.size() : offset;
    const u32 end = offset + pointCount;
    m_polylineCapacity = grownCapacity(m_polylineCapacity, end);
    for (AnimFrameData& f : m_frames)
    {
        if (!f.m_polylinePoints.reserve(m_polylineCapacity) || !f.m_polylinePoints.resize(end))
            return nullptr;
    }
    if (m_polylineOffsets.set(id.getId(), offset) == nullptr)
        return nullptr;
    return frame.m_polylinePoints.data() + offset;
}

vector<Vec2d, MemoryId::mId_Animation>& AnimInfo::getCurrentPolylineDyn(bool current)
{
    const u32 frameIndex = current || !m_doubleBuffered ? m_current : 1u - m_current;
    return m_frames[frameIndex].m_polylinePoints;
}

void AnimInfo::updateCurFrameData()
{
    const FrameInfoList& infos = getFrameInfos();
    AnimFrameData& working = getWorkingFrame();
    if (!working.m_bmlInfos.resize(infos.size()) || !working.m_subAnimIndices.resize(infos.size()))
        return;
    working.m_polylineIds.clear();
    for (u32 i = 0; i < infos.size(); ++i)
    {
        const AnimFrameInfo& info = infos[i];
        AnimBMLInfo& bmlInfo = working.m_bmlInfos[i];
        working.m_subAnimIndices[i] = static_cast<u32>(info.m_subAnimIndex);
        bmlInfo.m_bml = nullptr;
        bmlInfo.m_computeTab.clear();
        const AnimTrack* track = info.m_usePatches ? getTrack(info) : nullptr;
        if (track == nullptr)
            continue;
        bmlInfo.m_bml = track->GetAnimBMLFrame(info.m_time);
        // A bone mask draws only the templates that carry one of its bones.
        if (bmlInfo.m_bml != nullptr && !info.m_computeTab.empty())
        {
            static const SubAnimSetTemplateLookup s_setLookup;
            const AnimTemplateLookup& lookup = m_templateLookup != nullptr ? *m_templateLookup : s_setLookup;
            bmlInfo.m_bml->setComputeTab(*m_subAnimSet, lookup, info.m_computeTab, bmlInfo.m_computeTab);
        }
        if (const AnimTrackPolyline* polylines = track->GetAnimPolylineFrame(info.m_time))
        {
            for (const StringID& id : polylines->m_polylines)
                working.m_polylineIds.push_back(id);
        }
    }
}

void AnimInfo::copyWorkingToCurrent()
{
    // A single-buffered frame is built in place and is already on screen:
    // swapping would show the other, stale frame.
    if (!m_doubleBuffered)
        return;
    if (!m_frames[1u - m_current].m_bones.empty())
        m_current = 1u - m_current;
}

void AnimInfo::setPrev(f32 factor)
{
    AnimFrameData& previous = getPreviousFrame();
    previous.clear();
    m_prevFactor = -1.0f;
    const AnimFrameData& current = getCurrentFrame();
    if (current.m_bones.empty() || getFrameInfos().empty())
        return;
    m_prevFactor = factor;
    updateCurFrameData();
    copyList(previous.m_bones, current.m_bones);
    copyBmlInfos(previous.m_bmlInfos, current.m_bmlInfos);
    copyList(previous.m_subAnimIndices, current.m_subAnimIndices);
    copyList(previous.m_polylineIds, current.m_polylineIds);
    copyList(previous.m_polylinePoints, current.m_polylinePoints);
}

void AnimInfo::clearPrev()
{
    getPreviousFrame().clear();
    m_prevFactor = -1.0f;
}

void AnimInfo::flipPrev()
{
    AnimFrameData& previous = getPreviousFrame();
    AnimSkeleton* skeleton = getSkeleton();
    if (previous.m_bones.empty() || skeleton == nullptr || previous.m_bones.size() < skeleton->getBoneCount())
        return;
    const i32 root = skeleton->getRootIndex();
    if (root < 0)
        return;
    AnimBoneDyn* bones = previous.m_bones.data();
    bones[root].m_posLocal = Vec2d(0.0f, 1.0f);
    skeleton->ComputeBonesGlobalPos(bones, false);
    for (AnimBoneDyn& bone : previous.m_bones)
    {
        bone.m_pos.x = -bone.m_pos.x;
        bone.m_scale.y = -bone.m_scale.y;
        bone.m_angle = 3.1415927f - bone.m_angle;
    }
    skeleton->ComputeBonesLocalPos(bones);
}

void AnimInfo::clearTemplatesBuffer()
{
    m_templatePointCount = 0;
    m_templates.clear();
    m_templateRanges.clear();
}

AnimPatchPointDyn* AnimInfo::getTemplatePatchPointBuffer(const AnimTemplate* t)
{
    for (u32 i = 0; i < m_templates.size(); ++i)
    {
        if (m_templates[i] != t)
            continue;
        const IndexSize& range = m_templateRanges[i];
        return range.m_count != 0 ? m_templatePoints.data() + range.m_start : nullptr;
    }
    return nullptr;
}

AnimPatchPointDyn* AnimInfo::addTemplatePatchPointBuffer(const AnimTemplate* t)
{
    if (t == nullptr || t->getPointCount() == 0)
        return nullptr;
    const u32 start = m_templatePointCount;
    const u32 count = t->getPointCount();
    const u32 end = start + count;
    if (end < start)
        return nullptr;
    m_templatePointCapacity = grownCapacity(m_templatePointCapacity, end);
    if (!m_templatePoints.reserve(m_templatePointCapacity))
        return nullptr;
    if (m_templatePoints.size() < end && !m_templatePoints.resize(end))
        return nullptr;
    if (!m_templates.push_back(t))
        return nullptr;
    if (!m_templateRanges.push_back(IndexSize{start, count}))
    {
        m_templates.pop_back();
        return nullptr;
    }
    m_templatePointCount = end;
    return m_templatePoints.data() + start;
}
} // namespace ZOR
