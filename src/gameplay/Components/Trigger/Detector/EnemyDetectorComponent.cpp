#include "gameplay/Components/Trigger/Detector/EnemyDetectorComponent.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
void EnemyDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("rangeMode", m_rangeMode);
}

void EnemyDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    m_actorsInside.resize(0);
    const PhysShape* shape = getActiveShape();
    const auto* tpl = getTemplateAs<EnemyDetectorComponent_Template>();
    if (m_disabled || shape == nullptr || tpl == nullptr || m_actor == nullptr)
        return;
    if (tpl->m_rangeMode)
    {
        AABB box;
        shape->calculateAABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), m_actor->getAngle(), box);
        if (AIUtils::hasActorInRange(1, m_actor, m_actor->isFlipped(), box, tpl->m_faction))
            m_actorsInside.push_back(ActorRef(m_actor->getRef()));
        return;
    }
    PhysWorld* world = Singletons::m_this != nullptr ? Singletons::m_this->m_physWorld : nullptr;
    if (world == nullptr)
        return;
    const Vec2d pos = getShapePos();
    PhysContactsContainer contacts;
    world->collidePhantoms(pos, pos, m_actor->getAngle(), shape, m_actor->getDepth(), 4, contacts);
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        Actor* owner = AIUtils::getActor(contacts[i].m_ownerRef);
        if (owner == nullptr || owner == m_actor)
            continue;
        if (AIUtils::isEnemy(tpl->m_faction, AIUtils::getFaction(owner)))
            addActorUnique(ActorRef(owner->getRef()));
    }
}
} // namespace ZOR
