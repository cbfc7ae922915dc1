#pragma once

#include "gameplay/AI/Behaviors/AIBehavior.h"

// Plays one action (a play-animation action) and finishes when it does.
//
// Readable form: {"class": "AISimplePlayAnimBehavior_Template", "name": ...,
//   "playAnimAction": {"class": "AIPlayAnimAction_Template", ...}}

namespace ZOR
{
class AISimplePlayAnimBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISimplePlayAnimBehavior, AIBehavior)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onActivate() override;
    void onActionFinished() override;

    AIAction* getPlayAnimAction() const { return m_playAnimAction; }

private:
    AIAction* m_playAnimAction = nullptr;
};

class AISimplePlayAnimBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISimplePlayAnimBehavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(AISimplePlayAnimBehavior)

public:
    AISimplePlayAnimBehavior_Template() = default;
    // Deletes the action template.
    ~AISimplePlayAnimBehavior_Template() override;

    AIAction_Template* m_playAnimAction = nullptr;
};
} // namespace ZOR
