#pragma once

#include "LKF/Player/Dog/DOG_Action.h"
#include "core/math/Vec3d.h"

// The dog's actions that act on other actors: the special actions by kind,
// taking an item in the mouth, pulling, working a lever, filling a
// receptacle and riding a carrier.

namespace ZOR
{
class DOG_Action_Grab : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Grab, DOG_Action, ::ZOR::classIdOf("DOG_Action_Grab"))

public:
    bool m_hideSpawned = true;
};

class DOG_Action_DoAction : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_DoAction, DOG_Action, ::ZOR::classIdOf("DOG_Action_DoAction"))
};

class DOG_Action_Slave : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Slave, DOG_Action, ::ZOR::classIdOf("DOG_Action_Slave"))

public:
    Vec2d m_entrySide = Vec2d(0.0f, 0.0f);
    Vec3d m_exitPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_anchor = Vec2d(0.0f, 0.0f);
    Vec2d m_prevAnchor = Vec2d(0.0f, 0.0f);
    bool m_done = false;
    Vec3d m_savedShadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_depthBeforeRide = 0.0f;
};

class DOG_Action_Pull : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Pull, DOG_Action, ::ZOR::classIdOf("DOG_Action_Pull"))
};

class DOG_Action_Activate : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Activate, DOG_Action, ::ZOR::classIdOf("DOG_Action_Activate"))
};

class DOG_Action_Exchange : public DOG_Action
{
    ZOR_DECLARE_CLASS_IDENTITY(DOG_Action_Exchange, DOG_Action, ::ZOR::classIdOf("DOG_Action_Exchange"))
};
} // namespace ZOR
