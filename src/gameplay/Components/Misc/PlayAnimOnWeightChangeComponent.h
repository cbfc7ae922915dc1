#pragma once

#include "engine/actors/ActorComponent.h"

// A two-state switch driven by the weight that actors put on the actor's
// polylines (standing on them or hanging from them), by triggers or by one
// chosen event class. Each switch plays an animation, optionally chains a
// follow-up once it ends, and sends a copy of an event to the linked
// children. The accumulated weight and the number of switch-ons are written
// to the actor's blend-tree and sound inputs, so animations and sounds can
// follow the load.

namespace ZOR
{
class AnimLightComponent;
class AnimatedComponent;
class Event;
class LinkComponent;
class SoundComponent;

class PlayAnimOnWeightChangeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnWeightChangeComponent, ActorComponent, 0x8F988441u)
    ZOR_DECLARE_SERIALIZE()

public:
    // The inputs written every update, known only by their ids.
    static constexpr u32 TotalWeightInput = 0x18FB2405u;
    static constexpr u32 OnCountInput = 0xE3B4767Au;

    PlayAnimOnWeightChangeComponent() = default;
    ~PlayAnimOnWeightChangeComponent() override;
    PlayAnimOnWeightChangeComponent(const PlayAnimOnWeightChangeComponent&) = delete;
    PlayAnimOnWeightChangeComponent& operator=(const PlayAnimOnWeightChangeComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // Switches on (the on animation, a count, the on event) or off; nothing
    // when that side's animation is not set.
    void onTrigger(bool on);
    // The blend tree's main node finished, else any played sub-animation.
    bool isAnimFinished() const;

    bool isDead() const { return m_isDead; }
    f32 getTotalWeight() const { return m_totalWeight; }
    u32 getOnCount() const { return m_onCount; }
    bool isWaitingOnAnimEnd() const { return m_waitOnAnimEnd; }
    bool isWaitingOffAnimEnd() const { return m_waitOffAnimEnd; }

private:
    const class PlayAnimOnWeightChangeComponent_Template* weightTemplate() const;
    void sendEventToChilds(bool on);
    void playAnim(const StringID& anim);

    AnimLightComponent* m_animComponent = nullptr;
    AnimatedComponent* m_animatedComponent = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    Event* m_onEventCopy = nullptr;
    Event* m_offEventCopy = nullptr;
    f32 m_totalWeight = 0.0f;
    f32 m_pendingWeight = 0.0f;
    u32 m_onCount = 0;
    bool m_isDead = false;
    bool m_waitOnAnimEnd = false;
    bool m_waitOffAnimEnd = false;
};

class PlayAnimOnWeightChangeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PlayAnimOnWeightChangeComponent_Template, ActorComponent_Template, 0x47C0AF3Eu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayAnimOnWeightChangeComponent)

public:
    PlayAnimOnWeightChangeComponent_Template() = default;
    ~PlayAnimOnWeightChangeComponent_Template() override;
    PlayAnimOnWeightChangeComponent_Template(const PlayAnimOnWeightChangeComponent_Template&) = delete;
    PlayAnimOnWeightChangeComponent_Template& operator=(const PlayAnimOnWeightChangeComponent_Template&) = delete;

    StringID m_onAnim;
    StringID m_afterOnAnim;
    StringID m_offAnim;
    StringID m_afterOffAnim;
    bool m_listenToTrigger = true;
    bool m_useWeight = true;
    Event* m_switchOnEvent = nullptr; // only its class is used
    bool m_lockWhileOn = false;
    f32 m_weightThreshold = 0.0f;
    Event* m_onSentEvent = nullptr;
    Event* m_offSentEvent = nullptr;
};
} // namespace ZOR
