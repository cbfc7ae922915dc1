#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "gameplay/Managers/PlayerIDInfo.h"

// One player slot of the game manager: the controller that drives it, its
// identity, its game mode and the actors spawned for it (each registered for
// one or more game modes of one game screen). The current actor is the main
// actor registered for the current mode; a substitute may stand in for it.

namespace ZOR
{
class Actor;
class Event;
class PlayerIDInfo;
class PlayerInGameInfo;

class Player
{
public:
    using ModeList = vector<u32, MemoryId::mId_Vector>;

    struct RegisteredActor
    {
        ModeList gameModes;
        ActorRef actor;
        bool activeInAllModes = false;
        bool isMainActor = false;
        bool spawnedByGameMode = false;
        StringID gameScreenId;
        u32 gameModeIndex = 0xFFFFFFFFu;

        bool hasMode(u32 mode) const;
        // The entry serves the mode: listed and not kept for another mode.
        bool servesMode(u32 mode) const;
    };
    using RegisteredActorList = vector<RegisteredActor, MemoryId::mId_Vector>;

    static constexpr u32 Kind_Plain = 0;
    static constexpr u32 Kind_TouchScreen = 4;
    static constexpr u32 TypeMask_Plain = 0x1000;
    static constexpr u32 TypeMask_TouchScreen = 0x10000;

    Player() = default;
    // Asks every registered actor that still exists to destroy itself.
    virtual ~Player();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- hooks of a player subclass (the plain player is never dead)
    virtual bool getHasJoinedBefore() const { return m_hasJoinedBefore; }
    virtual void reset() {}
    virtual void toggleDeadMode() {}
    virtual bool isDead() const { return false; }
    virtual void setControllerId(u32 id) { m_controllerId = id; }
    virtual String8 dumpAdditionalInfo() const { return String8(); }
    // The in-game information of the current actor: nothing without one,
    // else the answer of the actor to an in-game information query.
    virtual void processActorInGameInfo();
    // Replaces the actors of the screen (game-mode actors kept) by those of
    // the screen's infos not spawned by a game mode; with activate, the
    // current actor is picked again.
    virtual void spawnPlayerActors(ObjectRef sceneRef, const StringID& screenId,
                                   const PlayerIDInfo::GameScreenInfo& info, bool activate);

