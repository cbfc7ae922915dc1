#pragma once

#include "engine/actors/ActorComponent.h"

// Plays a triggered animation when the actor receives an event of one of
// the configured classes, then returns to an idle animation, chains a
// follow-up, holds the last pose or pauses the whole actor. As a toggle it
// opens and closes on generic "open"/"Close" ("ON"/"OFF") signals. It can
// re-arm itself from an animation marker, tell its linked children when the
// animation ends, and keeps its outcome across checkpoints and saves.

namespace ZOR
{
class AnimLightComponent;
class AnimatedComponent;
class Event;
class FXControllerComponent;
class LinkComponent;

class PlayAnimOnEventReceiveComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnEventReceiveComponent, ActorComponent, 0xAA6D656Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    // The animation marker that re-arms the component, known by its id.
    static constexpr u32 RearmMarker = 0x8C90798Fu;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onEvent(Event* event) override;

    bool isPlaying() const { return m_isPlaying; }
    bool isInPlayedState() const { return m_isInPlayedState; }
    bool isDoneAndPaused() const { return m_isDoneAndPaused; }
    bool isArmed() const { return m_armed; }
    bool isTriggerRequested() const { return m_triggerRequested; }

private:
    const class PlayAnimOnEventReceiveComponent_Template* eventTemplate() const;
    void playAnim(const StringID& anim);
    void updateToggle();
    void updateTrigger();

    AnimLightComponent* m_animComponent = nullptr;
    AnimatedComponent* m_animatedComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    bool m_isPlaying = false;
    bool m_isInPlayedState = false;
    bool m_triggerRequested = false;
    bool m_toggleWantsOpen = false;
    bool m_isDoneAndPaused = false;
    // Outside toggle mode: a trigger is accepted. In toggle mode: closed.
    bool m_armed = true;
};

class PlayAnimOnEventReceiveComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnEventReceiveComponent_Template, ActorComponent_Template, 0xD7767023u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimOnEventReceiveComponent)

public:
    PlayAnimOnEventReceiveComponent_Template() = default;
    ~PlayAnimOnEventReceiveComponent_Template() override;
    PlayAnimOnEventReceiveComponent_Template(const PlayAnimOnEventReceiveComponent_Template&) = delete;
    PlayAnimOnEventReceiveComponent_Template& operator=(const PlayAnimOnEventReceiveComponent_Template&) = delete;

    vector<Event*, MemoryId::mId_Vector> m_triggerEvents; // only their classes are used
    bool m_toggleMode = false;
    StringID m_idleAnim;
    StringID m_triggeredAnim;
    StringID m_afterAnim;
    bool m_restartOnTrigger = true;
    bool m_holdAfterPlay = false;
    bool m_restoreOnCheckpoint = false;
    bool m_pauseActorWhenDone = false;
    bool m_useAnimatedFinish = false;
    bool m_rearmOnMarker = false;
    bool m_strongHitsOnly = false;
    Event* m_finishedEvent = nullptr;
};
} // namespace ZOR
