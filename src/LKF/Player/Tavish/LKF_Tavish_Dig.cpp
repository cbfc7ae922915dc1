// The player controller: the dig-region queries.

#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ZOR
{
namespace
{
struct DigProbe
{
    u32 direction;
    Vec2d centre;
    // Half extents of the test rectangle around the centre.
    Vec2d half;
};

constexpr Vec2d k_sideHalf(0.25f, 0.75f);
constexpr DigProbe k_digProbes[] = {
    {1, Vec2d(1.0f, 0.5f), k_sideHalf},           {2, Vec2d(-0.85f, 0.5f), k_sideHalf},
    {4, Vec2d(0.0f, -0.6f), Vec2d(0.75f, 0.25f)}, {7, Vec2d(-0.85f, -0.8f), k_sideHalf},
    {8, Vec2d(0.85f, -0.8f), k_sideHalf},         {9, Vec2d(-0.85f, 0.8f), k_sideHalf},
    {10, Vec2d(0.85f, 0.8f), k_sideHalf},
};

// The emptiness ratio of the world rectangle from corner a (upper left) to
// corner b (lower right).
f32 emptiness(const QD2_DigRegionComponent& region, const Vec2d& a, const Vec2d& b)
{
    // Corners outside the grid still give their coordinates; the clamped
    // measure counts the cells beyond the grid as empty.
    Vec2d gridA;
    Vec2d gridB;
    region.getGridCoordFromGlobalPos(a, gridA);
    region.getGridCoordFromGlobalPos(b, gridB);
    return region.getGridQuadEmptinessRatio(gridA, gridB, QD2_DigRegionComponent::k_clampToGrid);
}
} // namespace

QD2_DigRegionComponent* LKF_Tavish::isInDigArea(f32 maxDepthGap)
{
    QD2_DigRegionManager* manager = QD2_DigRegionManager::getptr();
    Actor* actor = getActor();
    if (manager == nullptr || actor == nullptr)
        return nullptr;
    const Actor* digger = m_digShape != nullptr && m_digShape->getActor() != nullptr ? m_digShape->getActor() : actor;
    AABB local;
    if (m_interactionDetector != nullptr)
        m_interactionDetector->getLocalAABB(local);
    Vec2d min = local.getMin();
    Vec2d max = local.getMax();
    const f32 w = (max.x - min.x) + 0.5f;
    min.x = std::min(min.x, w);
    max.x = std::max(max.x, w);
    if (actor->isFlipped())
    {
        const f32 lo = -max.x;
        max.x = -min.x;
        min.x = lo;
    }
    const Vec2d pos = actor->get2DPos();
    const AABB box(min + pos, max + pos);

    f32 bestGap = 3.4028235e38f;
    QD2_DigRegionComponent* result = nullptr;
    for (QD2_DigRegionComponent* region : manager->getRegions())
    {
        if (region == nullptr || !region->isEnabled() || region->getActor() == nullptr)
            continue;
        const f32 gap = std::fabs(region->getActor()->getDepth() - digger->getDepth());
        if (gap > bestGap)
            continue;
        AABB grid;
        region->getGridAABB(grid, true);
        const bool overlap = box.getMin().x < grid.getMax().x && grid.getMin().x < box.getMax().x &&
                             box.getMin().y < grid.getMax().y && grid.getMin().y < box.getMax().y;
        if (!overlap)
            continue;
        bestGap = gap;
        if (gap < maxDepthGap)
            result = region;
    }
    return result;
}

bool LKF_Tavish::isDiggableAround(QD2_DigRegionComponent* region)
{
    if (region == nullptr)
        return false;
    const Vec2d pos = getCharacterPos();
    const f32 cx = pos.x + (isFacingLeft() ? -0.1f : 0.1f);
    const f32 ratio = emptiness(*region, Vec2d(cx - 0.9f, pos.y + 2.05f), Vec2d(cx + 0.9f, pos.y - 0.45f));
    return ratio < 0.98f && ratio != -1.0f;
}

bool LKF_Tavish::isDiggable(QD2_DigRegionComponent* region, u32 direction)
{
    if (region == nullptr)
        return false;
    const auto probe = std::find_if(std::begin(k_digProbes), std::end(k_digProbes),
                                    [direction](const DigProbe& p) { return p.direction == direction; });
    if (probe == std::end(k_digProbes))
        return false;
    const Vec2d c = getCharacterPos() + probe->centre;
    const f32 ratio = emptiness(*region, Vec2d(c.x - probe->half.x, c.y + probe->half.y),
                                Vec2d(c.x + probe->half.x, c.y - probe->half.y));
    return ratio < 1.0f && ratio != -1.0f;
}

bool LKF_Tavish::isGroundUnder()
{
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    AIUtils::SRayCastContactInfo contact;
    return AIUtils::RayCast_GetClosestCollision(actor->get2DPos(), Vec2d(0.0f, -1.0f), actor->getDepth(), contact,
                                                0xFFFFFFFFu, 0, 2);
}
} // namespace ZOR
