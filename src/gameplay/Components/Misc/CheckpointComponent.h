#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Marks its actor as a checkpoint of the actor's world: its index orders the
// checkpoints of a world, and it says where the players appear when they are
// brought there (side by side from the actor's position, in order). When
// the checkpoint is activated it re-arms its actor's trigger.

namespace ZOR
{
class CheckpointComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CheckpointComponent, ActorComponent)

public:
    CheckpointComponent() = default;
    ~CheckpointComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for EventActivateCheckpoint.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // EventActivateCheckpoint with its flag set: the actor's TriggerComponent
    // may fire again.
    void onEvent(Event* event) override;

    u32 getIndex() const { return m_index; }
    void setIndex(u32 index) { m_index = index; }
    bool canSpawnPlayer() const { return m_canSpawnPlayer; }
    void setCanSpawnPlayer(bool can) { m_canSpawnPlayer = can; }
    // The actor's 2D position moved along x by order spacings.
    void getPlayerSpawnPos(u32 playerIndex, u32 order, Vec2d& out) const;
    bool getPlayerSpawnFlipped() const;
    void setPlayerSpacing(f32 spacing) { m_playerSpacing = spacing; }

    // Lists (removes) the actor with the game manager under its world.
    void registerCheckpoint();
    void unregisterCheckpoint();

private:
    u32 m_index = 0;
    bool m_canSpawnPlayer = true;
    f32 m_playerSpacing = 1.0f;
};
} // namespace ZOR
