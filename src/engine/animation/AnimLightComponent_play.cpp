#include "core/math/Matrix44.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/ShadowMesh.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 FrameDuration = 0.016666668f;
constexpr f32 Epsilon = 0.00001f;

GFXAdapter* currentAdapter()
{
    return GFXAdapter::getptr();
}

// The cursor of the sub-animation played at `index` when that one has a
// template (handed in t); null otherwise (t then null too).
template <typename List>
auto* playedCursorAt(List& subAnims, u32 index, const SubAnim_Template*& t)
{
    t = nullptr;
    auto* cursor = index < subAnims.size() ? &subAnims[index].m_subAnimFrameInfo : nullptr;
    const SubAnim* subAnim = cursor != nullptr ? cursor->getSubAnim() : nullptr;
    if (subAnim != nullptr)
        t = subAnim->getTemplate();
    return t != nullptr ? cursor : nullptr;
}

// The scene drawing the mesh scene's given pass, made on first use and
// handed the mesh scene's common parameters; null when the list cannot grow
// or the pass scene cannot be had.
AnimMeshScenePass* passSceneOf(vector<AnimMeshScenePass*, MemoryId::mId_Animation>& passScenes,
                               AnimMeshScene* meshScene, u32 pass)
{
    while (passScenes.size() <= pass)
        if (!passScenes.push_back(nullptr))
            return nullptr;
    if (passScenes[pass] == nullptr)
    {
        passScenes[pass] = new (MemoryId::mId_Animation) AnimMeshScenePass(meshScene, pass);
        if (passScenes[pass] == nullptr)
            return nullptr;
        passScenes[pass]->setPassFilterFlag(meshScene->getPassFilterFlag());
    }
    AnimMeshScenePass* scene = passScenes[pass];
    scene->setCommonParam(meshScene->getCommonParam());
    return scene;
}
} // namespace

void JobUpdateVisual::execute(bool)
{
    if (m_component != nullptr)
        mainJobUpdateVisuals(m_component, m_setFrame, m_patches);
}

void mainJobUpdateVisuals(AnimLightComponent* component, bool setFrame, bool patches)
{
    AnimInfo* info = component != nullptr ? component->getAnimInfo() : nullptr;
    if (info == nullptr)
        return;
    if (setFrame)
    {
        info->SetFrame();
        component->updateEvents();
        component->postUpdateData();
    }
    if (patches)
        component->updatePatches();
}

// ---- update

void AnimLightComponent::Update(f32 dt)
{
    m_dt = dt;
    const f32 timeScale = m_timeScale;
    m_flags &= ~Flag_AnimChanged;
    if (m_meshScene == nullptr || m_actor == nullptr)
        return;

    if (m_patchChangePending)
    {
        m_subAnimSet.m_templateIdRedirects.clear();
        for (const auto& change : m_patchChanges)
            m_subAnimSet.m_templateIdRedirects[change.first] = change.second;
        m_meshScene->m_patches.dirty = true;
        m_patchChangePending = false;
    }
    if ((m_flags & Flag_BankRefresh) != 0)
    {
        m_subAnimSet.refreshTextureBank();
        m_subAnimSet.computePatchBankBoneInMainSkeleton(true);
        m_frameUnchanged = false;
        m_flags &= ~Flag_BankRefresh;
        m_meshScene->m_patches.dirty = true;
    }
    const f32 s = timeScale * dt;

    m_meshScene->m_info.m_aabb = getAnimsAABB();
    updateAABB();
    computeVisiblePrediction();

    if (m_shadowMesh != nullptr)
    {
        f32 angle = 0.0f;
        Vec2d anchor(0.0f, 0.0f);
        getShadowAnchor(angle, anchor);
        processShadow(s, angle, anchor);
    }
    processAlpha(s);
    processColor(s);
    processBackupRootInformation();

    if (!updateData(s))
        return;
    processAnim();
    if ((m_flags & Flag_AdvanceTime) != 0)
        updateAnimTime(s);
    updateMeshMatrix();

    if (skipBoneAndPatchUpdate())
    {
        m_meshScene->m_info.m_z = getOffsettedPos().z;
        refreshScenePrimitiveParams();
        if ((m_flags & Flag_Scissor) != 0)
            updateScissor();
        postUpdateData();
        return;
    }
    if (!fillAnimInfo())
        return;
    if (isSynchronous())
    {
        mainJobUpdateVisuals(this, true, false);
        const AnimLightComponent_Template* tpl = getTemplate();
        if (tpl != nullptr && tpl->m_sendAnimUpdated)
        {
            EventAnimUpdated updated;
            updated.setDt(s);
            sendEventToActor(updated);
        }
        if ((m_flags & Flag_ForceSync) != 0)
            return;
        startJob(false, true);
    }
    else
    {
        startJob(true, true);
    }
}

