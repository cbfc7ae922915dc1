#pragma once

#include "LKF/Basic/GameSequences/LKF_GameSequenceWithFade.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"

// The page turn through a pair of portals, or a portal teleport: fade out,
// prefetch around the destination portal, place the player and the dog at
// its exit, fade in, let the camera follow and wait until the door is done.

namespace ZOR
{
class Actor;

class LKF_GameSequence_Page : public LKF_GameSequenceWithFade
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameSequence_Page, LKF_GameSequenceWithFade)

public:
    enum State : u32
    {
        State_None = 0,
        State_WaitFadeOut = 1,
        State_WaitPrefetch = 2,
        State_WaitCollision = 3,
        State_WaitWalkOut = 4,
    };

    // The page fade.
    static constexpr u32 PageFadeId = 0xF0CD5151u;
    // Updates with a non-zero step between the prefetch and the placement.
    static constexpr u32 CollisionDelay = 2;
    // Seconds between the placement and the camera sequence a door asks for.
    static constexpr f32 CameraSequenceDelay = 0.05f;

    LKF_GameSequence_Page();

    // Ends at once without a start portal; otherwise the page turn (or the
    // teleport in teleport mode) starts, the destination is prefetched and
    // the start portal is told that its page teleport begins.
    void start() override;
    // The main active player runs and shows again, and so does the dog.
    void stop() override;
    void update(f32 dt) override;

    void setFirstPortal(ActorRef portal) { m_firstPortal = portal; }
    void setStartPortal(ActorRef portal) { m_startPortal = portal; }
    ActorRef getFirstPortal() const { return m_firstPortal; }
    ActorRef getStartPortal() const { return m_startPortal; }
    void setTeleportMode(bool teleportMode) { m_teleportMode = teleportMode; }
    bool isTeleportMode() const { return m_teleportMode; }
    u32 getCollisionDelay() const { return m_collisionDelay; }
    bool isCameraSequenceRunning() const { return m_cameraSequenceRunning; }
    f32 getCameraSequenceDelay() const { return m_cameraSequenceDelay; }

protected:
    void startPage();
    void startTeleport();
    void updateWaitCollision(f32 dt);
    void updateWaitWalkOut(f32 dt);
    // The portal the start portal leads to, else the start portal; null
    // when neither resolves.
    Actor* getDestination() const;

    ActorRef m_firstPortal;
    ActorRef m_startPortal;
    u32 m_collisionDelay = 0;
    bool m_teleportMode = false;
    f32 m_cameraSequenceDelay = 0.0f;
    bool m_cameraSequenceRunning = false;
    Vec3d m_cameraTarget{0.0f, 0.0f, 0.0f};
};
} // namespace ZOR
