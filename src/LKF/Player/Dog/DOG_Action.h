#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/Tools/FSM/State.h"

// The dog's actions: the lowest level of the dog's machine. One action runs
// beside the current state; it plays the dog's animations and drives its
// movement physics. Every action runs the obstacle probe (turning towards
// the vision target, jumping steps, stopping at walls and drops). The
// movement and idle actions are declared here, the interaction actions in
// DOG_ActionsInteraction.h. Every action is a member of the DOGController.

namespace ZOR
{
class DOGController;

class DOG_Action : public AnimStateWithPhases
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action, AnimStateWithPhases, ::ZOR::classIdOf("DOG_Action"))

public:
    StringID getAnimAction() override { return m_animId; }

    DOGController* m_controller = nullptr;
    // Readable label of the animation last chosen (not used for behaviour).
    const char* m_animName = "NoName";
    StringID m_animId;
};

class DOG_Action_Idle : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Idle, DOG_Action, ::ZOR::classIdOf("DOG_Action_Idle"))
};

class DOG_Action_Wait : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Wait, DOG_Action, ::ZOR::classIdOf("DOG_Action_Wait"))

public:
    f32 m_fidgetDelay = 5.0f;
};

class DOG_Action_Goto : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Goto, DOG_Action, ::ZOR::classIdOf("DOG_Action_Goto"))

public:
    f32 m_trotTime = 1.0f;
    f32 m_walkTime = 1.0f;
    f32 m_speed = 0.0f;
};

class DOG_Action_Jump : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Jump, DOG_Action, ::ZOR::classIdOf("DOG_Action_Jump"))

public:
    bool m_finished = false;
    bool m_landed = false;
    Vec2d m_startPos = Vec2d(0.0f, 0.0f);
    Vec2d m_platformStartPos = Vec2d(0.0f, 0.0f);
};

class DOG_Action_WaitOrder : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_WaitOrder, DOG_Action, ::ZOR::classIdOf("DOG_Action_WaitOrder"))
};

class DOG_Action_Uturn : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Uturn, DOG_Action, ::ZOR::classIdOf("DOG_Action_Uturn"))

public:
    bool m_finished = false;
};
} // namespace ZOR
