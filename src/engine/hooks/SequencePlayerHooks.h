#pragma once

#include "core/container/vector.h"
#include "core/hooks/HookTable.h"
#include "core/string/StringID.h"
#include "core/types.h"

// What a sequence player reaches of the gameplay layer: the game manager's
// operations (the cinematic-playing report, the named fades, the way back to
// the menu, the skip interface, the main player), the cinematic manager's hold
// on the playable characters and the cameras, the active cinematic channels,
// and the blackboard the timeline's conditions read. The game's speed factor
// is AnimationHooks::speedFactor, the main controller
// TRCGameManagerHooks::getMainIndexPlayerControllerId.

namespace ZOR
{
class Actor;
class Event;
class SequenceFactSource;
class SequencePlayerComponent;

struct SequencePlayerHooks
{
    static constexpr const char* kName = "SequencePlayerHooks";

    // Fills ids with the active cinematic channel ids, recomputed. Without
    // it no channel is active.
    void (*activeChannels)(vector<StringID, MemoryId::mId_Vector>& ids) = nullptr;
    // Makes the blackboard of one player (on first use); without it the
    // player has none.
    SequenceFactSource* (*createFactSource)() = nullptr;
    void (*reportCinePlaying)(Actor* actor, bool playing) = nullptr;
    void (*startFade)(const StringID& fadeId, bool fadeIn) = nullptr;
    void (*goToTheMainMenu)() = nullptr;
    // The main active player's actor ("mainchar").
    Actor* (*mainPlayerActor)() = nullptr;
    // The skip interface: shown, ready, and whether the player ordered it.
    void (*skipSetAvailable)(bool available) = nullptr;
    void (*skipSetReady)(bool ready) = nullptr;
    bool (*skipIsOrdered)() = nullptr;
    // A named fade's duration in seconds; false when the fade is unknown.
    bool (*fadeDuration)(const StringID& fadeId, f32& seconds) = nullptr;
    // A named fade with its instant flag.
    void (*startFadeInstant)(const StringID& fadeId, bool fadeIn, bool instant) = nullptr;
    // The cinematic manager takes the playable characters out of play and
    // gives them back.
    void (*disablePlayers)() = nullptr;
    void (*enablePlayers)(bool revive, bool reactivate, bool activation, bool cameraRelease) = nullptr;
    // The names of the playable characters' actors (every slot and mode),
    // and the number of player slots; they are never repaired after a jump.
    u32 (*playableActorNames)(vector<StringID, MemoryId::mId_Vector>& names) = nullptr;
    // The actor of the game player whose cinematic channel is id, when that
    // player is active (as the cinematic manager recorded it when it took the
    // players, else now); null otherwise.
    Actor* (*playerActorOfChannel)(const StringID& id) = nullptr;
    // The cinematic manager counts the sequence's hold on a camera manager
    // (by its id) and gives it back, with a cut or not.
    void (*controlCamera)(u32 managerId) = nullptr;
    void (*releaseCamera)(u32 managerId, bool cut) = nullptr;
    // The cinematic manager's record of the player of that index (the players
    // taken out of play) takes the actor's place as a trajectory left it; the
    // depth it is given back at is taken once per record.
    void (*recordPlayerPlacement)(u32 playerIndex, const Actor* actor) = nullptr;
    // Every recorded player is given back at the depth its actor has now when
    // it is active, else at the depth it was taken at.
    void (*saveRecordedPlayersDepth)() = nullptr;
    // The class of the event that places a player's actor on an actor of the
    // sequence (0: none), and its handling (the event names the target by a
    // path text, the player by index and mode).
    u32 setPlayerPosEventClass = 0;
    void (*setPlayerPos)(SequencePlayerComponent& player, Event* event) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("activeChannels", activeChannels != nullptr);
        visit("createFactSource", createFactSource != nullptr);
        visit("reportCinePlaying", reportCinePlaying != nullptr);
        visit("startFade", startFade != nullptr);
        visit("goToTheMainMenu", goToTheMainMenu != nullptr);
        visit("mainPlayerActor", mainPlayerActor != nullptr);
        visit("skipSetAvailable", skipSetAvailable != nullptr);
        visit("skipSetReady", skipSetReady != nullptr);
        visit("skipIsOrdered", skipIsOrdered != nullptr);
        visit("fadeDuration", fadeDuration != nullptr);
        visit("startFadeInstant", startFadeInstant != nullptr);
        visit("disablePlayers", disablePlayers != nullptr);
        visit("enablePlayers", enablePlayers != nullptr);
        visit("playableActorNames", playableActorNames != nullptr);
        visit("playerActorOfChannel", playerActorOfChannel != nullptr);
        visit("controlCamera", controlCamera != nullptr);
        visit("releaseCamera", releaseCamera != nullptr);
        visit("recordPlayerPlacement", recordPlayerPlacement != nullptr);
        visit("saveRecordedPlayersDepth", saveRecordedPlayersDepth != nullptr);
        visit("setPlayerPosEventClass", setPlayerPosEventClass != 0);
        visit("setPlayerPos", setPlayerPos != nullptr);
    }
};

inline void setSequencePlayerHooks(const SequencePlayerHooks& hooks)
{
    hooks::HookStorage<SequencePlayerHooks>::set(hooks);
}
inline const SequencePlayerHooks& sequencePlayerHooks()
{
    return hooks::HookStorage<SequencePlayerHooks>::get();
}
} // namespace ZOR
