#pragma once

// Registers the engine's components and their templates (keep-alive,
// language filter, touch-pad controller, dummy, persistent data, saved actor
// state, the screen-ratio markers, physics base, movie player, atlas graphic,
// atlas animation, static mesh vertex) in the component and
// component-template factories, under their class ids, so that cooked actors
// and actor templates create them. The sound, menu-sound and music
// components are registered with the other audio classes by the game
// interface.

namespace ZOR
{
class ObjectFactory;

void registerEngineComponentClasses(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
