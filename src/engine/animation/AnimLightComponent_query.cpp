#include "core/math/DataBounds.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 FrameDuration = 0.016666668f;

// Frames from times of the data, held so that a frame's neighbours exist.
i32 timeToKeyFrame(f32 seconds)
{
    return Math::checkedFloatToFrame(std::floor(seconds / FrameDuration + 0.5f));
}

// The root key of frame f, the frame clamped to the keys.
Vec2d rootKey(const AnimTrack& track, i32 f)
{
    const i32 last = static_cast<i32>(track.m_rootPositions.size()) - 1;
    if (f > last)
        f = last;
    if (f < 0)
        f = 0;
    return track.m_rootPositions[static_cast<u32>(f)];
}
} // namespace

// ---- bones

bool AnimLightComponent::isLoaded() const
{
    return (m_flags & Flag_Loaded) != 0 && m_meshScene != nullptr;
}

bool AnimLightComponent::isSkeletonReady() const
{
    return m_meshScene != nullptr && !m_meshScene->m_info.m_frames[m_meshScene->m_info.m_current].m_bones.empty();
}

// -1 until the component has loaded: a component asking earlier learns that
// the animation is not there yet (its own resources-ready step comes after
// this component's load).
i32 AnimLightComponent::getBoneIndex(const StringID& name) const
{
    const AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    if (skeleton == nullptr || !name.isValid() || !isLoaded())
        return -1;
    return skeleton->getBoneIndex(name);
}

i32 AnimLightComponent::getBoneCount() const
{
    const AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    if (skeleton == nullptr || !isLoaded() || m_subAnimsToPlay.empty())
        return -1;
    return static_cast<i32>(skeleton->getBoneCount());
}

bool AnimLightComponent::isBoneDataOk(i32 index) const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (shown || (m_flags & Flag_AllBones) != 0 || (tpl != nullptr && tpl->m_allBonesWhenHidden) ||
        m_subAnimsToPlay.empty())
        return true;
    const AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    if (skeleton == nullptr || index < 0 || static_cast<u32>(index) >= skeleton->getBoneCount())
        return false;
    return (skeleton->m_bones[static_cast<u32>(index)].m_flags & AnimBone::Flag_Minimal) != 0;
}

const AnimBoneDyn* AnimLightComponent::getCurrentBone(u32 index) const
{
    if (m_meshScene == nullptr || m_actor == nullptr)
        return nullptr;
    const auto& bones = m_meshScene->m_info.m_frames[m_meshScene->m_info.m_current].m_bones;
    if (bones.empty())
        return nullptr;
    // An index not computed this frame, or outside the bones, reads the
    // bone named "root"; without such a bone there is no answer.
    i32 i = static_cast<i32>(index);
    if (index >= bones.size() || !isBoneDataOk(i))
        i = m_rootBoneIndex;
    if (i < 0 || static_cast<u32>(i) >= bones.size())
        return nullptr;
    return &bones[static_cast<u32>(i)];
}

bool AnimLightComponent::getBonePos(u32 index, Vec2d& out, bool addEnd) const
{
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    if (m_actor->getIs2D())
    {
        out = addEnd ? bone->m_pos + bone->m_boneEnd : bone->m_pos;
        return true;
    }
    const Matrix44& m = m_meshScene->getWorldMatrix();
    Vec3d p = m.transformPoint(Vec3d(bone->m_pos.x, bone->m_pos.y, 0.0f));
    if (addEnd)
        p = p + m.transformVector(Vec3d(bone->m_boneEnd.x, bone->m_boneEnd.y, 0.0f));
    out = Vec2d(p.x, p.y);
    return true;
}

bool AnimLightComponent::getBonePos(u32 index, Vec3d& out, bool addEnd) const
{
    Vec2d p;
    if (!getBonePos(index, p, addEnd))
        return false;
    f32 z = m_actor->getDepth();
    if ((m_flags & Flag_TwoLayers) != 0)
    {
        const AnimLightComponent_Template* tpl = getTemplate();
        const AnimBoneDyn* bone = getCurrentBone(index);
        if (tpl != nullptr && bone != nullptr)
            z += bone->m_zLayer > 0.0f ? tpl->m_frontLayerZ : tpl->m_backLayerZ;
    }
    out = Vec3d(p.x, p.y, z);
    return true;
}

bool AnimLightComponent::getBoneOrientation(u32 index, Vec2d& out) const
{
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    if (m_actor->getIs2D())
    {
        out = bone->m_boneEnd;
        return true;
    }
    const Vec3d v = m_meshScene->getWorldMatrix().transformVector(Vec3d(bone->m_boneEnd.x, bone->m_boneEnd.y, 0.0f));
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    out = length <= 0.00001f ? Vec2d(0.0f, 0.0f) : Vec2d(v.x / length, v.y / length);
    return true;
}

bool AnimLightComponent::getBoneAngle(u32 index, f32& out, bool fromOrientation) const
{
    if (fromOrientation)
    {
        Vec2d dir;
        if (!getBoneOrientation(index, dir))
            return false;
        out = std::atan2(dir.y, dir.x);
        return true;
    }
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    out = bone->m_angle + m_actor->getAngle();
    return true;
}

