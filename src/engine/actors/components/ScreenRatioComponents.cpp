#include "engine/actors/components/ScreenRatioComponents.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
namespace
{
void serializeComponentBase(CSerializerObject* serializer)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

void serializeTemplateBase(CSerializerObject* serializer)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace

#define ZOR_SCREEN_RATIO_SERIALIZE(Component)                                                                          \
    void Component::SerializeImpl(CSerializerObject* serializer, u32)                                                  \
    {                                                                                                                  \
        serializeComponentBase(serializer);                                                                            \
    }                                                                                                                  \
    void Component##_Template::SerializeImpl(CSerializerObject* serializer, u32)                                       \
    {                                                                                                                  \
        serializeTemplateBase(serializer);                                                                             \
    }

ZOR_SCREEN_RATIO_SERIALIZE(ApplyScreenRatioWithScaleComponent)
ZOR_SCREEN_RATIO_SERIALIZE(ApplyScreenRatioBackgroundScreenComponent)
ZOR_SCREEN_RATIO_SERIALIZE(Is2DNoScreenRatioComponent)
ZOR_SCREEN_RATIO_SERIALIZE(SetChildren2DNoScreenRatioComponent)
ZOR_SCREEN_RATIO_SERIALIZE(WikiScreenRatioComponent)
#undef ZOR_SCREEN_RATIO_SERIALIZE

void Is2DNoScreenRatioComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->setIs2DNoScreenRatio(true);
}

void WikiScreenRatioComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->setIs2DNoScreenRatio(true);
}

void SetChildren2DNoScreenRatioComponent::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    // The direct children bound now whose reference still resolves.
    const BindHandler::ChildList& children = m_actor->getBindHandler().getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        if (Actor* child = ActorRef(children[i]).getActor())
            child->setIs2DNoScreenRatio(true);
    }
}
} // namespace ZOR
