#pragma once

#include "gameplay/Components/AI/GenericAIComponent.h"

// A generic AI with a hit reaction and a death: a hit from a hostile faction
// starts the receive-hit behaviour (further hits are ignored meanwhile), and
// the first update with health at or below 0 selects the death behaviour,
// also while a sequence pauses the AI. After a hit reaction, EventReset or
// a checkpoint load the default behaviour is current again. Health changes
// only through receiveHit.
//
// Readable form: {"class": "SimpleAIComponent_Template", ...the generic AI's
//   fields..., "receiveHitBehavior": {...}, "deathBehavior": {...},
//   "mode": 0}

namespace ZOR
{
class AIReceiveHitBehavior;
class AIReceiveHitBehavior_Template;

class SimpleAIComponent : public GenericAIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SimpleAIComponent, GenericAIComponent)

public:
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    void onBehaviorFinished() override;
    // ---- added virtual operations, in slot order
    // Starts the hit reaction for a hit that passes the filter.
    virtual void processHit(HitStim* stim);

    AIReceiveHitBehavior* getReceiveHitBehavior() const { return m_receiveHitBehavior; }
    AIBehavior* getDeathBehavior() const { return m_deathBehavior; }

protected:
    AIReceiveHitBehavior* m_receiveHitBehavior = nullptr;
    AIBehavior* m_deathBehavior = nullptr;
};

class SimpleAIComponent_Template : public GenericAIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SimpleAIComponent_Template, GenericAIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SimpleAIComponent)

public:
    SimpleAIComponent_Template() = default;
    // Deletes the behaviour templates.
    ~SimpleAIComponent_Template() override;

    AIReceiveHitBehavior_Template* m_receiveHitBehavior = nullptr;
    TemplateAIBehavior* m_deathBehavior = nullptr;
    // Read from data; nothing here uses it.
    u32 m_mode = 0;
};
} // namespace ZOR
