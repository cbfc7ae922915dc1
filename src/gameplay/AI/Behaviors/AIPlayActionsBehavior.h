#pragma once

#include "gameplay/AI/Behaviors/AIBehavior.h"

// Plays its actions one after the other and finishes after the last one,
// which then stays current (each later finish of it finishes the behaviour
// again). EventReset sets the index back to the start without changing the
// running action, so the next finish goes on with the second action.
//
// Readable form: {"class": "AIPlayActionsBehavior_Template", "name": "...",
//   "actions": [{"class": "AIPlayAnimAction_Template", ...}, ...],
//   "resetAnimBetweenActions": true}

namespace ZOR
{
class AIPlayActionsBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayActionsBehavior, AIBehavior)

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    void onActivate() override;
    void onActionFinished() override;

    u32 getActionIndex() const { return m_actionIndex; }
    // Whether the last action has finished (the behaviour has finished).
    bool isAtEnd() const { return m_actionIndex != NoIndex && m_actionIndex >= m_actions.size(); }

protected:
    u32 m_actionIndex = NoIndex;
};

class AIPlayActionsBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIPlayActionsBehavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(AIPlayActionsBehavior)

public:
    AIPlayActionsBehavior_Template() = default;
    // Deletes the action templates.
    ~AIPlayActionsBehavior_Template() override;

    vector<AIAction_Template*> m_actions;
    bool m_resetAnimBetweenActions = true;
};
} // namespace ZOR