void AnimLightComponent::getShadowAnchor(f32& angle, Vec2d& anchor)
{
    angle = 0.0f;
    anchor = Vec2d(0.0f, 0.0f);
    const GraphicComponent_Template* gt = getGraphicTemplate();
    if (m_subAnimsToPlay.empty() || gt == nullptr)
        return;
    AnimFrameData& working = m_meshScene->m_info.getWorkingFrame();
    if (gt->m_shadowRotates && m_rootBoneIndex >= 0 && static_cast<u32>(m_rootBoneIndex) < working.m_bones.size())
    {
        const Vec2d& end = working.m_bones[static_cast<u32>(m_rootBoneIndex)].m_boneEnd;
        angle = std::atan2(end.y, end.x);
    }
    if (gt->m_shadowBone.isValid())
    {
        const i32 bone = getBoneIndex(gt->m_shadowBone);
        Vec2d pos;
        if (bone >= 0 && getBonePos(static_cast<u32>(bone), pos, false))
        {
            anchor.x = pos.x - m_actor->get2DPos().x;
            if (m_actor->isFlipped() && !gt->m_shadowFromBase)
                anchor.x = -anchor.x;
        }
    }
}

bool AnimLightComponent::updateData(f32)
{
    AnimInfo& info = m_meshScene->m_info;
    if (info.m_prevFactor > 0.0f && m_blendFrames > 0.0f)
    {
        info.m_prevFactor += m_dt / (m_blendFrames / -60.0f);
        if (info.m_prevFactor <= 0.0f)
        {
            info.clearPrev();
            m_blendFrames = 0.0f;
        }
    }
    return true;
}

bool AnimLightComponent::isSynchronous() const
{
    return (m_flags & (Flag_ForceSync | Flag_Synchronous | Flag_AnimChanged)) != 0 || !m_frameEvents.empty();
}

void AnimLightComponent::computeVisiblePrediction()
{
    bool visible = m_alpha > Epsilon;
    if (visible && !needsDraw2D())
    {
        // Shown only when the actor's box lies inside the frustum of at
        // least one active view with a camera: with no such view nothing is
        // on screen.
        const AABB3d& box = m_actor->getAABB3d();
        visible = false;
        for (const View* view : View::m_views)
        {
            if (view == nullptr || !view->isActive() || view->getCamera() == nullptr)
                continue;
            if (view->getCamera()->getViewFrustum().isBoxInside(box.m_min, box.m_max))
            {
                visible = true;
                break;
            }
        }
    }
    const bool was = (m_flags & Flag_Visible) != 0;
    if (visible != was)
    {
        setFlag(Flag_Visible, visible);
        m_frameUnchanged = false;
    }
}

bool AnimLightComponent::skipBoneAndPatchUpdate()
{
    AnimInfo& info = m_meshScene->m_info;
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (m_frameUnchanged && !m_subAnimSet.m_bankChangesDirty && (m_flags & Flag_ForceSync) == 0 &&
        info.m_prevFactor <= 0.0f && !m_meshScene->m_patches.dirty &&
        (!shown || !m_meshScene->m_patches.patches.empty()))
        return true;
    m_frameUnchanged = true;
    m_subAnimSet.m_bankChangesDirty = false;
    return false;
}

void AnimLightComponent::refreshScenePrimitiveParams()
{
    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor.m_r *= m_color.m_r;
    param.m_colorFactor.m_g *= m_color.m_g;
    param.m_colorFactor.m_b *= m_color.m_b;
    param.m_colorFactor.m_a *= m_color.m_a * m_alpha;
    m_meshScene->setCommonParam(param);
}

