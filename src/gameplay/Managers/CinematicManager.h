#pragma once

#include "core/container/vector.h"
#include "core/math/Vec3d.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// Coordinates the players with the cinematic sequences. A sequence that
// takes control disables the players (recording where their actors were),
// takes the subjects away from every camera manager and tells everyone the
// players are locked; the enable that ends the last control puts it all
// back. It counts nested player locks (EventLockPlayers) and computes the
// sequence channels active for the current players. Made by create() at
// start-up; the game interface deletes it at shutdown.

namespace ZOR
{
class Actor;
class Player;
class String8;

class CinematicManager : public IEventListener
{
public:
    struct SavedPlayerState
    {
        bool wasActive = false;
        bool hadActor = false;
        Vec3d position;
        f32 angle = 0.0f;
        bool wasDead = false;
        bool flipped = false;
        // A sequence placed the actor since it was taken: its place, angle
        // and flip are then those the sequence left, and restoreZ the depth
        // it is given back at (first taken when the sequence placed it).
        bool saved = false;
        f32 restoreZ = 0.0f;
        f32 currentZ = 0.0f;
    };
    using RefList = vector<ObjectRef, MemoryId::mId_Vector>;
    using ChannelList = vector<StringID, MemoryId::mId_Vector>;

    // Player walks here: local players of either type, exclude mask 1.
    static constexpr u32 PlayerWalkFlags = 0x11001;
    static constexpr u32 PlayerWalkExclude = 1;

    // Listens for EventLockPlayers and EventRevertToLastCheckpoint.
    CinematicManager();
    ~CinematicManager() override;

    CinematicManager(const CinematicManager&) = delete;
    CinematicManager& operator=(const CinematicManager&) = delete;

    // Allocates the manager (null when no memory) into s_instance.
    static void create();

    void onEvent(Event* event) override;
    // Both lock counters back to 0.
    void clear();
    void sendEventSequenceActorActivate(bool activate);
    void sendEventSequenceLosckInputs(bool unlock, bool option);

    // Nested: only the first disable and the last enable act.
    void disableSequencePlayers();
    void enableSequencePlayers(bool resetDeath, bool reactivate, bool activateOption, bool resetCamera);
    // The camera manager of that id gives its subjects away (nested).
    void controlCamera(u32 managerId);
    // The last release gives them back and sets the camera upright again;
    // false for an unknown id or while still controlled.
    bool releaseCamera(u32 managerId, bool resetInGame);
    void checkCameraSubject();

    // The record of the player of that index takes the actor's x, y, angle,
    // flip and depth; its restore depth only the first time. Nothing for an
    // index without record.
    void recordPlayerPlacement(u32 playerIndex, const Actor* actor);
    // Every record's restore depth becomes its player's actor depth now when
    // that actor is active, else the depth recorded when it was taken.
    void saveRecordedPlayersDepth();

    // The actor of the player whose channel is id, when that player is
    // active: as recorded when the players were taken, or now when none is
    // recorded. Null for an invalid id or no such active player.
    Actor* getActivePlayerActorOfChannel(const StringID& id);
    void checkPlayersChannels();
    void activeChannel(const StringID& id);
    bool isActiveChannel(const StringID& id);
    const ChannelList& getActiveChannels();
    void computeActiveChannels();

    u32 getLockCount() const { return m_lockCount; }
    u32 getExtraLockCount() const { return m_extraLockCount; }
    u32 getDisableCount() const { return m_disableCount; }
    const vector<SavedPlayerState, MemoryId::mId_Vector>& getSavedPlayers() const { return m_savedPlayers; }
    const ChannelList& getPlayerChannels() const { return m_playerChannel; }
    u32 getCameraControlCount(u32 managerIndex) const
    {
        return managerIndex < m_cameraControlCount.size() ? m_cameraControlCount[managerIndex] : 0u;
    }
    const RefList* getCameraSubjects(u32 managerIndex) const
    {
        return managerIndex < m_cameraSubjects.size() ? &m_cameraSubjects[managerIndex] : nullptr;
    }

    static CinematicManager* s_instance;

private:
    // Calls visit(player, slot) for each player of the walk.
    template <typename Visit>
    void walkPlayers(Visit visit) const;
    bool savedWasActive(u32 slot) const;
    StringID playerChannel(u32 slot, const String8& channelName) const;

    u32 m_lockCount = 0;
    u32 m_extraLockCount = 0;
    vector<u32, MemoryId::mId_Vector> m_playerChannelIndex;
    ChannelList m_playerChannel;
    ChannelList m_activeChannels;
    bool m_channelsDirty = true;
    vector<SavedPlayerState, MemoryId::mId_Vector> m_savedPlayers;
    u32 m_disableCount = 0;
    vector<RefList, MemoryId::mId_Vector> m_cameraSubjects;
    vector<u32, MemoryId::mId_Vector> m_cameraControlCount;
    bool m_registered = false;
};
} // namespace ZOR
