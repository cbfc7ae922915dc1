#include "gameplay/AI/Actions/AIAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
ObjectFactory* s_aiActionTemplateFactory = nullptr;
} // namespace

ObjectFactory* getAIActionTemplateFactory()
{
    return s_aiActionTemplateFactory;
}

void setAIActionTemplateFactory(ObjectFactory* factory)
{
    s_aiActionTemplateFactory = factory;
}

// ---- AIAction_Template

void AIAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("animation", m_animation);
    serializer->Serialize("endMarker", m_endMarker);
    serializer->Serialize("useRootPosition", m_useRootPosition);
    serializer->Serialize("finishOnContact", m_finishOnContact);
    serializer->Serialize("rootMultiplier", m_rootMultiplier);
    serializer->Serialize("contactDelay", m_contactDelay);
    // An editing block that holds no field.
    serializer->meetsConditionFlags(flags, 0x200);
    serializer->endMeetsConditionFlags();
}

// ---- AIAction

void AIAction::SerializeImpl(CSerializerObject*, u32) {}

void AIAction::init(Actor* actor, AIComponent* component, AIBehavior* behavior)
{
    m_actor = actor;
    m_aiComponent = component;
    m_behavior = behavior;
    if (m_actor != nullptr)
    {
        m_animLightComponent = m_actor->GetComponent<AnimLightComponent>();
        m_animatedComponent = m_actor->GetComponent<AnimatedComponent>();
        m_fxController = m_actor->GetComponent<FXControllerComponent>();
        m_stickPhys = m_actor->GetComponent<StickToPolylinePhysComponent>();
    }
    onActorLoaded(Pickable::HotReloadType_Default);
}

void AIAction::onActorLoaded(Pickable::HotReloadType)
{
    // Registering the same listener twice has no effect on the actor.
    if (m_actor != nullptr && m_aiComponent != nullptr)
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), m_aiComponent);
}

void AIAction::update(f32 dt)
{
    updatePosition(dt);
}

