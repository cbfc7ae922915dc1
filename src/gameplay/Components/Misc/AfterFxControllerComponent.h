#pragma once

#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// AfterFxControllerComponent: tints the actor's after-effect by how close the
// lead player is. Near the actor (within a radius, or inside a box) the
// after-effect takes the near colour, far away the far colour, in between a
// linear mix. It may also switch the after-effect off once the player is
// beyond the far distance and on again when the player comes back, and it
// keeps the actor's box over its zone.

namespace ZOR
{
class AfterFxComponent;

class AfterFxControllerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AfterFxControllerComponent, ActorComponent)

public:
    // Players looked up for the distance.
    static constexpr u32 PlayerIteratorType = 0x1B000u;
    // Distance when neither a radius nor a box is used.
    static constexpr f32 NoZoneDistance = 3.4028235e38f;

    AfterFxControllerComponent() = default;
    ~AfterFxControllerComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    // With a lead live player: applyPlayerPosition at its position.
    void Update(f32 dt) override;

    // Mixes the colour (and switches the after-effect) for a player there.
    void applyPlayerPosition(const Vec2d& playerPos);
    // The player's distance to the zone: from the actor's position, or to
    // the box (negative inside), or the largest float without a zone.
    f32 computeDistance(const Vec2d& playerPos) const;
    // 0 near .. 1 far.
    f32 computeMix(f32 distance) const;
    Color computeColor(f32 t) const;
    void updateAABB();

    AfterFxComponent* getAfterFx() const { return m_afterFx; }
    bool wasFar() const { return m_wasFar; }

private:
    const class AfterFxControllerComponent_Template* getControllerTemplate() const;

    AfterFxComponent* m_afterFx = nullptr;
    bool m_wasFar = false;
};

class AfterFxControllerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AfterFxControllerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AfterFxControllerComponent)

public:
    AfterFxControllerComponent_Template() = default;
    ~AfterFxControllerComponent_Template() override = default;

    bool m_useRadius = true;
    bool m_useBox = false;
    f32 m_nearDistance = 0.0f;
    f32 m_farDistance = 0.0f;
    Color m_nearColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_farColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Zone relative to the actor, scaled by the actor's scale.
    AABB m_box = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    bool m_toggleAfterFx = false;
};
} // namespace ZOR
