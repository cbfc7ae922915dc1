#include "engine/sequenceplayer/seq_events/PlayInput_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void PlayInput_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("inputName", m_inputName);
    if (serializer->OpenGroup("curve"))
    {
        m_curve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

bool PlayInput_evtTemplate::insertTimeAtPos(int pos, int length)
{
    m_curve.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    return true;
}

bool PlayInput_evtTemplate::removeTimeAtPos(int pos, int length)
{
    m_curve.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    return true;
}

SequenceEvent* PlayInput_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayInput_evt(player, eventTemplate);
}

void PlayInput_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    m_inputId = StringID(static_cast<const PlayInput_evtTemplate*>(m_template)->m_inputName);
}

void PlayInput_evt::forceCurrentFrame(int frame)
{
    const Spline& curve = static_cast<const PlayInput_evtTemplate*>(m_template)->m_curve;
    if (curve.GetNumPoints() == 0)
        return;
    f32 value = 0.0f;
    curve.GetInterpolatedAtTimeX(static_cast<f32>(frame - m_template->m_startFrame), value);
    EventSetFloatInput input;
    input.setInputId(m_inputId);
    input.setValue(value);
    if (Actor* actor = getBindedActor())
        actor->onEvent(&input);
    else if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&input);
}
} // namespace ZOR
