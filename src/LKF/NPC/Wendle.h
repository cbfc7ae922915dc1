#pragma once

#include "LKF/NPC/Npc.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

// The guard: stands, turns, walks or runs along a roaming route, carries an
// optional torch, notices the player by sight and noises by hearing, halts
// the player, shoots or strikes, can be knocked out, is frightened by
// grenades and explosions, disturbed by the dog or made to play with it.
// Its state machine runs the states below; its update order is: off-screen
// test, torch, transitions, state work, the machine's own update,
// perception, the half-turn check, the distance audio parameter and the
// flip.

namespace ZOR
{
class Actor;
class Event;
class LKF_Tavish;
class WendleEnhancedRoamingLimit;

namespace WendleState
{
constexpr u32 STATE_STAND = 0x1FB33927u;
constexpr u32 STATE_WALK = 0xF4B88C39u;
constexpr u32 STATE_RUN = 0x39B2C447u;
constexpr u32 STATE_HALT = 0xCA516171u;
constexpr u32 STATE_HALT_STOP = 0x3841DD20u;
constexpr u32 STATE_SHOOT = 0xBD3B690Bu;
constexpr u32 STATE_CLOSEATTACK = 0x94438A54u;
constexpr u32 STATE_ATTACK = 0xCBCC594Du;
constexpr u32 STATE_BLOCKATTACK = 0x28DB1213u;
constexpr u32 STATE_DETECT = 0xB5C60E14u;
constexpr u32 STATE_HEAR_SOUND = 0xBDA4BAF0u;
constexpr u32 STATE_STAND_SUSPICIOUS = 0x6FC4A181u;
constexpr u32 STATE_WALK_SUSPICIOUS = 0x20E9EA45u;
constexpr u32 STATE_CHECK_SUSPICIOUS_PLAYER = 0xB34D37DFu;
constexpr u32 STATE_WALK_END_SUSPICIOUS = 0xEA0C103Cu;
constexpr u32 STATE_RETURN_SUSPICIOUS = 0xB7E7AF0Du;
constexpr u32 STATE_LOOK_AROUND = 0xD74C59E4u;
constexpr u32 STATE_ANNOY = 0xC065DEEAu;
constexpr u32 STATE_ANNOY_SHOOT = 0x16778CA8u;
constexpr u32 STATE_DISTURBED = 0x237D24C8u;
constexpr u32 STATE_DESTROY = 0x6F7F0BD4u;
constexpr u32 STATE_SCARED = 0x057EC243u;
constexpr u32 STATE_AFRAID = 0x58A58FA2u;
constexpr u32 STATE_SURPRISE = 0x6874DA84u;
constexpr u32 STATE_HITLIGHT = 0x5830EBE1u;
constexpr u32 STATE_HITDOWN = 0x7EBC8251u;
constexpr u32 STATE_HITBACK = 0xAA4D57B8u;
constexpr u32 STATE_DEAD = 0xD8734F02u;
constexpr u32 STATE_STUN = 0x29BE9149u;
constexpr u32 STATE_PLAYWITHDOG = 0x8FF7FEACu;

// Every state id above, for templates and tests.
inline constexpr u32 k_allStates[] = {
    STATE_STAND,
    STATE_WALK,
    STATE_RUN,
    STATE_HALT,
    STATE_HALT_STOP,
    STATE_SHOOT,
    STATE_CLOSEATTACK,
    STATE_ATTACK,
    STATE_BLOCKATTACK,
    STATE_DETECT,
    STATE_HEAR_SOUND,
    STATE_STAND_SUSPICIOUS,
    STATE_WALK_SUSPICIOUS,
    STATE_CHECK_SUSPICIOUS_PLAYER,
    STATE_WALK_END_SUSPICIOUS,
    STATE_RETURN_SUSPICIOUS,
    STATE_LOOK_AROUND,
    STATE_ANNOY,
    STATE_ANNOY_SHOOT,
    STATE_DISTURBED,
    STATE_DESTROY,
    STATE_SCARED,
    STATE_AFRAID,
    STATE_SURPRISE,
    STATE_HITLIGHT,
    STATE_HITDOWN,
    STATE_HITBACK,
    STATE_DEAD,
    STATE_STUN,
    STATE_PLAYWITHDOG,
};
} // namespace WendleState

namespace WendleAnim
{
constexpr u32 STAND = 0x9C0936ABu;
constexpr u32 WALK = 0xAF54ED04u;
constexpr u32 WALK2 = 0xB0A07444u;
constexpr u32 RUN = 0x28DF6F7Eu;
constexpr u32 ATTACK = 0xD931D9C9u;
constexpr u32 FIRE = 0x5148F1F8u;
constexpr u32 DETECT = 0xBF36591Eu;
constexpr u32 DEAD = 0x6BD5D6E5u;
constexpr u32 HALF_TURN = 0xCAE7A13Cu;
constexpr u32 PLAYDOG = 0x64E4B048u;
constexpr u32 PLAYDOGPUSH = 0xD7006793u;
constexpr u32 CLOSE_ATTACK = 0x00CFA8F7u;
constexpr u32 SHOOT = 0x7CCE0373u;
constexpr u32 ANNOY = 0xD6430695u;
constexpr u32 SCAREDGRENADE_LOOP = 0x880C655Eu;
constexpr u32 SCAREDGRENADE_END = 0xB70D7CD6u;
constexpr u32 SCAREDGRENADE_ENTER = 0xB9A05A98u;
constexpr u32 AFRAID = 0x549524DAu;
} // namespace WendleAnim

class Wendle : public Npc
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Wendle, Npc)
    ZOR_DECLARE_SERIALIZE()

