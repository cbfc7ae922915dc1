#include "engine/animation/AnimLightComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"
#include "engine/display/ShadowMesh.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/AnimationHooks.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 EventChangeGfxMaskInfoId = 0xDF01BF87u;
constexpr u32 EventPlayAnimId = 0x546A94AFu;
constexpr u32 EventResetId = 0x980EC475u;
constexpr u32 EventQueryPositionId = 0xB87B76E3u;
constexpr u32 EventActivateReflectionsId = 0x95F380DDu;
constexpr u32 EventChangeBankIdId = 0x6FE7696Cu;
constexpr u32 EventChangePatchId = 0x853EE19Du;
} // namespace

f32 getAnimSpeedFactor()
{
    const auto speedFactor = ZOR_HOOK(animationHooks(), speedFactor);
    return speedFactor != nullptr ? speedFactor() : 1.0f;
}

void BoneMapping::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("bone", m_bone);
    serializer->Serialize("mappedBone", m_mappedBone);
}

void AnimLightFrameInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_subAnimFrameInfo.Serialize(serializer, flags);
    serializer->Serialize("weight", m_weight);
    serializer->Serialize("usePatches", m_usePatches);
}

// ---- template

void AnimLightComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("useBase", m_useBase);
    serializer->Serialize("smoothTime", m_smoothTime);
    serializer->Serialize("shortestAngleBlend", m_shortestAngleBlend);
    serializer->Serialize("defaultBlendFrames", m_defaultBlendFrames);
    serializer->Serialize("draw2D", m_draw2D);
    serializer->Serialize("visualAABBTrack", m_visualAABBTrack);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        m_subAnimSetTemplate.Serialize(serializer, flags);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("defaultAnim", m_defaultAnim);
    serializer->Serialize("defaultSubSkeleton", m_defaultSubSkeleton);
    serializer->Serialize("defaultColor", m_defaultColor);
    serializer->Serialize("mirrorDefault", m_mirrorDefault);
    serializer->Serialize("backLayerZ", m_backLayerZ);
    serializer->Serialize("frontLayerZ", m_frontLayerZ);
    serializer->Serialize("zSpread", m_zSpread);
    serializer->Serialize("passZStep", m_passZStep);
    serializer->Serialize("restoreOnCheckpoint", m_restoreOnCheckpoint);
    serializer->Serialize("allBonesWhenHidden", m_allBonesWhenHidden);
    serializer->Serialize("sendAnimUpdated", m_sendAnimUpdated);
    serializer->Serialize("scale", m_scale);
    serializer->Serialize("useTwoLayers", m_useTwoLayers);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("reservedValue1", m_reservedValue1);
    serializer->Serialize("reservedValue2", m_reservedValue2);
    serializer->Serialize("boneMappings", m_boneMappings, flags);
}

void AnimLightComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_subAnimSetTemplate.postSerialize(getTemplateResources());
}

void AnimLightComponent_Template::onTemplateDelete(bool keep)
{
    GraphicComponent_Template::onTemplateDelete(keep);
    m_subAnimSetTemplate.onTemplateDelete();
}

// ---- component: data

AnimLightComponent::AnimLightComponent() = default;

AnimLightComponent::~AnimLightComponent()
{
    deleteAnimMesh();
    if (m_job != nullptr)
    {
        delete m_job;
        m_job = nullptr;
    }
}

const AnimLightComponent_Template* AnimLightComponent::getTemplate() const
{
    return getTemplateAs<AnimLightComponent_Template>();
}

AnimInfo* AnimLightComponent::getAnimInfo() const
{
    return m_meshScene != nullptr ? &m_meshScene->m_info : nullptr;
}

void AnimLightComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("syncOffset", m_syncOffset);
        serializer->Serialize("startOffset", m_startOffset);
        m_subAnimSet.Serialize(serializer, flags);
        serializer->Serialize("materialShaderOverride", m_materialShaderOverride);
        serializer->Serialize("subSkeleton", m_subSkeleton);
        serializer->Serialize("reservedBool1", m_reservedBool1);
        serializer->Serialize("reservedBool2", m_reservedBool2);
        serializer->Serialize("drawEnabled", m_drawEnabled);
        SerializeAnim(serializer, "defaultAnim", m_defaultAnim, flags);
        serializer->Serialize("allowTwoLayers", m_allowTwoLayers);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void AnimLightComponent::SerializeAnim(CSerializerObject* serializer, const char*, StringID& id, u32)
{
    serializer->Serialize("defaultAnim", id);
}

void AnimLightComponent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("lastAnim", m_lastAnim);
    serializer->Serialize("pendingAnim", m_pendingAnim);
    u32 blend = static_cast<u32>(m_pendingBlendFrames);
    serializer->Serialize("pendingBlendFrames", blend);
    m_pendingBlendFrames = static_cast<i32>(blend);
    serializer->Serialize("subAnimsToPlay", m_subAnimsToPlay, flags);
    if (serializer->isReading())
    {
        rebindCursors();
        dropInvalidSubAnimsToPlay();
    }
}

void AnimLightComponent::rebindCursors()
{
    for (AnimLightFrameInfo& entry : m_subAnimsToPlay)
        entry.m_subAnimFrameInfo.m_set = &m_subAnimSet;
}

void AnimLightComponent::dropInvalidSubAnimsToPlay()
{
    // Saved indices may predate a change of data: an index that names no
    // sub-animation of the set means nothing is played for that entry.
    const u32 count = m_subAnimSet.getSubAnimCount();
    if (count == 0)
        return; // the set is not bound yet: checked again when it is
    u32 kept = 0;
    for (u32 i = 0; i < m_subAnimsToPlay.size(); ++i)
    {
        const i32 index = m_subAnimsToPlay[i].m_subAnimFrameInfo.m_subAnimIndex;
        if (index < 0 || static_cast<u32>(index) >= count)
        {
            ZOR_LOG_WARNING("AnimLightComponent: played sub-animation %d is outside the set of %u; dropped", index,
                            count);
            continue;
        }
        if (kept != i)
            m_subAnimsToPlay[kept] = m_subAnimsToPlay[i];
        ++kept;
    }
    m_subAnimsToPlay.resize(kept);
}

bool AnimLightComponent::needsDraw() const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    return tpl == nullptr || tpl->m_draw2D == 0;
}

bool AnimLightComponent::needsDraw2D() const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_draw2D != 0;
}

bool AnimLightComponent::getUseBase() const
{
    const AnimLightComponent_Template* tpl = getTemplate();
    return tpl != nullptr && tpl->m_useBase;
}

// ---- loading

void AnimLightComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (m_job == nullptr)
        m_job = new JobUpdateVisual();
    m_job->m_component = this;
    m_job->setOwnedByHolder(true);
    m_extraOffset = Vec2d(0.0f, 0.0f);
    const AnimLightComponent_Template* tpl = getTemplate();
    // setTemplate clears the set: keep the instance's own cooked data.
    if (tpl != nullptr)
        m_subAnimSet.setTemplate(&tpl->m_subAnimSetTemplate);
    m_subAnimSet.setGlobalSyncOffset(m_syncOffset);
    if (m_actor != nullptr)
    {
        const u32 ids[] = {EventChangeGfxMaskInfoId,   EventPlayAnimId,     EventResetId,      EventQueryPositionId,
                           EventActivateReflectionsId, EventChangeBankIdId, EventChangePatchId};
        for (u32 id : ids)
            m_actor->registerEvent(id, this);
        m_subAnimSet.linkSubAnimToTrack(&m_actor->getResourceContainer());
    }
    m_color = tpl != nullptr ? tpl->m_defaultColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_subAnimSet.processLocalAnim();
    setFirstAnim();
    fillBoneMap();
    // The box of every track of the set, placed like the animation.
    AABB box(Vec2d(3.4028235e38f, 3.4028235e38f), Vec2d(-3.4028235e38f, -3.4028235e38f));
    if (m_subAnimSet.m_localPackage.m_bounds.isValid())
        box.grow(m_subAnimSet.m_localPackage.m_bounds);
    if (tpl != nullptr && tpl->m_subAnimSetTemplate.m_package.m_bounds.isValid())
        box.grow(tpl->m_subAnimSetTemplate.m_package.m_bounds);
    if (box.isValid() && m_actor != nullptr)
    {
        transformLocalAABB(box);
        m_actor->growAABB(box);
    }
    m_subAnimSet.setMaterialShaderOverride(m_materialShaderOverride);
}

