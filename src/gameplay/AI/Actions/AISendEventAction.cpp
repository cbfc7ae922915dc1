#include "gameplay/AI/Actions/AISendEventAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"

namespace ZOR
{
AISendEventAction_Template::~AISendEventAction_Template()
{
    delete m_event;
}

void AISendEventAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
    serializer->Serialize("flag0", m_flag0);
    serializer->Serialize("flag1", m_flag1);
    serializer->Serialize("flag2", m_flag2);
    serializer->Serialize("flag3", m_flag3);
    serializer->Serialize("channel", m_channel);
}

void AISendEventAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

AISendEventAction::~AISendEventAction()
{
    delete m_event;
}

void AISendEventAction::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIAction::onActorLoaded(hotReload);
    const auto* t = getTemplateAs<AISendEventAction_Template>();
    if (t != nullptr && t->m_event != nullptr && m_event == nullptr)
        m_event = cloneEvent(t->m_event);
}

void AISendEventAction::onActivate()
{
    AIAction::onActivate();
}

void AISendEventAction::update(f32 dt)
{
    AIAction::update(dt);
    const auto* t = getTemplateAs<AISendEventAction_Template>();
    if (m_event == nullptr && t != nullptr && t->m_channel.isValid() && m_actor != nullptr)
        VirtualLinkComponent::broadcastEventToChannel(m_actor->getRef(), t->m_channel, nullptr);
    finishAction();
}
} // namespace ZOR
