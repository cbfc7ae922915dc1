#pragma once

// The audio classes that cooked data names, registered in the game
// interface's factories in their fixed order: the audio events, the sound
// components (the engine's sound, menu-sound and music components, then the
// environment and multi-position components of this layer) and their
// templates.

namespace ZOR
{
class ObjectFactory;

namespace AudioSerializedData
{
void registerEvents(ObjectFactory& events);
void registerComponents(ObjectFactory& components);
void registerTemplateComponents(ObjectFactory& componentTemplates);
} // namespace AudioSerializedData
} // namespace ZOR
