#pragma once

#include "core/object/IRTTIObject.h"
#include "core/object/ObjectPath.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The bases of every event of a cinematic sequence. A template holds the
// shared, cooked tuning of one event of the timeline; each sequence player
// makes one runtime event per template (through the table of event kinds
// below) and drives it frame by frame.
//
// Timeline time is counted in frames of 1/60 s. An event is active from its
// start frame plus its start offset up to, not including, that plus its
// duration.

namespace ZOR
{
class Actor;
class Blob;
class ObjectFactory;
class Pickable;
class SequencePlayerComponent;
class SequencePlayerComponent_Template;

// The type ids of the event kinds.
enum SequenceEventType : i32
{
    SequenceEventType_None = 0,
    SequenceEventType_PlayAnim = 1,
    SequenceEventType_PlayTrajectory = 2,
    SequenceEventType_PlaySpawn = 3,
    SequenceEventType_PlayLoop = 4,
    SequenceEventType_ExecuteLUA = 6,
    SequenceEventType_GameplayEvent = 7,
    SequenceEventType_PlayWait = 8,
    SequenceEventType_PlaySound = 9,
    SequenceEventType_PlaySkip = 10,
    SequenceEventType_Label = 11,
    SequenceEventType_PlayText = 12,
    SequenceEventType_RedirectPatchBank = 13,
    SequenceEventType_PlayTextBanner = 14,
    SequenceEventType_PlayAnim3D = 15,
    SequenceEventType_PlayInput = 16,
    SequenceEventType_PlayStory = 17,
    SequenceEventType_PlayBTNode = 18,
    SequenceEventType_PlayGoto = 19,
    SequenceEventType_PlayWwise = 20,
    SequenceEventType_PlayTimeFactor = 21,
    SequenceEventType_PlayCheckInput = 22,
};

// Converts a time in seconds to timeline frames (rounded to the nearest,
// held within the 32-bit range).
i32 sequenceSecondsToFrames(f32 seconds);
// a + b + c held within the 32-bit range.
i32 sequenceFrameSum(i32 a, i32 b, i32 c);

class SequenceEvent_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceEvent_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 FrameDuration = 0.016666668f;

    virtual i32 getType() const { return SequenceEventType_None; }
    // Timeline editing; the running game never calls these.
    virtual void serializeToBlob(Blob*) {}
    virtual void fillFromBlob(Blob*) {}
    virtual SequenceEvent_Template* split(int, bool& flag)
    {
        flag = false;
        return nullptr;
    }
    virtual bool concat(SequenceEvent_Template*) { return false; }
    virtual bool insertTimeAtPos(int, int) { return false; }
    virtual bool removeTimeAtPos(int, int) { return false; }

    bool isDisableForTesting(const SequencePlayerComponent_Template* = nullptr) const { return m_disableForTesting; }

    // Cooked frames are any 32-bit values: the sums saturate instead of
    // overflowing.
    i32 getStartFrame() const { return sequenceFrameSum(m_startFrame, m_startOffset, 0); }
    i32 getEndFrame() const { return sequenceFrameSum(m_startFrame, m_startOffset, m_duration); }
    bool holdsFrame(i32 frame) const { return getStartFrame() <= frame && frame < getEndFrame(); }
    const StringID& getChannelId() const { return m_channelId; }

    i32 m_startFrame = 0;
    i32 m_startOffset = 0;
    i32 m_duration = 1;
    u32 m_trackIndex = 1;
    String8 m_channel;
    i32 m_editorIndex = -1;
    bool m_disableForTesting = false;
    u32 m_sortKey = 0xFFFFFFFFu;
    i32 m_selector = 0;

private:
    StringID m_channelId;
};

class SequenceEventWithActor_Template : public SequenceEvent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceEventWithActor_Template, SequenceEvent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ObjectPath m_actorPath;
    bool m_takeControl = true;
    StringID m_actorId;
};

class SequenceEvent : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceEvent, IRTTIObject)

public:
    SequenceEvent() = default;
    SequenceEvent(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
        : m_player(player), m_template(eventTemplate)
    {
    }
    ~SequenceEvent() override = default;

    virtual void init(const Pickable*) {}
    virtual void forceCurrentFrame(int) {}
    virtual void onStopSequence() {}
    virtual void onBecomeActive() { m_active = true; }
    virtual void onBecomeInactive() { m_active = false; }
    virtual bool isEventAlwaysActive() { return true; }
    virtual bool prefetchResources(int) { return true; }

    SequencePlayerComponent* getPlayer() const { return m_player; }
    SequenceEvent_Template* getTemplate() const { return m_template; }
    i32 getType() const { return m_template != nullptr ? m_template->getType() : SequenceEventType_None; }
    bool isActive() const { return m_active; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    SequencePlayerComponent* m_player = nullptr;
    SequenceEvent_Template* m_template = nullptr;
    bool m_active = false;
    bool m_enabled = true;
};

class SequenceEventWithActor : public SequenceEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceEventWithActor, SequenceEvent)

public:
    using SequenceEvent::SequenceEvent;

    void onBecomeActive() override;
    // True while the bound actor exists.
    bool isEventAlwaysActive() override { return getBindedActor() != nullptr; }
    // Binds the template's actor (kept when still there unless force); false
    // when none is found.
    virtual bool linkBindedActor(bool force);

    Actor* getBindedActor() const;
    // 1: the reference still designates an actor (kept); 2: newly linked; 0:
    // nothing found (the reference is then empty).
    int linkActor(ActorRef& ref, bool force, const ObjectPath& path, const StringID& id);

    u32 getPlayerIndex() const { return m_playerIndex; }

protected:
    const SequenceEventWithActor_Template* getWithActorTemplate() const
    {
        return static_cast<const SequenceEventWithActor_Template*>(m_template);
    }

    u32 m_playerIndex = 0xFFFFFFFFu;
    ActorRef m_boundActor;
};

// One row of the table of event kinds: the type id, the kind's name and the
// function that makes its runtime event.
struct SqEvtMapping
{
    using CreateFunction = SequenceEvent* (*)(SequencePlayerComponent*, SequenceEvent_Template*);

    i32 m_type;
    const char* m_name;
    CreateFunction m_create;
    void* m_unused;

    static constexpr u32 RowCount = 21;
    // The rows in table order; a kind not built yet has no create function.
    static SqEvtMapping s_rows[RowCount];
    // The runtime event for a template through the first row of its type;
    // null when the type has no row or the row no function.
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
};

// The factory through which sequence templates read their events ("SeqEvent"),
// installed by the game interface.
ObjectFactory* getSequenceEventFactory();
void setSequenceEventFactory(ObjectFactory* factory);
} // namespace ZOR
