#include "gameplay/Components/Misc/Breakable/BreakableAIComponent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <cmath>

namespace ZOR
{
// ---- template

void BreakableAIComponent_Template::DestructionStage::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("hitAnim", m_hitAnim);
    serializer->Serialize("breakAnim", m_breakAnim);
    serializer->Serialize("breakAnimFromBehind", m_breakAnimFromBehind);
    serializer->Serialize("immediateAnim", m_immediateAnim);
}

void BreakableAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("frontDamage", m_frontDamage);
    serializer->Serialize("backDamage", m_backDamage);
    serializer->Serialize("lookAngleOffset", m_lookAngleOffset);
    serializer->Serialize("hitConeAngle", m_hitConeAngle);
    serializer->Serialize("rebuildAnim", m_rebuildAnim);
    serializer->Serialize("checkHitSide", m_checkHitSide);
    serializer->Serialize("destructionStages", m_destructionStages, flags);
    serializer->Serialize("brokenAnim", m_brokenAnim);
    serializer->Serialize("brokenAnimFromBehind", m_brokenAnimFromBehind);
    serializer->Serialize("resetOnCheckpoint", m_resetOnCheckpoint);
}

// ---- component

void BreakableAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent");
    AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("stageIndex", m_stageIndex);
        serializer->Serialize("stagesReached", m_stagesReached);
    }
    serializer->endMeetsConditionFlags();
}

const BreakableAIComponent_Template* BreakableAIComponent::getBreakableTemplate() const
{
    return getTemplateAs<BreakableAIComponent_Template>();
}

u32 BreakableAIComponent::getStageCount() const
{
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    return t != nullptr ? t->m_destructionStages.size() : 0u;
}

void BreakableAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_polylineComponent = m_actor->GetComponent<PolylineComponent>();
    m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventQueryCanStickOrCollide::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBreakableBreak::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBreakableQuery::GetClassCRCStatic(), this);
    setCollisionOn(true);
}

void BreakableAIComponent::setCollisionOn(bool on)
{
    if (m_phantomComponent != nullptr)
    {
        EventDisableCollision disable;
        disable.setDisable(!on);
        m_phantomComponent->onEvent(&disable);
    }
    if (m_polylineComponent != nullptr)
        m_polylineComponent->setDisabled(!on);
}

void BreakableAIComponent::setAnimation(const StringID& anim)
{
    if (m_animLightComponent != nullptr && anim.isValid())
        m_animLightComponent->setAnim(anim);
}

void BreakableAIComponent::setDefaultAnimation()
{
    if (m_animLightComponent == nullptr || m_animLightComponent->getTemplate() == nullptr)
        return;
    setAnimation(m_animLightComponent->getTemplate()->m_defaultAnim);
}

void BreakableAIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(HitStim::GetClassCRCStatic()))
    {
        processStim(static_cast<HitStim*>(event));
    }
    else if (event->IsClassCRC(EventQueryCanStickOrCollide::GetClassCRCStatic()))
    {
        static_cast<EventQueryCanStickOrCollide*>(event)->setCanCollide(!isBroken());
    }
    else if (event->IsClassCRC(EventBreakableBreak::GetClassCRCStatic()))
    {
        processBreakEvent(static_cast<const EventBreakableBreak*>(event));
    }
    else if (event->IsClassCRC(EventBreakableQuery::GetClassCRCStatic()))
    {
        auto* query = static_cast<EventBreakableQuery*>(event);
        query->setIsBroken(m_rebuildPending ? false : isBroken());
        query->setIsBreakable(true);
        query->setCanBreak(m_isRebuilding ? false : !m_isPlayingStage);
    }
}