bool AnimLightComponent::fillAnimInfo()
{
    if (m_meshScene == nullptr)
        return false;
    AnimInfo& info = m_meshScene->m_info;
    const AnimLightComponent_Template* tpl = getTemplate();
    info.m_subAnimSet = &m_subAnimSet;
    const bool notFlipped = m_actor == nullptr || !m_actor->isFlipped();
    const bool mirror =
        (((m_flags & Flag_SubAnimMirror) != 0) != notFlipped) != (tpl != nullptr && tpl->m_mirrorDefault);
    if (mirror != m_lastMirror && info.m_prevFactor > 0.0f)
        info.clearPrev();
    m_lastMirror = mirror;

    info.m_frameInfos = &m_frameInfos;
    info.m_doubleBuffered = !isSynchronous();
    info.m_mirrored = mirror;
    info.m_useRootRotation = (m_flags & Flag_RootRotation) != 0;
    info.m_vertexFormat = m_vertexFormat;
    info.m_hSubdivision = m_patchGridHorizontal;
    info.m_vSubdivision = m_patchGridVertical;
    info.m_shortestAngleBlend = tpl == nullptr || tpl->m_shortestAngleBlend;
    info.m_z = getOffsettedPos().z;
    refreshScenePrimitiveParams();
    info.m_zSpread = tpl != nullptr ? tpl->m_zSpread : 0.0f;
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (shown || (m_flags & Flag_AllBones) != 0)
        info.m_minimalUpdate = false;
    else
        info.m_minimalUpdate = tpl == nullptr || !tpl->m_allBonesWhenHidden;
    info.m_globalData.reset();
    info.m_splitIndex =
        ((m_flags & Flag_TwoLayers) != 0 && tpl != nullptr && tpl->m_backLayerZ != tpl->m_frontLayerZ) ? 0 : -1;
    if ((m_flags & Flag_Scissor) != 0)
        updateScissor();
    return !m_frameInfos.empty();
}

void AnimLightComponent::updateScissor()
{
    AnimInfo& info = m_meshScene->m_info;
    info.m_scissor = AABB(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    for (const AnimFrameInfo& frame : m_frameInfos)
    {
        const AnimTrack* track = getFrameInfoTrack(frame);
        if (track == nullptr)
            continue;
        const AABB box(track->m_scissorMin, track->m_scissorMax);
        if (box.isValid())
            info.m_scissor.grow(box);
    }
}

bool AnimLightComponent::isMeshMirrored() const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    const bool notFlipped = m_actor == nullptr || !m_actor->isFlipped();
    bool m = (m_flags & Flag_SubAnimMirror) != 0;
    m = m != notFlipped;
    m = m != (tpl != nullptr && tpl->m_mirrorDefault);
    m = m != getCurrentSubAnimDefaultRight(false);
    return m;
}

void AnimLightComponent::updateMeshMatrix()
{
    if (m_meshScene == nullptr || m_actor == nullptr)
        return;
    Vec2d s = getScale();
    if (isMeshMirrored())
        s.x = -s.x;
    const GraphicComponent_Template* gt = getGraphicTemplate();
    const f32 angle = m_actor->getAngle() + (gt != nullptr ? gt->m_angleOffset.ToRadians() : 0.0f);
    const Vec3d pos = getOffsettedPos();
    ZOR_Mesh* mesh = m_meshScene->getFirstMesh();
    if (mesh == nullptr)
        return;
    if (needsDraw2D())
    {
        mesh->set2DPosAndScale(Vec2d(pos.x, pos.y), s * 64.0f);
        mesh->set2DAngle(angle);
        return;
    }
    Matrix44 m;
    m.setRotationZ(angle);
    for (u32 c = 0; c < 3; ++c)
    {
        m.m[0][c] *= s.x;
        m.m[1][c] *= s.y;
    }
    m.setRow(3, pos.x, pos.y, pos.z, 1.0f);
    mesh->m_2DTransform = m;
}

const AnimTrack* AnimLightComponent::getFrameInfoTrack(const AnimFrameInfo& info) const
{
    const SubAnim* subAnim = m_subAnimSet.getSubAnimAt(info.m_subAnimIndex);
    const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
    return t != nullptr ? t->getTrack() : nullptr;
}

bool AnimLightComponent::getCurrentSubAnimDefaultRight(bool trackFlagOnly) const
{
    if (m_frameInfos.empty())
        return true;
    const AnimFrameInfo& info = m_frameInfos[0];
    const SubAnim* subAnim = m_subAnimSet.getSubAnimAt(info.m_subAnimIndex);
    const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
    const AnimTrack* track = t != nullptr ? t->getTrack() : nullptr;
    if (track == nullptr)
        return true;
    if (t->m_facingFromRoot && !trackFlagOnly)
    {
        AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
        const i32 root = skeleton != nullptr ? skeleton->getRootIndex() : -1;
        if (root >= 0 && static_cast<u32>(root) < track->m_bonesLists.size())
        {
            const AnimTrackBonesList& list = track->m_bonesLists[static_cast<u32>(root)];
            const u32 first = list.m_firstPAS;
            const u32 count = list.m_pasCount;
            // A root without angle keys says nothing about the facing: the
            // track's own facing bit answers.
            if (count > 0 && first + count <= track->m_pasKeys.size())
            {
                u32 k = first;
                while (k + 1 < first + count && static_cast<f32>(track->m_pasKeys[k].m_frame) < info.m_time)
                    ++k;
                const f32 angle =
                    static_cast<f32>(track->m_pasKeys[k].m_angle) * track->m_angleRange * (1.0f / 32768.0f);
                return std::cos(angle) > 0.0f;
            }
        }
    }
    return (track->m_flags & AnimTrack::Flag_DefaultFacingRight) != 0;
}

