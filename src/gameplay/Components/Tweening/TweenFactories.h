#pragma once

#include "core/object/ObjectFactory.h"

// The factories through which cooked data creates tween instructions:
// "tweenInstructionTemplate" (shared templates) and "tweenInstruction"
// (runtime objects of placed instances). The game interface installs its
// own at start-up; without them a program-wide pair holding every tween
// class is used.

namespace ZOR
{
ObjectFactory* getTweenInstructionTemplateFactory();
ObjectFactory* getTweenInstructionFactory();
void setTweenInstructionFactories(ObjectFactory* templates, ObjectFactory* instructions);

void registerTweenInstructionTemplateClasses(ObjectFactory& factory);
void registerTweenInstructionClasses(ObjectFactory& factory);
} // namespace ZOR
