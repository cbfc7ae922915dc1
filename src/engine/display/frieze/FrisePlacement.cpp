#include "engine/display/frieze/Frise.h"

#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/hooks/FriseHooks.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

// Keeping the built data in world space: the collision bodies in the physics
// world, the visual polyline as a region, every datum re-placed when the
// frieze moves, and the collision of moving friezes swept from the shape it
// had before the frame's first move.

namespace ZOR
{
namespace
{
u32 engineFrame()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_frameNumber : 0;
}

PhysShapeMovingPolyline* movingShapeOf(const PolyLine* polyline)
{
    PhysShape* shape = polyline->getPhysShape();
    if (shape == nullptr || !shape->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
        return nullptr;
    return static_cast<PhysShapeMovingPolyline*>(shape);
}

void refreshBodyBox(PolyLine* polyline)
{
    if (PhysCollidable* body = polyline->getPhysBody())
    {
        body->setFlag(PhysCollidable::Flag_AabbDirty, true);
        body->updateAABB();
    }
}

// The moving shape's previous state becomes the polyline's current shape.
void syncNow(PolyLine* polyline)
{
    if (PhysShapeMovingPolyline* shape = movingShapeOf(polyline))
    {
        shape->updateMoved();
        shape->sync();
    }
}

// Writes the local points, mapped by the transform, into the polyline (in
// reverse order when flipped, so the collision side stays the same).
void placePoints(PolyLine& polyline, const PolyPointList& local, const Transform2d& transform, bool flipped)
{
    const u32 count = local.getPosCount();
    if (polyline.getPosCount() != count)
        polyline.getPointList().m_points.resize(count);
    for (u32 k = 0; k < count; ++k)
    {
        const u32 j = flipped ? count - 1 - k : k;
        polyline.setPosAt(transform.transformPos(local.getPosAt(j)), k);
    }
    polyline.setRecomputePending();
    polyline.executeRecomputeData();
}

AABB translated(const AABB& box, const Vec2d& delta)
{
    return AABB(box.m_min + delta, box.m_max + delta);
}
} // namespace

// ---------------------------------------------------------------- physics

void Frise::registerPhysic()
{
    if (isPhysicsRegistered())
        return;
    m_friseFlags |= FriseFlag_PhysicsRegistered;
    if (m_collisionData == nullptr)
        return;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
        {
            PhysCollidable* body = m_collisionData->m_polylines[i]->getPhysBody();
            if (body != nullptr)
                world->insertBody(static_cast<PhysBody*>(body), getDepth());
        }
    }
    updateConnections();
}

void Frise::unregisterPhysic()
{
    if (!isPhysicsRegistered())
        return;
    m_friseFlags &= u8(~FriseFlag_PhysicsRegistered);
    if (m_collisionData == nullptr)
        return;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
        {
            PhysCollidable* body = m_collisionData->m_polylines[i]->getPhysBody();
            if (body != nullptr)
                world->removeBody(static_cast<PhysBody*>(body));
        }
    }
}

// ---------------------------------------------------------------- regions

void Frise::registerRegion(const FriseConfig* config)
{
    if (m_regionRegistered != 0 || config == nullptr)
        return;
    if (auto addRegion = ZOR_HOOK(friseHooks(), addRegion))
        addRegion(m_visualPolyline.getRef(), config->m_regionId, DepthRange(getDepth()));
    m_regionRegistered = 1;
}

void Frise::unregisterRegion()
{
    if (m_regionRegistered == 0)
        return;
    if (auto removeRegion = ZOR_HOOK(friseHooks(), removeRegion))
        removeRegion(m_visualPolyline.getRef());
    m_regionRegistered = 0;
}

// ---------------------------------------------------------------- depth

void Frise::onDepthChanged(f32)
{
    const f32 depth = getDepth();
    if (m_collisionData != nullptr)
    {
        unregisterPhysic();
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
        {
            PolyLine* polyline = m_collisionData->m_polylines[i];
            polyline->setDepth(depth);
            polyline->resetConnection();
        }
        if (!isRecomputePending() && hasStatus(Status_Active) && !m_collisionDisabled)
            registerPhysic();
    }
    m_visualPolyline.setDepth(depth);
    unregisterRegion();
    const FriseConfig* config = getConfig();
    if (config != nullptr && hasStatus(Status_Active) && config->hasRegion())
        registerRegion(config);
    if (!isRecomputePending())
        processUpdateTransform();
    if (m_meshFluidData != nullptr)
    {
        for (u32 i = 0; i < m_meshFluidData->m_fluid.m_edgeFluids.size(); ++i)
            m_meshFluidData->m_fluid.m_edgeFluids[i].m_baseZ = depth;
    }
}

