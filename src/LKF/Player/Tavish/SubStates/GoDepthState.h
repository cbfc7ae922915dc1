#pragma once

#include "LKF/Player/Tavish/SubStates/LKF_SimpleState.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// The move to another depth plane behind a go-depth interactive: fade out,
// placement at the linked destination (or the game manager's teleport
// sequence), fade in, an optional camera glide, the dog brought along, and
// the return to STATE_IDLE. Between two moves it runs a cool-down.

namespace ZOR
{
class LKF_InteractiveGenComponent;

enum class GoDepthPhase : u32
{
    Idle,
    Waiting,
    FadingOut,
    FadingIn,
    Teleporting,
};

class GoDepthState : public LKF_SimpleState
{
public:
    explicit GoDepthState(LKF_Tavish* owner);
    ~GoDepthState() override;

    void onEnter() override;
    void onUpdate(float dt) override;
    void onExit() override;
    // Every frame, in and out of the state: runs the cool-down.
    void outOfStateUpdate(float dt);
    bool useZoomCamera() const;
    void endOfGoDepthUpdate();

    GoDepthPhase getPhase() const { return m_phase; }

    f32 m_fadeOutTime = 0.0f;
    f32 m_fadeInTime = 0.0f;
    f32 m_waitTime = 0.0f;
    f32 m_zoomTime = 0.0f;
    bool m_dogFollows = false;
    Vec3d m_startPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_destination = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_cameraStartPos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_cameraStartDepth = 0.0f;
    Vec3d m_cameraTargetPos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_cameraTargetDepth = 0.0f;
    // Time left before another go-depth interactive may be chosen (the
    // player's interaction choice reads it).
    f32 m_coolDown = 0.0f;
    f32 m_zoomElapsed = 0.0f;
    f32 m_phaseTime = 0.0f;
    GoDepthPhase m_phase = GoDepthPhase::Idle;

private:
    // At enter: the camera glide's start and target and the effect of the
    // move (with or without the glide).
    void startCamera();
    // One frame of the camera glide; the move ends with it.
    void updateGlide(float dt);
};
} // namespace ZOR
