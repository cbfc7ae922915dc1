// The dig region: the rebuild of its geometry after a change, its
// collision polylines and the actors that stand on them.

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"

#include "engine/actors/Actor.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/resources/ResourceContainer.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>

namespace ZOR
{
namespace DigCollisionDetail
{
// The collision filter of static environment polylines (friezes).
constexpr u32 k_environmentFilter = 2;

const QD2_DigBorder& defaultBorder()
{
    static const QD2_DigBorder border;
    return border;
}
} // namespace DigCollisionDetail

const QD2_DigBorder& QD2_DigRegionComponent::getBorder() const
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    return tpl != nullptr ? tpl->m_border : DigCollisionDetail::defaultBorder();
}

void QD2_DigRegionComponent::recomputeData(const QD2_DigBorder& border)
{
    clearDirtyFlags(Dirty_GridChanged);
    m_levelCount = 1;
    m_edgeCount = 0;
    m_edges.clear();
    m_islets.clear();
    buildEdgeList();
    m_edgeCount = m_edges.size();
    // Bevels insert at most two vertices per corner: with room for three
    // times as many, no vertex moves while the islets are built.
    if (m_edgeCount != 0 && m_edges.reserve(m_edgeCount * 3))
        buildIsletList(border);
    rebuildMesh(border);
    if (m_buildCollision)
        buildCollisionList();
    if ((m_dirtyFlags & Dirty_Registered) != 0)
        registerPhysic();
    recomputeActorsSticked();
}

void QD2_DigRegionComponent::Update(f32 dt)
{
    // Last frame's emitters fall silent; the contour scan re-arms as many as
    // this frame's changed cells need.
    stopParticleSystemEmit();
    if ((m_dirtyFlags & Dirty_GridChanged) != 0)
    {
        // After a dig only the runs of the natural state are merged.
        mergeGridArea(m_naturalSolid != 0, 0, static_cast<i32>(m_cols) - 1, 0, static_cast<i32>(m_rows) - 1);
        recomputeData(getBorder());
    }
    else if ((m_dirtyFlags & Dirty_ProtectionDue) != 0)
    {
        updateStateBoxList();
    }
    const bool requested = (m_dirtyFlags & Dirty_ProtectionRequested) != 0;
    m_dirtyFlags = static_cast<u8>((m_dirtyFlags & ~(Dirty_ProtectionDue | Dirty_ProtectionRequested)) |
                                   (requested ? Dirty_ProtectionDue : 0));
    updateSounds(dt);
    updateBoxRegeneration(dt);
    if (m_actor != nullptr)
        m_actor->setAABB(m_bounds);
}

void QD2_DigRegionComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
    {
        const auto* stick = static_cast<const EventStickOnPolyline*>(event);
        const ObjectRef sender = stick->getSender();
        auto it = std::find(m_stuckActors.begin(), m_stuckActors.end(), sender);
        if (stick->getIsSticked())
        {
            if (it == m_stuckActors.end())
                m_stuckActors.push_back(sender);
        }
        else if (it != m_stuckActors.end())
        {
            m_stuckActors.erase(it);
        }
    }
    else if (event->IsClassCRC(EventDRCInteract::GetClassCRCStatic()))
    {
        // Touches are taken (the region is registered for them) but do
        // nothing to the earth.
    }
    else if (event->IsClassCRC(EventDiggingGeneration::GetClassCRCStatic()))
    {
        const auto* generation = static_cast<const EventDiggingGeneration*>(event);
        if (m_inverted)
            processFillingSafeGPE(generation->getFillPos(), generation->getFillRadius());
        else
            processRegenerationSafeGPE(generation->getRegenPos(), generation->getRegenRadius(),
                                       generation->getRegenLimit());
    }
}

void QD2_DigRegionComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    m_edges.clear();
    m_islets.clear();
    clearComputedMesh();
    deleteCollisionList();
    stopSounds();
}

void QD2_DigRegionComponent::onFinalizeLoad()
{
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    if (m_actor == nullptr || tpl == nullptr || tpl->m_gameMaterialTemplate == nullptr)
        return;
    if (tpl->m_gameMaterialTemplate->getResourceContainer() != nullptr)
        m_actor->getResourceContainer().addChild(tpl->m_gameMaterialTemplate->getResourceContainer());
}

// ---- collision

