#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

namespace ZOR
{
class AnimatedComponent;
class LinkComponent;

// Moves its actor through a network of trajectory nodes, segment by
// segment, at a smoothed speed; feeds progress and facing to the animation.
class TrajectoryFollowerComponent : public ActorComponent, public IUpdateAnimInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TrajectoryFollowerComponent, ActorComponent)

public:
    using NodeList = vector<ActorRef>;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onEvent(Event* event) override;
    // With m_restartAtCheckpoint: the next activation starts at the node of
    // the current checkpoint's links that lies in this follower's network.
    void onCheckpointLoaded() override;
    void Update(f32 dt) override;
    void updateAnimInput() override;

    // From m_startNode, else from the first linked node; nothing without one.
    void activate();
    void activate(TrajectoryNodeComponent* node);
    // Follows the listed nodes in order (nothing for an empty list).
    void activate(const NodeList& nodes);
    void deactivate();
    // Travels the listed nodes the other way (at least two entries).
    void reverse();
    void setRuntimeSpeed(f32 speed, bool alsoCurrent);
    TrajectoryNodeComponent* selectNextNode(TrajectoryNodeComponent* node) const;
    // Whether walking the next nodes from the last linked node meets node.
    bool nodeIsInMyNetwork(const TrajectoryNodeComponent* node) const;

    void updatePosAndAngle(f32 dt, const Vec3d& offset);

    bool m_active = false;
    NodeList m_path;
    TrajectoryData m_trajectory;
    Vec3d m_initialPos;
    f32 m_initialAngle = 0.f;
    bool m_initialFlip = false;
    bool m_skipAnimInputs = false;
    f32 m_currentSpeed = 0.f;
    f32 m_targetSpeed = 0.f;
    bool m_speedOverride = false;
    bool m_clampToEnd = false;
    bool m_flip = false;
    // The main view camera's position at the last update, and its movement
    // since activation (added to the path with m_cameraRelative).
    Vec2d m_cameraPrev = Vec2d(0.f, 0.f);
    Vec2d m_cameraOffset = Vec2d(0.f, 0.f);
    bool m_activateNextUpdate = false;
    LinkComponent* m_linkComponent = nullptr;
    AnimatedComponent* m_animComponent = nullptr;
    bool m_paused = false;
    f32 m_orient = 0.f;
    f32 m_vertical = 0.f;
    f32 m_horizontal = 0.f;
    TrajectoryNodeComponent* m_startNode = nullptr;
    bool m_reachedEnd = false;
    f32 m_speedMaxTimer = 0.f;
    bool m_speedMax = false;
    f32 m_playRate = 1.f;
    bool m_uTurn = false;

private:
    const class TrajectoryFollowerComponent_Template* tpl() const;
    void initFlip();
    void updateAnimValues(f32 dt);
    // The speed set by the distance of the closest pursuing player.
    f32 pursuerSpeed() const;
    TrajectoryNodeComponent* linkedNode(bool last) const;
};

class TrajectoryFollowerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TrajectoryFollowerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TrajectoryFollowerComponent)

public:
    f32 m_speed = 1.f;
    f32 m_speedSmoothing = 1.f;
    bool m_cameraRelative = false;
    bool m_ignoreTriggerWhenActive = false;
    bool m_destroyAtEnd = false;
    bool m_feedAnimInputs = true;
    bool m_startOnLoad = false;
    bool m_applyAngle = true;
    bool m_applyDepth = true;
    bool m_triggerNodeChildren = true;
    f32 m_pursuerRange = 0.f;
    bool m_pursuerFromPlayer = false;
    f32 m_pursuerSpeedNear = 0.f;
    f32 m_pursuerSpeedFar = 1.f;
    bool m_orientInput = false;
    f32 m_inputSmoothing = 1.f;
    bool m_restartAtCheckpoint = false;
    bool m_verticalInput = false;
    f32 m_verticalMin = 0.f;
    f32 m_verticalMax = 0.f;
    bool m_horizontalInput = false;
    f32 m_horizontalMin = 0.f;
    f32 m_horizontalMax = 0.f;
    bool m_speedMaxInput = false;
    f32 m_speedMaxHold = 0.f;
    f32 m_speedMaxRef = 0.f;
    bool m_playRateInput = false;
    f32 m_playRateMin = 1.f;
    f32 m_playRateMax = 1.f;
    bool m_uTurnInput = false;
};
} // namespace ZOR
