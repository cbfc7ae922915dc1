#pragma once

#include "LKF/Player/Dog/DOG_State.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"

// The dog's states that act on or with another actor: special actions by
// kind, confronting a guard, digging, grabbing, playing with the master,
// pulling, working a lever and filling a receptacle.

namespace ZOR
{
// Kinds of the special actions of DOG_State_DoAction (m_doActionKind).
enum DOG_DoAction : i32
{
    DOG_DoAction_Dig = 0,
    DOG_DoAction_Bark = 1,
    DOG_DoAction_Disturb = 2,
    DOG_DoAction_GoSit = 3,
    DOG_DoAction_Hit = 4,
    DOG_DoAction_Refuse = 5,
    DOG_DoAction_Alert = 6,
    DOG_DoAction_BackAndBark = 7,
    DOG_DoAction_OnTheBack = 8,
    DOG_DoAction_SitCaress = 9,
    DOG_DoAction_WantToPlay = 10,
    DOG_DoAction_BarkUp = 11,
    DOG_DoAction_ICannot = 12,
    DOG_DoAction_BarkUpDown = 13,
    DOG_DoAction_Scent = 14,
    DOG_DoAction_Stay = 15,
    DOG_DoAction_LDAnim = 16,
};

class DOG_State_DoAction : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_DoAction, DOG_State, ::ZOR::classIdOf("DOG_State_DoAction"))

public:
    u32 m_entryActivity = 0;
    i32 m_entryKind = 0;
    ActorRef m_entryTarget;
    Pickable* m_targetActor = nullptr;
    i32 m_phaseOrderKind = 0;
};

class DOG_State_Confront : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Confront, DOG_State, ::ZOR::classIdOf("DOG_State_Confront"))
};

class DOG_State_Scent : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Scent, DOG_State, ::ZOR::classIdOf("DOG_State_Scent"))

public:
    bool m_firstArrival = false;
};

class DOG_State_Grab : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Grab, DOG_State, ::ZOR::classIdOf("DOG_State_Grab"))
};

class DOG_State_Playing : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Playing, DOG_State, ::ZOR::classIdOf("DOG_State_Playing"))

public:
    bool m_wasCrawling = false;
};

class DOG_State_Pull : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Pull, DOG_State, ::ZOR::classIdOf("DOG_State_Pull"))
};

class DOG_State_Activate : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Activate, DOG_State, ::ZOR::classIdOf("DOG_State_Activate"))

public:
    Vec2d m_standPoint = Vec2d(0.0f, 0.0f);
};

class DOG_State_Exchange : public DOG_State
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_State_Exchange, DOG_State, ::ZOR::classIdOf("DOG_State_Exchange"))

public:
    Vec2d m_standPoint = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
