#include "gameplay/Components/Misc/PrefetchTargetComponent.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysShapes.h"

namespace ZOR
{
void PrefetchTargetComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->OpenGroup("shape"))
    {
        m_shape.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void PrefetchTargetComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_shape.initialize(m_actor, nullptr);
    if (m_actor != nullptr)
        m_actor->growAABB3d(getAbsoluteAABB3d());
}

void PrefetchTargetComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor != nullptr)
        m_actor->growAABB3d(getAbsoluteAABB3d());
}

AABB3d PrefetchTargetComponent::getAbsoluteAABB3d() const
{
    if (m_actor == nullptr)
        return AABB3d();
    const Vec3d position = m_actor->getPos();
    AABB3d box = m_actor->getAABB3d();
    if (const PhysShape* shape = m_shape.getShape())
    {
        AABB shapeBox;
        const Vec2d at = m_actor->get2DPos();
        shape->calculateAABB(at, at, m_actor->getAngle(), shapeBox);
        box.grow(Vec3d(shapeBox.getMin().x, shapeBox.getMin().y, position.z));
        box.grow(Vec3d(shapeBox.getMax().x, shapeBox.getMax().y, position.z));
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
