#pragma once

// The registration of the level-logic and touch-input classes: the trigger
// test component with its selections and tests, the level-design trigger,
// the sequence launcher and the touch input components.

namespace ZOR
{
class ObjectFactory;

void registerLevelLogicComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
void registerTriggerTestClasses(ObjectFactory& selections, ObjectFactory& tests);
// The sequence-control event the sequence launcher sends.
void registerLevelLogicEventClasses(ObjectFactory& events);
} // namespace ZOR
