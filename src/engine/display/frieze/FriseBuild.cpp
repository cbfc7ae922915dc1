#include "engine/display/frieze/Frise.h"

#include <algorithm>
#include <cstdint>

#include "core/random/Seeder.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

// The build pipeline of a frieze: freeing the results of the last build, the
// build itself, the restore of cooked results, the boxes and the seed of the
// build's pseudo-random choices.

namespace ZOR
{
// ---------------------------------------------------------------- seed

void Frise::initRandomState()
{
    if (m_seed == 0)
        m_seed = static_cast<u32>(reinterpret_cast<uintptr_t>(this));
    m_randomState[0] = m_seed;
    m_randomState[1] = m_seed;
}

u32 Frise::nextRandom()
{
    m_randomState[1] = Seeder::nextState(m_randomState[1]);
    return m_randomState[1];
}

// ---------------------------------------------------------------- results

void Frise::clearMeshStaticData()
{
    if (m_meshStaticData != nullptr)
        releaseMesh(m_meshStaticData->m_mesh);
    delete m_meshStaticData;
    m_meshStaticData = nullptr;
}

void Frise::clearMeshAnimData()
{
    if (m_meshAnimData != nullptr)
        releaseMesh(m_meshAnimData->m_mesh);
    delete m_meshAnimData;
    m_meshAnimData = nullptr;
}

void Frise::clearMeshOverlayData()
{
    if (m_meshOverlayData != nullptr)
        releaseMesh(m_meshOverlayData->m_mesh);
    delete m_meshOverlayData;
    m_meshOverlayData = nullptr;
}

void Frise::clearMeshFluidData()
{
    if (m_meshFluidData != nullptr)
        m_meshFluidData->m_fluid.clear();
    delete m_meshFluidData;
    m_meshFluidData = nullptr;
}

void Frise::clearVisualData()
{
    m_visualPolyline.clear();
    m_visualPoints.m_points.clear();
    m_visualPoints.forceLoop(false);
}

void Frise::clearComputedData()
{
    delete m_meshBuildData;
    m_meshBuildData = nullptr;
    clearMeshAnimData();
    clearMeshStaticData();
    clearCollisionData();
    clearVisualData();
    clearMeshFluidData();
    clearMeshOverlayData();
    clearFrieze3DData();
}

// ---------------------------------------------------------------- build

void Frise::forceRecomputeData(bool forCooking)
{
    setRecomputePending(true);
    executeRecomputeData(forCooking);
}

void Frise::executeRecomputeData(bool forCooking)
{
    if (!isRecomputePending())
        return;
    setRecomputePending(false);
    m_pointList.checkLoop();
    m_pointList.executeRecomputeData();
    unregisterPhysic();
    unregisterRegion();
    clearComputedData();
    if (const FriseConfig* config = getConfig())
    {
        const StringID material = config->m_gameMaterial.getStringID();
        m_pointList.setGameMaterial(material);
        buildFromConfig(*config, forCooking);
        if (config->hasRegion())
        {
            // The visual polyline follows the point list, unless the build
            // outlined the water surface.
            if (m_visualPoints.getPosCount() == 0)
                m_visualPoints = m_pointList;
            m_visualPolyline.forceLoop(m_visualPoints.isLooping());
            m_visualPolyline.setDepth(getDepth());
            updateVisualPolyline(getCurrentTransform());
            m_visualPolyline.getPointList().setGameMaterial(material);
            if (hasStatus(Status_Active))
                registerRegion(config);
        }
    }
    updateTransformationFromLocalToWorld();
    initializeMovingPolylinesAfterRecomputeData();
    if (hasStatus(Status_Active) && !m_collisionDisabled)
        registerPhysic();
}

void Frise::executeRecomputeDataCooked()
{
    setRecomputePending(false);
    if (const FriseConfig* config = getConfig())
    {
        buildMesh_StaticFinal(*config);
        buildMesh_AnimFinal(*config);
        buildMesh_OverlayFinal(*config);
        // Cooked data holds no 3D records: the curve comes from the points
        // again (the collision was cooked) and the pieces from the meshes.
        if (config->m_buildMethod == FriseConfig::BuildMethod_Frieze3D)
        {
            initFrieze3DCurve();
            generateFrieze3DRuntime();
        }
    }
    initDataCooked_InFluid();
    updateMeshMatrixAndAabb(getCurrentTransform());
    updateAABB(getCurrentTransform());
    if (m_collisionData != nullptr)
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
            initCollisionWorld(m_collisionData->m_polylines[i]);
        initializeMovingPolylinesAfterRecomputeData();
    }
    // The meshes hold their own copies now.
    delete m_meshBuildData;
    m_meshBuildData = nullptr;
}

