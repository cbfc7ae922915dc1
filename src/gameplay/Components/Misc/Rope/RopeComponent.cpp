#include "gameplay/Components/Misc/Rope/RopeComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysConstraint.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Environment/SoftPlatformParams.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 RopeComponentPi = 3.14159265f;

StringID ropeComponentMaterialId(const Path& path)
{
    return path.isEmpty() ? StringID() : path.getStringID();
}

Vec2d ropeComponentRightAxis(const Actor* actor)
{
    const f32 a = actor->getAngle();
    return Vec2d(std::cos(a), std::sin(a));
}
} // namespace

// ---------------------------------------------------------------- template

RopeComponent_Template::~RopeComponent_Template()
{
    releaseMaterials();
}

void RopeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    if (serializer->meetsConditionFlags(flags, 0x100))
    {
        serializer->Serialize("startExtremityExtraPath", m_startExtremityExtraPath);
        serializer->Serialize("endExtremityExtraPath", m_endExtremityExtraPath);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("startExtremityMaterial"))
    {
        m_startExtremityMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("endExtremityMaterial"))
    {
        m_endExtremityMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("gameMaterialPath", m_gameMaterialPath);
    serializer->Serialize("startExtremitySize", m_startExtremitySize);
    serializer->Serialize("endExtremitySize", m_endExtremitySize);
    serializer->Serialize("useSwingPlatform", m_useSwingPlatform);
    serializer->Serialize("disableRigid", m_disableRigid);
    serializer->Serialize("warnOneChildPerCut", m_warnOneChildPerCut);
    serializer->Serialize("orientWithActor", m_orientWithActor);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    if (serializer->OpenGroup("renderer"))
    {
        m_renderer.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("freeGameMaterialPath", m_freeGameMaterialPath);
    serializer->Serialize("startPieceGameMaterialPath", m_startPieceGameMaterialPath);
    serializer->Serialize("endPieceGameMaterialPath", m_endPieceGameMaterialPath);
    SoftPlatformParams::serializeActorForces(serializer, *this);
    serializer->Serialize("windMultiplier", m_windMultiplier);
    serializer->Serialize("gravityMultiplier", m_gravityMultiplier);
    SoftPlatformParams::serializeConstraintLimits(serializer, *this);
    serializer->Serialize("swayAmplitude", m_swayAmplitude);
    serializer->Serialize("swaySpeed", m_swaySpeed);
    serializer->Serialize("cutImpulse", m_cutImpulse);
    serializer->Serialize("limitAngle", m_limitAngle);
    serializer->Serialize("elastic", m_elastic);
    serializer->SerializeEnum("constraintPrecision", m_constraintPrecision);
    serializer->Serialize("reservedCount", m_reservedCount);
    serializer->Serialize("activeFx", m_activeFx);
    serializer->Serialize("maxSwingAngle", m_maxSwingAngle);
    serializer->Serialize("stiffPull", m_stiffPull);
    serializer->Serialize("swingForce", m_swingForce);
    serializer->Serialize("stiffDamping", m_stiffDamping);
    serializer->Serialize("freeDamping", m_freeDamping);
    serializer->Serialize("landingDragFactor", m_landingDragFactor);
    serializer->Serialize("dragDuration", m_dragDuration);
    serializer->Serialize("stiffOnSmallSizeGrab", m_stiffOnSmallSizeGrab);
    serializer->Serialize("stiffOnNormalSizeGrab", m_stiffOnNormalSizeGrab);
    serializer->Serialize("stackHangers", m_stackHangers);
    serializer->Serialize("leafAnimations", m_leafAnimations, flags);
    serializer->Serialize("lastLeafAnimation", m_lastLeafAnimation);
    serializer->Serialize("leafAngle", m_leafAngle);
    serializer->SerializeEnum("cutMode", m_cutMode);
}

void RopeComponent_Template::onTemplateLoaded(bool hotReload)
{
    GraphicComponent_Template::onTemplateLoaded(hotReload);
    ResourceContainer* resources = getTemplateResources();
    if (!m_extremitiesLoaded)
    {
        m_startExtremityMaterial.onLoaded(resources);
        m_endExtremityMaterial.onLoaded(resources);
        m_extremitiesLoaded = true;
    }
    m_rendererLoaded = m_renderer.onTemplateLoaded(resources);
    m_loadFailed = !m_rendererLoaded;
    const Path* paths[4] = {&m_gameMaterialPath, &m_freeGameMaterialPath, &m_startPieceGameMaterialPath,
                            &m_endPieceGameMaterialPath};
    for (u32 i = 0; i < 4; ++i)
        if (!paths[i]->isEmpty() &&
            !GameMaterialManager::requestGameMaterialInto(*paths[i], m_gameMaterials[i], "RopeComponent_Template"))
            m_loadFailed = true;
}

void RopeComponent_Template::onTemplateDelete(bool hotReload)
{
    releaseMaterials();
    GraphicComponent_Template::onTemplateDelete(hotReload);
}

void RopeComponent_Template::releaseMaterials()
{
    ResourceContainer* resources = getTemplateResources();
    if (m_extremitiesLoaded)
    {
        m_startExtremityMaterial.onUnLoaded(resources);
        m_endExtremityMaterial.onUnLoaded(resources);
        m_extremitiesLoaded = false;
    }
    if (m_rendererLoaded)
    {
        m_renderer.onTemplateDelete(resources);
        m_rendererLoaded = false;
    }
    for (const GameMaterial_Template*& material : m_gameMaterials)
        GameMaterialManager::releaseGameMaterialFrom(material);
}

// ---------------------------------------------------------------- component

RopeComponent::~RopeComponent()
{
    if (m_touchRegistered && m_actor != nullptr)
        if (DRCInteractManager* drc = DRCInteractManager::ms_instance)
            drc->unregisterActor(m_actor);
    m_rope.clear();
    delete m_cutEvent;
    m_cutEvent = nullptr;
}

const RopeComponent_Template* RopeComponent::ropeTemplate() const
{
    return getTemplateAs<RopeComponent_Template>();
}

void RopeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("drawStartExtremity", m_drawStartExtremity);
        serializer->Serialize("drawEndExtremity", m_drawEndExtremity);
        serializer->Serialize("widthMultiplier", m_widthMultiplier);
        serializer->Serialize("flipCurve", m_flipCurve);
        serializer->Serialize("reservedBool", m_reservedBool);
        serializer->Serialize("noTouchCut", m_noTouchCut);
        serializer->Serialize("defaultLength", m_defaultLength);
        serializer->Serialize("tensionForceFactor", m_tensionForceFactor);
        serializer->Serialize("stretchThreshold", m_stretchThreshold);
        serializer->Serialize("lengthMultiplier", m_lengthMultiplier);
        serializer->Serialize("segmentLength", m_segmentLength);
        serializer->Serialize("curveSampling", m_curveSampling);
        serializer->Serialize("reverseCurve", m_reverseCurve);
        serializer->Serialize("fadeDuration", m_fadeDuration);
        serializer->SerializeObject("cutEvent", m_cutEvent, getEventFactory(), flags);
        serializer->Serialize("warnOnce", m_warnOnce);
        serializer->SerializeEnum("startBindType", m_startBindType);
        serializer->Serialize("startBoneName", m_startBoneName);
        serializer->Serialize("rigidPull", m_rigidPull);
        serializer->Serialize("cutMargin", m_cutMargin);
        serializer->Serialize("resetOnCheckpoint", m_resetOnCheckpoint);
        serializer->Serialize("disableOwnerWhenFaded", m_disableOwnerWhenFaded);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0x0C))
    {
        serializer->Serialize("cut", m_cut);
        serializer->Serialize("cutLength", m_cutLength);
        serializer->Serialize("cutter", m_cutter);
    }
    serializer->endMeetsConditionFlags();
}