void AnimLightComponent::updateAnimTime(f32 dt)
{
    m_frameEvents.clear();
    if (m_directPlay == 0 || (m_flags & Flag_TimeInDirectPlay) != 0)
    {
        for (AnimLightFrameInfo& entry : m_subAnimsToPlay)
        {
            const SubAnim* subAnim = entry.m_subAnimFrameInfo.getSubAnim();
            if (subAnim == nullptr || subAnim->getTemplate() == nullptr ||
                subAnim->getTemplate()->getTrack() == nullptr)
                continue;
            entry.m_subAnimFrameInfo.updateAnimTime(dt, &m_frameEvents);
        }
    }
    commitSubAnimsToPlay();
}

void AnimLightComponent::commitSubAnimsToPlay()
{
    const u32 n = m_subAnimsToPlay.size();
    if (n != m_frameInfos.size())
    {
        m_frameUnchanged = false;
        m_frameInfos.resize(n);
    }
    const AnimLightComponent_Template* tpl = getTemplate();
    setFlag(Flag_TwoLayers, m_allowTwoLayers && (tpl == nullptr || tpl->m_useTwoLayers));
    m_polylineIdsNext.clear();
    AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    for (u32 i = 0; i < n; ++i)
    {
        const AnimLightFrameInfo& entry = m_subAnimsToPlay[i];
        f32 time = entry.m_subAnimFrameInfo.m_curTime / FrameDuration;
        if (tpl == nullptr || !tpl->m_smoothTime)
            time = std::floor(time + 0.5f);
        if (!(time > 0.0f))
            time = 0.0f;
        AnimFrameInfo& committed = m_frameInfos[i];
        const i32 index = entry.m_subAnimFrameInfo.m_subAnimIndex;
        if (m_frameUnchanged)
            m_frameUnchanged = committed.m_subAnimIndex == index && std::fabs(time - committed.m_time) < Epsilon &&
                               std::fabs(entry.m_weight - committed.m_weight) < Epsilon;
        committed.m_subAnimIndex = index;
        committed.m_time = time;
        committed.m_weight = entry.m_weight;
        committed.m_usePatches = entry.m_usePatches;
        if (m_subSkeletonIndex >= 0 && skeleton != nullptr &&
            static_cast<u32>(m_subSkeletonIndex) < skeleton->m_byteLists.size())
            committed.m_computeTab = skeleton->m_byteLists[static_cast<u32>(m_subSkeletonIndex)];
        const SubAnim* subAnim = m_subAnimSet.getSubAnimAt(index);
        const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
        if (t == nullptr)
            continue;
        // A sub-animation can split its patches although the component does not.
        if (t->m_frameFlag)
            m_flags |= Flag_TwoLayers;
        const AnimTrack* track = t->getTrack();
        if (track == nullptr)
            continue;
        if (const AnimTrackPolyline* polylines = track->GetAnimPolylineFrame(time))
            for (const StringID& id : polylines->m_polylines)
                m_polylineIdsNext.push_back(id);
    }
    if (m_polylineIds.empty() && m_polylineIdsNext.empty())
        return;
    bool same = m_polylineIds.size() == m_polylineIdsNext.size();
    for (u32 i = 0; same && i < m_polylineIds.size(); ++i)
        same = m_polylineIds[i] == m_polylineIdsNext[i];
    if (same)
        return;
    vector<StringID, MemoryId::mId_Animation> swap = m_polylineIds;
    m_polylineIds = m_polylineIdsNext;
    m_polylineIdsNext = swap;
    m_flags |= Flag_AnimChanged;
}

// ---- requests

