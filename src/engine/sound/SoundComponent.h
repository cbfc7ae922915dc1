#pragma once

#include "engine/actors/ActorComponent.h"

// The actor's sound component: it plays the actor's sounds through the audio
// middleware. What exists now is its class identity, so that components
// working with it (the menu sound component) find it on their actor, and an
// empty template; sound playback comes with the audio subsystem.

namespace ZOR
{
class SoundComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class SoundComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SoundComponent)
};
} // namespace ZOR