void AIAction::onEvent(Event* event)
{
    if (event == nullptr || m_template == nullptr || !event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        return;
    if (static_cast<const AnimGameplayEvent*>(event)->m_name == m_template->m_endMarker)
        onEndMarkerReached();
}

void AIAction::onActivate()
{
    if (m_template == nullptr)
        return;
    activateRootPos(m_template->m_useRootPosition);
    m_contactTimer = m_template->m_contactDelay;
    playAction(m_template->m_animation);
}

void AIAction::onDeactivate()
{
    activateRootPos(false);
}

void AIAction::onEndMarkerReached()
{
    finishAction();
}

void AIAction::finishAction()
{
    if (m_behavior != nullptr)
        m_behavior->onActionFinished();
}

void AIAction::finishOnceLanded(bool& firstFrame)
{
    if (firstFrame)
    {
        firstFrame = false;
        return;
    }
    if (m_stickPhys != nullptr && m_stickPhys->isSticked())
        finishAction();
}

void AIAction::playAction(const StringID& anim)
{
    if (!anim.isValid() || anim.getId() == AIAction_Template::KeepAnimationId)
        return;
    if (m_animatedComponent != nullptr)
        m_animatedComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
    else if (m_animLightComponent != nullptr)
        m_animLightComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

bool AIAction::isAnimFinished() const
{
    if (m_animatedComponent != nullptr)
        return m_animatedComponent->isMainNodeFinished();
    if (m_animLightComponent != nullptr)
        return m_animLightComponent->isSubAnimFinished();
    return false;
}

void AIAction::activateRootPos(bool on)
{
    if (on == m_rootPositionActive)
        return;
    m_rootPositionActive = on;
    // Only a template that moves by the root position takes the physics off;
    // an action entering the mode by itself keeps its physics.
    if (m_template == nullptr || !m_template->m_useRootPosition || m_stickPhys == nullptr)
        return;
    if (on)
    {
        m_stickPhys->setSpeed(Vec2d(0.0f, 0.0f));
        m_stickPhys->resetForces();
        m_stickPhys->setDisabled(true);
    }
    else
    {
        m_stickPhys->setDisabled(false);
    }
}

void AIAction::updatePosition(f32 dt)
{
    if (!m_rootPositionActive || m_actor == nullptr || m_animLightComponent == nullptr ||
        !m_animLightComponent->canGetRootDelta(0))
        return;
    const Vec2d root = m_animLightComponent->getRootDelta(0, nullptr);
    const f32 a = m_actor->getAngle();
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    Vec2d d(c * root.x - s * root.y, s * root.x + c * root.y);
    if (m_template != nullptr)
    {
        d.x *= m_template->m_rootMultiplier.x;
        d.y *= m_template->m_rootMultiplier.y;
    }
    if (m_stickPhys == nullptr)
    {
        const Vec3d pos = m_actor->getPos();
        m_actor->setBoundWorldPos(Vec3d(pos.x + d.x, pos.y + d.y, pos.z));
    }
    else
    {
        const Vec2d p = m_actor->get2DPos();
        const f32 radius = m_stickPhys->getRadius();
        PhysContactsContainer contacts;
        if (const PhysWorld* world = PhysWorld::getptr())
        {
            const PhysShapeCircle circle(radius);
            world->checkEncroachment(p, p + d, m_actor->getAngle(), &circle, 2, m_actor->getDepth(), contacts);
        }
        // A paused layer passes a zero step: the speed is then left as it is.
        if (dt > 0.0f)
            m_stickPhys->setSpeed(Vec2d(d.x / dt, d.y / dt));
        const SCollidableContact* chosen = nullptr;
        f32 bestDistSq = 0.0f;
        u32 seen = 0;
        for (const SCollidableContact& contact : contacts)
        {
            if (seen++ >= MaxRootContacts)
                break;
            if (contact.m_edgeIndex == SCollidableContact::NoEdge)
                continue;
            const PolyLine* polyline = AIUtils::getPolyLine(contact.m_ownerRef);
            if (polyline != nullptr && polyline->getOwnerActor() == m_actor->getRef())
                continue;
            if (!isContactBlockingObstacle(d, contact))
                continue;
            const Vec2d delta = contact.m_contactPoint - p;
            const f32 distSq = delta.x * delta.x + delta.y * delta.y;
            if (chosen == nullptr || distSq < bestDistSq)
            {
                chosen = &contact;
                bestDistSq = distSq;
            }
        }
        Vec2d target = p + d;
        if (chosen != nullptr && m_contactTimer == 0.0f)
        {
            m_stickPhys->forceFindStickEdge(0.1f);
            if (m_stickPhys->isSticked() && m_template != nullptr && m_template->m_finishOnContact)
                finishAction();
            else
                target = chosen->m_contactPoint - chosen->m_normal * radius;
        }
        m_actor->set2DPos(target);
    }
    m_contactTimer = std::max(m_contactTimer - dt, 0.0f);
}

bool AIAction::isContactBlockingObstacle(const Vec2d& move, const SCollidableContact& contact) const
{
    PolyLine* polyline = nullptr;
    const PolyLineEdge* edge = nullptr;
    AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
    if (polyline == nullptr || edge == nullptr || m_stickPhys == nullptr)
        return false;
    if (edge->getGameMaterial() == nullptr)
        edge->updateMaterialCache();
    return AIUtils::isContactBlockingObstacle(edge->m_pos, edge->m_direction, edge->m_length, edge->getGameMaterial(),
                                              polyline, edge, 1.0f, contact, move, m_stickPhys->getRadius(),
                                              m_stickPhys->getStickedPolylineRef(), m_stickPhys->getStickedEdgeIndex(),
                                              m_stickPhys->m_relDist, m_stickPhys->m_currentGroundDir, false);
}
} // namespace ZOR
