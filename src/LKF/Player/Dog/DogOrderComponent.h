#pragma once

#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// A level object through which level design orders the dog: when a trigger
// reaches its actor it sends the dog one level-design order (kind, options,
// animation, duration, speed); once the dog roams again it triggers the first
// actor it links to.

namespace ZOR
{
class AnimLightComponent;

class DogOrderComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DogOrderComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Where the component is in its cycle.
    enum OrderState : i32
    {
        OrderState_Ready = 1,
        OrderState_Sent = 2,
        OrderState_Finished = 3,
    };
    // Level-design order kinds run from 0 (none) to 9 (play an animation);
    // speed options from 0 to 2.
    static constexpr i32 MaxOrderKind = 9;
    static constexpr i32 MaxSpeedOption = 2;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32 dt) override;
    // The actor is kept active out of view.
    void onFinalizeLoad() override;
    // Listens to EventTrigger on its actor.
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onStartDestroy(bool) override {}
    void onCheckpointLoaded() override {}
    // An activating EventTrigger arms the component.
    void onEvent(Event* event) override;

    // The dog's animation component that names m_moveAnim for editing
    // serializers (condition mask 3, never a binary serializer) when the
    // game manager knows the dog; null otherwise.
    static AnimLightComponent* editingAnimNames(const CSerializerObject* serializer, u32 flags);

    i32 m_orderKind = 0;
    bool m_armed = false;
    StringID m_moveAnim;
    bool m_orderFlag = false;
    bool m_keepOffscreen = false;
    f32 m_duration = 5.0f;
    bool m_releaseOrders = true;
    i32 m_speedOption = 0;
    i32 m_orderState = OrderState_Ready;

private:
    void sendOrder();
    void triggerLinkedActor();
};

class DogOrderComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DogOrderComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DogOrderComponent)
};
} // namespace ZOR
