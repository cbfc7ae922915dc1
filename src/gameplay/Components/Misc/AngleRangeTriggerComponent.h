#pragma once

#include "core/math/Angle.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/EventSender.h"

// Watches its actor's angle (a lever, a wheel, a swinging platform) and
// sends an enter event when the angle comes into a range and an exit event
// when it leaves it, with a margin on each border so that an angle jittering
// at a border does not fire again and again.

namespace ZOR
{
class AngleRangeTriggerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AngleRangeTriggerComponent, ActorComponent, 0xF40F8690u)
    ZOR_DECLARE_SERIALIZE()

public:
    // What the first update announces.
    enum InitialEventMode : u32
    {
        InitialEnter = 0, // only an inside start
        InitialExit = 1,  // only an outside start
        InitialBoth = 2,
        InitialNone = 3,
    };
    enum State : u32
    {
        State_Unknown = 0,
        State_Inside = 1,
        State_Outside = 2,
    };

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Keeps min at or below max and the two margins within the range;
    // always valid.
    void validate(bool& ok) override;
    void initAngles();

    // x brought into [0, 2 pi).
    static f32 wrap(f32 x);
    // On the counter-clockwise arc from lo to hi (wrapping past 2 pi when
    // lo >= hi).
    static bool inArc(f32 lo, f32 hi, f32 a);

    State getState() const { return m_state; }

    Angle m_minAngle = Angle(0.0f);
    Angle m_maxAngle = Angle(3.1415927f);
    Angle m_margin = Angle(0.17453292f);
    InitialEventMode m_initialEventMode = InitialExit;
    EventSender m_enterSender;
    EventSender m_exitSender;

private:
    State m_state = State_Unknown;
    f32 m_outerMin = 0.0f;
    f32 m_outerMax = 0.0f;
    f32 m_innerMax = 0.0f;
    f32 m_innerMin = 0.0f;
};

class AngleRangeTriggerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AngleRangeTriggerComponent_Template, ActorComponent_Template, 0x4BEFA2E7u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AngleRangeTriggerComponent)
};
} // namespace ZOR
