#pragma once

#include "core/file/Path.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// The sequence event that drives the 3D animation player of its bound
// actor's mesh component by the sequence clock: the animation is played
// directly and its frame comes from the sequence frame (scaled by the
// animation's frequency, always wrapped). While the event holds the actor,
// the player's frame is driven from outside.

namespace ZOR
{
class Mesh3DComponent;

class PlayAnim3D_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnim3D_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_PlayAnim3D; }

    Path m_animPath;
};

class PlayAnim3D_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayAnim3D_evt, SequenceEventWithActor)

public:
    static constexpr u32 NoDuration = 0xFFFFFFFFu;
    static constexpr f32 NoFrequency = 3.4028235e38f;

    using SequenceEventWithActor::SequenceEventWithActor;
    ~PlayAnim3D_evt() override;
    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);

    void init(const Pickable*) override {}
    void forceCurrentFrame(int frame) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    bool linkBindedActor(bool force) override;

    // The bound actor's mesh component when its resources are loaded.
    Mesh3DComponent* getMesh3D() const;
    // The animation's index in the component's list (fromSet false), else
    // in its set (fromSet true); -1 when neither has it.
    i32 getAnimationIndex(bool& fromSet) const;
    u32 getAnimationDurationInFrame() const;
    f32 getAnimationFrequency() const;
    i32 setAnimation();
    void setForceAnim(bool force);
    bool getForceAnim() const { return m_forceAnim; }

    // The animation frame for local frame d: d itself without a duration,
    // else the frequency-scaled frame wrapped at the duration (0 for a
    // duration of 0).
    static u32 animationFrame(i32 d, u32 duration, f32 frequency);

private:
    const PlayAnim3D_evtTemplate* anim3DTemplate() const
    {
        return static_cast<const PlayAnim3D_evtTemplate*>(m_template);
    }

    bool m_forceAnim = false;
    u32 m_durationFrames = NoDuration;
    f32 m_frequency = NoFrequency;
};
} // namespace ZOR
