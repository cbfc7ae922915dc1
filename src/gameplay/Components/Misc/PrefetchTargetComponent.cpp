#include "gameplay/Components/Misc/PrefetchTargetComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void PrefetchTargetComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

AABB3d PrefetchTargetComponent::getAbsoluteAABB3d() const
{
    if (m_actor == nullptr)
        return AABB3d();
    const Vec3d position = m_actor->getPos();
    const AABB3d& actorBox = m_actor->getAABB3d();
    AABB3d box = actorBox.getMin() == actorBox.getMax() ? AABB3d(position) : actorBox;
    // The corners of the shape's box, turned by the actor's angle.
    const f32 c = std::cos(m_actor->getAngle());
    const f32 s = std::sin(m_actor->getAngle());
    const f32 signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& sign : signs)
    {
        const f32 x = sign[0] * m_extent.x;
        const f32 y = sign[1] * m_extent.y;
        box.grow(Vec3d(position.x + x * c - y * s, position.y + x * s + y * c, position.z));
    }
    return box;
}

void PrefetchTargetComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
