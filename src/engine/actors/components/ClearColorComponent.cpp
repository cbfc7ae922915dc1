#include "engine/actors/components/ClearColorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/GFX_ZlistManager.h"

namespace ZOR
{
void ClearColorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->OpenGroup("clearColorParam"))
    {
        m_clearColorParam.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("renderWeight", m_renderParam.m_weight);
    serializer->Serialize("renderPriority", m_renderParam.m_priority);
}

void ClearColorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

ClearColorComponent::ClearColorComponent()
{
    m_renderParam.pushSubRenderParam(m_clearColorParam);
}

bool ClearColorComponent::needsDraw2DNoScreenRatio() const
{
    return m_actor != nullptr && m_actor->getIs2DNoScreenRatio();
}

void ClearColorComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void ClearColorComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void ClearColorComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_actor == nullptr)
        return;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(views, &m_renderParam, m_actor->getDepth(),
                                                                           m_actor->getRef());
}
} // namespace ZOR
