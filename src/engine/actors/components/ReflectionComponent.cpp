#include "engine/actors/components/ReflectionComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void ReflectionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void ReflectionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void ReflectionComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void ReflectionComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void ReflectionComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    const u32 frame = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
    for (View* view : views)
        if (view != nullptr && view->getCamera() != nullptr)
            view->setReflection(m_actor->getPos().y, m_actor->getDepth(), frame);
}
} // namespace ZOR
