#pragma once

#include "core/container/vector.h"
#include "gameplay/Components/Physic/PhysForceModifierComponent.h"

// Wind zones: each zone of the actor is registered with the physics world as
// a wind force at the actor's depth (read when the actor becomes active),
// summed by the movers that ask for the wind at their position. At load the
// wind takes its strength (on, reversed, off, or randomised around on) and
// shows it on the friezes it is linked to: their first texture layer scrolls
// with the wind and they fade in, or out when the wind is still.

namespace ZOR
{
class ObjectFactory;

class WindComponent : public PhysForceModifierComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WindComponent, PhysForceModifierComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum WindState : u32
    {
        WindState_On = 0,
        WindState_Reversed = 1,
        WindState_Off = 2,
    };

    WindComponent() = default;
    ~WindComponent() override;

    void registerModifiers() override;
    void unregisterModifiers() override;
    // Nothing changes the wind after load.
    virtual void update(f32) {}
    void onFinalizeLoad() override;

    // Sets the strength of the first zone template for the state and shows
    // it on each linked frieze that has a texture configuration.
    void UpdateWind(u32 state);

    u32 getWindState() const { return m_windState; }
    const vector<u32>& getAllowedStates() const { return m_allowedStates; }

private:
    u32 m_windState = WindState_On;
    vector<u32> m_allowedStates;
};

// Cooked: the base's group, the zone templates, allowReversed, allowOff,
// startOn, windKind.
class WindComponent_Template : public PhysForceModifierComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WindComponent_Template, PhysForceModifierComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WindComponent)

public:
    // Handed to the world with every zone (its registration flags).
    enum WindKind : u32
    {
        WindKind_AirOnly = 1,
    };

    WindComponent_Template() = default;

    bool m_allowReversed = true;
    bool m_allowOff = true;
    bool m_startOn = true;
    u32 m_windKind = 0;
};
} // namespace ZOR
