#pragma once

#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/EventSender.h"

// Turns a held touch into level logic: a tap on the actor (or a swipe that
// begins on it) starts a hold, which sends the hold event once it has lasted
// the hold duration; the next swipe end ends the hold and sends the release
// event. While held, an animation input of the actor is 1, else 0.

namespace ZOR
{
class TouchHoldTriggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchHoldTriggerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    // The response written into the taps and swipes that start a hold.
    static constexpr u32 Response = 7;
    static constexpr u32 StrongResponse = 13;

    bool m_holdOnSwipe = true;
    // 0xFFFFFFFF: no input.
    StringID m_holdInput = StringID(0xA551EFE5u);
    bool m_strongResponse = false;
    bool m_noResponse = false;
};

class TouchHoldTriggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchHoldTriggerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Released = 1,
        State_Held = 2,
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;

    void changeState(State state);
    void updateState(f32 dt);
    void setInput(bool held);

    State getState() const { return m_state; }
    f32 getHoldTime() const { return m_holdTime; }

    EventSender m_onHoldEvent;
    EventSender m_onReleaseEvent;
    f32 m_holdDuration = 0.0f;

private:
    const TouchHoldTriggerComponent_Template* getTemplate() const
    {
        return getTemplateAs<TouchHoldTriggerComponent_Template>();
    }
    u32 response() const;

    State m_state = State_Released;
    f32 m_holdTime = 0.0f;
};
} // namespace ZOR
