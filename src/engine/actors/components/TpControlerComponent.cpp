#include "engine/actors/components/TpControlerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventShow.h"

namespace ZOR
{
namespace
{
// Fade of the actor's graphic (alpha over one second).
void fadeGraphic(Actor* actor, f32 alpha)
{
    if (GraphicComponent* graphic = actor->GetComponent<GraphicComponent>())
    {
        EventShow show(alpha, 1.0f);
        graphic->onEvent(&show);
    }
}
} // namespace

void TpControlerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void TpControlerComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->setScale(Vec2d(90.0f, 90.0f));
    m_actor->setLocalInitialPos(Vec3d(100.0f, 100.0f, -1.0f));
    m_actor->set2DPos(Vec2d(100.0f, 100.0f));
}

void TpControlerComponent::Update(f32)
{
    InputAdapter* input = InputAdapter::getptr();
    if (m_actor == nullptr || input == nullptr)
        return;
    if (input->IsTPJustPressed())
    {
        fadeGraphic(m_actor, 0.0f);
    }
    else if (input->IsTPPressed())
    {
        // The pad gives unsigned coordinates.
        const u32 x = static_cast<u32>(input->GetTPPosX());
        const u32 y = static_cast<u32>(input->GetTPPosY());
        m_actor->set2DPos(Vec2d(static_cast<f32>(x), static_cast<f32>(y)));
    }
    else if (input->IsTPJustReleased())
    {
        fadeGraphic(m_actor, 1.0f);
    }
}

void TpControlerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
