#pragma once

#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// Lists the player actors whose phantom touches the detection shape (or,
// with the point test, whose position lies in the shape's box), filtered by
// game mode, distance, depth, controller and death.

namespace ZOR
{
class PlayerDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayerDetectorComponent, ShapeDetectorComponent)

public:
    void Update(f32 dt) override;
};

class PlayerDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PlayerDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PlayerDetectorComponent)

public:
    bool m_includeDeadPlayers = false;
    bool m_firstPlayerOnly = false;
    u32 m_gameMode = 0xFFFFFFFFu;
    f32 m_radiusFactor = 5.0f;
    bool m_extraGameMode = false;
    bool m_ignoreDepth = false;
    bool m_mainControllerOnly = false;
    bool m_pointTest = false;
};
} // namespace ZOR
