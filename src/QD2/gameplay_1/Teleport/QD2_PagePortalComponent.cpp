#include "QD2/gameplay_1/Teleport/QD2_PagePortalComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

namespace ZOR
{
namespace
{
// Cooked data only.
constexpr u32 PagePortalCookedDataMask = 195;
// The environment's collision filter for ground rays.
constexpr u32 PagePortalGroundFilter = 2;
} // namespace

void QD2_PagePortalComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_TeleportPortalComponent");
    QD2_TeleportPortalComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_TeleportPortalComponent");
    if (serializer->meetsConditionFlags(flags, PagePortalCookedDataMask))
        serializer->Serialize("walkOutDistance", m_walkOutDistance);
    serializer->endMeetsConditionFlags();
}

void QD2_PagePortalComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_TeleportPortalComponent_Template");
    QD2_TeleportPortalComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_TeleportPortalComponent_Template");
}

bool QD2_PagePortalComponent::getEndPosition(Vec3d& end) const
{
    if (!QD2_TeleportPortalComponent::getEndPosition(end) && m_actor != nullptr)
        end = m_actor->getPos();
    return true;
}

bool QD2_PagePortalComponent::processPortalEnterValidation(Actor* actor) const
{
    if (actor == nullptr)
        return false;
    QD2_EventQueryTeleport query;
    query.setAllowed(true);
    actor->onEvent(&query);
    return query.getAllowed();
}

void QD2_PagePortalComponent::processQueryDoorData(QD2_EventQueryDoorData* query) const
{
    if (query == nullptr || m_actor == nullptr)
        return;
    Vec3d exit(0.0f, 0.0f, 0.0f);
    Vec3d walkOut(0.0f, 0.0f, 0.0f);
    getUniversalExitPos(exit, walkOut, true);
    query->m_exitPosition = exit;
    query->m_walkOutPosition = walkOut;
    query->m_hasExitPositions = true;
    const Vec3d pos = m_actor->getPos();
    query->m_doorPosition = Vec3d(pos.x, pos.y + 1.0f, pos.z);
    query->m_hasDoorPosition = true;
    query->m_flipped = m_actor->isFlipped();
    query->m_hasFlip = true;
}

bool QD2_PagePortalComponent::getShapeAABB(AABB& box) const
{
    if (m_shapeDetector == nullptr || m_actor == nullptr)
        return false;
    const PhysShape* shape = m_shapeDetector->getActiveShape();
    if (shape == nullptr)
        return false;
    const Vec2d pos = m_shapeDetector->getShapePos();
    shape->calculateAABB(pos, pos, m_actor->getAngle(), box);
    return true;
}

void QD2_PagePortalComponent::getLocalEndPosition(const Vec3d& direction, Vec3d& out, bool onGround) const
{
    if (m_actor == nullptr)
        return;
    out = m_actor->getPos();
    Vec3d d = getPortalDirection();
    if (d.x * direction.x + d.y * direction.y + d.z * direction.z < 0.0f)
        d = Vec3d(-d.x, -d.y, -d.z);
    AABB box;
    if (getShapeAABB(box))
    {
        const f32 half = box.getWidth() * 0.5f;
        out = Vec3d(out.x + d.x * half, out.y + d.y * half, out.z + d.z * half);
    }
    if (onGround)
        processPosOnGround(out, out);
}

void QD2_PagePortalComponent::getUniversalExitPos(Vec3d& exit, Vec3d& walkOut, bool onGround) const
{
    const Vec3d d = getPortalDirection();
    getLocalEndPosition(d, exit, false);
    walkOut =
        Vec3d(exit.x + d.x * m_walkOutDistance, exit.y + d.y * m_walkOutDistance, exit.z + d.z * m_walkOutDistance);
    if (onGround)
    {
        processPosOnGround(exit, exit);
        processPosOnGround(walkOut, walkOut);
    }
}

void QD2_PagePortalComponent::processPosOnGround(const Vec3d& in, Vec3d& out) const
{
    out = in;
    if (m_actor == nullptr)
        return;
    const Vec2d point(in.x, in.y);
    const f32 z = m_actor->getPos().z;
    // In water the point stays where it is.
    if (AIUtils::getPolylineRegion(DepthRange(z), StringID(AIUtils::SwimRegionId), point) != nullptr)
        return;
    f32 rayLength = GroundRayLength;
    AABB box;
    if (getShapeAABB(box))
        rayLength += box.getHeight();
    Vec2d ground(0.0f, 0.0f);
    if (getPosOnGround(ground, point, rayLength))
        out = Vec3d(ground.x, ground.y, z);
}

bool QD2_PagePortalComponent::getPosOnGround(Vec2d& out, const Vec2d& from, const f32& rayLength) const
{
    out = from;
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return false;
    RayCastContacts contacts;
    const Vec2d to(from.x, from.y - rayLength);
    if (!world->rayCastEnvironment(from, to, PagePortalGroundFilter, m_actor->getPos().z, contacts) || contacts.empty())
        return false;
    f32 best = 99999.9f;
    bool found = false;
    for (const SRayCastContact& contact : contacts)
    {
        if (!(contact.m_enterT < best))
            continue;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_enterEdge, polyline, edge);
        if (polyline == nullptr || edge == nullptr)
            continue;
        // The portal's own doors are never ground.
        const ActorRef& owner = polyline->getOwnerActor();
        if (owner.isValid() && owner.getActor() != nullptr && isDoorRef(owner))
            continue;
        // Only edges running from left to right face up.
        if (!(edge->m_direction.x * -rayLength < 0.0f))
            continue;
        best = contact.m_enterT;
        found = true;
    }
    if (!found)
        return false;
    out.y = from.y - best * rayLength;
    return true;
}
} // namespace ZOR