// ---------------------------------------------------------------- collision and visual polylines

void Frise::updatePolylineCollision(const Transform2d& transform)
{
    if (m_collisionData == nullptr)
        return;
    CollisionData& data = *m_collisionData;
    for (u32 i = 0; i < data.m_polylines.size() && i < data.m_localPointLists.size(); ++i)
    {
        PolyLine* polyline = data.m_polylines[i];
        polyline->resetConnection();
        placePoints(*polyline, data.m_localPointLists[i], transform, isFlipped());
        refreshBodyBox(polyline);
    }
}

void Frise::updatePolylineCollision(const Vec2d& delta)
{
    if (m_collisionData == nullptr)
        return;
    for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
    {
        PolyLine* polyline = m_collisionData->m_polylines[i];
        polyline->resetConnection();
        polyline->translate(delta);
    }
}

void Frise::updateVisualPolyline(const Transform2d& transform)
{
    if (m_visualPoints.getPosCount() == 0)
        return;
    placePoints(m_visualPolyline, m_visualPoints, transform, isFlipped());
}

// ---------------------------------------------------------------- moving collision

void Frise::syncMovingCollisions()
{
    if (getWorldUpdateElement() == nullptr || !m_isMoving)
        return;
    if (m_movingFrame == engineFrame())
    {
        requestUpdate();
        return;
    }
    if (m_collisionData == nullptr)
        return;
    for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
    {
        if (PhysShapeMovingPolyline* shape = movingShapeOf(m_collisionData->m_polylines[i]))
            shape->sync();
    }
}

void Frise::updateMovingCollisions()
{
    if (getWorldUpdateElement() == nullptr)
        return;
    if (m_isMoving && m_collisionData != nullptr)
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
        {
            PolyLine* polyline = m_collisionData->m_polylines[i];
            PhysShapeMovingPolyline* shape = movingShapeOf(polyline);
            if (shape == nullptr)
                continue;
            shape->updateMoved();
            if (PhysCollidable* body = polyline->getPhysBody())
                body->updateAABB();
        }
    }
    m_movingFrame = engineFrame();
    requestUpdate();
}

void Frise::initializeMovingPolylinesAfterRecomputeData()
{
    if (m_collisionData == nullptr)
        return;
    for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
    {
        PolyLine* polyline = m_collisionData->m_polylines[i];
        if (m_isMoving)
            syncNow(polyline);
        if (PhysCollidable* body = polyline->getPhysBody())
            body->updateAABB();
    }
}

// ---------------------------------------------------------------- meshes

void Frise::updateMeshMatrixAndAabb(const Transform2d& transform)
{
    Matrix44 matrix;
    setLocalToWorldMatrix(&matrix);
    if (m_meshStaticData != nullptr)
    {
        m_meshStaticData->m_mesh.m_2DTransform = matrix;
        transformLocalAabbToWorld(m_meshStaticData->m_localAabb, m_meshStaticData->m_worldAabb, transform);
    }
    if (m_meshAnimData != nullptr)
    {
        m_meshAnimData->m_mesh.m_2DTransform = matrix;
        transformLocalAabbToWorld(m_meshAnimData->m_localAabb, m_meshAnimData->m_worldAabb, transform);
    }
    if (m_meshOverlayData != nullptr)
    {
        m_meshOverlayData->m_mesh.m_2DTransform = matrix;
        transformLocalAabbToWorld(m_meshOverlayData->m_localAabb, m_meshOverlayData->m_worldAabb, transform);
    }
    updateFrieze3DMatrix(matrix, transform);
}

void Frise::updateMeshMatrixAndAabb(const Vec2d& delta)
{
    const auto move = [&](ZOR_Mesh& mesh, AABB& worldAabb)
    {
        mesh.m_2DTransform.m[3][0] += delta.x;
        mesh.m_2DTransform.m[3][1] += delta.y;
        worldAabb = translated(worldAabb, delta);
    };
    if (m_meshStaticData != nullptr)
        move(m_meshStaticData->m_mesh, m_meshStaticData->m_worldAabb);
    if (m_meshAnimData != nullptr)
        move(m_meshAnimData->m_mesh, m_meshAnimData->m_worldAabb);
    if (m_meshOverlayData != nullptr)
        move(m_meshOverlayData->m_mesh, m_meshOverlayData->m_worldAabb);
    if (m_frieze3DRuntimeData != nullptr)
    {
        Matrix44 matrix;
        setLocalToWorldMatrix(&matrix);
        updateFrieze3DMatrix(matrix, getCurrentTransform());
    }
}

