#pragma once

#include "core/object/ObjectRef.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"

// Copies the animation of a parent actor (its bind parent, or its first
// link parent): every update, when the parent's AI plays an action whose
// animation this actor's set has and that is not ignored, this actor plays
// it too; otherwise it plays its default animation. It plays no action of
// its own.

namespace ZOR
{
class AIReplicateParentAnimBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIReplicateParentAnimBehavior, AIBehavior)

public:
    void onActorLoaded(Pickable::HotReloadType) override {}
    void update(f32 dt) override;
    void onActivate() override;

    // The animation of the parent's current action (invalid when it has
    // none); parent is set whenever a parent actor is found.
    StringID getParentAnimation(Actor*& parent) const;
    const StringID& getCurrentAnimation() const { return m_currentAnimation; }
    const ObjectRef& getLinkParent() const { return m_linkParent; }

private:
    void playAnimation(const StringID& anim);

    StringID m_currentAnimation = StringID(StringID::InvalidId);
    ObjectRef m_linkParent;
};

class AIReplicateParentAnimBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIReplicateParentAnimBehavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(AIReplicateParentAnimBehavior)

public:
    bool isIgnored(const StringID& anim) const;

    bool m_useBindParent = false;
    StringID m_defaultAnimation = StringID(StringID::InvalidId);
    vector<StringID> m_ignoredAnimations;
};
} // namespace ZOR
