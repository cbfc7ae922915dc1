#pragma once

#include "core/file/Path.h"
#include "core/math/Spline.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/seq_utilities/BoolEventList.h"

// The sequence event that plays a skeletal sub-animation on its bound actor
// by the sequence clock: on every frame of its window it adds the
// sub-animation, with the weight of its curve, to the actor's animation
// component and sets its time from the sequence frame. Several events on one
// actor blend: the player empties each driven actor's list before the
// frame's events run and commits it after. While the event holds the actor,
// the component's own clock is stopped (its direct-play count is raised).

namespace ZOR
{
class AnimLightComponent;

class PlayAnim_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnim_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    enum AnimSource : i32
    {
        AnimSource_Named = 1, // by the derived name for ".anm" paths, else as AnimSource_Path
        AnimSource_None = 2,  // names nothing
        AnimSource_Path = 3,  // by the path's id
    };

    i32 getType() const override { return SequenceEventType_PlayAnim; }
    bool insertTimeAtPos(int pos, int length) override;
    bool removeTimeAtPos(int pos, int length) override;

    // m_animId from the path's file name (and the two name ids).
    void computeAnimName();
    // Source 1 with an ".anm" path (any case).
    bool usesAnimName() const;

    i32 m_animSource = AnimSource_Named;
    Path m_animPath;
    bool m_animLoop = false;
    bool m_wrapFrames = true;
    f32 m_speed = 1.0f;
    StringID m_nameIdA;
    StringID m_nameIdB;
    bool m_sendMarkers = false;
    i32 m_blendFrames = 0;
    Spline m_weightCurve;
    BoolEventList m_usePatchesKeys;
    StringID m_animId;
};

class PlayAnim_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnim_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;
    ~PlayAnim_evt() override;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void init(const Pickable*) override {}
    void forceCurrentFrame(int frame) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    bool linkBindedActor(bool force) override;

    void setBoundActor(const ActorRef& actor) { m_boundActor = actor; }
    const ActorRef& getBoundActor() const { return m_boundActor; }
    bool getForceAnim() const { return m_forceAnim; }
    i32 getDurationFrames() const { return m_durationFrames; }
    i32 getLastFrame() const { return m_lastFrame; }

    // The sub-animation's index in the bound actor's loaded component, or -1.
    i32 getAnimationIndex() const;
    // Its length in sequence frames, or -1.
    i32 getAnimationDuration(i32 index) const;
    // Adds the sub-animation to the component's list; its index there or -1.
    i32 setAnimation(i32 localFrame);
    bool getUsePatches(i32 localFrame, AnimLightComponent* = nullptr) const;
    // On a change, and when the bound actor has a loaded skeletal animation
    // component: raises (true) or lowers (false) its direct-play count and
    // clears its time-in-direct-play flag; switching off also gives it back
    // a time scale of 1.
    void setForceAnim(bool force);
    // Empties the bound actor's list to play and its collected markers.
    void resetSubAnimsToPlay();
    // Commits the actor's list, sends the collected markers and empties them.
    static void commitSubAnimsToPlay(const ActorRef& actor, u32 unused);

private:
    const PlayAnim_evtTemplate* animTemplate() const { return static_cast<const PlayAnim_evtTemplate*>(m_template); }
    AnimLightComponent* loadedAnim() const;

    bool m_forceAnim = false;
    i32 m_durationFrames = -1;
    i32 m_lastFrame = -1;
};
} // namespace ZOR