// ---------------------------------------------------------------- water

void Frise::updateFluidData(const Transform2d& transform)
{
    if (m_meshFluidData == nullptr)
        return;
    DataFluid& fluid = m_meshFluidData->m_fluid;
    const f32 scaleY = getScale().y;
    for (u32 i = 0; i < fluid.m_edgeFluidLevels.size(); ++i)
    {
        EdgeFluidLevel& level = fluid.m_edgeFluidLevels[i];
        level.m_transform = transform;
        level.m_scale = scaleY;
        if (level.m_edgeIndex >= fluid.m_edgeFluids.size())
            continue;
        EdgeFluid& edge = fluid.m_edgeFluids[level.m_edgeIndex];
        edge.updateWorldGeometry(transform);
        transformLocalAabbToWorld(edge.m_localBox, edge.m_worldBox, transform);
    }
    transformLocalAabbToWorld(m_meshFluidData->m_localAabb, m_meshFluidData->m_worldAabb, transform);
}

void Frise::updateFluidData(const Vec2d& delta)
{
    if (m_meshFluidData == nullptr)
        return;
    DataFluid& fluid = m_meshFluidData->m_fluid;
    const f32 scaleY = getScale().y;
    // A translation changes no length, angle or height: the values of the
    // last full transform update stay.
    for (u32 i = 0; i < fluid.m_edgeFluidLevels.size(); ++i)
    {
        EdgeFluidLevel& level = fluid.m_edgeFluidLevels[i];
        level.m_transform.m_pos += delta;
        level.m_scale = scaleY;
    }
    // Each edge moves once, however many levels draw it.
    for (u32 i = 0; i < fluid.m_edgeFluids.size(); ++i)
        fluid.m_edgeFluids[i].m_worldBox = translated(fluid.m_edgeFluids[i].m_worldBox, delta);
    m_meshFluidData->m_worldAabb = translated(m_meshFluidData->m_worldAabb, delta);
}

void Frise::initDataCooked_InFluid()
{
    if (m_meshFluidData == nullptr)
        return;
    DataFluid& fluid = m_meshFluidData->m_fluid;
    fluid.setFrieze(this);
    // The edges' world geometry is not cooked: it follows from the
    // transform each level was cooked with.
    for (const EdgeFluidLevel& level : fluid.m_edgeFluidLevels)
    {
        if (level.m_edgeIndex < fluid.m_edgeFluids.size())
            fluid.m_edgeFluids[level.m_edgeIndex].updateWorldGeometry(level.m_transform);
    }
    // Drawn with the first texture configuration that is neither the fill
    // nor the switch texture and has a texture.
    const FriseConfig* config = getConfig();
    const FriseTextureConfig* drawn = nullptr;
    for (u32 i = 0; config != nullptr && i < config->m_textures.size() && drawn == nullptr; ++i)
    {
        if (i32(i) != config->m_fill.m_fillTextureIndex && i32(i) != config->m_switchTextureIndex &&
            config->m_textures[i].hasTexture())
            drawn = &config->m_textures[i];
    }
    setFluidMaterials(drawn);
}

void Frise::setFluidMaterials(const FriseTextureConfig* texture)
{
    if (m_meshFluidData == nullptr)
        return;
    for (EdgeFluid& edge : m_meshFluidData->m_fluid.m_edgeFluids)
    {
        edge.m_material = texture != nullptr ? GFX_MATERIAL(texture->m_gfxMaterial) : GFX_MATERIAL();
        if (m_materialOverride != nullptr)
            edge.m_material.setShaderTemplate(m_materialOverride);
    }
}

void Frise::processUpdateFluid(const FriseConfig* config, f32 dt)
{
    if (m_meshFluidData == nullptr || config == nullptr)
        return;
    if (config->m_buildMethod == FriseConfig::BuildMethod_String)
        m_meshFluidData->m_fluid.ProcessEdgeFluidList_InString(dt);
    else if (config->m_buildMethod == FriseConfig::BuildMethod_Fluid)
        m_meshFluidData->m_fluid.ProcessEdgeFluidList_InFluid(dt);
}
} // namespace ZOR