    // ---- state
    u32 getIndex() const { return m_index; }
    void setIndex(u32 index) { m_index = index; }
    u32 getInitialIndex() const { return m_initialIndex; }
    void setInitialIndex(u32 index) { m_initialIndex = index; }
    u32 getReservedIndex() const { return m_reservedIndex; }
    const StringID& getIdName() const { return m_idName; }
    void setIdName(const StringID& id) { m_idName = id; }
    const StringID& getCurrentIDInfoId() const { return m_currentIDInfoId; }
    // Null sets the invalid id.
    void setCurrentPlayerIDInfo(const PlayerIDInfo* info);
    bool isActive() const { return m_active; }
    bool hasJoinedBefore() const { return m_hasJoinedBefore; }
    void setHasJoinedBefore(bool joined) { m_hasJoinedBefore = joined; }
    bool isTouchScreenPlayer() const { return m_isTouchScreenPlayer; }
    // Makes the slot the touch-screen player: never available, kind 4,
    // type bit 0x10000.
    void makeTouchScreenPlayer();
    u32 getControllerId() const { return m_controllerId; }
    bool hasController() const { return m_controllerId != 0xFFFFFFFFu; }
    bool isAvailable() const { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    u32 getGameMode() const { return m_gameMode; }
    u32 getKind() const { return m_kind; }
    u32 getTypeMask() const { return m_typeMask; }
    u32 getGroupMask() const { return m_groupMask; }
    void setGroupMask(u32 mask) { m_groupMask = mask; }
    const Vec3d& getSpawnPosition() const { return m_spawnPosition; }
    void setSpawnPosition(const Vec3d& position) { m_spawnPosition = position; }
    PlayerInGameInfo* getInGameInfo() const { return m_inGameInfo; }

    // Stores the flag; activating sets the running flag of the actors of the
    // screen (any screen for an invalid id) registered for the current mode,
    // deactivating clears it on every actor of the screen not active in all
    // modes.
    void setActive(bool active, const StringID& screenId);

    // ---- game modes
    // A different mode: stored, the current actor recomputed, and the
    // game-mode controllers told.
    void changeGameMode(u32 mode, const StringID& screenId);
    // Sends the event to every registered actor that exists and is not being
    // destroyed, except the entries whose only mode is 'mode'.
    void broadcastEventToModeActors(Event* event, u32 mode) const;

    // ---- registered actors
    // An actor already registered gains the mode; else a new entry.
    void registerActor(ActorRef actor, u32 mode, const StringID& screenId, bool activeInAllModes, bool isMainActor,
                       bool spawnedByGameMode, u32 gameModeIndex);
    void unregisterActor(ActorRef actor);
    bool isRegisteredActor(ActorRef actor) const;
    const RegisteredActorList& getRegisteredActors() const { return m_registeredActors; }
    // The first main (or non-main) entry of the screen serving the mode.
    ActorRef getActorForMode(u32 mode, const StringID& screenId, bool isMainActor) const;
    // The substitute, else the current entry's actor; invalid without one.
    ActorRef getCurrentActor() const;
    // The current actor when it exists and is not being destroyed.
    Actor* getActor() const;
    void setCurrentActor(ActorRef actor);
    void setCurrentActorSubstitute(ActorRef actor, PlayerInGameInfo* info);
    void removeCurrentActorSubstitute();
    u32 getCurrentActorIndex() const { return m_currentActorIndex; }
    // Picks the current actor for the current mode among the screen's
    // entries and sets the running flags of the screen's actors.
    void resetCurrentRegisteredActors(const StringID& screenId, bool resetCurrent);
    // No actor of the screen registered for the mode is missing or still
    // loading.
    bool isReady(u32 mode, const StringID& screenId) const;
    // The entries of the screen (all when one id is invalid), except those a
    // game mode spawned when asked to keep them: their actors are destroyed
    // and the entries removed.
    void removePlayerActors(const StringID& screenId, bool keepGameModeActors);

    // ---- spawning
    // Asks the world manager for the actor at the spawn position in the
    // scene; the actor is registered once per mode of the info and runs when
    // activate asks and it serves the current mode (or all). Null when the
    // world manager refuses.
    Actor* spawnActor(ObjectRef sceneRef, const StringID& screenId, const PlayerIDInfo::ActorInfo& info, bool activate,
                      bool keepDepth, bool flip);
    // The infos a game mode spawns, for that mode.
    void spawnGameModePlayerActors(u32 mode, ObjectRef sceneRef, const StringID& screenId,
                                   const PlayerIDInfo::GameScreenInfo& info, bool activate);

private:
    friend class GameManager;

    u32 m_index = 0xFFFFFFFFu;
    u32 m_reservedIndex = 0xFFFFFFFFu;
    u32 m_initialIndex = 0xFFFFFFFFu;
    StringID m_idName;
    StringID m_currentIDInfoId;
    bool m_active = false;
    bool m_hasJoinedBefore = false;
    bool m_isTouchScreenPlayer = false;
    u32 m_controllerId = 0xFFFFFFFFu;
    bool m_available = false;
    RegisteredActorList m_registeredActors;
    u32 m_gameMode = 0xFFFFFFFFu;
    u32 m_currentActorIndex = 0xFFFFFFFFu;
    ActorRef m_substituteActor;
    PlayerInGameInfo* m_inGameInfo = nullptr;
    u32 m_kind = Kind_Plain;
    u32 m_typeMask = TypeMask_Plain;
    Vec3d m_spawnPosition;
    u32 m_groupMask = 0;
};

// Walks the game manager's player slots with filters. Callers loop:
//   u32 index, end, offset; it.init(index, end, offset, base);
//   for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
//       use it.slotOf(index, end, offset);
// The walk starts at the base and wraps around inside the range.
class PlayerIterator
{
public:
    enum Flags : u32
    {
        Flag_Local = 0x1,
        Flag_NonLocal = 0x2,
        Flag_Active = 0x4,
        Flag_Inactive = 0x8,
        Flag_Available = 0x10,
        Flag_HasController = 0x20,
        Flag_NoController = 0x40,
        Flag_Alive = 0x80,
        Flag_Dead = 0x100,
        Flag_TypeMask = 0x1F000,
    };

    explicit PlayerIterator(u32 flags = 0, u32 includeMask = 0, u32 excludeMask = 0)
        : m_flags(flags), m_includeMask(includeMask), m_excludeMask(excludeMask)
    {
    }

    // index: the start of the range; end: its end; offset: how far past the
    // start the walk begins (base - start when positive, else 0).
    void init(u32& index, u32& end, u32& offset, u32 base) const;
    // Moves index (clamped to end) to the first position whose slot is
    // filled and passes the filters; end when none.
    void browse(u32& index, u32 end, u32 offset) const;
    // The slot a position stands for.
    u32 slotOf(u32 index, u32 end, u32 offset) const;
    // Whether the player passes every filter.
    bool accepts(const Player& player) const;
    // How many slots a walk from base 0 visits.
    u32 getOccurrenceNum() const;

    u32 getFlags() const { return m_flags; }

private:
    u32 rangeStart() const;

    u32 m_flags = 0;
    u32 m_includeMask = 0;
    u32 m_excludeMask = 0;
};
} // namespace ZOR