void AnimLightComponent::setFirstAnim()
{
    StringID anim = m_defaultAnim;
    const AnimLightComponent_Template* tpl = getTemplate();
    if (!anim.isValid() && tpl != nullptr)
        anim = tpl->m_defaultAnim;
    if (!anim.isValid())
    {
        const SubAnim* first = m_subAnimSet.getSubAnimAt(0);
        if (first == nullptr || first->getTemplate() == nullptr)
            return;
        anim = first->getTemplate()->m_name;
    }
    setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void AnimLightComponent::fillBoneMap()
{
    const AnimLightComponent_Template* tpl = getTemplate();
    if (tpl == nullptr)
        return;
    m_boneMappings = tpl->m_boneMappings;
    for (const BoneMapping& mapping : m_boneMappings)
        m_boneMap[mapping.m_bone] = mapping.m_mappedBone;
}

StringID AnimLightComponent::getMappedBone(const StringID& bone) const
{
    const auto found = m_boneMap.find(bone);
    return found != m_boneMap.end() ? found->second : bone;
}

void AnimLightComponent::onResourceLoaded()
{
    m_rootBoneIndex = -1;
    AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    if (skeleton == nullptr || m_subAnimSet.getSubAnimCount() == 0 || !m_subAnimSet.allTracksOnResourcePackage(nullptr))
        return;
    if (!m_subAnimSet.isResolveMarkersOk())
    {
        const ResourceContainer* container = m_actor != nullptr ? &m_actor->getResourceContainer() : nullptr;
        m_subAnimSet.resolveMarkers(m_resolveError, container, nullptr);
    }
    if (!m_subAnimSet.isResolveMarkersOk() || !m_subAnimSet.computePatchBankBoneInMainSkeleton(false))
        return;

    if (m_subAnimSet.tracksUsesAlpha())
        m_vertexFormat = 7;
    setFlag(Flag_Scissor, m_subAnimSet.tracksUsesScissor());

    m_subSkeletonIndex = -1;
    if (!setSubSkeleton(m_subSkeleton))
    {
        const AnimLightComponent_Template* tpl = getTemplate();
        if (tpl != nullptr)
            setSubSkeleton(tpl->m_defaultSubSkeleton);
    }

    rebindCursors();
    dropInvalidSubAnimsToPlay();
    if (m_subAnimsToPlay.empty())
        processAnim();
    if (m_subAnimsToPlay.empty())
    {
        AnimLightFrameInfo* entry = m_subAnimsToPlay.emplace_back();
        if (entry != nullptr)
        {
            entry->m_subAnimFrameInfo.m_set = &m_subAnimSet;
            entry->m_subAnimFrameInfo.setSubAnimIndex(0, m_startOffset);
            entry->m_weight = 1.0f;
            entry->m_usePatches = true;
        }
    }
    else
    {
        m_flags &= ~(Flag_Looped | Flag_RootRotation | Flag_SubAnimMirror);
        if (m_shadowMesh != nullptr)
            m_shadowMesh->m_sizeMultiplier = 1.0f;
        for (const AnimLightFrameInfo& entry : m_subAnimsToPlay)
            updateSubAnimFrameInfoFlag(entry.m_subAnimFrameInfo);
    }
    commitSubAnimsToPlay();
    m_flags |= Flag_Loaded;
    createAnimMeshScene();
    m_rootBoneIndex = getBoneIndex(StringID(RootBoneNameId));

    const AABB zero(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    const AnimLightComponent_Template* tpl = getTemplate();
    if (m_visualBox == zero && tpl != nullptr && tpl->m_visualAABBTrack.isValid())
    {
        if (const AnimTrack* track = m_subAnimSet.getTrack(tpl->m_visualAABBTrack))
            m_visualBox = AABB(track->m_boxMin, track->m_boxMax);
    }
    if (m_visualBox == zero)
        m_visualBox = AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f));
}

