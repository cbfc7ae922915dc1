#pragma once

#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// A shape detector that watches a chosen set of actors: its actor's link
// children tagged "Detect". The set is taken from the links when asked
// (initializeChildrenToDetect), so a detection handed over at run time (a
// runtime child added to the links) is watched from then on.

namespace ZOR
{
class GenericDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorComponent, ShapeDetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    GenericDetectorComponent() = default;
    ~GenericDetectorComponent() override = default;

    // Rebuilds the list of children to detect: the link children tagged
    // "Detect" that resolve to actors, in link order.
    void initializeChildrenToDetect();
    const ActorList& getChildrenToDetect() const { return m_childrenToDetect; }

private:
    ActorList m_childrenToDetect;
};

class GenericDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GenericDetectorComponent)
};

// Lets the shared AI helpers refresh a generic detector when they hand a
// detection over (called at start-up).
void installGenericDetectorHooks();
} // namespace ZOR
