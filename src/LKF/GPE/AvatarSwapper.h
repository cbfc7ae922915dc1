#pragma once

#include "LKF/Basic/LKF_MainChar.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// Hands the player's control from the current main character to another
// one placed in the level: the player takes over the linked counterpart
// tagged "TARGET" (its position, facing and held item), while the one
// tagged "Source" takes the place (with moveSource) and the waist item of
// the character left behind. It swaps when a player character enters its
// detector, or on LKF_EventSwapMainCharacter.

namespace ZOR
{
class Event;
class LinkComponent;
class PhantomDetectorComponent;

class LKF_AvatarSwapper : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_AvatarSwapper, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // Makes that character the played one (nothing without a main player).
    void Swap(e_LKF_MainChar character);

    e_LKF_MainChar getCharacter() const { return m_character; }
    void setCharacter(e_LKF_MainChar character) { m_character = character; }
    bool getMoveSource() const { return m_moveSource; }
    void setMoveSource(bool move) { m_moveSource = move; }
    const ActorRef& getTarget() const { return m_target; }
    const ActorRef& getSource() const { return m_source; }
    bool isSwapPending() const { return m_swapPending; }

private:
    e_LKF_MainChar m_character = MainChar2;
    bool m_moveSource = false;

    ActorRef m_target;
    ActorRef m_source;
    PhantomDetectorComponent* m_detector = nullptr;
    LinkComponent* m_link = nullptr;
    u32 m_detectedCount = 0;
    bool m_swapPending = false;
    bool m_eventRegistered = false;
};

class LKF_AvatarSwapper_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_AvatarSwapper_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_AvatarSwapper)
};
} // namespace ZOR