bool AnimLightComponent::setAnim(const StringID& name, u32 blendFrames, bool resetTime, u32 priority)
{
    if (priority < m_pendingPriority && !isAnimToPlayFinished())
        return false;
    m_pendingAnim = name;
    m_lastAnim = name;
    m_pendingBlendFrames = static_cast<i32>(blendFrames);
    m_pendingResetTime = resetTime;
    m_pendingPriority = priority;
    return true;
}

void AnimLightComponent::processEventPlayAnim(EventPlayAnim* event)
{
    if (event == nullptr)
        return;
    if (setAnim(event->getAnim(), event->getBlendFrames(), event->getRestart(), event->getPriority()))
        resetCurTime(false);
}

void AnimLightComponent::processAnim()
{
    if (!m_pendingAnim.isValid())
        return;
    commitPlayAnim();
    m_flags |= Flag_AnimChanged;
}

void AnimLightComponent::commitPlayAnim()
{
    setCurrentBlendFrames(static_cast<u32>(m_pendingBlendFrames));
    for (const AnimLightFrameInfo& entry : m_subAnimsToPlay)
    {
        const SubAnim* subAnim = entry.m_subAnimFrameInfo.getSubAnim();
        if (subAnim == nullptr || subAnim->getTemplate() == nullptr)
            continue;
        EventAnimChanged changed;
        changed.setAnim(subAnim->getTemplate()->m_name);
        sendEventToActor(changed);
    }
    resetSubAnimsToPlay();
    const i32 index = m_subAnimSet.getSubAnimIndex(m_pendingAnim);
    if (index >= 0)
    {
        AnimLightFrameInfo* entry = m_subAnimsToPlay.emplace_back();
        if (entry != nullptr)
        {
            entry->m_subAnimFrameInfo.m_set = &m_subAnimSet;
            entry->m_subAnimFrameInfo.setSubAnimIndex(index, m_startOffset);
            updateSubAnimFrameInfoFlag(entry->m_subAnimFrameInfo);
            entry->m_weight = 1.0f;
            entry->m_usePatches = true;
        }
    }
    m_pendingAnim = StringID();
    if (m_pendingResetTime)
    {
        m_pendingResetTime = false;
        resetCurTime(false);
    }
}

bool AnimLightComponent::isBlending() const
{
    return m_blendFrames > 0.0f && m_meshScene != nullptr && m_meshScene->m_info.m_prevFactor > 0.0f;
}

void AnimLightComponent::setCurrentBlendFrames(u32 frames)
{
    if (m_meshScene == nullptr || m_actor == nullptr)
        return;
    if (frames == 0xFFFFFFFFu)
    {
        const AnimLightComponent_Template* tpl = getTemplate();
        frames = tpl != nullptr ? tpl->m_defaultBlendFrames : 0;
    }
    AnimInfo& info = m_meshScene->m_info;
    if (frames > 0)
    {
        m_blendFrames = static_cast<f32>(frames);
        info.setPrev(1.0f + m_dt / (static_cast<f32>(frames) / -60.0f));
        if (getCurrentSubAnimDefaultRight(false) != getCurrentSubAnimDefaultRight(true))
            info.flipPrev();
    }
    else if (info.m_prevFactor > 0.0f)
    {
        info.clearPrev();
        m_blendFrames = 0.0f;
    }
}

void AnimLightComponent::resetSubAnimsToPlay()
{
    m_subAnimsToPlay.clear();
    m_flags &= ~(Flag_Looped | Flag_RootRotation | Flag_SubAnimMirror);
    if (m_shadowMesh != nullptr)
        m_shadowMesh->m_sizeMultiplier = 1.0f;
}

i32 AnimLightComponent::addSubAnimToPlay(const StringID& name, f32 weight, bool usePatches)
{
    const i32 index = m_subAnimSet.getSubAnimIndex(name);
    if (index < 0)
        return -1;
    SubAnimFrameInfo cursor;
    cursor.m_set = &m_subAnimSet;
    cursor.setSubAnimIndex(index, m_startOffset);
    return addSubAnimToPlay(cursor, weight, usePatches);
}

i32 AnimLightComponent::addSubAnimToPlay(const SubAnimFrameInfo& cursor, f32 weight, bool usePatches)
{
    AnimLightFrameInfo* entry = m_subAnimsToPlay.emplace_back();
    if (entry == nullptr)
        return -1;
    entry->m_subAnimFrameInfo = cursor;
    entry->m_weight = weight;
    entry->m_usePatches = usePatches;
    updateSubAnimFrameInfoFlag(cursor);
    return static_cast<i32>(m_subAnimsToPlay.size()) - 1;
}

