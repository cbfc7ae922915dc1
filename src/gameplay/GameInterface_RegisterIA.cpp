// The classic AI's behaviour and action templates and the behaviour-tree
// nodes. None of these classes exists yet: each fill stages the ones that do
// (ClassStaging::add) and commits them in list order.

#include "gameplay/GameInterface.h"

namespace ZOR
{
void GameInterface::fillAIComponents() {}

void GameInterface::fillBtComponents() {}
} // namespace ZOR
