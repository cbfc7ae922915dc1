#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that takes an actor the sequence spawned: while the
// event is active the actor is controlled, activated and not paused; when it
// ends the actor is given back and paused again (or killed through its
// keep-alive component), unless it is kept after the end.

namespace ZOR
{
class PlaySpawn_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySpawn_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlaySpawn; }

    bool m_spareFlag = true;
    bool m_keepAfterEnd = false;
    Path m_actorFile;
    Vec2d m_spawnOffset = Vec2d(1.0f, 1.0f);
    bool m_spawnFlipped = false;
    Path m_sparePath;
};

class PlaySpawn_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlaySpawn_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void forceCurrentFrame(int frame) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    // Acts on every frame of its window, bound or not, so that an actor
    // spawned or linked late is taken on its first bound frame.
    bool isEventAlwaysActive() override { return true; }
    bool isActivated() const { return m_activated; }

private:
    bool m_activated = false;
};
} // namespace ZOR