void QD2_DigRegionComponent::buildCollisionList()
{
    m_collisionsUsed = 0;
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    const StringID materialId = tpl != nullptr ? tpl->m_gameMaterial.getStringID() : StringID();
    for (const Islet& islet : m_islets)
    {
        if (islet.valid == 0)
            continue;
        PolyLine* polyline = getCollisionAt(m_collisionsUsed);
        if (polyline == nullptr)
            break;
        ++m_collisionsUsed;
        PolyPointList& points = polyline->getPointList();
        if (!points.m_points.resize(islet.count + 1))
            continue;
        u32 written = 0;
        u32 v = islet.start;
        do
        {
            PolyLineEdge& point = points.m_points[written++];
            point.init(m_localToWorld.transformPos(m_edges[v].pos));
            point.m_gameMaterial = materialId;
            point.m_holeMode = 0;
            v = m_edges[v].next;
        } while (v != islet.start && v < m_edges.size() && written < islet.count);
        // The last point closes the loop (a looping list copies the first
        // point into it when it is recomputed).
        points.m_points.resize(written + 1);
        points.m_points[written].init(points.m_points[0].m_pos);
        points.m_points[written].m_gameMaterial = materialId;
        points.m_points[written].m_holeMode = 0;
        polyline->setRecomputePending();
        polyline->executeRecomputeData();
        if (PhysCollidable* body = polyline->getPhysBody())
            body->updateAABB();
    }
}

PolyLine* QD2_DigRegionComponent::getCollisionAt(u32 index)
{
    if (index < m_collisions.size())
        return m_collisions[index];
    auto* polyline = new (MemoryId::mId_Diggable) PolyLine();
    polyline->setOwnerActor(m_actor);
    polyline->forceLoop(true);
    setCollisionPhysBody(polyline);
    if (!m_collisions.push_back(polyline))
    {
        if (PhysWorld* world = PhysWorld::getptr())
            world->deallocBody(static_cast<PhysBody*>(polyline->getPhysBody()));
        delete polyline->getPhysShape();
        delete polyline;
        return nullptr;
    }
    return polyline;
}

void QD2_DigRegionComponent::setCollisionPhysBody(PolyLine* polyline)
{
    auto* shape = new (MemoryId::mId_Physics) PhysShapePolyline();
    shape->setPolyline(polyline);
    polyline->setPhysShape(shape);
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    PhysBodyInitCommonInfo info;
    info.m_isStatic = true;
    info.m_owner = polyline->getRef();
    // The settings of any static environment polyline: the game material's
    // collision filter, else the environment's. With no filter no query
    // would ever meet the dug earth.
    const QD2_DigRegionComponent_Template* tpl = getTemplate();
    const GameMaterial_Template* material = tpl != nullptr ? tpl->m_gameMaterialTemplate : nullptr;
    info.m_collisionFilter = material != nullptr && material->getBodyValue() != 0
                                 ? material->getBodyValue()
                                 : DigCollisionDetail::k_environmentFilter;
    polyline->setPhysBody(world->allocBody(shape, info));
}

void QD2_DigRegionComponent::registerPhysic()
{
    PhysWorld* world = PhysWorld::getptr();
    const f32 z = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    const u32 used = std::min<u32>(m_collisionsUsed, m_collisions.size());
    for (u32 i = m_collisionsInPhysics; i < used; ++i)
        if (auto* body = static_cast<PhysBody*>(m_collisions[i]->getPhysBody()); body != nullptr && world != nullptr)
            world->insertBody(body, z);
    for (u32 i = used; i < m_collisionsInPhysics && i < m_collisions.size(); ++i)
        if (auto* body = static_cast<PhysBody*>(m_collisions[i]->getPhysBody()); body != nullptr && world != nullptr)
            world->removeBody(body);
    m_collisionsInPhysics = used;
}

void QD2_DigRegionComponent::unregisterPhysic()
{
    PhysWorld* world = PhysWorld::getptr();
    for (u32 i = 0; i < m_collisionsInPhysics && i < m_collisions.size(); ++i)
        if (auto* body = static_cast<PhysBody*>(m_collisions[i]->getPhysBody()); body != nullptr && world != nullptr)
            world->removeBody(body);
    m_collisionsInPhysics = 0;
}

void QD2_DigRegionComponent::deleteCollisionList()
{
    unregisterPhysic();
    PhysWorld* world = PhysWorld::getptr();
    for (PolyLine* polyline : m_collisions)
    {
        if (world != nullptr && polyline->getPhysBody() != nullptr)
            world->deallocBody(static_cast<PhysBody*>(polyline->getPhysBody()));
        polyline->setPhysBody(nullptr);
        delete polyline->getPhysShape();
        polyline->setPhysShape(nullptr);
        delete polyline;
    }
    m_collisions.clear();
    m_collisionsUsed = 0;
}

void QD2_DigRegionComponent::recomputeActorsSticked()
{
    // Told actors may leave the polyline (and the list) meanwhile.
    m_stuckScratch.clear();
    for (const ObjectRef& ref : m_stuckActors)
        m_stuckScratch.push_back(ref);
    for (const ObjectRef& ref : m_stuckScratch)
    {
        if (Actor* actor = AIUtils::getActor(ref))
        {
            EventPolylineChanged changed;
            actor->onEvent(&changed);
        }
    }
}
} // namespace ZOR
