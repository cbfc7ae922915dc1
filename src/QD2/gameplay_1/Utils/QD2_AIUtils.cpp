// The portal helpers of AIUtils: where a portal leads, and putting an exit
// point on the ground.

#include "gameplay/AI/AIUtils.h"

#include "core/math/Vec3d.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"

namespace ZOR
{
Actor* AIUtils::findDestinationPortalActor(const Actor* portal)
{
    // A virtual link names the destination over any placed link.
    const VirtualLinkComponent* virtualLinks =
        portal != nullptr ? portal->GetComponent<VirtualLinkComponent>() : nullptr;
    if (virtualLinks != nullptr && !virtualLinks->getReceivers().empty())
        return getActor(virtualLinks->getReceivers()[0]);
    const LinkComponent* links = portal != nullptr ? portal->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return nullptr;
    Actor* withCheckpoint = nullptr;
    for (const LinkComponent::ChildEntry& child : links->getChildren())
    {
        if (!child.m_tags.empty())
            continue;
        Pickable* object = links->getChildObject(child.m_path);
        Actor* actor = IRTTIObject::SafeDynamicCast<Actor>(object, Actor::GetClassCRCStatic());
        if (actor == nullptr)
            continue;
        if (actor->GetComponent<CheckpointComponent>() == nullptr)
            return actor;
        withCheckpoint = actor;
    }
    return withCheckpoint;
}

bool AIUtils::adjustPosToCollision(Vec3d& position, f32 distance)
{
    const PhysWorld* world = PhysWorld::getptr();
    RayCastContacts contacts;
    const Vec2d from(position.x, position.y);
    const Vec2d to(position.x, position.y - distance);
    if (world == nullptr || !world->rayCastEnvironment(from, to, 2u, position.z, contacts))
        return false;
    bool found = false;
    f32 nearest = 0.0f;
    for (const SRayCastContact& contact : contacts)
    {
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        getPolyLine(contact.m_ownerRef, contact.m_enterEdge, polyline, edge);
        if (polyline == nullptr || edge == nullptr)
            continue;
        // Only edges running from left to right face up.
        if (!(edge->m_direction.x * -distance < -0.00001f))
            continue;
        if (!found || contact.m_enterT < nearest)
        {
            nearest = contact.m_enterT;
            found = true;
        }
    }
    if (!found)
        return false;
    position.y -= nearest * distance;
    return true;
}
} // namespace ZOR
