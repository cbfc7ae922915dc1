#pragma once

// Registers the engine's components and their templates (keep-alive,
// language filter, touch-pad controller, dummy, persistent data, saved actor
// state, the screen-ratio markers, physics base, movie player, atlas graphic,
// atlas animation, static mesh vertex) in the component and
// component-template factories, under their class ids, so that cooked actors
// and actor templates create them. The sound, menu-sound and music
// components are registered with the other audio classes by the game
// interface.

#include "core/object/ObjectFactory.h"

namespace ZOR
{
void registerEngineComponentClasses(ObjectFactory& components, ObjectFactory& componentTemplates);

// Registers a component class C and its template class T under their ids.
template <typename C, typename T>
void registerComponentPair(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<C>(C::GetClassCRCStatic());
    componentTemplates.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace ZOR
