#include "engine/actors/components/MaskResolverComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/GFX_ZlistManager.h"

namespace ZOR
{
void MaskResolverComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("flag1", m_flag1);
    serializer->Serialize("resolveColorA", m_resolveColorA);
    serializer->Serialize("flag2", m_flag2);
    serializer->Serialize("resolveColorB", m_resolveColorB);
    serializer->Serialize("flag3", m_flag3);
    serializer->Serialize("flag4", m_flag4);
    serializer->Serialize("value1", m_value1);
    serializer->Serialize("value2", m_value2);
}

void MaskResolverComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("flag1", m_flag1);
    serializer->Serialize("flag3", m_flag3);
    serializer->Serialize("flag2", m_flag2);
}

void MaskResolverComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_template != nullptr)
    {
        const auto* tpl = getTemplateAs<MaskResolverComponent_Template>();
        m_primitive.m_templateFlag1 = tpl->m_flag1;
        m_primitive.m_templateFlag2 = tpl->m_flag2;
    }
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void MaskResolverComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}

void MaskResolverComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || m_actor == nullptr)
        return;
    m_primitive.m_flag1 = m_flag1;
    if (m_template != nullptr)
        m_primitive.m_templateFlag3 = getTemplateAs<MaskResolverComponent_Template>()->m_flag3;
    m_primitive.m_colorA = m_resolveColorA;
    m_primitive.m_flag2 = m_flag2;
    m_primitive.m_colorB = m_resolveColorB;
    m_primitive.m_flag3 = m_flag3;
    m_primitive.m_flag4 = m_flag4;
    m_primitive.m_value1 = m_value1;
    m_primitive.m_value2 = m_value2;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_primitive, m_actor->getDepth(),
                                                                   m_actor->getRef());
}
} // namespace ZOR