void Frise::updateAABB(const Transform2d& transform)
{
    AABB box(transform.m_pos);
    for (u32 i = 0; i < m_pointList.getPosCount(); ++i)
        box.grow(transform.transformPos(m_pointList.getPosAt(i)));
    if (m_meshFluidData != nullptr)
    {
        box.grow(m_meshFluidData->m_worldAabb);
        // The water's effect actor covers the water.
        if (BaseObject* object = m_meshFluidData->m_fluid.getFxActor().getObject())
        {
            if (Pickable* attached = object->DynamicCast<Pickable>(Pickable::GetClassCRCStatic()))
                attached->growAABB(m_meshFluidData->m_worldAabb);
        }
    }
    if (m_meshStaticData != nullptr)
        box.grow(m_meshStaticData->m_worldAabb);
    if (m_meshAnimData != nullptr)
        box.grow(m_meshAnimData->m_worldAabb);
    if (m_meshOverlayData != nullptr)
        box.grow(m_meshOverlayData->m_worldAabb);
    if (m_frieze3DRuntimeData != nullptr && m_frieze3DRuntimeData->m_meshes.size() != 0)
        box.grow(m_frieze3DRuntimeData->m_aabbWorld);
    if (m_collisionData != nullptr)
    {
        for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
        {
            if (m_collisionData->m_polylines[i]->getPosCount() != 0)
                box.grow(m_collisionData->m_polylines[i]->getAABB());
        }
    }
    if (m_visualPolyline.getPosCount() != 0)
        box.grow(m_visualPolyline.getAABB());
    setAABB(box);

    // The depth range: the 3D pieces' own, else the vertex depth offsets of
    // the configuration and the depths the build reached, scaled.
    const FriseConfig* config = getConfig();
    if (config == nullptr)
        return;
    const f32 depth = getDepth();
    if (m_frieze3DRuntimeData != nullptr)
    {
        setAABB3d(AABB3d(Vec3d(box.m_min, depth + m_frieze3DRuntimeData->m_zMin),
                         Vec3d(box.m_max, depth + m_frieze3DRuntimeData->m_zMax)));
        return;
    }
    const f32 offsets[] = {config->m_zVtxUp,          config->m_zVtxDown,           config->m_zVtxExtrudeStart,
                           config->m_zVtxExtrudeStop, config->m_zVtxExtremityStart, config->m_zVtxExtremityStop};
    f32 low = std::min(0.0f, m_zMin);
    f32 high = std::max(0.0f, m_zMax);
    bool flat = m_zMin == 0.0f && m_zMax == 0.0f;
    for (const f32 offset : offsets)
    {
        low = std::min(low, offset);
        high = std::max(high, offset);
        flat = flat && offset == 0.0f;
    }
    if (flat)
        return;
    const Vec2d scale = getScale();
    const f32 s = (scale.x + scale.y) * 0.5f;
    setAABB3d(AABB3d(Vec3d(box.m_min, depth + s * low), Vec3d(box.m_max, depth + s * high)));
}

} // namespace ZOR
