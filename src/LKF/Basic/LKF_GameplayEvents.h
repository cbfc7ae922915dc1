#pragma once

// The game's own event classes, one header per theme. Include the theme's
// header where one class is needed; this list is for code that needs them
// all (the event factory's registrations).

#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