bool AnimLightComponent::setSubSkeleton(const StringID& id)
{
    if (!id.isValid())
        return false;
    AnimSkeleton* skeleton = m_subAnimSet.getSkeleton();
    if (skeleton == nullptr)
        return false;
    const i32* entry = skeleton->m_extraIndex.get(id.getId());
    const i32 found = entry != nullptr ? *entry : -1;
    if (found >= 0 && static_cast<u32>(found) < skeleton->m_byteLists.size())
        m_subSkeletonIndex = found;
    return m_subSkeletonIndex >= 0;
}

void AnimLightComponent::updateSubAnimFrameInfoFlag(const SubAnimFrameInfo& cursor)
{
    const SubAnim* subAnim = cursor.getSubAnim();
    const SubAnim_Template* t = subAnim != nullptr ? subAnim->getTemplate() : nullptr;
    if (t != nullptr)
    {
        if (t->m_keepRootAngle)
            m_flags |= Flag_RootRotation;
        if (t->m_flipFlag)
            m_flags |= Flag_SubAnimMirror;
        if (m_shadowMesh != nullptr)
            m_shadowMesh->m_sizeMultiplier = t->m_shadowScale;
    }
    setFlag(Flag_Looped, cursor.m_loop);
}

void AnimLightComponent::createAnimMeshScene()
{
    deleteAnimMesh();
    ZOR_IndexBuffer* indices = getMyStaticIndexBuffer();
    m_meshScene = AnimMeshScene::AllocNewMesh(static_cast<i32>(m_vertexFormat), indices,
                                              indices != nullptr ? indices->m_nIndices : 0);
    if (m_meshScene == nullptr)
    {
        ZOR_LOG_ERROR("AnimLightComponent: no memory for the mesh scene");
        return;
    }
    m_meshScene->m_info.m_subAnimSet = &m_subAnimSet;
    m_meshScene->m_patches.templateLookup = &m_templateLookup;
    m_meshScene->m_info.m_templateLookup = &m_templateLookup;
    // The scene takes part only in the passes its bank materials ask for.
    m_meshScene->setPassFilterFlag(0);
    for (u32 i = 0; i < m_subAnimSet.m_textureBanks.size(); ++i)
    {
        if (const GFX_MATERIAL* material = m_subAnimSet.m_textureBanks.getAt(i).m_material)
            m_meshScene->addPassFilterFlag(*material, m_primitiveParam.m_occludeInfo);
    }
    forceSynchronousFrame();
}

void AnimLightComponent::deleteAnimMesh()
{
    // A frame queued for publication must not outlive its scene.
    AnimManager* manager = AnimManager::getptr();
    if (manager != nullptr && m_meshScene != nullptr)
    {
        for (u32 i = 0; i < manager->m_pendingFrames.size(); ++i)
            if (manager->m_pendingFrames[i].m_info == &m_meshScene->m_info)
                manager->m_pendingFrames[i].m_info = nullptr;
    }
    for (AnimMeshScenePass* pass : m_passScenes)
        delete pass;
    m_passScenes.clear();
    delete m_meshScene;
    m_meshScene = nullptr;
}

void AnimLightComponent::forceSynchronousFrame()
{
    if (m_meshScene == nullptr)
        return;
    m_frameEvents.clear();
    updateMeshMatrix();
    if (!fillAnimInfo())
        return;
    m_meshScene->m_info.m_minimalUpdate = false;
    mainJobUpdateVisuals(this, true, false);
    if (m_meshScene->m_info.m_doubleBuffered)
        m_meshScene->m_info.copyWorkingToCurrent();
}