Vec2d RopeComponent::getRestDirection() const
{
    const RopeComponent_Template* tpl = ropeTemplate();
    if (tpl != nullptr && tpl->m_orientWithActor && m_actor != nullptr)
        return ropeComponentRightAxis(m_actor);
    return Vec2d(0.0f, -1.0f);
}

void RopeComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    GraphicComponent::onActorLoaded(hotReload);
    const RopeComponent_Template* tpl = ropeTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_renderer.onLoaded(tpl->m_renderer);
    GFXPrimitiveParam param = m_primitiveParam;
    m_renderer.getPatches().setCommonParam(param);
    if (tpl->m_swayAmplitude != 0.0f)
        m_swayPhase = Seeder::getSharedSeeder().getFloat() * 2.0f * RopeComponentPi - RopeComponentPi;
    m_lastLeaf = LeafGraph();
    m_hasLastLeaf = false;
    m_link = m_actor->GetComponent<LinkComponent>();
    m_fx = m_actor->GetComponent<FXControllerComponent>();
    m_sound = m_actor->GetComponent<SoundComponent>();
    m_leafMesh = m_actor->GetComponent<AnimMeshVertexComponent>();
    if (m_leafMesh != nullptr)
        m_leafMesh->setAlwaysUpdateBounds(true);
    // Enabling an enabled actor would activate it here, before its links
    // are finalised: only a disabled one is switched on.
    if (!m_actor->isStartPaused() && !m_actor->isEnabled())
        m_actor->setEnabled(true);
    m_actor->registerEvent(EventReleaseRope::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventQueryRopeCut::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTeleport::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
    m_renderer.scaleWidths(m_widthMultiplier);
}