void AnimLightComponent::setFrameForSubAnim(u32 index, f32 offset, MarkerList* events)
{
    const SubAnim_Template* t = nullptr;
    SubAnimFrameInfo* cursor = playedCursorAt(m_subAnimsToPlay, index, t);
    if (cursor == nullptr)
        return;
    cursor->setCurTime(t->m_startTime + offset, events);
}

void AnimLightComponent::resetCurTime(bool)
{
    for (AnimLightFrameInfo& entry : m_subAnimsToPlay)
        entry.m_subAnimFrameInfo.resetCurTime(m_startOffset);
}

void AnimLightComponent::setProceduralCursor(f32 value)
{
    for (AnimLightFrameInfo& entry : m_subAnimsToPlay)
        entry.m_subAnimFrameInfo.m_cursor = value;
}

void AnimLightComponent::setAnimLoop(bool loop)
{
    for (AnimLightFrameInfo& entry : m_subAnimsToPlay)
        entry.m_subAnimFrameInfo.m_loop = loop;
}

f32 AnimLightComponent::getCurTime(u32 index) const
{
    const SubAnim_Template* t = nullptr;
    const SubAnimFrameInfo* cursor = playedCursorAt(m_subAnimsToPlay, index, t);
    if (cursor == nullptr)
        return 0.0f;
    return cursor->m_reverse ? t->m_stopTime - cursor->m_curTime : cursor->m_curTime - t->m_startTime;
}

void AnimLightComponent::setCurTime(f32 time, u32 index)
{
    const SubAnim_Template* t = nullptr;
    SubAnimFrameInfo* cursor = playedCursorAt(m_subAnimsToPlay, index, t);
    if (cursor == nullptr)
        return;
    cursor->setCurTime(cursor->m_reverse ? t->m_stopTime - time : t->m_startTime + time, nullptr);
}

bool AnimLightComponent::isSubAnimFinished() const
{
    for (const AnimLightFrameInfo& entry : m_subAnimsToPlay)
        if (entry.m_subAnimFrameInfo.isSubAnimFinished())
            return true;
    return false;
}

bool AnimLightComponent::isAnimToPlayFinished() const
{
    if (m_pendingAnim.isValid())
        return false;
    return isSubAnimFinished();
}

SubAnim* AnimLightComponent::getCurSubAnim(u32 index) const
{
    if (index >= m_subAnimsToPlay.size())
        return nullptr;
    return m_subAnimsToPlay[index].m_subAnimFrameInfo.getSubAnim();
}

StringID AnimLightComponent::getAnimsPlayingName(u32 index) const
{
    const SubAnim* subAnim = getCurSubAnim(index);
    return subAnim != nullptr && subAnim->getTemplate() != nullptr ? subAnim->getTemplate()->m_name : StringID();
}

StringID AnimLightComponent::getAnimsName(u32 index) const
{
    const SubAnim* subAnim = m_subAnimSet.getSubAnimAt(static_cast<i32>(index));
    return subAnim != nullptr && subAnim->getTemplate() != nullptr ? subAnim->getTemplate()->m_name : StringID();
}

i32 AnimLightComponent::getCurSubAnimIndex(const StringID& name) const
{
    // By the cursors' own sub-animations: a derived class may name what it
    // plays otherwise (tree nodes) and look up cursors through this.
    for (u32 i = 0; i < m_subAnimsToPlay.size(); ++i)
    {
        const SubAnim* subAnim = m_subAnimsToPlay[i].m_subAnimFrameInfo.getSubAnim();
        if (subAnim != nullptr && subAnim->getTemplate() != nullptr && subAnim->getTemplate()->m_name == name)
            return static_cast<i32>(i);
    }
    return -1;
}

// ---- frame job

void AnimLightComponent::startJob(bool setFrame, bool patches)
{
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (!setFrame && !shown)
        return;
    if (m_job == nullptr)
    {
        m_job = new JobUpdateVisual();
        m_job->setOwnedByHolder(true);
    }
    m_job->m_component = this;
    m_job->m_setFrame = setFrame;
    m_job->m_patches = patches && shown;
    if (setFrame)
    {
        if (AnimManager* manager = AnimManager::getptr())
        {
            AnimManager::AnimData data;
            data.m_kind = 0;
            data.m_owner = m_actor != nullptr ? m_actor->getRef() : ObjectRef();
            data.m_info = &m_meshScene->m_info;
            manager->m_pendingFrames.push_back(data);
        }
    }
    if (Scheduler* scheduler = Scheduler::getSingleton())
        scheduler->pushJob(m_job);
    else
        m_job->execute(true);
    // Without a manager nothing would publish the frame: publish it now.
    if (setFrame && AnimManager::getptr() == nullptr)
        m_meshScene->m_info.copyWorkingToCurrent();
}

