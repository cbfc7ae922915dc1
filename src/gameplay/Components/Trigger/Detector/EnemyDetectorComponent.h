#pragma once

#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// Lists the actors of factions hostile to the template's faction whose
// phantoms touch the detection shape, or, in range mode, its own actor
// while such an actor stands inside the shape's box.

namespace ZOR
{
class EnemyDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EnemyDetectorComponent, ShapeDetectorComponent)

public:
    void Update(f32 dt) override;
};

class EnemyDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EnemyDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(EnemyDetectorComponent)

public:
    u32 m_faction = 0xFFFFFFFFu;
    bool m_rangeMode = false;
};
} // namespace ZOR