void RopeComponent::onFinalizeLoad()
{
    GraphicComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    // The game materials' resources stay loaded with the actor.
    if (const RopeComponent_Template* tpl = ropeTemplate())
    {
        for (const GameMaterial_Template* material : tpl->m_gameMaterials)
        {
            if (material != nullptr && material->getResourceContainer() != nullptr)
                m_actor->getResourceContainer().addChild(material->getResourceContainer());
        }
    }
    WorldUpdate* update = WorldUpdate::getptr();
    AABB box = m_actor->getAABB();
    if (m_link != nullptr)
    {
        AIUtils::LinkIterator ropeEnds(m_link);
        if (Actor* child = ropeEnds.getNextActorWithTag(StringID(RopeEndTag)))
        {
            const Bind* bind = child->getParentBind();
            if (bind == nullptr || bind->m_parent == m_actor->getRef())
            {
                AIUtils::bindChild(m_actor, child);
                if (update != nullptr)
                    update->addChildDependency(m_actor, child);
            }
            const LinkComponent::ChildEntry* entry = ropeEnds.getChildEntry();
            if (entry != nullptr && entry->hasTag(StringID(AnimBoneTag)))
                if (auto* anim = child->GetComponent<AnimLightComponent>())
                    anim->setAnimFlag(AnimLightComponent::AnimFlag_BoneFollowed, true);
            box.grow(child->getAABB());
        }
        else
        {
            AIUtils::LinkIterator hangs(m_link);
            if (Actor* child = hangs.getNextActorWithTag(StringID(HangTag)))
            {
                const LinkComponent::ChildEntry* entry = hangs.getChildEntry();
                const bool onBone = entry != nullptr && entry->hasTag(StringID(AnimBoneTag));
                if (onBone)
                {
                    if (m_actor->getParentBind() == nullptr)
                        AIUtils::bindChild(child, m_actor);
                }
                else if (child->getParentBind() == nullptr)
                {
                    AIUtils::bindChild(m_actor, child);
                }
                if (update != nullptr)
                    update->addChildDependency(m_actor, child);
                if (onBone)
                    if (auto* anim = child->GetComponent<AnimLightComponent>())
                        anim->setAnimFlag(AnimLightComponent::AnimFlag_BoneFollowed, true);
                box.grow(child->getAABB());
            }
        }
    }
    // The rest line, widened by half the ribbon.
    const Vec2d from = m_actor->get2DPos();
    const Vec2d to = from + getRestDirection() * m_defaultLength;
    const f32 half = m_renderer.getMaxWidth() * 0.5f;
    box.grow(from - Vec2d(half, half));
    box.grow(from + Vec2d(half, half));
    box.grow(to - Vec2d(half, half));
    box.grow(to + Vec2d(half, half));
    m_actor->setAABB(box);
}

void RopeComponent::init()
{
    const RopeComponent_Template* tpl = ropeTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    if (m_restoreCut)
    {
        if (m_cut)
            warnChildren();
        if (tpl->m_cutMode == CutMode_WholeRope)
            return;
    }
    if (m_drawStartExtremity)
    {
        m_startPrimitive.m_material = &tpl->m_startExtremityMaterial;
        m_startPrimitive.setCommonParam(m_primitiveParam);
    }

    Rope::RopeInitData data;
    data.m_owner = m_actor;
    data.m_movingPolylineForceMultiplier = tpl->m_movingPolylineForceMultiplier;
    data.m_weightMultiplier = tpl->m_weightMultiplier;
    data.m_landingMultiplier = tpl->m_landingMultiplier;
    data.m_hitMultiplier = tpl->m_hitMultiplier;
    data.m_impulseMultiplier = tpl->m_impulseMultiplier;
    data.m_windMultiplier = tpl->m_windMultiplier;
    data.m_gravityMultiplier = tpl->m_gravityMultiplier;
    data.m_constraintPrecision = tpl->m_constraintPrecision;
    if (tpl->m_useSwingPlatform)
    {
        data.m_maxSwingAngle = tpl->m_maxSwingAngle.ToRadians();
        data.m_stiffPull = tpl->m_stiffPull;
        data.m_swingForce = tpl->m_swingForce;
        data.m_stiffDamping = tpl->m_stiffDamping;
        data.m_freeDamping = tpl->m_freeDamping;
        data.m_landingDragFactor = tpl->m_landingDragFactor;
        data.m_dragDuration = tpl->m_dragDuration;
        data.m_stiffOnSmallSizeGrab = tpl->m_stiffOnSmallSizeGrab;
        data.m_stiffOnNormalSizeGrab = tpl->m_stiffOnNormalSizeGrab;
        data.m_stackHangers = tpl->m_stackHangers;
    }
    data.m_gameMaterial = ropeComponentMaterialId(tpl->m_gameMaterialPath);
    data.m_freeGameMaterial = ropeComponentMaterialId(tpl->m_freeGameMaterialPath);
    data.m_startPieceGameMaterial = ropeComponentMaterialId(tpl->m_startPieceGameMaterialPath);
    data.m_endPieceGameMaterial = ropeComponentMaterialId(tpl->m_endPieceGameMaterialPath);
    data.m_defaultLength = m_defaultLength;
    data.m_lengthMultiplier = m_lengthMultiplier;
    data.m_segmentLength = m_segmentLength;
    data.m_curveSampling =
        boundDataCount(m_curveSampling, MaxCurveSampling, m_actor->getUserFriendly().cStr(), "curveSampling");
    data.m_tensionForceFactor = m_tensionForceFactor;
    data.m_fadeDuration = m_fadeDuration;
    data.m_stretchThreshold = m_stretchThreshold;
    data.m_cutMargin = m_cutMargin;
    data.m_minAngle = tpl->m_minAngle.ToRadians() + m_actor->getAngle();
    data.m_maxAngle = tpl->m_maxAngle.ToRadians() + m_actor->getAngle();
    data.m_minLengthOffset = tpl->m_minLengthOffset;
    data.m_maxLengthOffset = tpl->m_maxLengthOffset;
    data.m_stiffness = tpl->m_stiffness;
    data.m_damping = tpl->m_damping;
    data.m_uvLength = m_renderer.getTileLength();
    data.m_initFlags = 0;
    if (tpl->m_usePhantom)
        data.m_initFlags |= Rope::InitFlag_UsePhantom;
    if (tpl->m_limitAngle)
        data.m_initFlags |= Rope::InitFlag_LimitAngle;
    if (tpl->m_elastic)
        data.m_initFlags |= Rope::InitFlag_Elastic;
    if (m_reverseCurve)
        data.m_initFlags |= Rope::InitFlag_ReverseCurve;
    if (tpl->m_useSwingPlatform)
        data.m_initFlags |= Rope::InitFlag_SwingPlatform;
    if (tpl->m_disableRigid)
        data.m_initFlags |= Rope::InitFlag_RigidDisabled;
    if (m_rigidPull)
        data.m_initFlags |= Rope::InitFlag_RigidPull;
    data.m_direction = getRestDirection();
    data.m_startBind.init(ActorRef(m_actor->getRef()),
                          static_cast<Rope::RopeBind::Type>(m_startBindType <= 2 ? m_startBindType : 0),
                          m_startBoneName, true, Rope::NoIndex);

    Actor* endChild = nullptr;
    const LinkComponent::ChildEntry* endEntry = nullptr;
    bool hangChild = false;
    if (m_link != nullptr && !m_cut)
    {
        AIUtils::LinkIterator ropeEnds(m_link);
        endChild = ropeEnds.getNextActorWithTag(StringID(RopeEndTag));
        endEntry = endChild != nullptr ? ropeEnds.getChildEntry() : nullptr;
        if (endChild == nullptr)
        {
            AIUtils::LinkIterator hangs(m_link);
            endChild = hangs.getNextActorWithTag(StringID(HangTag));
            endEntry = endChild != nullptr ? hangs.getChildEntry() : nullptr;
            hangChild = endChild != nullptr;
        }
    }
    m_rope.setListener(this);
    if (endChild != nullptr)
    {
        m_rope.m_linkedEndActor = ActorRef(endChild->getRef());
        m_rope.setFlag(Rope::Flag_StraightenTowardsEnd, true);
        m_rope.setFlag(Rope::Flag_StartSwingDisabled, true);
        if (hangChild)
            m_rope.setFlag(Rope::Flag_EndFixed, true);
        StringID bone;
        Rope::RopeBind::Type type = Rope::RopeBind::Type_ActorPos;
        if (endEntry != nullptr && endEntry->getTagValue(StringID(ProceduralBoneTag), bone))
            type = Rope::RopeBind::Type_ProceduralBone;
        else if (endEntry != nullptr && endEntry->getTagValue(StringID(AnimBoneTag), bone))
            type = Rope::RopeBind::Type_AnimBone;
        else
            bone = StringID();
        data.m_endBind.init(ActorRef(endChild->getRef()), type, bone, true, Rope::NoIndex);
        m_rope.init(data);
        if (m_drawEndExtremity)
        {
            m_rope.getEndPrimitive().m_material = &tpl->m_endExtremityMaterial;
            if (!hangChild)
                m_rope.getEndPrimitive().setCommonParam(m_primitiveParam);
        }
    }
    else
    {
        if (m_cut)
        {
            // Rebuilt as the piece that was left hanging.
            if (data.m_startPieceGameMaterial.isValid())
                data.m_gameMaterial = data.m_startPieceGameMaterial;
            data.m_defaultLength = m_cutLength;
        }
        m_rope.init(data);
    }
    if (m_leafMesh != nullptr)
        initLeafs();
    m_lastPosition = m_actor->getPos();
    m_initialised = true;
    updateExtremities();
    updateAABB();
}

