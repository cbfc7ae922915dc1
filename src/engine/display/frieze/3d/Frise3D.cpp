#include "core/math/Matrix44.h"
#include "engine/display/frieze/3d/Frieze3DBuildData.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseBuildData.h"
#include "engine/display/frieze/FriseBuilder.h"
#include "engine/display/frieze/FriseConfig.h"

// The frieze's side of a 3D frieze: the curve through its points, the
// collision sampled along it, the pieces laid out from the loaded mesh
// resources, their matrices and their drawing.

namespace ZOR
{
void Frise::clearFrieze3DData()
{
    delete m_frieze3DRuntimeData;
    m_frieze3DRuntimeData = nullptr;
    delete m_frieze3DBuildData;
    m_frieze3DBuildData = nullptr;
}

void Frise::initFrieze3DCurve()
{
    clearFrieze3DData();
    m_frieze3DBuildData = new Frieze3DBuildData();
    m_frieze3DRuntimeData = new Frieze3DRuntimeData();
    m_frieze3DBuildData->generateBezier(m_pointList);
}

void Frise::buildFrieze3D(const FriseConfig& config, bool forCooking)
{
    initFrieze3DCurve();
    if (config.m_collision.m_build)
    {
        PolyPointList points;
        m_frieze3DBuildData->generateCollision(points, config.m_collision.m_flipCollision);
        // The sampled curve, each point with the configuration's game
        // material, cleaned up as every build's collision is.
        std::vector<FriseCollisionPointList> lists(1);
        const StringID material = config.m_gameMaterial.getStringID();
        for (u32 i = 0; i < points.getPosCount(); ++i)
            lists[0].m_points.push_back(FriseCollisionPoint{points.getPosAt(i), material});
        FriseBuilder::cleanCollisionLists(lists);
        keepCollision(lists, forCooking);
    }
    generateFrieze3DRuntime();
}

void Frise::generateFrieze3DRuntime()
{
    const FriseConfig* config = getConfig();
    if (m_frieze3DRuntimeData == nullptr || m_frieze3DBuildData == nullptr || config == nullptr)
        return;
    m_frieze3DRuntimeData->generate(*m_frieze3DBuildData, config->m_frieze3d, config->m_textures,
                                    config->m_frieze3d.m_orientAlongCurve, getResourceContainer());
    m_zMin = m_frieze3DRuntimeData->m_zMin;
    m_zMax = m_frieze3DRuntimeData->m_zMax;
}

void Frise::renderFrieze3D(const vector<View*>& views, f32 depth, const GFXPrimitiveParam& param)
{
    if (m_frieze3DRuntimeData == nullptr || m_frieze3DBuildData == nullptr)
        return;
    m_frieze3DRuntimeData->render(*m_frieze3DBuildData, views, depth, getRef(), param);
    if (m_frieze3DRuntimeData->m_boxChanged)
    {
        const Transform2d transform = getCurrentTransform();
        updateMeshMatrixAndAabb(transform);
        updateAABB(transform);
    }
}

void Frise::updateFrieze3DMatrix(const Matrix44& matrix, const Transform2d& transform)
{
    if (m_frieze3DRuntimeData == nullptr)
        return;
    m_frieze3DRuntimeData->m_matrix = matrix;
    m_frieze3DRuntimeData->updateMeshesMatrices();
    transformLocalAabbToWorld(m_frieze3DRuntimeData->m_aabbLocal, m_frieze3DRuntimeData->m_aabbWorld, transform);
}
} // namespace ZOR