u32 BreakableAIComponent::computeStagesReached() const
{
    const AIComponent_Template* base = getAITemplate();
    const u32 stages = getStageCount();
    const f32 initial = base != nullptr ? static_cast<f32>(base->m_health) : 0.0f;
    // With an initial health of 0 (or no stages) there is no damage per
    // stage to divide by: the damage reaches no stage.
    if (stages == 0 || initial == 0.0f)
        return 0;
    // No health left reaches the last stage: the float quotient may fall
    // just short of the stage count (64 health over 7 stages gives 6.9999995).
    if (m_health == 0)
        return stages;
    const f32 perStage = initial / static_cast<f32>(stages);
    const f32 reached = (initial - static_cast<f32>(m_health)) / perStage;
    // A health restored from a save may lie far beyond the template's on
    // either side: the quotient then leaves the u32 range (-1 over 2 stages
    // with a health of 2^31 - 1 asks 4.29e9 stages). Below 0 reaches no
    // stage, beyond the range the last.
    const u32 count = Math::checkedFloatToInt<u32>(reached);
    return count < stages ? count : stages;
}

void BreakableAIComponent::processStim(HitStim* stim)
{
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    if (stim == nullptr || m_actor == nullptr || t == nullptr)
        return;
    if (stim->getSender() == m_actor->getRef())
        return;
    if (!AIUtils::isDamageHit(stim, m_faction))
        return;
    if (m_isPlayingStage || m_stageIndex >= getStageCount())
        return;
    const Vec2d look =
        AIUtils::getLookDir(m_actor->getAngle() + t->m_lookAngleOffset.ToRadians(), m_actor->isFlipped());
    const Vec2d d = stim->getDirection();
    const f32 along = look.x * d.x + look.y * d.y;
    if (t->m_hitConeAngle.ToRadians() != 0.0f && std::fabs(along) < std::cos(t->m_hitConeAngle.ToRadians()))
        return;
    Actor* sender = AIUtils::getActor(stim->getSender());
    if (t->m_checkHitSide)
    {
        if (stim->getContacts().size() == 0)
            return;
        const SCollidableContact& contact = stim->getContacts()[0];
        f32 side = 0.0f;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        if (contact.m_edgeIndex != SCollidableContact::NoEdge)
            AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
        if (polyline != nullptr && edge != nullptr)
        {
            const Vec2d& e = edge->m_direction;
            side = e.x * d.y - e.y * d.x;
        }
        else if (sender != nullptr)
        {
            const Vec2d own = m_actor->get2DPos();
            const Vec2d from = sender->get2DPos();
            side = look.x * (own.x - from.x) + look.y * (own.y - from.y);
        }
        if (side > 0.0f)
            return;
    }
    m_hitSide = along < 0.0f ? 1 : -1;
    const u32 damage = m_hitSide > 0 ? t->m_frontDamage : t->m_backDamage;
    receiveHit(stim, damage == BreakableAIComponent_Template::UseLevelDamage, damage);
    m_stagesReached = computeStagesReached();
    const bool broke = isBroken();
    if (broke)
        deactivateActor();
    if (sender != nullptr)
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        success.setHitFlagA(broke);
        success.setHitFlagB(true);
        sender->onEvent(&success);
    }
}

void BreakableAIComponent::deactivateActor()
{
    setCollisionOn(false);
    if (m_actor == nullptr)
        return;
    EventDead dead;
    dead.setSender(m_actor->getRef());
    m_actor->onEvent(&dead);
}

void BreakableAIComponent::processBreakEvent(const EventBreakableBreak* event)
{
    if (event == nullptr)
        return;
    if (event->getDoBreak())
    {
        if (event->getImmediate())
        {
            setBrokenImmediate();
        }
        else
        {
            m_breakPending = true;
            m_rebuildPending = false;
        }
    }
    else if (event->getImmediate())
    {
        rebuildImmediate();
    }
    else
    {
        m_breakPending = false;
        m_rebuildPending = true;
    }
}

void BreakableAIComponent::rebuildImmediate()
{
    // Collision is not switched back on here.
    m_isRebuilding = false;
    m_rebuildPending = false;
    m_stageIndex = 0;
    m_stagesReached = 0;
    setDefaultAnimation();
    m_isPlayingStage = false;
}

