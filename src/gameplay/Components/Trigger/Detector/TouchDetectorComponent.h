#pragma once

#include "core/math/Angle.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// Lists its own actor after a tap (or a run of taps), during a hold, or
// after a swipe on the detection shape. The touch interactions reach it as
// EventDRCInteract once its actor is registered with the touch-interaction
// manager (while active).

namespace ZOR
{
class EventDRCInteract;

class TouchDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchDetectorComponent, ShapeDetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;

    bool isHolding() const { return m_holding; }
    bool isSwiping() const { return m_swiping; }

    // Instance data (cooked).
    bool m_tapMode = true;
    f32 m_multiTapWindow = 0.5f;
    u32 m_maxTapInteractions = 5;
    u32 m_requiredTaps = 1;
    bool m_holdMode = false;
    f32 m_swipeMinLength = 20.0f;
    Angle m_swipeAngleTolerance;
    bool m_swipeStartOnMove = true;
    bool m_extraFlag = true;
    bool m_swipeBothWays = false;
    u32 m_touchPriority = 10;
    Angle m_swipeAngle;

private:
    void onInteract(EventDRCInteract* interact);
    void countTap();
    bool hits(const EventDRCInteract* interact, bool sweep) const;
    void unregister();

    f32 m_tapTimer = 0.0f;
    u32 m_tapCount = 0;
    i32 m_tapInteractions = -1;
    bool m_holding = false;
    bool m_swiping = false;
    f32 m_swipeLength = 0.0f;
    bool m_tapRecognized = false;
    bool m_swipeRecognized = false;
    bool m_registered = false;
};

class TouchDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TouchDetectorComponent)
};
} // namespace ZOR
