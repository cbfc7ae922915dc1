// Sequence event templates, game screens, physics shapes and modifiers,
// tween instructions, state machines, actor plugs, dialogue instructions,
// persistent game data and game-mode parameters. Game screens and game-mode
// parameters are registered by the game (and the default classes) only;
// of the other lists no class exists yet: each fill stages the ones that do
// (ClassStaging::add) and commits them in list order.

#include "gameplay/GameInterface.h"

namespace ZOR
{
void GameInterface::fillSequenceComponents() {}

void GameInterface::fillGameScreens() {}

void GameInterface::fillPhysicsShapes() {}

void GameInterface::fillPhysDynModifiers() {}

void GameInterface::fillPhysForceModifiers() {}

void GameInterface::fillTweenInstructions() {}

void GameInterface::fillStateMachines() {}

void GameInterface::fillActorPlugs() {}

void GameInterface::fillDialogFactory() {}

void GameInterface::fillPersistentGameData() {}

void GameInterface::fillGameModeParameters() {}
} // namespace ZOR
