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
    const CameraSubjectComponent_Template defaults;
    const CameraSubjectComponent_Template* tpl =
        m_template != nullptr ? getTemplateAs<CameraSubjectComponent_Template>() : &defaults;
    const Vec2d position = m_actor->get2DPos();
    const Vec2d scale = m_actor->getScale();
    const Vec2d low = tpl->m_boxOffset + tpl->m_boxMin;
    const Vec2d high = tpl->m_boxOffset + tpl->m_boxMax;
    return AABB(Vec2d(position.x + low.x * scale.x, position.y + low.y * scale.y),
                Vec2d(position.x + high.x * scale.x, position.y + high.y * scale.y));
}

void CameraSubjectComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("boxMin", m_boxMin);
    serializer->Serialize("boxMax", m_boxMax);
    serializer->Serialize("boxOffset", m_boxOffset);
}
} // namespace ZOR