void AnimLightComponent::updatePatches()
{
    if (m_meshScene == nullptr)
        return;
    m_meshScene->m_patches.processPatchs(m_meshScene->m_info, true);
    m_meshScene->m_draw.computeShaderBuffer(m_meshScene);
}

void AnimLightComponent::updateEvents()
{
    if ((m_flags & Flag_NoEvents) != 0 || m_frameEvents.empty() || m_subAnimsToPlay.empty() || m_meshScene == nullptr)
        return;
    AnimFrameData& working = m_meshScene->m_info.getWorkingFrame();
    if (m_rootBoneIndex < 0 || static_cast<u32>(m_rootBoneIndex) >= working.m_bones.size())
        return;
    for (u32 i = 0; i < m_frameEvents.size(); ++i)
    {
        AnimMarkerEvent* event = m_frameEvents[i];
        if (event == nullptr)
            continue;
        if (event->IsClassCRC(AnimPolylineEventClassId))
        {
            AnimPolylineEvent* polylineEvent = static_cast<AnimPolylineEvent*>(event);
            const StringID id = polylineEvent->m_polylineName;
            if (getCurrentPolyline(id, true) == nullptr)
                continue;
            u32 count = 0;
            AnimPolyline* polyline = getCurrentPolyline(id, false);
            const Vec2d* points = getPolylinePoint(id);
            if (polyline != nullptr)
                count = polyline->m_points.size();
            polylineEvent->setPoints(points, points != nullptr ? count : 0);
        }
        sendEventToActor(*event);
    }
}

// ---- drawing submission

void AnimLightComponent::addMeshSceneForRenderPass(const vector<View*>& views, u32 pass, f32 z)
{
    AnimMeshScenePass* scene = passSceneOf(m_passScenes, m_meshScene, pass);
    if (scene == nullptr)
        return;
    if (!m_drawEnabled)
        return;
    if (GFXAdapter* adapter = currentAdapter())
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, scene, z, m_actor->getRef());
}

void AnimLightComponent::addMeshSceneForRenderPass2d(const vector<View*>& views, u32 pass, f32 z)
{
    AnimMeshScenePass* scene = passSceneOf(m_passScenes, m_meshScene, pass);
    if (scene == nullptr)
        return;
    if (GFXAdapter* adapter = currentAdapter())
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(views, scene, z, m_actor->getRef());
}

void AnimLightComponent::batchPrimitives(const vector<View*>& views)
{
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (m_hidden || m_subAnimsToPlay.empty() || !shown || m_meshScene == nullptr || m_actor == nullptr)
        return;
    refreshScenePrimitiveParams();
    f32 z = m_actor->getDepth() + getDepthOffset();
    if (m_shadowMesh != nullptr)
        drawShadow(views);
    const AnimLightComponent_Template* tpl = getTemplate();
    const AnimDraw& draw = m_meshScene->m_draw;
    const bool twoLayers = (m_flags & Flag_TwoLayers) != 0 && tpl != nullptr;
    if (!draw.m_groupDepths.empty())
    {
        const f32 step = tpl != nullptr && tpl->m_passZStep != 0.0f ? tpl->m_passZStep : 0.0001f;
        for (u32 k = 0; k < draw.m_groupDepths.size(); ++k)
            addMeshSceneForRenderPass(views, k, z + step * draw.m_groupDepths[k]);
        return;
    }
    if (twoLayers && tpl->m_backLayerZ != tpl->m_frontLayerZ)
    {
        if (m_meshScene->m_info.m_splitIndex != 0)
            addMeshSceneForRenderPass(views, 0, z + tpl->m_backLayerZ);
        addMeshSceneForRenderPass(views, 1, z + tpl->m_frontLayerZ);
        return;
    }
    if (twoLayers)
        z += tpl->m_frontLayerZ;
    if (!m_drawEnabled)
        return;
    if (GFXAdapter* adapter = currentAdapter())
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, m_meshScene, z, m_actor->getRef());
}

