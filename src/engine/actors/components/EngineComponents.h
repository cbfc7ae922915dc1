#pragma once

// Registers the engine's components and their templates (keep-alive,
// language filter, touch-pad controller, dummy, music, persistent data, saved
// actor state, the screen-ratio markers, menu sound, physics base, sound,
// movie player, atlas graphic, atlas animation, static mesh vertex) in the
// component and component-template factories, under their class ids, so that
// cooked actors and actor templates create them.

namespace ZOR
{
class ObjectFactory;

void registerEngineComponentClasses(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
