#pragma once

#include "gameplay/AI/Behaviors/AIBehavior.h"

// The base of hit reactions: the simple AI component starts its hit
// reaction with the hit that caused it (setData). DefaultCSharpClass_AIReceiveHitBehavior
// is the reaction that does nothing: it starts nothing, ignores the hit
// (no damage) and accepts no hit.

namespace ZOR
{
class HitStim;

class AIReceiveHitBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIReceiveHitBehavior, AIBehavior)

public:
    using AIBehavior::setData;
    // ---- added virtual operations, in slot order
    // The hit that started the reaction.
    virtual void setData(HitStim* stim) = 0;
    virtual bool canReceiveHit(HitStim* stim) = 0;
};

class AIReceiveHitBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIReceiveHitBehavior_Template, TemplateAIBehavior)
};

class DefaultCSharpClass_AIReceiveHitBehavior : public AIReceiveHitBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DefaultCSharpClass_AIReceiveHitBehavior, AIReceiveHitBehavior)

public:
    void onActivate() override {}
    void setData(HitStim* stim) override { (void)stim; }
    bool canReceiveHit(HitStim* stim) override
    {
        (void)stim;
        return false;
    }
};

class DefaultCSharpClass_AIReceiveHitBehavior_Template : public AIReceiveHitBehavior_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DefaultCSharpClass_AIReceiveHitBehavior_Template, AIReceiveHitBehavior_Template)

public:
    // The default reaction is made in category 26 (that of AI behaviours),
    // not in the factory one.
    AIBehavior* createAIBehavior() const override
    {
        return new (MemoryId::mId_File) DefaultCSharpClass_AIReceiveHitBehavior();
    }
};
} // namespace ZOR