public:
    // The configured event slots.
    static constexpr u32 EventSlotCount = 10;
    // The longest roaming network kept.
    static constexpr u32 MaxRoamingPoints = 50;
    // The bit flags of a roaming point (the segment that arrives there).
    enum PointFlag : u32
    {
        Point_Run = 1,
        Point_Stand = 2,
        Point_Vanish = 4,
        Point_Stop = 8,
        Point_StopOnce = 16,
    };
    enum Mode : u32
    {
        Mode_None = 0,
        Mode_Roaming = 1,
        Mode_Standing = 2,
        Mode_Turning = 3,
        Mode_Standing2 = 4,
        Mode_Appearance = 5,
    };
    enum eDialogWendle : u32
    {
        Dialog_Question = 0,
        Dialog_Alert = 1,
        Dialog_Annoy = 2,
    };
    enum eventType : u32
    {
        Children_Death = 1,
        Children_Play = 2,
    };

    struct RoamingLimit
    {
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        ActorRef m_actor;
        WendleEnhancedRoamingLimit* getWendleEnhancedRoamingLimit() const;
    };
    struct stRoamingPoint
    {
        Actor* m_point = nullptr;
        u32 m_flags = 0;
    };

    Wendle();
    ~Wendle() override;
    Wendle(const Wendle&) = delete;
    Wendle& operator=(const Wendle&) = delete;

    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onResourceLoaded() override;
    void onResourceReady() override;
    void onUnloadResources() override {}
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void validate(bool& ok) override { ok = true; }
    void StateMachine_UpdateTransition(f32 dt) override;
    void StateMachine_UpdateStates(f32 dt) override;

    // ---- new virtual operations, in slot order
    // One hit point less: below 2 leaves 0.
    virtual void setHit();
    virtual void animUpdate() {}

    // ---- configured events and feedback
    void PlaySoundEvent(Event* event);
    void SendEventToChildren(eventType type);
    void setDialog(eDialogWendle kind, f32 duration);

    // ---- player
    LKF_Tavish* getTavishComponent();
    void OrientationToPlayer();
    bool facingMainCharacter();

    // ---- torch
    void setTorchlightActive(bool on);
    void BindTorch();
    void UpdateTorch();
    f32 getDetectDistanceSuspiciousFront() const;

    // ---- senses
    void updatePlayerInteraction(f32 dt);
    bool CheckCollisionPlateform(const Vec2d& target, const Vec2d& offset) const;
    bool CheckCollisionWall(const Vec2d& target, const Vec2d& offset) const;
    bool CheckHaveGround() const;
    // No view counts as on screen.
    bool computeOffScreen() const;

    // ---- roaming
    void initializeStateMode();
    void ActivateRoaming(bool activate, bool force);
    void computeBounceRoaming();
    static u32 searchPointType(const Actor* point);
    void updateRoamingNetwork();
    f32 getIdleTimer() const;
    void startHalfTurn();
    void updateHalfTurn(const StringID& standAnim);

    // ---- fright
    void RunScared(f32 dt);
    void RunFear(f32 dt);
    Vec2d CheckMostFarEdgePoint() const;

    // ---- readers (tests, the spawner, the dog)
    bool isDone() const { return m_done; }
    void setDone(bool done) { m_done = done; }
    i32 getHitPoints() const { return m_hitPoints; }
    void setHitPoints(i32 points) { m_hitPoints = points; }
    bool isKnockedOut() const { return m_knockedOut; }
    bool isFacingLeft() const { return m_facingLeft; }
    u32 getMode() const { return m_mode; }
    bool isRoamingActive() const { return m_roamingActive; }
    bool isOffScreen() const { return m_offScreen; }
    bool isPlayerSeen() const { return m_playerSeen; }
    f32 getSeenTime() const { return m_seenTime; }
    const RoamingLimit& getLeftLimit() const { return m_leftLimit; }
    const RoamingLimit& getRightLimit() const { return m_rightLimit; }
    const vector<stRoamingPoint>& getRoamingNetwork() const { return m_network; }
    u32 getCurrentPointIndex() const { return m_currentPoint; }
    const Vec2d& getHomePosition() const { return m_homePosition; }
    const ActorRef& getTorchActor() const { return m_torchActor; }
    const ObjectRef& getRoamingStart() const { return m_roamingStart; }
    bool isStartWalking() const { return m_startWalking; }
    // What the spawner hands a spawned guard.
    void setRoamingStart(const ObjectRef& start) { m_roamingStart = start; }
    void setStartWalking(bool walk) { m_startWalking = walk; }
    void setStartMode(u32 mode) { m_startMode = mode; }
    void setMode(u32 mode) { m_mode = mode; }
    void setRoamingFlags(bool roaming, bool turning, bool appearance);

    // ---- instance data (scene)
    bool m_startFacingLeft = true;
    u32 m_startMode = Mode_None;
    bool m_canHear = true;
    f32 m_bounceDistance = 1.0f;
    f32 m_idleTime = 2.0f;
    f32 m_roamingRunSpeed = 0.0f;
    f32 m_searchLookAroundTime = 5.0f;
    f32 m_unusedFloat = 5.0f;
    Path m_torchPath;
    bool m_torchLit = false;
    bool m_canBeHit = true;
    f32 m_spotDelay = 0.0f;
    StringID m_roamingTag;
    Event* m_events[EventSlotCount] = {};
    bool m_knockedOut = false;

