#include "engine/display/frieze/Frise.h"

#include "core/object/ObjectPath.h"
#include "core/random/Seeder.h"
#include "core/string/String8.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"
#include "engine/scene/SceneObjectPathUtils.h"

// The build pipeline of a frieze: freeing the results of the last build, the
// build itself, the restore of cooked results, the boxes and the seed of the
// build's pseudo-random choices.

namespace ZOR
{
// ---------------------------------------------------------------- seed

u32 Frise::computeStableSeed() const
{
    // The object path names the frieze the same way in every run (its
    // scene's file and the sub-scene actors above it), and its user-friendly
    // name tells friezes of one scene apart.
    ObjectPath path;
    SceneObjectPathUtils::getAbsolutePathFromObject(this, path);
    String8 text;
    path.toString(text);
    text += "|";
    text += getUserFriendly();
    const u32 seed = StringID(text).getId();
    return seed != 0 ? seed : 1u;
}

void Frise::initRandomState()
{
    if (m_seed == 0)
        m_seed = computeStableSeed();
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
    // The seed is taken at the first build, with or without a configuration.
    initRandomState();
    if (const FriseConfig* config = getConfig())
    {
        buildFromConfig(*config, forCooking);
        if (config->hasRegion())
        {
            // The visual polyline follows the point list, unless the build
            // outlined the water surface.
            if (m_visualPoints.getPosCount() == 0)
                m_visualPoints = m_pointList;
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
    (void)transform;
    AABB box(get2DPos());
    if (m_meshStaticData != nullptr)
        box.grow(m_meshStaticData->m_worldAabb);
    if (m_meshAnimData != nullptr)
        box.grow(m_meshAnimData->m_worldAabb);
    if (m_meshOverlayData != nullptr)
        box.grow(m_meshOverlayData->m_worldAabb);
    if (m_meshFluidData != nullptr)
        box.grow(m_meshFluidData->m_worldAabb);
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
}
} // namespace ZOR
