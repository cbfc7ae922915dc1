// What the game needs of a place before it moves the players there: the
// depth of the sub scene holding it and the region to prefetch around it.

#include "gameplay/AI/AIUtils.h"

#include "core/math/AABB.h"
#include "core/math/AABB3d.h"
#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ZOR
{
f32 AIUtils::getSceneZFromPickable(const Pickable* pickable)
{
    const Scene* scene = pickable != nullptr ? pickable->getScene() : nullptr;
    const SubSceneActor* holder = scene != nullptr ? scene->getSubSceneActorHolder() : nullptr;
    return holder != nullptr ? holder->getDepth() : 0.0f;
}

void AIUtils::findPrefetchDataFromActor(const Actor* actor, AABB3d& box, f32& focale, f32& distance)
{
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    focale = cameras != nullptr ? cameras->getCameraData().m_focale : 0.7853982f;
    distance = 0.0f;
    if (actor == nullptr)
    {
        box = AABB3d(Vec3d(0.0f, 0.0f, 0.0f));
        return;
    }
    const Vec3d pos = actor->getPos();
    const AABB& bounds = actor->getAABB();
    const bool hasBounds = bounds.getMin().x <= bounds.getMax().x && bounds.getMin().y <= bounds.getMax().y;
    const f32 minX = hasBounds ? std::min(bounds.getMin().x, pos.x - PrefetchHalfSize) : pos.x - PrefetchHalfSize;
    const f32 minY = hasBounds ? std::min(bounds.getMin().y, pos.y - PrefetchHalfSize) : pos.y - PrefetchHalfSize;
    const f32 maxX = hasBounds ? std::max(bounds.getMax().x, pos.x + PrefetchHalfSize) : pos.x + PrefetchHalfSize;
    const f32 maxY = hasBounds ? std::max(bounds.getMax().y, pos.y + PrefetchHalfSize) : pos.y + PrefetchHalfSize;
    box = AABB3d(Vec3d(minX, minY, pos.z), Vec3d(maxX, maxY, pos.z));
}
} // namespace ZOR