void AnimLightComponent::batchPrimitives2D(const vector<View*>& views)
{
    const bool shown = (m_flags & Flag_Visible) != 0 && (m_flags & Flag_Drawable) != 0;
    if (m_subAnimsToPlay.empty() || !shown || m_meshScene == nullptr || m_actor == nullptr)
        return;
    refreshScenePrimitiveParams();
    f32 z = m_actor->getDepth() + getDepthOffset() + m_depth2DOffset;
    const AnimLightComponent_Template* tpl = getTemplate();
    const bool twoLayers = (m_flags & Flag_TwoLayers) != 0 && tpl != nullptr;
    if (twoLayers && tpl->m_backLayerZ != tpl->m_frontLayerZ)
    {
        if (m_meshScene->m_info.m_splitIndex != 0)
            addMeshSceneForRenderPass2d(views, 0, std::max(0.0f, z + tpl->m_backLayerZ));
        addMeshSceneForRenderPass2d(views, 1, std::max(0.0f, z + tpl->m_frontLayerZ));
        return;
    }
    if (twoLayers)
        z += tpl->m_frontLayerZ;
    if (GFXAdapter* adapter = currentAdapter())
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(views, m_meshScene, std::max(z, 0.0f),
                                                                     m_actor->getRef());
}

// ---- boxes and placement

void AnimLightComponent::fillAnimsAABBLocal(AABB& box) const
{
    for (const AnimFrameInfo& info : m_frameInfos)
    {
        const AnimTrack* track = getFrameInfoTrack(info);
        if (track != nullptr)
            box.grow(AABB(track->m_boxMin, track->m_boxMax));
    }
}

AABB AnimLightComponent::getPatchAABB() const
{
    AABB box(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    fillAnimsAABBLocal(box);
    return box;
}

AABB AnimLightComponent::getAnimsAABB() const
{
    AABB box(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    fillAnimsAABBLocal(box);
    if (box.isValid())
    {
        transformLocalAABB(box);
        return box;
    }
    return getVisualAABB();
}

AABB AnimLightComponent::getVisualAABB() const
{
    if (getTemplate() == nullptr || m_actor == nullptr)
        return m_actor != nullptr ? m_actor->getAABB() : AABB();
    const Vec2d s = getScale();
    Vec2d a(m_visualBox.m_min.x * s.x, m_visualBox.m_min.y * s.y);
    Vec2d b(m_visualBox.m_max.x * s.x, m_visualBox.m_max.y * s.y);
    AABB r(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    if (m_actor->isFlipped())
        r = AABB(Vec2d(-r.m_max.x, r.m_min.y), Vec2d(-r.m_min.x, r.m_max.y));
    const GraphicComponent_Template* gt = getGraphicTemplate();
    r.Rotate(m_actor->getAngle() + (gt != nullptr ? gt->m_angleOffset.ToRadians() : 0.0f));
    const Vec3d pos = getOffsettedPos();
    return AABB(r.m_min + Vec2d(pos.x, pos.y), r.m_max + Vec2d(pos.x, pos.y));
}

void AnimLightComponent::updateAABB()
{
    if (m_actor != nullptr && m_meshScene != nullptr && m_meshScene->m_info.m_aabb.isValid())
        m_actor->growAABB(m_meshScene->m_info.m_aabb);
}

Vec2d AnimLightComponent::getOffset() const
{
    Vec2d o = m_offset + m_extraOffset;
    if (m_actor == nullptr)
        return o;
    // Measured from the actor's base: its radius below the position.
    if (getUseBase())
        o.y -= m_actor->getRadius();
    const GraphicComponent_Template* gt = getGraphicTemplate();
    const f32 angle = m_actor->getAngle() + (gt != nullptr ? gt->m_angleOffset.ToRadians() : 0.0f);
    const f32 c = std::cos(angle);
    const f32 sn = std::sin(angle);
    return Vec2d(o.x * c - o.y * sn, o.x * sn + o.y * c);
}

Vec3d AnimLightComponent::getOffsettedPos() const
{
    if (m_actor == nullptr)
        return Vec3d(0.0f, 0.0f, 0.0f);
    const Vec3d pos = m_actor->getPos();
    const Vec2d o = getOffset();
    return Vec3d(pos.x + o.x, pos.y + o.y, pos.z);
}

Vec2d AnimLightComponent::getScale() const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    const Vec2d actorScale = m_actor != nullptr ? m_actor->getScale() : Vec2d(1.0f, 1.0f);
    const Vec2d t = tpl != nullptr ? tpl->m_scale : Vec2d(1.0f, 1.0f);
    return Vec2d(m_animScale.x * actorScale.x * t.x, m_animScale.y * actorScale.y * t.y);
}
} // namespace ZOR
