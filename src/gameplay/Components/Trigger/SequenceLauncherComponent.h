#pragma once

#include "engine/actors/ActorComponent.h"
#include "engine/sequenceplayer/EventSequenceControl.h"

// Starts a cinematic sequence when its actor is triggered, once the players
// are ready for it: an activating EventTrigger locks the players and asks
// each to prepare; every following update asks them whether they are ready;
// when they are, the template's sequence-control event goes to the actor's
// untagged linked children (the sequence players) and the players are
// unlocked.

namespace ZOR
{
class LinkComponent;

class SequenceLauncherComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceLauncherComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    EventSequenceControl m_control;
};

class SequenceLauncherComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequenceLauncherComponent, ActorComponent)

public:
    SequenceLauncherComponent() = default;
    // Unlocks the players of a launch still pending.
    ~SequenceLauncherComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;

    // Broadcasts the lock (or unlock) of the players and asks each active
    // player to prepare (or not).
    void setLock(bool lock);
    // True when every active player set the ready flag of the question.
    bool arePlayersReady() const;
    void playSequence();

    bool isPending() const { return m_pending; }

private:
    const SequenceLauncherComponent_Template* getTemplate() const
    {
        return getTemplateAs<SequenceLauncherComponent_Template>();
    }
    // Calls visit(actor) for each active player in index order until it
    // returns false; false then.
    template <typename Visit>
    static bool visitActivePlayers(Visit visit);

    LinkComponent* m_linkComponent = nullptr;
    bool m_pending = false;
};
} // namespace ZOR