protected:
    const class Wendle_Template* getWendleTemplate() const;
    Actor* mainPlayerActor() const;
    bool isSeen() const { return m_playerSeen && m_seenTime >= m_spotDelay; }
    bool isSpotted() const;
    bool isStateFinal() const;
    bool isAnimFinished() const;
    f32 timeInState() const { return m_stateMachine.m_timeInState; }
    bool stateEntered() const { return m_stateMachine.m_stateChanged; }
    u32 state() const { return m_stateMachine.m_currentStateId; }
    bool changeState(u32 id) { return m_stateMachine.changeState(id); }
    f32 facingSign() const { return m_facingLeft ? -1.0f : 1.0f; }
    void saveFacing();
    void faceTarget();
    void facePlayer();
    void playSlot(u32 slot);
    void deliverHitToPlayer(i32 kind, bool firstFlag, const Vec2d& direction);
    void knockOut(u32 stateId);
    // Knocked out: both phantom detectors stop and forget who was inside, and
    // the phantom's collision is switched off.
    void disablePhantoms();
    // The point to flee to from a target: where the guard stands when the
    // target is beyond the flee distance, else that distance from the target
    // towards the farthest edge; the guard then faces it.
    void chooseFleePoint(const Vec2d& self, const Vec2d& targetPos, f32 fleeDistance);
    void usableStatus(u32 status);
    const RoamingLimit& limitInFront() const { return m_facingLeft ? m_leftLimit : m_rightLimit; }
    const RoamingLimit& limitBehind() const { return m_facingLeft ? m_rightLimit : m_leftLimit; }
    void setSubstitutionIndex(u32 index);
    void buildLimitsFromLinks();
    bool blockedCheck(f32 dt, f32 period);
    void enterStand();
    void updateStand(f32 dt);
    void updateAppearance(f32 dt);
    void updateStateEntry(u32 id);
    void updateStateFrame(u32 id, f32 dt);
    void updateFrightTransitions(f32 dt);
    bool onHitEvent(Event* event);
    void onSoundEvent(Event* event);
    void registerBroadcasts(bool on);

    // Facing.
    bool m_facingLeft = true;
    bool m_previousFacing = true;
    bool m_savedFacing = true;
    bool m_facingSaved = false;
    // Modes and roaming.
    u32 m_mode = Mode_None;
    u32 m_savedMode = Mode_None;
    bool m_roamingActive = false;
    bool m_turningAround = false;
    bool m_scriptedAppearance = false;
    bool m_resumeRoamingAfterTurn = false;
    bool m_readyToLeave = false;
    bool m_halfTurnPending = false;
    Vec2d m_homePosition = Vec2d(0.0f, 0.0f);
    RoamingLimit m_leftLimit;
    RoamingLimit m_rightLimit;
    vector<stRoamingPoint> m_network;
    u32 m_currentPoint = 0;
    u32 m_startPointFlags = 0;
    bool m_startWalking = false;
    bool m_startFar = false;
    bool m_stopOnceDone = false;
    ObjectRef m_roamingStart;
    // Perception.
    f32 m_playerDistance = 0.0f;
    bool m_playerDead = false;
    bool m_playerSeen = false;
    f32 m_seenTime = 0.0f;
    f32 m_rearTimer = 0.0f;
    bool m_offScreen = false;
    f32 m_halfTurnCountdown = 0.0f;
    // Reactions.
    ActorRef m_target;
    Vec3d m_targetPos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_approachDistance = 0.0f;
    f32 m_blockedDistance = 0.0f;
    f32 m_blockedTimer = 0.0f;
    Vec3d m_lastPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_fleePoint = Vec2d(0.0f, 0.0f);
    f32 m_fearTimer = 0.0f;
    bool m_fleeStarted = false;
    bool m_fleeArrived = false;
    u32 m_scaredStep = 0;
    bool m_grenadeSeen = false;
    bool m_grenadeGone = false;
    bool m_returnHomeAfterAnnoy = false;
    bool m_hitInvestigation = false;
    bool m_checkDialogSaid = false;
    bool m_annoyDialogSaid = false;
    f32 m_knockBackSpeed = 0.0f;
    i32 m_hitPoints = 1;
    // The dog.
    ActorRef m_playPartner;
    bool m_playRequested = false;
    bool m_pushDog = false;
    bool m_done = false;
    // Torch.
    ActorSpawner m_torchSpawner;
    ActorRef m_torchActor;
    bool m_torchBindPending = false;
    u32 m_torchBoneIndex = 0xFFFFFFFFu;
    // Caches.
    LKF_Tavish* m_tavishCache = nullptr;
    bool m_updateEnabled = true;
    f32 m_rampTarget = 1.0f;
    f32 m_rampValue = 1.0f;
    bool m_attackStarted = false;
    bool m_broadcastsRegistered = false;
};