bool AnimLightComponent::getBoneScale(u32 index, Vec2d& out) const
{
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    out = bone->m_scale;
    return true;
}

bool AnimLightComponent::getBoneAlpha(u32 index, f32& out) const
{
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    out = bone->m_alpha;
    return true;
}

bool AnimLightComponent::setBoneAlpha(u32 index, f32& value)
{
    AnimBoneDyn* bone = const_cast<AnimBoneDyn*>(getCurrentBone(index));
    if (bone == nullptr)
        return false;
    bone->m_alpha = value;
    return true;
}

bool AnimLightComponent::getBoneLenght(u32 index, f32& out) const
{
    const AnimBoneDyn* bone = getCurrentBone(index);
    if (bone == nullptr)
        return false;
    out = bone->m_length * m_actor->getScale().x;
    return true;
}

AnimBoneDyn* AnimLightComponent::getBoneForUpdate(u32 index, bool sticky)
{
    m_flags |= Flag_BonesTouched;
    if (sticky)
        m_flags |= Flag_BonesTouchedSticky;
    return const_cast<AnimBoneDyn*>(getCurrentBone(index));
}

// ---- polylines

AnimPolyline* AnimLightComponent::getCurrentPolyline(const StringID& id, bool working) const
{
    if (m_meshScene == nullptr || m_actor == nullptr || m_subAnimsToPlay.empty())
        return nullptr;
    const AnimInfo& info = m_meshScene->m_info;
    const AnimFrameData& frame =
        (working && info.m_doubleBuffered) ? info.m_frames[info.getWorkingIndex()] : info.m_frames[info.m_current];
    bool active = false;
    for (const StringID& active_id : frame.m_polylineIds)
        if (active_id == id)
            active = true;
    if (!active)
        return nullptr;
    const AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    AnimPolyline* polyline = nullptr;
    if (skeleton == nullptr || !skeleton->getPolyline(id, polyline))
        return nullptr;
    return polyline;
}

Vec2d* AnimLightComponent::getPolylinePoint(const StringID& id)
{
    AnimPolyline* polyline = getCurrentPolyline(id, false);
    if (polyline == nullptr || polyline->m_points.empty())
        return nullptr;
    AnimInfo& info = m_meshScene->m_info;
    Vec2d* points = info.getPolylinePointBuffer(id, true);
    if (points == nullptr)
        return nullptr;
    auto& all = info.getCurrentPolylineDyn(true);
    if (!m_polylineWork.resize(all.size()))
        return nullptr;
    const u32 offset = static_cast<u32>(points - all.data());
    const u32 count = polyline->m_points.size();
    if (offset + count > all.size())
        return nullptr;
    const bool is2D = m_actor->getIs2D();
    const Matrix44& m = m_meshScene->getWorldMatrix();
    for (u32 k = 0; k < count; ++k)
    {
        const Vec2d p = points[k];
        if (is2D)
        {
            m_polylineWork[offset + k] = p;
            continue;
        }
        const Vec3d w = m.transformPoint(Vec3d(p.x, p.y, 0.0f));
        m_polylineWork[offset + k] = Vec2d(w.x, w.y);
    }
    return m_polylineWork.data() + offset;
}

Vec2d* AnimLightComponent::getCurrentPolylinePointBuffer(const StringID& id, u32* count,
                                                         AnimPolyline::PolylineType* type)
{
    Vec2d* points = getPolylinePoint(id);
    AnimPolyline* polyline = points != nullptr ? getCurrentPolyline(id, false) : nullptr;
    if (count != nullptr)
        *count = polyline != nullptr ? polyline->m_points.size() : 0;
    if (type != nullptr)
        *type = polyline != nullptr ? polyline->m_type : AnimPolyline::PolylineType_Default;
    return polyline != nullptr ? points : nullptr;
}

Vec2d* AnimLightComponent::getCurrentFirstPolylinePoint(const StringID& pointName, AnimPolyline** polyline, u32* index)
{
    if (m_meshScene == nullptr)
        return nullptr;
    const AnimFrameData& frame = m_meshScene->m_info.m_frames[m_meshScene->m_info.m_current];
    for (u32 i = 0; i < frame.m_polylineIds.size(); ++i)
    {
        const StringID id = frame.m_polylineIds[i];
        AnimPolyline* candidate = getCurrentPolyline(id, false);
        if (candidate == nullptr)
            continue;
        for (u32 k = 0; k < candidate->m_points.size(); ++k)
        {
            if (candidate->m_points[k].m_boneId != pointName)
                continue;
            Vec2d* points = getPolylinePoint(id);
            if (points == nullptr)
                return nullptr;
            if (polyline != nullptr)
                *polyline = candidate;
            if (index != nullptr)
                *index = k;
            return points + k;
        }
    }
    return nullptr;
}

// ---- root motion

const AnimTrack* AnimLightComponent::getRootTrack(u32 index) const
{
    if (index >= m_frameInfos.size())
        return nullptr;
    const AnimTrack* track = getFrameInfoTrack(m_frameInfos[index]);
    return track != nullptr && !track->m_rootPositions.empty() ? track : nullptr;
}

