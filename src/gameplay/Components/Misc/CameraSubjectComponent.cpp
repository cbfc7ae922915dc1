#include "gameplay/Components/Misc/CameraSubjectComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void CameraSubjectComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

AABB CameraSubjectComponent::getAABB() const
{
    if (m_actor == nullptr)
        return AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f));
    const Vec2d position = m_actor->get2DPos();
    const AABB& box = m_actor->getAABB();
    if (box.isValid() && box.getWidth() > 0.0f && box.getHeight() > 0.0f && box.contains(position))
        return box;
    return AABB(position - Vec2d(0.5f, 0.5f), position + Vec2d(0.5f, 0.5f));
}

void CameraSubjectComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
