#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/events/AnimationEvents.h"
#include "engine/hooks/BasicIKRendererHooks.h"

namespace ZOR
{
void RenderSimpleAnimComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void RenderSimpleAnimComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (m_animComponent != nullptr)
        m_animComponent->setFlag(AnimLightComponent::Flag_ForceSync, true);
}

void RenderSimpleAnimComponent::Update(f32 dt)
{
    if (m_animComponent == nullptr || !m_animComponent->isLoaded())
        return;
    if (AnimMeshScene* scene = m_animComponent->getMeshScene();
        scene != nullptr && !scene->m_info.getFrameInfos().empty())
    {
        if (m_recomputeBones)
        {
            AnimInfo& info = scene->m_info;
            info.m_globalData.reset();
            info.ComputeBonesFromLocalToWorld(true);
            info.ComputePolylinePoints();
        }
        m_animComponent->startJob(false, true);
    }
    if (m_actor != nullptr)
    {
        EventAnimUpdated updated;
        updated.setDt(dt);
        m_actor->onEvent(&updated);
    }
}

void RenderSimpleAnimComponent::onResourceLoaded()
{
    if (m_animComponent != nullptr && m_animComponent->isLoaded())
        mainJobUpdateVisuals(m_animComponent, false, true);
}

namespace
{
ActorComponent* findRenderer(const Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<RenderSimpleAnimComponent>() : nullptr;
}

void setRecomputeBones(ActorComponent* renderer, bool recompute)
{
    if (renderer != nullptr)
        static_cast<RenderSimpleAnimComponent*>(renderer)->setRecomputeBones(recompute);
}
} // namespace

BasicIKRendererHooks makeBasicIKRendererHooks()
{
    BasicIKRendererHooks hooks;
    hooks.find = &findRenderer;
    hooks.setRecomputeBones = &setRecomputeBones;
    return hooks;
}
} // namespace ZOR
