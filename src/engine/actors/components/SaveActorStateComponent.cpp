#include "engine/actors/components/SaveActorStateComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
SaveActorStateComponent::SaveActorStateComponent() : m_savedAABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)) {}

void SaveActorStateComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void SaveActorStateComponent::Update(f32)
{
    if (m_actor != nullptr)
        m_savedAABB = m_actor->getAABB();
}

void SaveActorStateComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
