#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void PlayTimeFactor_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    if (serializer->OpenGroup("timeFactorCurve"))
    {
        m_timeFactorCurve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

SequenceEvent* PlayTimeFactor_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayTimeFactor_evt(player, eventTemplate);
}

void PlayTimeFactor_evt::forceCurrentFrame(int frame)
{
    const auto* t = static_cast<const PlayTimeFactor_evtTemplate*>(m_template);
    if (t->m_timeFactorCurve.GetNumPoints() == 0)
        return;
    // The curve's edge values hold before its first and after its last key.
    Vec3d value(0.0f, 0.0f, 0.0f);
    t->m_timeFactorCurve.GetInterpolatedAtTime(static_cast<f32>(sequenceFrameSum(frame, -t->m_startFrame, 0)), value);
    EventTimeFactor event;
    if (Actor* actor = getBindedActor())
    {
        event.setActorTimeFactor(value.x);
        actor->onEvent(&event);
        return;
    }
    event.setWorldSpeedFactor(value.x);
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
}
} // namespace ZOR