void RopeComponent::onBecomeActive()
{
    GraphicComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    if (!m_initialised)
        init();
    if (!m_touchRegistered)
    {
        const GameManager* game = GameManager::s_instance;
        if ((game != nullptr && game->isTouchScreenGame()) || !m_noTouchCut)
        {
            if (DRCInteractManager* drc = DRCInteractManager::ms_instance)
            {
                drc->registerActor(m_actor, 10);
                m_touchRegistered = true;
            }
        }
    }
    m_rope.registerPhysics();
    const RopeComponent_Template* tpl = ropeTemplate();
    if (m_fx != nullptr && tpl != nullptr)
    {
        if (m_activeFxHandle != 0xFFFFFFFFu && tpl->m_activeFx.isValid())
            m_fx->stopFXFromName(tpl->m_activeFx, false);
        m_activeFxHandle = tpl->m_activeFx.isValid() ? m_fx->playFX(tpl->m_activeFx) : 0xFFFFFFFFu;
    }
}

void RopeComponent::onBecomeInactive()
{
    GraphicComponent::onBecomeInactive();
    m_rope.unregisterPhysics();
    if (m_touchRegistered)
    {
        if (DRCInteractManager* drc = DRCInteractManager::ms_instance)
            if (m_actor != nullptr)
                drc->unregisterActor(m_actor);
        m_touchRegistered = false;
    }
    const RopeComponent_Template* tpl = ropeTemplate();
    if (m_fx != nullptr && tpl != nullptr && m_activeFxHandle != 0xFFFFFFFFu && tpl->m_activeFx.isValid())
        m_fx->stopFXFromName(tpl->m_activeFx, false);
    m_activeFxHandle = 0xFFFFFFFFu;
}

void RopeComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (m_teleportPending)
    {
        m_teleportPending = false;
        Transform3d from;
        from.m_pos = m_lastPosition;
        Transform3d to;
        to.m_pos = m_actor->getPos();
        m_rope.onTeleport(from, to);
    }
    m_lastPosition = m_actor->getPos();
    processAlpha(dt);
    m_rope.update(dt);

    if (m_sound != nullptr && m_sound->findInputIndex(StringID(TensionInput)) != 0xFFFFFFFFu)
    {
        // The change of tension per logic step; with no step known yet
        // there is no rate to give.
        const f32 step = Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
        if (step != 0.0f)
        {
            EventSetFloatInput input;
            input.setInputId(StringID(TensionInput));
            input.setValue((m_rope.getTension() - m_rope.getPreviousTension()) / step);
            m_sound->onEvent(&input);
        }
    }

    if (m_leavesReady)
        updateLeafs();
    updateOrientedGravity();
    updateSway();
    if (m_disableWhenEmpty && m_rope.getSectionCount() == 0)
        m_actor->setEnabled(false);
    updateExtremities();
    updateAABB();
}

