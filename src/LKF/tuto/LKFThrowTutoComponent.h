#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// The throwing hint: shown next to the player while he holds a throwable
// kept at the waist (item type 1) and stands still, hidden when he moves,
// walks away from the hint's place or drops the item, and gone for good
// once a hit has been reported to its actor.

namespace ZOR
{
class AnimLightComponent;

class LKFThrowTutoComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKFThrowTutoComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 HintItemType = 1;

    LKFThrowTutoComponent() = default;
    ~LKFThrowTutoComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onFinalizeLoad() override;
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void Update(f32 dt) override;

    bool isShown() const { return m_shown; }
    bool isDone() const { return m_done; }

private:
    void show(bool shown);

    bool m_shown = false;
    bool m_done = false;
    AnimLightComponent* m_anim = nullptr;
    Vec2d m_offsetRight = Vec2d(0.0f, 0.0f);
    Vec2d m_offsetLeft = Vec2d(0.0f, 0.0f);
};

class LKFThrowTutoComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKFThrowTutoComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKFThrowTutoComponent)

public:
    Vec2d m_hintOffset = Vec2d(0.0f, 0.0f);
    f32 m_maxDistance = 100.0f;
};
} // namespace ZOR
