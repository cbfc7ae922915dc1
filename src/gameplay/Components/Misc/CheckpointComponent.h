#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Marks its actor as a checkpoint of the actor's world: its index orders the
// checkpoints of a world, and it says where the players appear when they are
// brought there (side by side from the actor's position, in order), which
// character is played there, whether the dog is there and whether reaching
// it writes the save game. While enabled, a trigger firing on its actor
// reports it to the game manager as reached; activating it enables it and
// re-arms its actor's trigger, deactivating it disables it.

namespace ZOR
{
class CheckpointComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CheckpointComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    CheckpointComponent() = default;
    ~CheckpointComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for EventActivateCheckpoint and EventTrigger.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // EventActivateCheckpoint sets the enabled flag; when set, the actor's
    // TriggerComponent may fire again. An activating EventTrigger while
    // enabled reaches the checkpoint.
    void onEvent(Event* event) override;
    // The enabled flag, the reached character and the saved flag: what
    // survives a checkpoint restore.
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Tells the game manager that the activator reached this checkpoint.
    virtual void checkpointReached(ObjectRef activator);

    u32 getIndex() const { return m_index; }
    void setIndex(u32 index) { m_index = index; }
    // The template's option; true without a template.
    bool canSpawnPlayer() const;
    bool isEnabled() const { return m_enabled; }
    // The actor's 2D position moved along x by order spacings.
    void getPlayerSpawnPos(u32 playerIndex, u32 order, Vec2d& out) const;
    bool getPlayerSpawnFlipped() const;
    void setPlayerSpacing(f32 spacing) { m_playerSpacing = spacing; }

    // The character played here (an e_LKF_MainChar value): the configured
    // one when it is forced (always, or for a restart when forced on
    // restart), else the one played when the checkpoint was reached, else
    // the configured one.
    i32 getPlayerIndex(bool restart) const;
    i32 getMainCharacter() const { return m_mainCharacter; }
    void setMainCharacter(i32 character) { m_mainCharacter = character; }
    void setForceMainCharacter(bool force) { m_forceMainCharacter = force; }
    void setForceMainCharacterOnRestart(bool force) { m_forceMainCharacterOnRestart = force; }
    i32 getReachedCharacter() const { return m_reachedCharacter; }
    void setReachedCharacter(i32 character) { m_reachedCharacter = character; }
    // The dog is with the player at this checkpoint.
    bool isDogPresent() const { return m_dogPresent; }
    void setDogPresent(bool present) { m_dogPresent = present; }
    // Reaching it writes the save game: every time, or only the first time
    // (until the save is recorded in gameSaved).
    bool getSaveGameOnReach() const { return m_saveGameOnReach; }
    void setSaveGameOnReach(bool save) { m_saveGameOnReach = save; }
    bool getSaveOnlyOnce() const { return m_saveOnlyOnce; }
    void setSaveOnlyOnce(bool once) { m_saveOnlyOnce = once; }
    bool getGameSaved() const { return m_gameSaved; }
    void setGameSaved(bool saved) { m_gameSaved = saved; }

    // Lists (removes) the actor with the game manager under its world, once:
    // a checkpoint outside any world counts as listed but is not.
    void registerCheckpoint();
    void unregisterCheckpoint();
    bool isRegistered() const { return m_registered; }
    // Listed once loaded and while its scene is active; removed when the
    // scene goes inactive and when the actor is destroyed.
    void onFinalizeLoad() override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onStartDestroy(bool hotReload) override;

    bool getTriggerChildrenOnTeleport() const { return m_triggerChildrenOnTeleport; }
    bool getGasMask() const { return m_gasMask; }

private:
    u32 m_index = 0;
    f32 m_playerSpacing = 1.0f;
    // Kept in the scene data; nothing reads it.
    bool m_reservedSceneFlag = false;
    bool m_saveGameOnReach = false;
    bool m_saveOnlyOnce = true;
    bool m_enabled = true;
    bool m_gameSaved = false;
    i32 m_reachedCharacter = -1;
    i32 m_mainCharacter = 2;
    bool m_forceMainCharacter = true;
    bool m_forceMainCharacterOnRestart = false;
    bool m_triggerChildrenOnTeleport = false;
    bool m_dogPresent = true;
    bool m_gasMask = false;
    bool m_registered = false; // runtime
};

class CheckpointComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CheckpointComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CheckpointComponent)

public:
    CheckpointComponent_Template() = default;
    ~CheckpointComponent_Template() override = default;

    bool m_canSpawnPlayer = true;
};
} // namespace ZOR