class Wendle_Template : public Npc_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Wendle_Template, Npc_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Wendle)

public:
    Wendle_Template() = default;
    ~Wendle_Template() override = default;
    Wendle_Template(const Wendle_Template&) = delete;
    Wendle_Template& operator=(const Wendle_Template&) = delete;

    WithAnimStateMachine_Template m_stateMachineTemplate;
    f32 m_suspicionFrontDistance = 6.0f;
    f32 m_haltToShootDelay = 3.0f;
    f32 m_annoyDuration = 2.0f;
    f32 m_frontCloseDistance = 3.0f;
    f32 m_rearNoticeDelay = 0.8f;
    f32 m_rearCloseDistance = 1.0f;
    f32 m_fleeDistance = 3.0f;
    f32 m_fearDuration = 4.0f;
    f32 m_scaredRecoveryTime = 0.5f;
    Vec2d m_signOffset = Vec2d(0.1f, 1.3f);
    f32 m_unusedFloat = 3.0f;
    f32 m_standingSpotDelay = 0.0f;
    f32 m_hearingHeightTolerance = 2.0f;
};

// Placed on the actors that end a roaming stretch: what the guard plays and
// how long it waits there, and whether it turns at once.
class WendleEnhancedRoamingLimit : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WendleEnhancedRoamingLimit, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    StringID m_standAnim;
    StringID m_walkAwayAnim;
    f32 m_idleTime = -1.0f;
    // 1: turn at once, without the half-turn animation.
    u32 m_turnKind = 0;
    u32 m_substitutionIndex = 0xFFFFFFFFu;
};

class WendleEnhancedRoamingLimit_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WendleEnhancedRoamingLimit_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WendleEnhancedRoamingLimit)
};
} // namespace ZOR