void AnimLightComponent::onUnloadResources()
{
    deleteAnimMesh();
}

void AnimLightComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    m_subAnimSet.clear();
    deleteAnimMesh();
    delete m_job;
    m_job = nullptr;
}

void AnimLightComponent::onCheckpointLoaded()
{
    GraphicComponent::onCheckpointLoaded();
    const AnimLightComponent_Template* tpl = getTemplate();
    if (tpl != nullptr && tpl->m_restoreOnCheckpoint && !m_subAnimsToPlay.empty())
    {
        rebindCursors();
        dropInvalidSubAnimsToPlay();
        return;
    }
    if (tpl == nullptr || !tpl->m_restoreOnCheckpoint)
        m_subAnimsToPlay.clear();
    setFirstAnim();
}

void AnimLightComponent::validate(bool& ok)
{
    ok = true;
    if (m_subAnimSet.getSkeleton() == nullptr)
        return;
    String8 error;
    if (!m_subAnimSet.allTracksOnResourcePackage(&error))
        ZOR_LOG_WARNING("AnimLightComponent: tracks missing from the package");
    if (m_subAnimSet.getSubAnimCount() > 0 && !m_subAnimSet.checkTrackSkeleton(error))
        ZOR_LOG_WARNING("AnimLightComponent: a track does not match the skeleton");
}

