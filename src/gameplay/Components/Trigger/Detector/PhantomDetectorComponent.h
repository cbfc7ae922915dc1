#pragma once

#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// Lists the actors whose physics phantoms touch the detection shape this
// update (each once, with the position of its first contact), optionally of
// one faction only and with or without the dead.

namespace ZOR
{
class PhantomDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomDetectorComponent, ShapeDetectorComponent)

public:
    void Update(f32 dt) override;
};

class PhantomDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PhantomDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PhantomDetectorComponent)

public:
    u32 m_faction = 0xFFFFFFFFu;
    bool m_includeDead = false;
    u32 m_collisionFilter = 4;
};
} // namespace ZOR
