#pragma once

#include "QD2/gameplay_2/AI/Misc/QD2_AIComponent.h"

// The simplest reused AI: one behaviour, given by the template, current for
// the whole life of the actor and made current again on each checkpoint
// load. Without a template behaviour it only takes hits and hazards.

namespace ZOR
{
class QD2_FixedAIComponent : public QD2_AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FixedAIComponent, QD2_AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_FixedAIComponent() = default;
    ~QD2_FixedAIComponent() override = default;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;

    AIBehavior* getFixedBehavior() const { return m_behavior; }

private:
    // One of the component's behaviours (owned by the list), or none.
    AIBehavior* m_behavior = nullptr;
};

class QD2_FixedAIComponent_Template : public QD2_AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_FixedAIComponent_Template, QD2_AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_FixedAIComponent)

public:
    QD2_FixedAIComponent_Template() = default;
    ~QD2_FixedAIComponent_Template() override;

    // Owned.
    TemplateAIBehavior* m_behavior = nullptr;
};
} // namespace ZOR
