#include "gameplay/Components/UI/UIComponent.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void UIComponent::updateUIPositionForDeviceAspectRatio()
{
    Actor* actor = GetActor();
    if (actor == nullptr || !actor->getIs2D() || actor->getIs2DNoScreenRatio())
        return;
    const GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || adapter->getScreenWidth() == 0 || adapter->getScreenHeight() == 0)
        return;
    const f32 factor = static_cast<f32>(adapter->getScreenHeight()) /
                       (static_cast<f32>(adapter->getScreenWidth()) * 9.0f / 16.0f);
    Vec2d pos = actor->get2DPos();
    pos.y = pos.y / m_aspectRatioFactor * factor;
    actor->set2DPos(pos);
    const Vec3d initial = actor->getWorldInitialPos();
    actor->setWorldInitialPos(Vec3d(pos, initial.z), true, nullptr, true);
    m_aspectRatioFactor = factor;
}
} // namespace ZOR
