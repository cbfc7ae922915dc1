#include "engine/sequenceplayer/SequencePlayerComponent.h"

#include "engine/actors/Actor.h"
#include "engine/sequenceplayer/EventSequenceControl.h"

namespace ZOR
{
void SequencePlayerComponent::onActorLoaded(Pickable::HotReloadType type)
{
    ActorComponent::onActorLoaded(type);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventSequenceControl::GetClassCRCStatic(), this);
}

void SequencePlayerComponent::addLabel(const String8& name, i32 frame)
{
    Label label;
    label.name = name;
    label.frame = frame;
    m_labels.push_back(label);
}

bool SequencePlayerComponent::getLabelFrame(const String8& name, i32& frame) const
{
    for (const Label& label : m_labels)
    {
        if (label.name.getLen() == name.getLen() && label.name == name)
        {
            frame = label.frame;
            return true;
        }
    }
    return false;
}

void SequencePlayerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSequenceControl::GetClassCRCStatic()))
        return;
    const auto* control = static_cast<const EventSequenceControl*>(event);
    switch (control->getCommand())
    {
    case EventSequenceControl::Command_Stop:
        m_state = State_Stopped;
        break;
    case EventSequenceControl::Command_Play:
    {
        // A label is jumped to unless the sequence already plays and the
        // command does not ask to jump while playing; an unknown label
        // leaves the sequence where it stands.
        const bool jump = !control->getLabel().isEmpty() && (m_state != State_Playing || control->getJumpWhilePlaying());
        m_resumeFrame = -1;
        if (jump)
            getLabelFrame(control->getLabel(), m_resumeFrame);
        m_state = State_Playing;
        break;
    }
    case EventSequenceControl::Command_ChangeState:
        m_state = State_Paused;
        break;
    }
}
} // namespace ZOR
