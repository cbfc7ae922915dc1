#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

// A treasure chest that runs away from the players along a graph of
// trajectory nodes. The chest does not move itself: every update it picks a
// state from the type of the trajectory link under it, sets its follower's
// runtime speed and plays the state's action. Once it reaches a link marked
// for it, it thinks: it stops at think nodes, watches or hides there and
// chooses its own escape path by a bounded depth-first search. In think mode
// a damaging hit or a crush breaks it open; taps drop collectibles or stun
// it.

namespace ZOR
{
class Event;
class EventDRCSwiped;
class EventDRCTapped;
class HitStim;
class LinkComponent;
class PlayerDetectorComponent;
class TrajectoryFollowerComponent;

class QD2_AIChest2Behavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_AIChest2Behavior, AIBehavior)

public:
    enum State_t : u32
    {
        State_None = 0,
        Idle = 1,
        Walk = 2,
        Ease = 3,
        Link4 = 4,
        Fly = 5,
        Land = 6,
        Brake = 7,
        WaitPlayer = 8,
        WaitTrigger = 9,
        Dive = 10,
        Swim = 11,
        Watch = 12,
        Hide = 13,
        Break = 14,
        Broken = 15,
        Stunned = 16,
    };

    enum EThinkNode : i32
    {
        ThinkNode_None = -1,
        Detect = 0,
        Extern = 1,
        ThinkHide = 2,
    };

    // The nodes one search list holds at most.
    static constexpr u32 k_maxNodes = 64;
    // A fixed list of nodes with a count.
    struct NodeArray
    {
        // False, with the list unchanged, when it is full.
        bool push(TrajectoryNodeComponent* node);
        bool insertFront(TrajectoryNodeComponent* node);
        bool contains(const TrajectoryNodeComponent* node) const;
        bool full() const { return count >= k_maxNodes; }

        TrajectoryNodeComponent* nodes[k_maxNodes] = {};
        u32 count = 0;
    };
    struct SortedNode
    {
        TrajectoryNodeComponent* node = nullptr;
        f32 score = 0.0f;
    };

    QD2_AIChest2Behavior() = default;
    ~QD2_AIChest2Behavior() override;

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onActorBecomeInactive() override;
    void onFinalizeLoad() override;
    void update(f32 dt) override;
    void onEvent(Event* event) override;
    void updateAnimInputs() override;
    void onActivate() override;
    void onDeactivate() override;
    void onActionFinished() override;
    void onStartDestroy() override;

    // Think mode.
    void startThink();
    void stopThink(bool onlyBest);
    bool findPath(TrajectoryNodeComponent* from, TrajectoryNodeComponent* node, NodeArray& path, NodeArray& visited,
                  u32 depth, bool onlyBest);
    static EThinkNode getThinkNodeType(const ActorRef& node);
    static bool isInvincibleThinkNode(const ActorRef& node);
    static PlayerDetectorComponent* getPlayerDetector(const ActorRef& node, EThinkNode type);
    void checkReverse(f32 dt);

    void changeState(State_t state);
    bool isBreakable() const;

    // ---- state, read by tests and the animation
    State_t getState() const { return m_state; }
    f32 getTargetSpeed() const { return m_targetSpeed; }
    bool isTriggered() const { return m_triggered; }
    u32 getPendingTriggers() const { return m_pendingTriggers; }
    bool isThinkMode() const { return m_thinkMode; }
    bool isStunned() const { return m_stunned; }
    bool isTouched() const { return m_touched; }
    u32 getTapDropCount() const { return m_tapDropCount; }
    f32 getDropCooldown() const { return m_dropCooldown; }
    bool isCameraRegistered() const { return m_cameraRegistered; }
    const ActorRef& getThinkEntryNode() const { return m_thinkEntryNode; }
    const ActorRef& getThinkNode() const { return m_thinkNode; }
    EThinkNode getThinkNodeType() const { return m_thinkNodeType; }
    TrajectoryFollowerComponent* getFollower() const { return m_follower; }
    u32 getBreakEventsSent() const { return m_breakEventsSent; }
    u32 getQuibsRequested() const { return m_quibsRequested; }

