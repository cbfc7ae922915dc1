#pragma once

#include "gameplay/AI/Behaviors/AIBehavior.h"

// Idles and walks, each walk the other way: idle, walk one way, idle, walk
// back... While walking on a polyline it goes back to idle as soon as the
// ground left before a drop or the end of its polyline is shorter than its
// speed, so it turns before a ledge.
//
// Readable form: {"class": "AIRoamingBehavior_Template", "name": "...",
//   "idleAction": {"class": "AIIdleAction_Template", ...},
//   "walkAction": {"class": "AIWalkInDirAction_Template", ...}}
// The idle action may be of any action class that finishes by itself.

namespace ZOR
{
class AIWalkInDirAction;
class AIWalkInDirAction_Template;
class StickToPolylinePhysComponent;

class AIRoamingBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIRoamingBehavior, AIBehavior)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void update(f32 dt) override;
    void onActivate() override;
    void onActionFinished() override;

    AIAction* getIdleAction() const { return m_idleAction; }
    AIWalkInDirAction* getWalkAction() const { return m_walkAction; }
    bool isWalking() const;

private:
    AIAction* m_idleAction = nullptr;
    AIWalkInDirAction* m_walkAction = nullptr;
    StickToPolylinePhysComponent* m_stickPhys = nullptr;
};

class AIRoamingBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIRoamingBehavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(AIRoamingBehavior)

public:
    AIRoamingBehavior_Template() = default;
    // Deletes the action templates.
    ~AIRoamingBehavior_Template() override;

    AIAction_Template* m_idleAction = nullptr;
    AIWalkInDirAction_Template* m_walkAction = nullptr;
};
} // namespace ZOR
