#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Makes its actor pulse in scale between a small and a large size fitted to
// the screen's aspect ratio, each way in a half period; once the comic strip
// has been seen it stays still and its picture hidden.

namespace ZOR
{
class LKF_ScaleAnimationComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScaleAnimationComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_ScaleAnimationComponent() = default;
    ~LKF_ScaleAnimationComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32 dt) override;
    // Restarts from the small scale with the scales of the screen.
    void onBecomeActive() override;

    const Vec2d& getMinScale() const { return m_minScale; }
    const Vec2d& getMaxScale() const { return m_maxScale; }
    bool isGrowing() const { return m_isGrowing; }
    bool isDisabled() const { return m_isDisabled; }

    // Serialized.
    f32 m_halfPeriod = 0.5f;

private:
    f32 m_time = 0.0f;
    Vec2d m_minScale = Vec2d(0.15f, 0.15f);
    Vec2d m_maxScale = Vec2d(0.2f, 0.2f);
    bool m_isGrowing = true;
    bool m_isDisabled = false;
};

class LKF_ScaleAnimationComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScaleAnimationComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ScaleAnimationComponent)
};
} // namespace ZOR
