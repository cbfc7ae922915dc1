#include "engine/sequenceplayer/SequenceEvent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_events/ExecuteLUA_evt.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"
#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"
#include "engine/sequenceplayer/seq_events/PlayBTNode_evt.h"
#include "engine/sequenceplayer/seq_events/PlayCheckInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"
#include "engine/sequenceplayer/seq_events/PlayGoto_evt.h"
#include "engine/sequenceplayer/seq_events/PlayInput_evt.h"
#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"
#include "engine/sequenceplayer/seq_events/PlayStory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTextBanner_evt.h"
#include "engine/sequenceplayer/seq_events/PlayText_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTimeFactor_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTrajectory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWait_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWwise_evt.h"
#include "engine/sequenceplayer/seq_events/RedirectPatchBank_evt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZOR
{
namespace
{
ObjectFactory* s_sequenceEventFactory = nullptr;
} // namespace

i32 sequenceSecondsToFrames(f32 seconds)
{
    const f32 frames = std::floor(seconds / SequenceEvent_Template::FrameDuration + 0.5f);
    return Math::checkedFloatToInt<i32>(frames, std::numeric_limits<i32>::min());
}

i32 sequenceFrameSum(i32 a, i32 b, i32 c)
{
    const i64 sum = static_cast<i64>(a) + b + c;
    return static_cast<i32>(std::clamp<i64>(sum, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

ObjectFactory* getSequenceEventFactory()
{
    return s_sequenceEventFactory;
}

void setSequenceEventFactory(ObjectFactory* factory)
{
    s_sequenceEventFactory = factory;
}

void SequenceEvent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("startFrame", m_startFrame);
    serializer->Serialize("offset", m_startOffset);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("trackIndex", m_trackIndex);
    serializer->Serialize("channel", m_channel);
    if (serializer->meetsConditionFlags(flags, 0x30u))
    {
        serializer->Serialize("editorIndex", m_editorIndex);
        serializer->Serialize("disableForTesting", m_disableForTesting);
        serializer->Serialize("sortKey", m_sortKey);
        serializer->endMeetsConditionFlags();
    }
    serializer->SerializeEnumBegin("selector", m_selector);
    serializer->SerializeEnumVar(0, nullptr);
    serializer->SerializeEnumVar(1, nullptr);
    serializer->SerializeEnumVar(2, nullptr);
    serializer->SerializeEnumEnd();
    if ((flags & ESerialize_Data_Load) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        m_channelId = m_channel.isEmpty() ? StringID() : StringID(m_channel.cStr());
}

void SequenceEventWithActor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("actorPath", m_actorPath);
    serializer->Serialize("takeControl", m_takeControl);
    serializer->Serialize("actorId", m_actorId);
}

void SequenceEventWithActor::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    linkBindedActor(false);
}

int SequenceEventWithActor::linkActor(ActorRef& ref, bool force, const ObjectPath& path, const StringID& id)
{
    if (ref.getActor() != nullptr && !force)
        return 1;
    ref = ActorRef();
    if (m_player == nullptr)
        return 0;
    Actor* actor = m_player->getActorFromObjectPath(path, id);
    if (actor == nullptr)
        return 0;
    ref = ActorRef(actor->getRef());
    return 2;
}

Actor* SequenceEventWithActor::getBindedActor() const
{
    return m_boundActor.getActor();
}

bool SequenceEventWithActor::linkBindedActor(bool force)
{
    const SequenceEventWithActor_Template* withActor = getWithActorTemplate();
    if (withActor == nullptr)
        return getBindedActor() != nullptr && !force;
    const int linked = linkActor(m_boundActor, force, withActor->m_actorPath, withActor->m_actorId);
    if (linked == 0)
        return false;
    if (linked == 2)
        SequencePlayerComponent::actorIsSequencePlayer(withActor->m_actorId, m_playerIndex);
    return true;
}

SqEvtMapping SqEvtMapping::s_rows[SqEvtMapping::RowCount] = {
    {SequenceEventType_PlayAnim, "PlayAnim", &PlayAnim_evt::create, nullptr},
    {SequenceEventType_PlayTrajectory, "PlayTrajectory", &PlayTrajectory_evt::create, nullptr},
    {SequenceEventType_PlaySpawn, "PlaySpawn", &PlaySpawn_evt::create, nullptr},
    {SequenceEventType_PlayLoop, "PlayLoop", &PlayLoop_evt::create, nullptr},
    {SequenceEventType_PlaySkip, "PlaySkip", &PlaySkip_evt::create, nullptr},
    {SequenceEventType_ExecuteLUA, "ExecuteLUA", &ExecuteLUA_evt::create, nullptr},
    {SequenceEventType_GameplayEvent, "GameplayEvent", &PlayGameplay_evt::create, nullptr},
    {SequenceEventType_PlayWait, "PlayWait", &PlayWait_evt::create, nullptr},
    {SequenceEventType_PlaySound, "PlaySound", &PlaySound_evt::create, nullptr},
    {SequenceEventType_PlayText, "PlayText", &PlayText_evt::create, nullptr},
    {SequenceEventType_RedirectPatchBank, "RedirectPatchBank", &RedirectPatchBank_evt::create, nullptr},
    {SequenceEventType_Label, "Label", &Label_evt::create, nullptr},
    {SequenceEventType_PlayTextBanner, "PlayTextBanner", &PlayTextBanner_evt::create, nullptr},
    {SequenceEventType_PlayAnim3D, "PlayAnim3D", &PlayAnim3D_evt::create, nullptr},
    {SequenceEventType_PlayInput, "PlayInput", &PlayInput_evt::create, nullptr},
    {SequenceEventType_PlayTimeFactor, "PlayTimeFactor", &PlayTimeFactor_evt::create, nullptr},
    {SequenceEventType_PlayStory, "PlayStory", &PlayStory_evt::create, nullptr},
    {SequenceEventType_PlayBTNode, "PlayBTNode", &PlayBTNode_evt::create, nullptr},
    {SequenceEventType_PlayGoto, "PlayGoto", &PlayGoto_evt::create, nullptr},
    {SequenceEventType_PlayCheckInput, "PlayCheckInput", &PlayCheckInput_evt::create, nullptr},
    {SequenceEventType_PlayWwise, "PlayWwise", &PlayWwise_evt::create, nullptr},
};

SequenceEvent* SqEvtMapping::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    if (eventTemplate == nullptr)
        return nullptr;
    const i32 type = eventTemplate->getType();
    for (const SqEvtMapping& row : s_rows)
    {
        if (row.m_type == type)
            return row.m_create != nullptr ? row.m_create(player, eventTemplate) : nullptr;
    }
    return nullptr;
}
} // namespace ZOR
