#pragma once

#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// A buried or lying mine. It watches its hit detector: the first actor that
// newly enters it (anything but the dog, another mine or a breakable object)
// sets it off, with an explosion hit sent to that actor and a camera shake; a
// hit of any kind but a vehicle's sets it off too. Until then it loops idle
// animations in two alternating pairs, the second pair once an arming
// animation (started by someone else) has run.
//
// For a character defusing it, its own animation opens and closes a danger
// window through two markers; the defuser reads and writes the danger flag,
// the defused and exploded flags and the actor that set it off.

namespace ZOR
{
class AnimLightComponent;
class HitPhantomDetectorComponent;

class LKF_Mine : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Mine, ActorComponent)

public:
    // Markers of the mine's animation that open and close the danger window.
    static constexpr u32 k_markerDangerOn = 0x4DA1D02Eu;
    static constexpr u32 k_markerDangerOff = 0xFAAC2258u;
    static constexpr u32 k_animExplosion = 0x1F247F4Cu;
    static constexpr u32 k_animIdle1A = 0x2EFB21C2u;
    static constexpr u32 k_animIdle1B = 0xE87A355Fu;
    static constexpr u32 k_animArming = 0x19CF0E00u;
    static constexpr u32 k_animIdle2A = 0x1B2FC593u;
    static constexpr u32 k_animIdle2B = 0xF6B8F90Bu;
    static constexpr u32 k_cameraShake = 0xE7DCDE4Du;
    static constexpr u32 k_cameraMask = 1u;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Listens to hits and to the markers of its actor's animation; finds
    // the animation component and the hit detector.
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    // Raises or lowers the danger flag for the two window markers; other
    // markers change nothing.
    void onAnimMarker(u32 marker);

    bool isDangerous() const { return m_danger; }
    void setDangerous(bool danger) { m_danger = danger; }
    bool isDefused() const { return m_defused; }
    void setDefused(bool defused) { m_defused = defused; }
    bool isExploded() const { return m_exploded; }
    void setExploded(bool exploded) { m_exploded = exploded; }
    bool isExploding() const { return m_exploding; }
    bool isArmedIdle() const { return m_armedIdle; }
    const ActorRef& getTriggeringActor() const { return m_triggeringActor; }
    void setTriggeringActor(const ActorRef& actor) { m_triggeringActor = actor; }
    // A triggered (or spent) or disabled mine is no danger to the dog.
    bool isTriggered() const { return m_triggered || m_exploded; }
    void setTriggered(bool triggered) { m_triggered = triggered; }
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled) { m_disabled = disabled; }
    // The mine's animation component (null when its actor has none).
    AnimLightComponent* getAnimComponent() const;

private:
    // Explosion animation and exploded flags; the camera shakes.
    void goOff();
    void mineCheckHit();
    void updateIdle();
    void playIdlePair(u32 first, u32 second);

    bool m_danger = false;
    bool m_defused = false;
    bool m_exploded = false;
    bool m_exploding = false;
    bool m_armedIdle = false;
    ActorList m_previousDetected;
    bool m_hasPrevious = false;
    ActorRef m_triggeringActor;
    bool m_triggered = false;
    bool m_disabled = false;
    bool m_registered = false;
    AnimLightComponent* m_animComponent = nullptr;
    HitPhantomDetectorComponent* m_hitDetector = nullptr;
};

class LKF_Mine_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Mine_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Mine)
};
} // namespace ZOR
