#include "engine/actors/components/ApplyScreenRatioComponent.h"

#include "core/math/Vec3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"

namespace ZOR
{
f32 ApplyScreenRatioComponent::getScreenRatio()
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx == nullptr || gfx->getScreenWidth() == 0 || gfx->getScreenHeight() == 0)
        return 1.0f;
    const f32 width = static_cast<f32>(gfx->getScreenWidth());
    const f32 height = static_cast<f32>(gfx->getScreenHeight());
    return height / ((width * 9.0f) * 0.0625f);
}

void ApplyScreenRatioComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void ApplyScreenRatioComponent::onActorLoaded(Pickable::HotReloadType)
{
    updateUIPositionForDeviceAspectRatio();
}

void ApplyScreenRatioComponent::updateUIPositionForDeviceAspectRatio()
{
    if (m_actor == nullptr || !m_actor->getIs2D() || m_actor->getIs2DNoScreenRatio())
        return;
    const Vec2d pos = m_actor->get2DPos();
    const f32 ratio = getScreenRatio();
    const f32 y = pos.y / m_appliedRatio * ratio;
    m_appliedRatio = ratio;
    m_actor->set2DPos(Vec2d(pos.x, y));
}

void ApplyScreenRatioComponent::preUpdatePos(Vec3d& position)
{
    // Whatever the actor's 2D flags are. Without a current view the position
    // is taken as a screen position.
    View* view = View::m_currentView;
    Vec3d screen = position;
    if (view != nullptr)
        view->compute3DTo2D(position, screen);
    m_appliedRatio = getScreenRatio();
    screen.y = screen.y * m_appliedRatio;
    if (view != nullptr)
        view->compute2DTo3D(screen, position);
    else
        position = screen;
}

void ApplyScreenRatioComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
