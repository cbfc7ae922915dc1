#include "gameplay/AI/BTs/BTActionStayIdle.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
void BTActionStayIdle_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("groundAnim", m_groundAnim);
    serializer->Serialize("swimAnim", m_swimAnim);
    serializer->Serialize("airAnim", m_airAnim);
    serializer->Serialize("avoidanceDistance", m_avoidanceDistance);
    serializer->Serialize("duration", m_duration);
}

BTNode* BTActionStayIdle_Template::createBTNode() const
{
    return BTActionStayIdle::CreateNewObjectStatic();
}

u32 BTActionStayIdle_Template::getBTNodeClassName() const
{
    return BTActionStayIdle::GetClassCRCStatic();
}

void BTActionStayIdle::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

void BTActionStayIdle::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    const Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (actor == nullptr)
        return;
    m_physComponent = actor->GetComponent<StickToPolylinePhysComponent>();
    m_animComponent = actor->GetComponent<AnimLightComponent>();
    m_controller = actor->GetComponent<GroundAIControllerComponent>();
    m_phantom = actor->GetComponent<PhantomComponent>();
}

bool BTActionStayIdle::validate(Actor*) const
{
    return m_physComponent != nullptr && m_animComponent != nullptr && m_controller != nullptr && m_phantom != nullptr;
}

BTActionStayIdle::StayState BTActionStayIdle::detectState()
{
    m_regions.clear();
    const Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (actor != nullptr)
        AIUtils::getPolylineRegions(DepthRange(actor->getDepth()), actor->get2DPos(), m_regions);
    for (const AIUtils::PolylineRegionData& region : m_regions)
    {
        if (region.m_regionId.getId() != AIUtils::SwimRegionId)
            continue;
        if (region.m_polyline != nullptr)
        {
            m_swimPolyline = region.m_polyline;
            return StayState_Swim;
        }
        break;
    }
    m_swimPolyline = nullptr;
    return m_physComponent != nullptr && m_physComponent->getStickedEdge() != nullptr ? StayState_Ground
                                                                                      : StayState_Air;
}

void BTActionStayIdle::onActivate()
{
    const StayState state = detectState();
    m_state = state;
    changeState(state);
    m_elapsed = 0.0f;
}

bool BTActionStayIdle::update(f32 dt)
{
    const BTActionStayIdle_Template* t = ownTemplate();
    if (t == nullptr)
        return false;
    if (t->m_duration >= 0.0f && m_elapsed >= t->m_duration)
        return false;
    m_elapsed += dt;
    m_avoidanceTimer -= dt;
    if (m_avoidanceTimer <= 0.0f || m_avoiding)
    {
        m_avoidanceTimer = 0.5f + 0.3f * Seeder::getSharedSeeder().getFloat();
        checkAvoidance();
    }
    const StayState state = detectState();
    if (state == m_state)
        updateState();
    else
        changeState(state);
    return true;
}

void BTActionStayIdle::changeState(StayState state)
{
    const BTActionStayIdle_Template* t = ownTemplate();
    if (t != nullptr && m_animComponent != nullptr)
    {
        switch (state)
        {
        case StayState_Ground:
            m_animComponent->setAnim(t->m_groundAnim, 0xFFFFFFFFu, false, 0);
            break;
        case StayState_Air:
            m_animComponent->setAnim(t->m_airAnim, 0xFFFFFFFFu, false, 0);
            break;
        case StayState_Swim:
            m_animComponent->setAnim(t->m_swimAnim, 0xFFFFFFFFu, false, 0);
            break;
        }
    }
    const Actor* actor = m_tree != nullptr ? m_tree->getActor() : nullptr;
    if (state == StayState_Swim && m_swimPolyline != nullptr && actor != nullptr && m_physComponent != nullptr &&
        m_controller != nullptr)
    {
        Vec2d gravity = m_physComponent->getCurrentGravityDir();
        gravity.normalize();
        u32 surfaceEdge = AIUtils::NoEdge;
        f32 surfaceT = 0.0f;
        bool atSurface = false;
        u32 closestEdge = AIUtils::NoEdge;
        f32 closestT = 0.0f;
        bool inside = false;
        AIUtils::getSwimingPolylineData(m_swimPolyline, actor->getPos(), gravity, 1.0f, surfaceEdge, surfaceT,
                                        atSurface, closestEdge, closestT, inside);
        m_controller->setSwimingPolylineData(m_swimPolyline->getRef(), surfaceEdge, surfaceT, atSurface);
    }
    m_state = state;
}

void BTActionStayIdle::checkAvoidance()
{
    m_avoiding = false;
    const BTActionStayIdle_Template* t = ownTemplate();
    const Actor* self = m_tree != nullptr ? m_tree->getActor() : nullptr;
    const PhysWorld* world = PhysWorld::getptr();
    if (t == nullptr || self == nullptr || world == nullptr || m_phantom == nullptr || m_physComponent == nullptr ||
        m_phantom->getCurrentShape() == nullptr)
        return;
    PhysContactsContainer contacts;
    const Vec2d shapePos = m_phantom->getShapePos();
    world->collidePhantoms(shapePos, shapePos, self->getAngle(), m_phantom->getCurrentShape(), self->getDepth(), 4,
                           contacts);

    const Vec2d g = m_physComponent->getCurrentGravityDir();
    auto alongGround = [&g](const Vec2d& p) { return g.x * p.y - g.y * p.x; };
    const f32 own = alongGround(self->get2DPos());
    const GameManager* game = GameManager::s_instance;
    bool found = false;
    bool positiveSide = false;
    for (const SCollidableContact& contact : contacts)
    {
        if (contact.m_ownerRef == self->getRef())
            continue;
        Actor* other = AIUtils::getActor(contact.m_ownerRef);
        if (other == nullptr)
            continue;
        if (game != nullptr && game->getPlayerFromActor(ActorRef(other->getRef())) != nullptr)
            continue;
        const f32 side = alongGround(other->get2DPos());
        if (std::fabs(own - side) > t->m_avoidanceDistance)
            continue;
        EventQueryPhysicsData query;
        other->onEvent(&query);
        if (query.getStickedEdge() == AIUtils::NoEdge || query.getSpeed().x != 0.0f || query.getSpeed().y != 0.0f)
            continue;
        const bool positive = side > own;
        if (found && positive != positiveSide)
        {
            // Hemmed in: stay.
            m_avoiding = false;
            return;
        }
        found = true;
        positiveSide = positive;
        m_avoiding = true;
    }
    if (!m_avoiding || m_controller == nullptr)
        return;
    const Vec2d push = positiveSide ? Vec2d(g.y, -g.x) : Vec2d(-g.y, g.x);
    m_controller->m_moveDir = push;
    m_controller->m_prevMoveDir = push;
}
} // namespace ZOR
