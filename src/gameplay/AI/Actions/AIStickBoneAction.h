#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that sticks its actor to a bone of another actor's
// animation: it eases onto the bone over a blend time, then follows it
// exactly, facing the way it moves. It never finishes by itself.

namespace ZOR
{
class PhysComponent;

class AIStickBoneAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIStickBoneAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onActivate() override;
    void update(f32 dt) override;

    // The actor whose bone is followed; set by the owner.
    ActorRef m_targetActor;

private:
    PhysComponent* m_physComponent = nullptr;
    f32 m_blendElapsed = 0.0f;
    u32 m_boneIndex = 0xFFFFFFFFu;
};

class AIStickBoneAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIStickBoneAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AIStickBoneAction)

public:
    StringID m_boneName = StringID(StringID::InvalidId);
    bool m_useBoneEnd = false;
    f32 m_blendTime = 0.1f;
};
} // namespace ZOR
