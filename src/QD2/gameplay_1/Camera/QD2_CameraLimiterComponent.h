#pragma once

#include "core/math/Margin.h"
#include "engine/actors/ActorComponent.h"

// Placed on the actor of a camera modifier zone: answers the camera-limiter
// query with the zone's limit settings.

namespace ZOR
{
class QD2_EventQueryCameraLimiter;

class QD2_CameraLimiterComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_CameraLimiterComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;

    void processQueryCameraLimiter(QD2_EventQueryCameraLimiter* query) const;

protected:
    Margin m_limitMargins{-1.0f, -1.0f, -1.0f, -1.0f};
    Margin m_secondMargins{1.0f, 1.0f, 1.0f, 1.0f};
};

class QD2_CameraLimiterComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_CameraLimiterComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_CameraLimiterComponent)

public:
    bool m_limitsEnabled = true;
    Margin m_limitMargins{-1.0f, -1.0f, -1.0f, -1.0f};
    bool m_limitOptionB = false;
    bool m_limitOptionA = true;
    f32 m_limitValue = 100.0f;
    bool m_secondMarginsEnabled = true;
    Margin m_secondMargins{1.0f, 1.0f, 1.0f, 1.0f};
    f32 m_secondValue = 0.0f;
    bool m_ignoreZoneConstraints = false;
    f32 m_thirdValue = 2.0f;
    bool m_finalOption = true;
};
} // namespace ZOR
