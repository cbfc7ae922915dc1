#include "gameplay/Components/Misc/BezierCurveRendererComponent.h"

#include "core/math/Transform3d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Misc/BezierCurveComponent.h"

#include <cmath>

namespace ZOR
{
void BezierCurveRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->OpenGroup("renderer"))
    {
        m_renderer.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void BezierCurveRendererComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    if (!m_rendererLoaded)
    {
        m_renderer.onTemplateLoaded(m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr);
        m_rendererLoaded = true;
    }
}

void BezierCurveRendererComponent_Template::onTemplateDelete(bool keep)
{
    if (m_rendererLoaded)
    {
        m_renderer.onTemplateDelete(m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr);
        m_rendererLoaded = false;
    }
    ActorComponent_Template::onTemplateDelete(keep);
}

void BezierCurveRendererComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_curveComponent = m_actor != nullptr ? m_actor->GetComponent<BezierCurveComponent>() : nullptr;
    if (m_template != nullptr)
        m_renderer.onLoaded(getTemplateAs<BezierCurveRendererComponent_Template>()->m_renderer);
}

void BezierCurveRendererComponent::onResourceLoaded()
{
    m_renderer.getPatches().onResourceLoaded();
}

void BezierCurveRendererComponent::onUnloadResources()
{
    m_renderer.getPatches().onUnloadResources();
}

void BezierCurveRendererComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr || m_curveComponent == nullptr)
        return;
    const f32 angle = m_actor->getAngle();
    Transform3d transform;
    transform.setFrom(m_actor->getPos(), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f),
                      m_actor->isFlipped());
    m_renderer.prepareDraw();
    m_renderer.addCurve(m_curveComponent->getCurve(), &transform, m_actor->isFlipped(), 0.0f, 0.0f, 1.0f);
    // Sorted with its actor.
    m_renderer.getPatches().m_depth = m_actor->getDepth();
    m_renderer.draw(views, m_actor->getRef());
}
} // namespace ZOR