void RopeComponent::updateOrientedGravity()
{
    const RopeComponent_Template* tpl = ropeTemplate();
    if (tpl == nullptr || !tpl->m_orientWithActor || m_rope.getSectionCount() == 0)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    const Vec2d g =
        world != nullptr ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth()) : PhysWorld::DefaultGravity;
    Rope::RopeSection& section = m_rope.getSection(0);
    if (section.m_platform == nullptr)
        return;
    const u32 count = section.m_platform->getBodyCount();
    const bool bound = section.m_startBind.m_actor.isValid() || section.m_endBind.m_actor.isValid();
    const Vec2d override = count >= 3 && bound ? ropeComponentRightAxis(m_actor) * g.norm() : g;
    for (u32 i = 0; i < count; ++i)
        if (PhysBody* body = section.m_platform->getBody(i))
            body->m_gravityOverride = override;
}

void RopeComponent::updateSway()
{
    const RopeComponent_Template* tpl = ropeTemplate();
    if (tpl == nullptr || tpl->m_swayAmplitude == 0.0f || m_rope.getSectionCount() == 0)
        return;
    Rope::RopeSection& section = m_rope.getSection(0);
    SoftPlatform* platform = section.m_platform;
    if (platform == nullptr)
        return;
    const bool bound = section.m_startBind.m_actor.isValid() || section.m_endBind.m_actor.isValid();
    if (!bound || !platform->getHangingActors().empty())
        return;
    for (u32 s = 0; s < m_rope.getStepCount(); ++s)
    {
        m_swayPhase += tpl->m_swaySpeed * Rope::FixedStep;
        m_swayPhase = std::fmod(m_swayPhase, 2.0f * RopeComponentPi);
        if (m_swayPhase < 0.0f)
            m_swayPhase += 2.0f * RopeComponentPi;
        if (platform->getBodyCount() >= 3)
        {
            PhysBody* b0 = platform->getBody(0);
            PhysBody* b1 = platform->getBody(1);
            if (b0 == nullptr || b1 == nullptr)
                continue;
            const f32 a = m_actor->getAngle() + std::sin(m_swayPhase) * tpl->m_swayAmplitude;
            b1->setPos(b0->m_pos + Vec2d(std::cos(a), std::sin(a)) * (b1->m_pos - b0->m_pos).norm());
        }
    }
}

u32 RopeComponent::packedColor(f32 alphaFactor) const
{
    const Color& c = m_primitiveParam.m_colorFactor;
    auto channel = [](f32 v) -> u32
    {
        const f32 scaled = v * 256.0f;
        // A NaN channel packs as 0, like a negative one.
        return !(scaled > 0.0f) ? 0u : (scaled >= 255.0f ? 255u : static_cast<u32>(scaled));
    };
    // The quad's packed colour holds red in its low byte.
    return (channel(c.m_a * alphaFactor) << 24) | (channel(c.m_b) << 16) | (channel(c.m_g) << 8) | channel(c.m_r);
}

void RopeComponent::updateExtremities()
{
    const RopeComponent_Template* tpl = ropeTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    if (m_drawStartExtremity)
    {
        m_startPrimitive.m_color = packedColor(1.0f);
        m_startPrimitive.m_size = Vec2d(tpl->m_startExtremitySize.x * scale.x, tpl->m_startExtremitySize.y * scale.y);
        Vec3d pos = m_actor->getPos();
        if (m_rope.getSectionCount() > 0 && !m_rope.getSection(0).m_startBind.getPos(pos))
            pos = m_actor->getPos();
        m_startPrimitive.m_pos = pos;
        m_startPrimitive.m_angle = m_actor->getAngle() + (m_reverseCurve ? RopeComponentPi : 0.0f);
        m_startPrimitive.m_material = &tpl->m_startExtremityMaterial;
    }
    if (m_drawEndExtremity)
    {
        Quad3DPrim& end = m_rope.getEndPrimitive();
        Vec3d pos;
        if (!m_rope.getEndPos(pos))
        {
            const Vec2d rest = m_actor->get2DPos() + getRestDirection() * m_defaultLength;
            pos = Vec3d(rest.x, rest.y, m_actor->getDepth());
        }
        end.m_pos = pos;
        end.m_color = packedColor(m_rope.getEndAlpha());
        end.m_size = Vec2d(tpl->m_endExtremitySize.x * scale.x, tpl->m_endExtremitySize.y * scale.y);
        end.m_angle = m_reverseCurve ? RopeComponentPi : 0.0f;
        end.m_material = &tpl->m_endExtremityMaterial;
    }
}

void RopeComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    AABB box(m_actor->get2DPos());
    if (m_drawStartExtremity)
    {
        const Vec2d half = m_startPrimitive.m_size * 0.5f;
        box.grow(m_actor->get2DPos() - half);
        box.grow(m_actor->get2DPos() + half);
    }
    m_rope.updateAABB(box, m_renderer.getMaxWidth(), m_drawEndExtremity);
    AABB actorBox = m_actor->getAABB();
    actorBox.grow(box);
    if (Actor* end = AIUtils::getActor(m_rope.m_linkedEndActor))
        actorBox.grow(end->getAABB());
    m_actor->setAABB(actorBox);
}