void BreakableAIComponent::setBrokenImmediate()
{
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    if (t == nullptr || m_stageIndex >= getStageCount())
        return;
    const StringID& anim = t->m_destructionStages[m_stageIndex].m_immediateAnim;
    if (!anim.isValid())
        return;
    setAnimation(anim);
    m_breakPending = false;
    ++m_stageIndex;
    m_stagesReached = m_stageIndex;
    m_isRebuilding = false;
    m_isPlayingStage = false;
}

bool BreakableAIComponent::playNextAvailableDestruction()
{
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    const u32 stages = getStageCount();
    if (t == nullptr)
        return false;
    if (m_stageIndex == m_stagesReached || m_stageIndex >= stages)
        return false;
    for (;;)
    {
        const BreakableAIComponent_Template::DestructionStage& stage = t->m_destructionStages[m_stageIndex];
        if (stage.m_breakAnim.isValid())
        {
            m_isPlayingStage = true;
            const bool behind = m_hitSide == -1 && stage.m_breakAnimFromBehind.isValid();
            setAnimation(behind ? stage.m_breakAnimFromBehind : stage.m_breakAnim);
            m_isRebuilding = false;
            if (m_stageIndex + 1 == stages && m_actor != nullptr)
            {
                EventDisableDRCInteraction disable;
                disable.setDisable(true);
                m_actor->onEvent(&disable);
            }
            return true;
        }
        ++m_stageIndex;
        if (m_stageIndex == stages)
            break;
        if (m_stageIndex == m_stagesReached)
            return false;
    }
    if (m_actor != nullptr)
    {
        EventDisableDRCInteraction disable;
        disable.setDisable(true);
        m_actor->onEvent(&disable);
    }
    if (m_hitSide == -1 && t->m_brokenAnimFromBehind.isValid())
        setAnimation(t->m_brokenAnimFromBehind);
    else
        setAnimation(t->m_brokenAnim);
    m_isRebuilding = false;
    return true;
}

void BreakableAIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    if (t == nullptr)
        return;
    const u32 stages = getStageCount();
    if (m_breakPending)
    {
        // An event break shows the stages; collision stays on.
        m_stagesReached = stages;
        playNextAvailableDestruction();
        m_breakPending = false;
    }
    else if (m_rebuildPending)
    {
        m_stageIndex = 0;
        m_stagesReached = 0;
        m_rebuildPending = false;
        setAnimation(t->m_rebuildAnim);
        m_isRebuilding = true;
        m_isPlayingStage = false;
    }
    else if (m_hitSide != 0)
    {
        if (!playNextAvailableDestruction() && m_stageIndex < stages)
            setAnimation(t->m_destructionStages[m_stageIndex].m_hitAnim);
        m_hitSide = 0;
    }
    else if (m_isRebuilding)
    {
        if (m_animLightComponent != nullptr && m_animLightComponent->isSubAnimFinished())
        {
            setCollisionOn(true);
            m_isRebuilding = false;
            setDefaultAnimation();
        }
    }
    else if (m_isPlayingStage)
    {
        if (m_animLightComponent != nullptr && m_animLightComponent->isSubAnimFinished())
        {
            m_isPlayingStage = false;
            ++m_stageIndex;
            if (m_stageIndex < stages)
                playNextAvailableDestruction();
        }
    }
}

void BreakableAIComponent::onBecomeActive()
{
    AIComponent::onBecomeActive();
    if (m_isPlayingStage)
        return;
    if (m_breakPending)
        setBrokenImmediate();
    else if (m_rebuildPending)
        rebuildImmediate();
}

void BreakableAIComponent::onCheckpointLoaded()
{
    AIComponent::onCheckpointLoaded();
    const BreakableAIComponent_Template* t = getBreakableTemplate();
    if (t == nullptr || m_animLightComponent == nullptr)
        return;
    if (t->m_resetOnCheckpoint)
    {
        m_stageIndex = 0;
        m_stagesReached = 0;
        return;
    }
    if (isBroken())
    {
        setCollisionOn(false);
        setAnimation(t->m_brokenAnim);
        return;
    }
    setDefaultAnimation();
}
} // namespace ZOR
