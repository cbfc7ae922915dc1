#pragma once

#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// A short-lived explosion: on its first update it strikes everything inside
// its shape with one punch through the stims manager, plays its effect and
// asks for its actor's destruction once the effect has finished. The object
// that spawns it may name, with EventSetOriginalSender, on whose behalf it
// strikes. Without an effect controller the effect counts as finished at
// once: the actor strikes on its first update and asks for its destruction
// on its second.

namespace ZOR
{
class FXControllerComponent;
class PhysShape;

class QD2_ExplosionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_ExplosionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_ExplosionComponent() = default;
    ~QD2_ExplosionComponent() override;
    QD2_ExplosionComponent(const QD2_ExplosionComponent&) = delete;
    QD2_ExplosionComponent& operator=(const QD2_ExplosionComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    // Copies the template's shape, takes the effect controller and listens
    // to EventSetOriginalSender.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override {}
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Rebuilds the own copy of the template's shape (none when the template
    // does not strike or has no shape).
    void createShape();
    // Strikes once: a punch at the actor's place, turned by its angle and
    // mirrored with its flip.
    void sendStim();

    const PhysShape* getShape() const { return m_shape; }
    const ObjectRef& getOriginalSender() const { return m_originalSender; }
    bool isStimSent() const { return m_stimSent; }
    bool isFxStarted() const { return m_fxStarted; }
    u32 getFxHandle() const { return m_fxHandle; }

private:
    ObjectRef m_originalSender;
    PhysShape* m_shape = nullptr; // owned
    FXControllerComponent* m_fxController = nullptr;
    bool m_stimSent = false;
    bool m_fxStarted = false;
    u32 m_fxHandle = 0xFFFFFFFFu;
};

class QD2_ExplosionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_ExplosionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_ExplosionComponent)

public:
    QD2_ExplosionComponent_Template() = default;
    ~QD2_ExplosionComponent_Template() override;
    QD2_ExplosionComponent_Template(const QD2_ExplosionComponent_Template&) = delete;
    QD2_ExplosionComponent_Template& operator=(const QD2_ExplosionComponent_Template&) = delete;

    StringID m_fx = StringID(StringID::InvalidId);
    PhysShape* m_stimShape = nullptr; // owned
    u32 m_stimLevel = 0;
    u32 m_stimFaction = 0xFFFFFFFFu;
    bool m_sendStim = false;
};
} // namespace ZOR