void RopeComponent::batchPrimitives(const vector<View*>& views)
{
    if (!m_initialised || m_actor == nullptr)
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    m_renderer.getPatches().setCommonParam(m_primitiveParam);
    const f32 depth = m_actor->getDepth();
    // The curve is stored relative to the actor: the patches carry its depth.
    m_renderer.getPatches().m_depth = depth;
    if (adapter != nullptr && m_drawStartExtremity)
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_startPrimitive, depth,
                                                                       m_actor->getRef());
    m_renderer.prepareDraw();
    m_rope.batchPrimitives(m_renderer, views, m_flipCurve);
    m_renderer.draw(views, m_actor->getRef());
    Vec3d endPos;
    if (adapter != nullptr && m_drawEndExtremity && !m_restoreCut && m_rope.getEndPos(endPos))
        adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_rope.getEndPrimitive(), depth,
                                                                       m_actor->getRef());
}

void RopeComponent::onEvent(Event* event)
{
    GraphicComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (m_initialised)
        m_rope.onEvent(event);
    if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
        m_teleportPending = true;
    else if (event->IsClassCRC(EventReleaseRope::GetClassCRCStatic()))
        release(event);
    else if (event->IsClassCRC(EventQueryRopeCut::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventQueryRopeCut*>(event);
        query->setIsCut(m_rope.hasFlag(Rope::Flag_WasCut));
        query->setLastCutVecA(m_cutPoint);
        query->setLastCutVecB(m_cutDirection);
    }
    else if (event->IsClassCRC(EventDRCInteract::GetClassCRCStatic()))
        swipe(event);
}

void RopeComponent::release(Event* event)
{
    WorldUpdate* update = WorldUpdate::getptr();
    bool hasRopeEnd = false;
    if (m_link != nullptr)
    {
        AIUtils::LinkIterator ropeEnds(m_link);
        while (Actor* child = ropeEnds.getNextActorWithTag(StringID(RopeEndTag)))
        {
            hasRopeEnd = true;
            const Bind* bind = child->getParentBind();
            if (update != nullptr && (bind == nullptr || bind->m_parent == m_actor->getRef()))
                update->removeChildDependency(m_actor, child);
        }
        if (!hasRopeEnd)
        {
            AIUtils::LinkIterator hangs(m_link);
            while (Actor* child = hangs.getNextActorWithTag(StringID(HangTag)))
            {
                if (child->getParentBind() != nullptr)
                    continue;
                if (AIUtils::isDescendant(child, m_actor))
                    AIUtils::unbindChild(child, m_actor);
                AIUtils::bindChild(m_actor, child);
                if (update != nullptr)
                    update->removeChildDependency(m_actor, child);
            }
        }
    }
    m_rope.processReleaseEndActor(static_cast<EventReleaseRope*>(event), m_disableOwnerWhenFaded);
}

void RopeComponent::swipe(Event* event)
{
    if (m_noTouchCut || m_actor == nullptr)
        return;
    // The main player: the first of the game manager's player walk.
    if (const GameManager* game = GameManager::s_instance)
    {
        const PlayerIterator it;
        u32 index = 0, end = 0, offset = 0;
        it.init(index, end, offset, game->getPlayerIteratorBase());
        it.browse(index, end, offset);
        const Player* player = index < end ? game->getPlayer(it.slotOf(index, end, offset)) : nullptr;
        const Actor* playerActor = player != nullptr ? player->getActor() : nullptr;
        if (playerActor != nullptr && DepthRange(playerActor->getDepth()) != DepthRange(m_actor->getDepth()))
            return;
    }
    if (m_leavesReady)
        updateLeafs();
    const RopeComponent_Template* tpl = ropeTemplate();
    m_rope.processDRCInteract(static_cast<EventDRCInteract*>(event), tpl != nullptr ? tpl->m_hitMultiplier : 1.0f);
}

void RopeComponent::warnChildren()
{
    if (m_warnOnce && m_warned)
        return;
    const RopeComponent_Template* tpl = ropeTemplate();
    EventTrigger fallback;
    fallback.setActivated(true);
    Event* event = m_cutEvent != nullptr ? m_cutEvent : &fallback;
    event->setActivator(m_cutter);
    if (m_actor != nullptr)
        event->setSender(m_actor->getRef());
    if (m_link != nullptr)
    {
        if (tpl != nullptr && tpl->m_warnOneChildPerCut)
        {
            if (m_cutCount < m_link->getChildren().size())
                if (Pickable* child = m_link->getChildObject(m_link->getChildren()[m_cutCount].m_path))
                    child->onEvent(event);
        }
        else if (EventDelayHandler* delay = EventDelayHandler::s_instance)
        {
            delay->sendEventToChildren(m_link, event, false, false);
        }
        else
        {
            m_link->sendEventToChildren(event, false);
        }
    }
    if (Actor* end = AIUtils::getActor(m_rope.m_linkedEndActor))
        end->onEvent(event);
    m_warned = true;
    ++m_cutCount;
}

void RopeComponent::onRopeCut(Rope* rope, Rope::RopeSection& section, const Vec2d& point, const Vec2d& direction,
                              ObjectRef cutter, u32 sectionIndex)
{
    (void)sectionIndex;
    m_cutDirection = direction;
    m_cutPoint = point;
    m_cut = true;
    m_cutLength = rope->getSectionCount() > 0 ? rope->getSection(0).getLength() : 0.0f;
    const RopeComponent_Template* tpl = ropeTemplate();
    const u32 mode = tpl != nullptr ? tpl->m_cutMode : CutMode_Nothing;
    if (mode == CutMode_WholeRope)
        rope->setFlag(Rope::Flag_FadeAll, true);
    else if (mode == CutMode_StartPiece)
        rope->setFlag(Rope::Flag_FadeStartPiece, true);
    else if (mode == CutMode_EndPiece)
        rope->setFlag(Rope::Flag_FadeEndPiece, true);
    m_cutter = cutter;
    warnChildren();
    if (m_actor != nullptr)
    {
        EventTutoSuccess success;
        success.setSender(m_actor->getRef());
        m_actor->onEvent(&success);
    }
    if (m_fx != nullptr)
    {
        const u32 handle = m_fx->playFX(StringID(CutFx));
        m_fx->setFXPosFromHandle(handle, Vec3d(point.x, point.y, m_actor != nullptr ? m_actor->getDepth() : 0.0f),
                                 true);
    }

    recomputeLeafsData();

    const bool falls = !section.m_startBind.m_actor.isValid() && !section.m_endBind.m_actor.isValid();
    if (falls && tpl != nullptr)
    {
        const PhysWorld* world = PhysWorld::getptr();
        const Vec2d g = world != nullptr && m_actor != nullptr
                            ? world->getGravity(m_actor->get2DPos(), m_actor->getDepth())
                            : PhysWorld::DefaultGravity;
        const f32 gl = g.norm();
        const Vec2d push = gl > 0.00001f ? g * (-tpl->m_cutImpulse / gl) : Vec2d(0.0f, 0.0f);
        auto pushAll = [&](Rope::RopeSection& s)
        {
            if (s.m_platform == nullptr)
                return;
            for (u32 i = 0; i < s.m_platform->getBodyCount(); ++i)
                if (PhysBody* body = s.m_platform->getBody(i))
                    body->m_force += push;
        };
        pushAll(section);
        if (rope->getSectionCount() > 0 && rope->getSection(0).getBodyCount() <= 2)
        {
            pushAll(rope->getSection(0));
            m_disableWhenEmpty = true;
        }
    }
}

void RopeComponent::onCheckpointLoaded()
{
    GraphicComponent::onCheckpointLoaded();
    if (m_resetOnCheckpoint)
    {
        m_cut = false;
        m_cutLength = 1.0f;
        m_cutter = ObjectRef();
        if (m_actor != nullptr)
            m_actor->setEnabled(true);
    }
    else if (m_cut)
    {
        m_restoreCut = true;
    }
}

void RopeComponent::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    m_rope.clear();
}

