#pragma once

#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

// The phantom detector that serves as its actor's hit zone. It detects
// exactly as its base does; it is a class of its own so that the other
// components of the actor (usable items, mines, characters, the player) can
// find it by class among the actor's detectors.

namespace ZOR
{
class HitPhantomDetectorComponent : public PhantomDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent, PhantomDetectorComponent)
};

class HitPhantomDetectorComponent_Template : public PhantomDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent_Template, PhantomDetectorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HitPhantomDetectorComponent)
};
} // namespace ZOR