void AnimLightComponent::transformLocalAABB(AABB& box) const
{
    if (m_actor == nullptr)
        return;
    Vec2d s = getScale();
    const bool is2D = m_actor->getIs2D();
    if (is2D)
        s = s * 64.0f;
    Vec2d a(box.m_min.x * s.x, box.m_min.y * s.y);
    Vec2d b(box.m_max.x * s.x, box.m_max.y * s.y);
    AABB r(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    if (m_actor->isFlipped())
        r = AABB(Vec2d(-r.m_max.x, r.m_min.y), Vec2d(-r.m_min.x, r.m_max.y));
    if (is2D)
        r = AABB(Vec2d(r.m_min.x, -r.m_max.y), Vec2d(r.m_max.x, -r.m_min.y));
    const GraphicComponent_Template* gt = getGraphicTemplate();
    r.Rotate(m_actor->getAngle() + (gt != nullptr ? gt->m_angleOffset.ToRadians() : 0.0f));
    const Vec3d pos = getOffsettedPos();
    box = AABB(r.m_min + Vec2d(pos.x, pos.y), r.m_max + Vec2d(pos.x, pos.y));
}

// ---- colour, events

void AnimLightComponent::processColor(f32 dt)
{
    if (m_colorSrc == m_colorDst || m_colorDuration == 0.0f)
        return;
    m_colorRemaining = std::max(0.0f, m_colorRemaining - dt);
    const f32 t = 1.0f - m_colorRemaining / m_colorDuration;
    if (t >= 1.0f)
    {
        m_color = m_colorDst;
        m_colorSrc = m_colorDst;
        return;
    }
    if (t >= 0.98f)
        m_color = m_colorDst;
    else if (t <= 0.02f)
        m_color = m_colorSrc;
    else
        m_color = Color(m_colorSrc.m_r + (m_colorDst.m_r - m_colorSrc.m_r) * t,
                        m_colorSrc.m_g + (m_colorDst.m_g - m_colorSrc.m_g) * t,
                        m_colorSrc.m_b + (m_colorDst.m_b - m_colorSrc.m_b) * t,
                        m_colorSrc.m_a + (m_colorDst.m_a - m_colorSrc.m_a) * t);
}

void AnimLightComponent::processEventShow(EventShow* event)
{
    if (event == nullptr || !event->getApplyColor())
        return;
    m_colorSrc = m_color;
    m_colorDuration = event->getFadeDuration();
    m_colorRemaining = event->getFadeDuration();
    Color dst = event->getColor();
    dst.m_a = (event->getApplyAlpha() && !event->getAlphaRelative()) ? event->getAlpha() : m_color.m_a;
    m_colorDst = dst;
    if (m_colorDuration <= 0.0f)
    {
        m_color = m_colorDst;
        m_colorSrc = m_colorDst;
    }
}

void AnimLightComponent::setPatchChange(const StringID& patch, const StringID& replacement)
{
    m_patchChanges[patch] = replacement;
    m_patchChangePending = true;
}

void AnimLightComponent::removePatchChange(const StringID& patch)
{
    m_patchChanges.erase(patch);
    m_patchChangePending = true;
}

void AnimLightComponent::clearPatchChange()
{
    m_patchChanges.clear();
    m_patchChangePending = true;
}

bool AnimLightComponent::setTextureBank(const StringID& bank)
{
    if (!bank.isValid())
        return false;
    m_textureBank = bank;
    // The applied list changes even when the bank is unknown to the set.
    m_subAnimSet.m_appliedBankChanges.clear();
    m_subAnimSet.m_bankChangesDirty = true;
    m_subAnimSet.addBankIdChange(bank);
    return true;
}

void AnimLightComponent::sendEventToActor(Event& event)
{
    if (m_actor == nullptr)
        return;
    event.setSender(m_actor->getRef());
    m_actor->onEvent(&event);
}

void AnimLightComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (EventPlayAnim* play = event->DynamicCast<EventPlayAnim>(EventPlayAnim::GetClassCRCStatic()))
    {
        processEventPlayAnim(play);
    }
    else if (EventChangeGfxMaskInfo* mask =
                 event->DynamicCast<EventChangeGfxMaskInfo>(EventChangeGfxMaskInfo::GetClassCRCStatic()))
    {
        m_primitiveParam.m_maskUsage = static_cast<GFXPrimitiveParam::MaskUsage>(mask->getGfxMaskInfo());
    }
    else if (event->IsClassCRC(EventResetId))
    {
        const AnimLightComponent_Template* tpl = getTemplate();
        const Color color = tpl != nullptr ? tpl->m_defaultColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
        m_color = color;
        m_colorSrc = color;
        m_colorDst = color;
        m_colorDuration = 0.0f;
        m_colorRemaining = 0.0f;
    }
    else if (EventShow* show = event->DynamicCast<EventShow>(EventShow::GetClassCRCStatic()))
    {
        processEventShow(show);
    }
    else if (EventQueryPosition* query =
                 event->DynamicCast<EventQueryPosition>(EventQueryPosition::GetClassCRCStatic()))
    {
        if (query->getBoneId().isValid())
        {
            const i32 index = getBoneIndex(query->getBoneId());
            Vec3d pos;
            Vec2d dir;
            if (index >= 0 && getBonePos(static_cast<u32>(index), pos, false) &&
                getBoneOrientation(static_cast<u32>(index), dir))
            {
                query->setPosition(pos);
                query->setAngle(std::atan2(dir.y, dir.x));
                query->setAnswered(true);
            }
        }
    }
    else if (EventActivateReflections* reflections =
                 event->DynamicCast<EventActivateReflections>(EventActivateReflections::GetClassCRCStatic()))
    {
        m_reflectionsActive = reflections->getActive();
    }
    else if (EventChangeBankId* bank = event->DynamicCast<EventChangeBankId>(EventChangeBankId::GetClassCRCStatic()))
    {
        setTextureBank(bank->getBankId());
    }
    else if (EventChangePatch* patch = event->DynamicCast<EventChangePatch>(EventChangePatch::GetClassCRCStatic()))
    {
        if (patch->getClearAll())
        {
            m_patchChanges.clear();
            m_patchChangePending = true;
        }
        if (patch->getPatchId().isValid())
            setPatchChange(patch->getPatchId(), patch->getNewPatchId());
    }
}
} // namespace ZOR
