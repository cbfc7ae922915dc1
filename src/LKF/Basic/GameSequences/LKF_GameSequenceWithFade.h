#pragma once

#include "LKF/Basic/GameSequences/LKF_GameSequenceBase.h"
#include "core/string/StringID.h"

// A game sequence behind a screen fade: it covers the screen with its fade,
// prefetches the region the players go to and uncovers it again. The fade
// state follows the game manager's fade of m_fadeId.

namespace ZOR
{
class Actor;
class Vec3d;
class View;

class LKF_GameSequenceWithFade : public LKF_GameSequenceBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameSequenceWithFade, LKF_GameSequenceBase)

public:
    enum FadeState : u32
    {
        FadeNone = 0,
        FadingOut = 1,
        FadedOut = 2,
        FadingIn = 3,
    };

    // "Default": the fade of most sequences.
    static constexpr u32 DefaultFadeId = 0x08F0D275u;

    LKF_GameSequenceWithFade() = default;
    // Deletes the prefetch view.
    ~LKF_GameSequenceWithFade() override;

    // Clears the finished and aborted flags and the fade state.
    void start() override;
    // Deletes the prefetch view; a screen covered or being covered is
    // uncovered at once, so that it never stays black.
    void stop() override;
    // Follows the fade: fading in ends once the manager reports the fade-in
    // finished, fading out once the fade-out is.
    void update(f32 dt) override;
    // Only from FadeNone (fade-out) or FadedOut (fade-in).
    virtual void startFadeOut(const StringID& fadeId);
    virtual void startFadeIn(const StringID& fadeId);

    // A prefetch view over the region around the actor (nothing for null).
    void startPrefetch(const Actor* actor);
    void stopPrefetch();
    // True without a prefetch view; otherwise once no world load is
    // pending, the view's region is physically ready and every player is.
    bool isPrefetchDone() const;

    // The view over the region around the actor, named "Prefetch to: " and
    // the actor's name, activated; null for a null actor or when no view
    // can be made. Owned by the caller (View::deleteView).
    static View* createPrefetchViewFromActor(const Actor* actor);

    const StringID& getFadeId() const { return m_fadeId; }
    u32 getFadeState() const { return m_fadeState; }
    u32 getState() const { return m_state; }
    const View* getPrefetchView() const { return m_prefetchView; }

protected:
    // The camera managers the sequences move the players' cameras with.
    static constexpr u32 CameraMask = 3;
    // How far an exit point is searched for the collision it is put on.
    static constexpr f32 CollisionSearchDistance = 4.0f;

    // Lets the current game screen update its worlds or stops it (nothing
    // without a game manager or a screen).
    static void allowScreenWorldsUpdate(bool allow);
    // Puts the game manager's main active player at the exit point of the
    // destination (feet on the point, depth of the destination's scene plus
    // the player's own) with the flip, lets it run and makes it a camera
    // subject again. Nothing without a main active player.
    static void placeMainPlayer(const Actor* destination, const Vec3d& exit, bool flip);
    // Teleports the actor to the exit point as placeMainPlayer does, without
    // touching its running flag or the cameras.
    static void teleportActorToExit(Actor* actor, const Actor* destination, const Vec3d& exit, bool flip);
    // The depth a traveller gets at the destination: the destination's
    // scene depth plus the main active player's own, or the destination's
    // depth without a main active player. hasPlayer tells which.
    static f32 exitDepth(const Actor* destination, bool& hasPlayer);
    // Shows (alpha 1) or fades away (alpha 0) the actor over the duration.
    static void showActor(Actor* actor, f32 alpha, f32 duration);
    // A sequence that finishes with the screen covered (or being covered)
    // uncovers it at once: the manager drops a finished sequence without
    // stopping it, and nothing else would bring the screen back.
    void uncoverWhenFinished();

    StringID m_fadeId{DefaultFadeId};
    u32 m_fadeState = FadeNone;
    View* m_prefetchView = nullptr; // owned
    u32 m_state = 0;
};
} // namespace ZOR
