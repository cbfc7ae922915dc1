#pragma once

#include "core/math/Vec2d.h"
#include "gameplay/Tools/FSM/State.h"

// The dog's states: the middle level of the dog's machine. The activity
// picks the state (DOG_State::checkStateChange); the state plans in numbered
// phases and starts the dog's actions. Every state is a member of the
// DOGController; nothing registers them in a factory. The states that move
// the dog around its master are declared here, the interaction states in
// DOG_StatesInteraction.h.

namespace ZOR
{
class DOGController;
class Pickable;

class DOG_State : public StateWithPhases
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State, StateWithPhases, ::ZOR::classIdOf("DOG_State"))

public:
    DOGController* m_controller = nullptr;
    Pickable* m_masterActor = nullptr;
};

class DOG_State_Wait : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Wait, DOG_State, ::ZOR::classIdOf("DOG_State_Wait"))
};

class DOG_State_Roaming : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Roaming, DOG_State, ::ZOR::classIdOf("DOG_State_Roaming"))

public:
    f32 m_boredTime = 0.0f;
    bool m_savedMasterFlipped = false;
    f32 m_turnTime = 0.0f;
    Vec2d m_runTarget = Vec2d(0.0f, 0.0f);
    i32 m_savedMoveStyle = 0;
    bool m_walking = false;
};

class DOG_State_Follow : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Follow, DOG_State, ::ZOR::classIdOf("DOG_State_Follow"))
};

class DOG_State_WaitOrder : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_WaitOrder, DOG_State, ::ZOR::classIdOf("DOG_State_WaitOrder"))
};

class DOG_State_Slave : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Slave, DOG_State, ::ZOR::classIdOf("DOG_State_Slave"))
};

class DOG_State_Flee : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Flee, DOG_State, ::ZOR::classIdOf("DOG_State_Flee"))
};

class DOG_State_GoDepth : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_GoDepth, DOG_State, ::ZOR::classIdOf("DOG_State_GoDepth"))

public:
    bool m_fadeIn = true;
};

class DOG_State_Swim : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Swim, DOG_State, ::ZOR::classIdOf("DOG_State_Swim"))
};
} // namespace ZOR
