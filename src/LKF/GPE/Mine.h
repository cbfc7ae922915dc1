#pragma once

#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// A buried mine. Its own animation opens and closes a danger window through
// two markers; a defuser that touches it while the window is open sets it
// off. What the defuser reads and writes: the danger flag, the defused and
// exploded flags and the actor that set it off.

namespace ZOR
{
class AnimLightComponent;

class LKF_Mine : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Mine, ActorComponent)

public:
    // Markers of the mine's animation that open and close the danger window.
    static constexpr u32 k_markerDangerOn = 0x4DA1D02Eu;
    static constexpr u32 k_markerDangerOff = 0xFAAC2258u;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Listens to the markers of its actor's animation.
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    // Raises or lowers the danger flag for the two window markers; other
    // markers change nothing.
    void onAnimMarker(u32 marker);

    bool isDangerous() const { return m_danger; }
    void setDangerous(bool danger) { m_danger = danger; }
    bool isDefused() const { return m_defused; }
    void setDefused(bool defused) { m_defused = defused; }
    bool isExploded() const { return m_exploded; }
    void setExploded(bool exploded) { m_exploded = exploded; }
    const ActorRef& getTriggeringActor() const { return m_triggeringActor; }
    void setTriggeringActor(const ActorRef& actor) { m_triggeringActor = actor; }
    // A triggered or disabled mine is no danger to the dog.
    bool isTriggered() const { return m_triggered; }
    void setTriggered(bool triggered) { m_triggered = triggered; }
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }
    // The mine's animation component (null when its actor has none).
    AnimLightComponent* getAnimComponent() const;

private:
    bool m_danger = false;
    bool m_defused = false;
    bool m_exploded = false;
    ActorRef m_triggeringActor;
    bool m_triggered = false;
    bool m_disabled = false;
};

class LKF_Mine_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Mine_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Mine)
};
} // namespace ZOR
