#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"
#include "gameplay/Managers/PlayerInGameInfo.h"

namespace ZOR
{
void PhantomDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
    serializer->Serialize("faction", m_faction);
    serializer->Serialize("includeDead", m_includeDead);
    i32 filter = static_cast<i32>(m_collisionFilter);
    serializer->SerializeEnumBegin("collisionFilter", filter);
    for (i32 value : {1038, 4, 2, 8, 66, 0})
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
    m_collisionFilter = static_cast<u32>(filter);
}

void PhantomDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    m_actorsInside.resize(0);
    m_contactPositions.clear();
    const PhysShape* shape = getActiveShape();
    const auto* tpl = getTemplateAs<PhantomDetectorComponent_Template>();
    PhysWorld* world = Singletons::m_this != nullptr ? Singletons::m_this->m_physWorld : nullptr;
    if (shape == nullptr || m_disabled || tpl == nullptr || world == nullptr || m_actor == nullptr)
        return;
    const Vec2d pos = getShapePos();
    PhysContactsContainer contacts;
    world->collidePhantoms(pos, pos, m_actor->getAngle(), shape, m_actor->getDepth(), tpl->m_collisionFilter, contacts);
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        Actor* owner = AIUtils::getActor(contacts[i].m_ownerRef);
        if (owner == nullptr || owner == m_actor)
            continue;
        if (tpl->m_faction != 0xFFFFFFFFu && AIUtils::getFaction(owner) != tpl->m_faction)
            continue;
        Player* player = GameManager::s_instance != nullptr
                             ? GameManager::s_instance->getPlayerFromActiveActor(owner->getRef())
                             : nullptr;
        if (player != nullptr && (player->getInGameInfo() == nullptr || player->getActor() == nullptr))
            player->processActorInGameInfo();
        const PlayerInGameInfo* info = player != nullptr ? player->getInGameInfo() : nullptr;
        if (info != nullptr)
        {
            if (!tpl->m_includeDead && info->isDead())
                continue;
            if (!info->isDetectable(m_actor->getRef()))
                continue;
            if (player->getKind() == Player::Kind_TouchScreen)
                continue;
        }
        else if (!tpl->m_includeDead && isActorDead(owner, m_actor))
            continue;
        if (addActorUnique(ActorRef(owner->getRef())))
            m_contactPositions.push_back(contacts[i].m_contactPoint);
    }
}
} // namespace ZOR