private:
    struct LinkInfo;

    const class QD2_AIChest2Behavior_Template* tpl() const;
    void readLink(LinkInfo& link) const;
    void updateClosestPlayerRef();
    void updateCamera(const LinkInfo& link);
    void setCameraRegistered(bool registered);
    void updateScale(const LinkInfo& link, f32 t);
    void updateState(const LinkInfo& link, f32 t, f32 dt);
    void computeTargetSpeed(const LinkInfo& link);
    void updateDrcBehavior(f32 dt);
    void checkLoadingQuibs();
    void processHit(HitStim* stim);
    void processDrcTapEvent(EventDRCTapped* tap);
    void processDrcSwiped(EventDRCSwiped* swipe);
    void processAnimEvent(u32 marker);
    void dropAQuib();
    void spawnQuib();
    void cleanUpQuibs();
    void sendBreakEvents();
    bool checkAutoStart() const;
    void spawnForceShield();
    void updateForceShield();
    AIAction* actionOf(State_t state) const;

    u32 m_tapDropCount = 0;
    ActorSpawner m_quibSpawner;
    vector<ActorRef> m_loadingQuibs;
    vector<ActorRef> m_readyQuibs;
    f32 m_dropCooldown = 0.0f;
    bool m_triggered = false;
    u32 m_pendingTriggers = 0;
    bool m_thinkMode = false;
    bool m_invincible = false;
    bool m_thinkStarted = false;
    ActorRef m_thinkEntryNode;
    ActorRef m_thinkPreviousNode;
    ActorRef m_thinkNode;
    EThinkNode m_thinkNodeType = ThinkNode_None;
    f32 m_hideTimer = 0.0f;
    f32 m_detectTimer = 0.0f;
    f32 m_reverseTimer = 0.0f;
    State_t m_state = State_None;
    bool m_restoreSpeedOnExit = false;
    f32 m_pursuerDistance = 0.0f;
    ActorRef m_closestPursuer;
    f32 m_targetSpeed = 0.0f;
    f32 m_brakeStartSpeed = 0.0f;
    f32 m_currentSafeDistance = 1.0f;
    bool m_onWaitLink = false;
    bool m_onScaleLink = false;
    bool m_scaleToggled = false;
    vector<Event*> m_breakEventClones;
    AIAction* m_stateActions[16] = {};
    TrajectoryFollowerComponent* m_follower = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_touched = false;
    bool m_stunned = false;
    bool m_hitAnim = false;
    bool m_autoStart = false;
    bool m_cameraRegistered = false;
    State_t m_stateBeforeStun = State_None;
    f32 m_stunTimer = 0.0f;
    ActorRef m_forceShield;
    ActorSpawner m_shieldSpawner;
    bool m_shieldPlaced = false;
    // Counters of what went out, for the tests and the debug display.
    u32 m_breakEventsSent = 0;
    u32 m_quibsRequested = 0;
};

class QD2_AIChest2Behavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_AIChest2Behavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(QD2_AIChest2Behavior)

public:
    static constexpr u32 k_actionCount = 16;

    QD2_AIChest2Behavior_Template() = default;
    // Deletes the action templates and the break events.
    ~QD2_AIChest2Behavior_Template() override;

    f32 m_safeDistance = 1.0f;
    f32 m_walkMinSpeed = 0.0f;
    f32 m_walkMaxSpeed = 1.0f;
    f32 m_swimMinSpeed = 0.0f;
    f32 m_swimMaxSpeed = 1.0f;
    f32 m_waitSpeed = 0.0f;
    f32 m_easeLowSpeed = 1.0f;
    f32 m_easeHighSpeed = 1.0f;
    f32 m_thinkSpeed = 1.0f;
    f32 m_changedScale = 1.0f;
    u32 m_maxTapQuibs = 0xFFFFFFFFu;
    Path m_quibPath;
    u32 m_quibsPerBurst = 6;
    f32 m_burstCooldown = 3.0f;
    f32 m_quibInsensitiveTime = 0.0f;
    bool m_dropQuibsOnTap = true;
    bool m_breakEventsOnHit = false;
    bool m_freezeAfterBreak = false;
    bool m_breakOption = false;
    vector<Event*> m_breakEvents;
    f32 m_detectDelay = 1.0f;
    f32 m_hideTime = 1.0f;
    bool m_reverseOnDetection = false;
    f32 m_reverseCooldown = 1.0f;
    // Owned; the action of each state, in state order.
    AIAction_Template* m_actions[k_actionCount] = {};
    bool m_useCamera = true;
    bool m_alwaysBreakable = false;
    bool m_reservedFlag1 = true;
    bool m_crushable = true;
    bool m_reservedFlag2 = false;
    u32 m_rewardQuibCount = 0;
    f32 m_minSwipeLength = 0.0f;
    bool m_stunOnTouch = false;
    f32 m_stunTime = 0.0f;
    bool m_useForceShield = false;
    Path m_forceShieldPath;
    StringID m_forceShieldBone = StringID(StringID::InvalidId);
};
} // namespace ZOR