bool AnimLightComponent::canGetRootDelta(u32 index) const
{
    return getRootTrack(index) != nullptr;
}

i32 AnimLightComponent::getFirstRootedAnimationIndex() const
{
    for (u32 i = 0; i < m_subAnimsToPlay.size(); ++i)
        if (canGetRootDelta(i))
            return static_cast<i32>(i);
    return -1;
}

Vec2d AnimLightComponent::scaleRootDelta(const Vec2d& delta) const
{
    const Vec2d s = getScale();
    Vec2d d(delta.x * s.x, delta.y * s.y);
    if (isMeshMirrored())
        d.x = -d.x;
    return d;
}

Vec2d AnimLightComponent::getRootDelta(u32 index, bool* valid) const
{
    if (valid != nullptr)
        *valid = false;
    const AnimTrack* track = m_meshScene != nullptr ? getRootTrack(index) : nullptr;
    if (track == nullptr)
        return Vec2d(0.0f, 0.0f);
    const AnimFrameInfo& info = m_frameInfos[index];
    const SubAnim* subAnim = m_subAnimSet.getSubAnimAt(info.m_subAnimIndex);
    const SubAnim_Template* t = subAnim->getTemplate();
    const i32 startFrame = timeToKeyFrame(t->m_startTime);
    const i32 endFrame = timeToKeyFrame(t->m_stopTime);
    const i32 f = Math::checkedFloatToFrame(info.m_time + 0.5f);
    i32 previous = t->m_reverse ? f + 1 : f - 1;
    // A previous frame before the start moves both frames on, whichever way
    // the sub-animation plays.
    i32 current = f;
    if (previous < startFrame)
    {
        previous += 1;
        current += 1;
    }
    const i32 lastKey = static_cast<i32>(track->m_rootPositions.size()) - 1;
    if (previous > lastKey)
        previous = lastKey;
    bool ok = true;
    if (current >= endFrame)
    {
        current = previous;
        ok = false;
    }
    Vec2d delta = rootKey(*track, current) - rootKey(*track, previous);
    delta = scaleRootDelta(delta);
    const Vec2d actorScale = m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
    const f32 timeFactor = m_actor != nullptr ? m_actor->getTimeFactor() : 1.0f;
    const f32 factor = timeFactor * getAnimSpeedFactor() * t->m_playRate;
    delta = Vec2d(delta.x * factor * actorScale.x, delta.y * factor * actorScale.y);
    if (valid != nullptr)
        *valid = ok;
    return delta;
}

Vec2d AnimLightComponent::getRootDeltaCumulated(bool interpolate, bool absolute, u32 index, u32* subAnim, f32* time,
                                                const f32* timeOverride) const
{
    if (subAnim != nullptr)
        *subAnim = 0xFFFFFFFFu;
    const AnimTrack* track = m_meshScene != nullptr ? getRootTrack(index) : nullptr;
    if (track == nullptr)
        return Vec2d(0.0f, 0.0f);
    const AnimFrameInfo& info = m_frameInfos[index];
    if (subAnim != nullptr)
        *subAnim = static_cast<u32>(info.m_subAnimIndex);
    if (time != nullptr)
        *time = info.m_time;
    const SubAnim_Template* t = m_subAnimSet.getSubAnimAt(info.m_subAnimIndex)->getTemplate();
    const i32 startFrame = timeToKeyFrame(t->m_startTime);
    const i32 endFrame = timeToKeyFrame(t->m_stopTime);
    auto clampFrame = [&](i32 f)
    {
        if (f > endFrame - 1)
            f = endFrame - 1;
        if (f < startFrame)
            f = startFrame;
        return f;
    };
    const f32 tt = timeOverride != nullptr ? *timeOverride : info.m_time;
    Vec2d value;
    if (interpolate)
    {
        const i32 w = Math::checkedFloatToFrame(std::floor(tt + 0.5f));
        const f32 u = tt - static_cast<f32>(w);
        i32 second = (w == endFrame && u <= 0.00001f) ? w : Math::checkedFloatToFrame(std::ceil(tt + 0.5f));
        const i32 a = clampFrame(w);
        second = clampFrame(second);
        value = rootKey(*track, a) * (1.0f - u) + rootKey(*track, second) * u;
    }
    else
    {
        value = rootKey(*track, clampFrame(Math::checkedFloatToFrame(tt + 0.5f)));
    }
    if (!absolute)
        value = value - rootKey(*track, startFrame);
    return scaleRootDelta(value);
}

void AnimLightComponent::processBackupRootInformation()
{
    const i32 index = getFirstRootedAnimationIndex();
    if (index < 0)
    {
        m_rootBackupSubAnim = -1;
        return;
    }
    u32 subAnim = 0xFFFFFFFFu;
    m_rootBackupDelta = getRootDeltaCumulated(true, false, static_cast<u32>(index), &subAnim, nullptr, nullptr);
    m_rootBackupSubAnim = static_cast<i32>(subAnim);
    m_rootBackupIndex = index;
}
} // namespace ZOR