void RopeComponent::onStartDestroy(bool hotReload)
{
    GraphicComponent::onStartDestroy(hotReload);
    m_rope.startDestroy();
}

void RopeComponent::onUnloadResources()
{
    GraphicComponent::onUnloadResources();
    m_renderer.getPatches().onUnloadResources();
}

void RopeComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    m_renderer.getPatches().onResourceLoaded();
}

void RopeComponent::onResourceReady()
{
    GraphicComponent::onResourceReady();
    if (m_leafMesh != nullptr && !m_leavesReady)
        initLeafsAniMeshData();
}

// ---------------------------------------------------------------- leaves

void RopeComponent::initLeafs()
{
    const RopeComponent_Template* tpl = ropeTemplate();
    m_leafMesh->getRuntime().clear();
    m_leafMesh->computePartition(true);
    m_leaves.clear();
    m_hasLastLeaf = false;
    if (tpl == nullptr || m_rope.getSectionCount() == 0 || tpl->m_leafAnimations.empty())
        return;
    for (u32 k = 0; k < m_rope.getSectionCount(); ++k)
    {
        const u32 n = m_rope.getSection(k).getBodyCount();
        for (u32 j = 0; j + 1 < n; ++j)
        {
            m_leaves.push_back(LeafGraph());
            initLeaf(m_leaves[m_leaves.size() - 1], false, k, j);
        }
    }
    const u32 n = m_rope.getSection(0).getBodyCount();
    if (n >= 1)
    {
        initLeaf(m_lastLeaf, true, 0, n - 1);
        m_hasLastLeaf = true;
    }
    if (m_leafMesh->getAnimMeshVertex() != nullptr)
        initLeafsAniMeshData();
}

void RopeComponent::initLeaf(LeafGraph& leaf, bool isLast, u32 sectionIndex, u32 bodyIndex)
{
    const RopeComponent_Template* tpl = ropeTemplate();
    const u32 count = tpl->m_leafAnimations.size();
    leaf.m_animName =
        isLast ? tpl->m_lastLeafAnimation : tpl->m_leafAnimations[Seeder::getSharedSeeder().getU32() % count];
    leaf.m_animIndex = LeafGraph::Unset;
    leaf.m_runtimeIndex = LeafGraph::Unset;
    leaf.m_sectionIndex = sectionIndex;
    leaf.m_bodyIndex = bodyIndex;
    const PhysBody* body = m_rope.getSection(sectionIndex).m_platform->getBody(bodyIndex);
    leaf.m_pos = body != nullptr ? body->m_pos : Vec2d(0.0f, 0.0f);
    const f32 a = tpl->m_leafAngle.ToRadians();
    leaf.m_dir = Vec2d(std::sin(a), -std::cos(a));
}

