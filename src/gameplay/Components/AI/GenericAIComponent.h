#pragma once

#include "gameplay/Components/AI/AIComponent.h"

// An AI component that runs the one behaviour its template gives (any
// behaviour class), made current at load.
//
// Readable form: {"class": "GenericAIComponent_Template", ...the AI
//   component's fields..., "defaultBehavior": {"class": "...", "name": ...}}

namespace ZOR
{
class GenericAIComponent : public AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericAIComponent, AIComponent)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;

    AIBehavior* getDefaultBehavior() const { return m_defaultBehavior; }

protected:
    AIBehavior* m_defaultBehavior = nullptr;
};

class GenericAIComponent_Template : public AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericAIComponent_Template, AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GenericAIComponent)

public:
    GenericAIComponent_Template() = default;
    // Deletes the behaviour template.
    ~GenericAIComponent_Template() override;

    TemplateAIBehavior* m_defaultBehavior = nullptr;
};
} // namespace ZOR
