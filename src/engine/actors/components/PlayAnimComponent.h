#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Plays a list of animations one after the other on the actor's skeletal
// animation component (or its blend-tree form, where each name selects a
// node). Each entry moves on when its animation has finished or after a time;
// the list may loop. The list is instance data of the placed actor. The
// sequence starts when the component becomes active (unless told not to) or
// when the actor receives an EventTrigger; a trigger whose activation flag is
// clear stops it. Without an animation component the component stays idle.

namespace ZOR
{
class AnimLightComponent;

class PlayAnimComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimComponent, ActorComponent, 0x6DAA7EABu)
    ZOR_DECLARE_SERIALIZE()

public:
    // One entry of the list.
    struct strPlayAnimParams
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(strPlayAnimParams)

    public:
        bool m_waitAnimEnd = false;
        // Seconds before moving on when not waiting for the end.
        f32 m_duration = 0.0f;
        StringID m_anim;
        AnimLightComponent* m_animComponent = nullptr; // runtime
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;

    // Starts entry m_index; stops the sequence when there is no such entry,
    // its animation is invalid or the actor has no animation component.
    void playCurrentIndexAnim();

    vector<strPlayAnimParams, MemoryId::mId_Vector>& getAnims() { return m_anims; }
    u32 getIndex() const { return m_index; }
    f32 getTimer() const { return m_timer; }
    bool isWaitingEnd() const { return m_waitingEnd; }
    // Playing an entry: a timer runs or the entry waits for its end.
    bool isPlaying() const { return m_waitingEnd || m_timer >= 0.0f; }
    void setLoop(bool loop) { m_loop = loop; }
    void setPlayOnActivate(bool play) { m_playOnActivate = play; }

private:
    void stop();

    AnimLightComponent* m_animComponent = nullptr;
    f32 m_timer = -1.0f;
    u32 m_index = 0;
    bool m_loop = false;
    bool m_waitingEnd = false;
    bool m_playOnActivate = true;
    vector<strPlayAnimParams, MemoryId::mId_Vector> m_anims;
};

class PlayAnimComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimComponent_Template, ActorComponent_Template, 0xB31259EBu)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimComponent)
};
} // namespace ZOR
