#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void QD2_DigShapeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void QD2_DigShapeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

Vec2d QD2_DigShapeComponent::getOrientedOffset() const
{
    const bool flipped = m_actor != nullptr && m_actor->isFlipped();
    return Vec2d(flipped ? -m_offset.x : m_offset.x, m_offset.y);
}

Vec2d QD2_DigShapeComponent::getShapePos() const
{
    return (m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f)) + getOrientedOffset();
}
} // namespace ZOR
