#pragma once

// The registration of the game's online modules with the module managers of
// the engine's network services.

namespace ZOR::online
{
class OLS_ModuleManager_Base;
class OLS_ModuleManager_LKF;

// The network and login modules.
void registerBaseModules(OLS_ModuleManager_Base& manager);
// The game's other modules, each after the parent it names.
void registerGameModules(OLS_ModuleManager_LKF& manager);
} // namespace ZOR::online
