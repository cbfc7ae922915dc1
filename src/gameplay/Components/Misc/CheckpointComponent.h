#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// Marks its actor as a checkpoint of the actor's world: its index orders the
// checkpoints of a world, and it says where the players appear when they are
// brought there (side by side from the actor's position, in order), which
// character is played there, whether the dog is there and whether reaching
// it writes the save game. While enabled, a trigger firing on its actor
// reports it to the game manager as reached; activating it enables it and
// re-arms its actor's trigger, deactivating it disables it.
//
// It also carries the state the player character takes when the checkpoint
// is reached: the player-character flags event (a game-layer class, made
// through the event factory and kept in the data as an object in place), the
// actor bound to the character, the item held in hand, disguise elements and
// the render settings of the character and of the dog.

namespace ZOR
{
class CheckpointComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CheckpointComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The class of the embedded player-character flags event.
    static constexpr u32 k_reachFlagsClassId = classIdOf("LKF_EventMPCFlag");

    CheckpointComponent() = default;
    ~CheckpointComponent() override;
    CheckpointComponent(const CheckpointComponent&) = delete;
    CheckpointComponent& operator=(const CheckpointComponent&) = delete;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for EventActivateCheckpoint and EventTrigger.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // EventActivateCheckpoint sets the enabled flag; when set, the actor's
    // TriggerComponent may fire again. An activating EventTrigger while
    // enabled reaches the checkpoint, then hands the reach flags to the
    // activator and to the main player. EventTeleportToCheckpoint naming
    // this actor (heard only with triggerChildrenOnTeleport) triggers the
    // linked children.
    void onEvent(Event* event) override;
    // The enabled flag, the reached character and the saved flag: what
    // survives a checkpoint restore.
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Where the spawnRank-th player placed here goes: the first linked child
    // whose tag SpawnRankTagId equals the rank and that resolves (its actor
    // into spawnActor when given), else the checkpoint's own position
    // (spawnActor untouched). playerSlot is not used.
    virtual Vec2d getPlayerSpawnPos(u32 playerSlot, u32 spawnRank, Actor** spawnActor) const;
    // The players face the way the checkpoint actor is flipped.
    virtual bool getPlayerSpawnFlipped() const;
    // The checkpoint actor's 2D position.
    virtual Vec2d getPrefetchPos() const;
    // Records the played character, then tells the game manager that the
    // activator reached this checkpoint.
    virtual void checkpointReached(ObjectRef activator);

    // The link tag naming a player's spawn rank.
    static constexpr u32 SpawnRankTagId = 0xD354336Eu;

    u32 getIndex() const { return m_index; }
    void setIndex(u32 index) { m_index = index; }
    // The template's option; true without a template.
    bool canSpawnPlayer() const;
    bool isEnabled() const { return m_enabled; }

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
    void setTriggerChildrenOnTeleport(bool trigger) { m_triggerChildrenOnTeleport = trigger; }
    // The dog (and a character that can) wears its gas mask here.
    bool getGasMask() const { return m_gasMask; }
    void setGasMask(bool gasMask) { m_gasMask = gasMask; }

    // The player-character flags sent when the checkpoint is reached: an
    // event of class k_reachFlagsClassId, made on first use through the
    // current event factory; null when that factory does not know the
    // class. The game layer reads its option flags, walk speed and aim.
    Event* getReachFlags() const { return m_reachFlags; }
    Event* getOrCreateReachFlags();

    // The actor template bound to the main character here (empty: none) and
    // whether the bound actor mirrors its position with the character's flip.
    const Path& getBoundActorPath() const { return m_boundActorPath; }
    void setBoundActorPath(const Path& path) { m_boundActorPath = path; }
    bool getBoundActorFollowsFlip() const { return m_boundActorFollowsFlip; }
    void setBoundActorFollowsFlip(bool follows) { m_boundActorFollowsFlip = follows; }
    // The actor template the main character holds in hand here (empty: none).
    const Path& getHeldItemPath() const { return m_heldItemPath; }
    void setHeldItemPath(const Path& path) { m_heldItemPath = path; }
    // Disguise element types (DisguiseElement::e_Type values) the character
    // puts on, in order.
    struct DisguiseElement
    {
        i32 m_type = -1;
        void Serialize(CSerializerObject* serializer, u32 flags);
    };
    using DisguiseElementList = vector<DisguiseElement, MemoryId::mId_Vector>;
    const DisguiseElementList& getDisguiseElements() const { return m_disguiseElements; }
    DisguiseElementList& getDisguiseElements() { return m_disguiseElements; }
    // The three-valued render setting (0, 1, 2) copied into the primitive
    // parameters of the main character's and of the dog's animation.
    i32 getCharacterRenderSetting() const { return m_characterRenderSetting; }
    void setCharacterRenderSetting(i32 setting) { m_characterRenderSetting = setting; }
    i32 getDogRenderSetting() const { return m_dogRenderSetting; }
    void setDogRenderSetting(i32 setting) { m_dogRenderSetting = setting; }

private:
    u32 m_index = 0xFFFFFFFFu; // none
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
    Event* m_reachFlags = nullptr; // owned
    Path m_boundActorPath;
    bool m_boundActorFollowsFlip = true;
    Path m_heldItemPath;
    DisguiseElementList m_disguiseElements;
    i32 m_characterRenderSetting = 0;
    i32 m_dogRenderSetting = 0;
    bool m_registered = false;         // runtime
    bool m_listensToTeleports = false; // runtime

    // The reach flags event in place, inside its own group; fails the pass
    // when the event factory cannot make it.
    void serializeReachFlags(CSerializerObject* serializer, u32 flags);
    // Sends the reach flags to the activator and, when it is another actor,
    // to the main player.
    void sendReachFlags(ObjectRef activator);
    // An activating trigger, from this actor, to every linked child found.
    void triggerChildren();
    void listenToTeleports(bool listen);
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