void RopeComponent::initLeafsAniMeshData()
{
    for (u32 i = m_leaves.size(); i-- > 0;)
        showLeaf(m_leaves[i]);
    if (m_hasLastLeaf)
        showLeaf(m_lastLeaf);
    m_leafMesh->setAlwaysUpdateBounds(false);
    m_leavesReady = true;
}

void RopeComponent::showLeaf(LeafGraph& leaf)
{
    if (leaf.m_animIndex != LeafGraph::Unset || m_actor == nullptr)
        return;
    const AnimMeshVertex* data = m_leafMesh->getAnimMeshVertex();
    if (data == nullptr)
        return;
    leaf.m_animIndex = data->getAnimIndexByFriendly(leaf.m_animName);
    if (leaf.m_animIndex == LeafGraph::Unset)
        return;
    AnimMeshVertexComponent::RuntimeList& runtime = m_leafMesh->getRuntime();
    leaf.m_runtimeIndex = runtime.size();
    SingleAnimDataRuntime entry;
    entry.setAnim(leaf.m_animIndex);
    entry.m_transform.setFrom(Vec3d(leaf.m_pos.x, leaf.m_pos.y, m_actor->getDepth()), leaf.m_dir, m_actor->getScale(),
                              m_actor->isFlipped());
    runtime.push_back(entry);
    m_leafMesh->computePartition(true);
}

void RopeComponent::hideLeaf(LeafGraph& leaf)
{
    leaf.m_sectionIndex = LeafGraph::Unset;
    leaf.m_bodyIndex = LeafGraph::Unset;
    AnimMeshVertexComponent::RuntimeList& runtime = m_leafMesh->getRuntime();
    if (leaf.m_runtimeIndex < runtime.size())
        runtime[leaf.m_runtimeIndex].m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    leaf.m_runtimeIndex = LeafGraph::Unset;
}

void RopeComponent::updateLeafs()
{
    if (m_leafMesh == nullptr || (m_leaves.empty() && !m_hasLastLeaf))
        return;
    for (LeafGraph& leaf : m_leaves)
        updateLeaf(leaf);
    if (m_hasLastLeaf)
        updateLeaf(m_lastLeaf);
}

void RopeComponent::updateLeaf(LeafGraph& leaf)
{
    AnimMeshVertexComponent::RuntimeList& runtime = m_leafMesh->getRuntime();
    if (leaf.m_runtimeIndex >= runtime.size())
        return;
    if (leaf.m_sectionIndex >= m_rope.getSectionCount() ||
        leaf.m_bodyIndex >= m_rope.getSection(leaf.m_sectionIndex).getBodyCount())
    {
        hideLeaf(leaf);
        return;
    }
    const Rope::RopeSection& section = m_rope.getSection(leaf.m_sectionIndex);
    const SoftPlatform* platform = section.m_platform;
    const PhysBody* body = platform->getBody(leaf.m_bodyIndex);
    if (body == nullptr)
        return;
    Vec2d dir = ropeComponentRightAxis(m_actor);
    for (u32 c = 0; c < platform->getConstraintCount(); ++c)
    {
        const PhysConstraint* constraint = platform->getConstraint(c);
        if (constraint == nullptr || constraint->m_bodyB != body || constraint->m_bodyA == nullptr)
            continue;
        const Vec2d d = body->m_pos - constraint->m_bodyA->m_pos;
        const f32 l = d.norm();
        dir = l > 0.00001f ? d / l : Vec2d(0.0f, 0.0f);
        break;
    }
    const RopeComponent_Template* tpl = ropeTemplate();
    leaf.m_pos = body->m_pos;
    leaf.m_dir = dir.Rotate(tpl != nullptr ? tpl->m_leafAngle.ToRadians() : 0.0f);
    SingleAnimDataRuntime& entry = runtime[leaf.m_runtimeIndex];
    entry.m_transform.setFrom(Vec3d(leaf.m_pos.x, leaf.m_pos.y, m_actor->getDepth()), leaf.m_dir, m_actor->getScale(),
                              m_actor->isFlipped());
    entry.m_color = Color(1.0f, 1.0f, 1.0f, section.m_alpha);
}

void RopeComponent::recomputeLeafsData()
{
    if (m_leafMesh == nullptr)
        return;
    for (LeafGraph& leaf : m_leaves)
        recomputeLeaf(leaf);
    if (m_hasLastLeaf)
        recomputeLeaf(m_lastLeaf);
}

void RopeComponent::recomputeLeaf(LeafGraph& leaf)
{
    if (leaf.m_runtimeIndex == LeafGraph::Unset)
        return;
    for (u32 k = 0; k < m_rope.getSectionCount(); ++k)
    {
        const SoftPlatform* platform = m_rope.getSection(k).m_platform;
        for (u32 b = 0; platform != nullptr && b < platform->getBodyCount(); ++b)
        {
            const PhysBody* body = platform->getBody(b);
            if (body != nullptr && std::fabs(body->m_pos.x - leaf.m_pos.x) <= 0.00001f &&
                std::fabs(body->m_pos.y - leaf.m_pos.y) <= 0.00001f)
            {
                leaf.m_sectionIndex = k;
                leaf.m_bodyIndex = b;
                return;
            }
        }
    }
    hideLeaf(leaf);
}
} // namespace ZOR
