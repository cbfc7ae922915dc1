#pragma once

#include "LKF/Player/Dog/DOG_Action.h"
#include "LKF/Player/Dog/DOG_ActionsInteraction.h"
#include "LKF/Player/Dog/DOG_State.h"
#include "LKF/Player/Dog/DOG_StatesInteraction.h"
#include "LKF/Player/Dog/DogOrders.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysShapes.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Tools/FSM/StateController.h"

#include <cfloat>

// The dog companion's controller. Three levels drive the dog: the activity
// (what it is busy with, chosen here from events, perception and the
// activity steps), the state (one of the sixteen DOG_State members, chosen
// from the activity) and the action (one of the twelve DOG_Action members,
// started by the states). The controller's fields are the dog's shared data:
// the states and actions read and write them directly.
//
// The declarations are grouped by area; each area has its own source file:
//   core        DOGController.cpp            life cycle, activities, update
//   perception  DOGController_Perception.cpp detectors, phantom, targets
//   orders      DOGController_Orders.cpp     player orders, order buttons
//   events      DOGController_Events.cpp     event handling, level orders
//   body        DOGController_Body.cpp       mouth, mask, shadow, swimming

namespace ZOR
{
class Actor;
class Event;
class LKF_Tavish;
class PhysPhantom;
class PhantomDetectorComponent;
class DOGController_Template;

enum DOG_Activity : u32
{
    DOG_Activity_Waiting = 0,
    DOG_Activity_Roaming = 1,
    DOG_Activity_Playing = 2,
    DOG_Activity_Digging = 3,
    DOG_Activity_BeCaress = 4,
    DOG_Activity_Slave = 5,
    DOG_Activity_Obey = 6,
    DOG_Activity_Grabbing = 7,
    DOG_Activity_Follow = 8,
    DOG_Activity_Disturb = 10,
    DOG_Activity_Obey_LD = 11,
    DOG_Activity_Flee = 12,
    DOG_Activity_Refuse = 13,
    DOG_Activity_ConfrontGuard = 14,
    DOG_Activity_Danger = 15,
    DOG_Activity_PlayWithMaster = 16,
    DOG_Activity_GoThere = 17,
    DOG_Activity_ICannot = 18,
    DOG_Activity_ICannotWait = 19,
    DOG_Activity_WaitingInitMap = 20,
    DOG_Activity_GoDepth = 21,
    DOG_Activity_Pulling = 23,
    DOG_Activity_Locked = 24,
    DOG_Activity_Activate = 25,
    DOG_Activity_Exchange = 26,
};

class DOGController : public ActorComponent, public StateActionController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOGController, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // ---------------------------------------------------------------------
    // --- core: construction, life cycle, activities, update
    // ---------------------------------------------------------------------
    // Depth the dog keeps in front of its master.
    static constexpr f32 DefaultDogDepth = 0.015f;

    DOGController();
    ~DOGController() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    // Registers the states and actions (their order is their index) and
    // starts in WaitingInitMap.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Binds the master, the sibling components and the event listeners.
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void Update(f32 dt) override;

    // Changes the action when the current one lets itself be interrupted;
    // otherwise keeps it as the pending action and answers false.
    bool changeAction(State* action) override;
    // Restarts the do-action action when the current action allows it.
    void rebootActionDoAction();
    // Back to the defaults of a fresh dog (the gas mask is kept).
    void reset();

    u32 getActivity() const { return m_activity; }
    // Switches the activity (nothing when it does not change): the activity
    // time restarts; clearObeyTarget forgets the current order target when
    // the dog leaves Obey.
    void SetActivity(u32 activity, bool clearObeyTarget = false);

    void SetRoamingLimit(f32 minX, f32 maxX);
    void SetTargetVision(const Vec2d& target);
    // Follows that actor and looks at it.
    void SetTargetFollow(const ActorRef& target);
    // Refreshes the walk target and answers whether the dog stands at it.
    bool IsTargetPositonReached();

    bool CanFollowMaster(const ActorRef& master) const;
    bool getCanFollow() const { return m_canFollow; }
    void setCanFollow(bool canFollow) { m_canFollow = canFollow; }
    bool hasItemInMouth() const { return m_hasItemInMouth; }
    const ActorRef& getItemInMouth() const { return m_itemInMouth; }
    bool isMaskOn() const { return m_maskOn; }
    // Depth offset from the master's depth.
    f32 getDogDepth() const { return m_dogDepth; }
    const ActorRef& getObeyTarget() const { return m_obeyTarget; }
    void setObeyTarget(const ActorRef& target) { m_obeyTarget = target; }
    bool isOrderVisionActive() const { return m_orderVisionActive; }
    void setOrderVisionActive(bool active) { m_orderVisionActive = active; }

    // The master's actor and its player controller, resolved from m_master
    // now (null when gone); the controller is kept in m_masterCharacter for
    // this frame only.
    Actor* getMasterActor() const;
    LKF_Tavish* getMasterCharacter();
    // The dog's template, or null.
    const DOGController_Template* getDogTemplate() const;

    // The activities' own update steps.
    void Update_Waiting();
    void Update_Roaming();
    void Update_Playing();
    void Update_Digging();
    void Update_BeCaress();
    void Update_Slave();
    void Update_Obey();
    void Update_Grabbing();
    void Update_Follow();
    void Update_Disturb(f32 dt);
    void Update_Flee();
    void Update_ConfrontGuard();
    void Update_Danger();
    void Update_GoThere();
    void Update_ICannot();
    void Update_WaitingInitMap();
    void Update_Pulling();
    // Runs the step of the current activity.
    void updateActivity(f32 dt);
    // The activities' shared switches: an item the detector finds (for that
    // ordered actor, or by itself) is grabbed; a guard found by the danger
    // test is confronted.
    void detectAndGrab(Actor* ordered = nullptr);
    void switchOnDanger();
    // The master moves fast; the master stands farther than the follow
    // distance (in x).
    bool isMasterFast() const;
    bool isMasterFar(const Actor* master) const;
    // The current state's state-change test reports done.
    bool currentStateDone();
    StringID currentAnim() const;
    // Hands the ground under the dog to the FX controller.
    void updateGroundMaterial();
    void unregisterBroadcasts();
    // The broadcast listeners are registered with the event manager.
    bool m_broadcastsRegistered = false;

    // ---------------------------------------------------------------------
    // --- perception: detectors, phantom, walk target, master observation
    // ---------------------------------------------------------------------
    // m_masterMotion while the master runs (faster than MasterFastSpeed),
    // and otherwise.
    static constexpr u32 MasterMotionFast = 0xC4435BDBu;
    static constexpr u32 MasterMotionNormal = 0xC36F92CFu;
    static constexpr f32 MasterFastSpeed = 0.5f;
    // Collision filter of the dog's phantom, and the filter of the phantoms
    // the fear box meets (grenades, shells).
    static constexpr u32 PhantomFilter = 0x2000u;
    static constexpr u32 FearFilter = 0x40Eu;
    // The walk target is reached within this horizontal distance.
    static constexpr f32 TargetReachDistance = 0.25f;

    // Takes the dog's phantom from the physics world's pool and inserts it at
    // the dog's depth (nothing when it already has one or there is no
    // world).
    void createPhantom();
    // Flips the phantom's polygon like the dog and moves the phantom to the
    // dog's position, depth and angle.
    void updatePhantom();
    // Takes the phantom out of the physics world and returns it to its pool
    // (the controller calls it when its actor is destroyed).
    void destroyPhantom();
    // The phantom's box (facing right when mirrored is false; mirrored in x
    // for a dog facing left), clipped in x to +-m_fearHalfWidth for the fear
    // box.
    void getPhantomBox(bool mirrored, bool fear, Vec2d& min, Vec2d& max) const;

    // m_masterMotion from the master's movement.
    void UpdatTavishObservation();
    // m_targetReached and m_targetBlocked for the walk target (the obey
    // target's position in Obey, else m_targetPos; (0, 0) is no target).
    void UpdateTargetPosition();
    // Looks through the interactives the detector touches; with ordered null
    // the dog looks for something to do by itself, else that actor is the
    // target of a player order. Switches the activity on the way and answers
    // the item to grab (invalid when none).
    ActorRef detectActors(Actor* ordered);
    // A character (item type 16) in front of the dog and still unconfronted,
    // becomes m_confrontTarget.
    bool DetectDanger();
    // An armed grenade or a shell in the fear box makes the dog flee.
    bool DetectFear();
    // Whether the dog stands in a swim region (m_waterPolyline and
    // m_waterSurfaceY are set from it).
    bool DetectWater();
    // Starts the go-depth activity towards the interactive's linked exit.
    void GoDepth(const Actor* interactive, const Actor* ordered);

    // The fear box's shape (rebuilt in place by each fear test) and the
    // reused copy of the interaction table that the danger test walks: after
    // the first frames neither allocates.
    PhysShapePolygon m_fearShape;
    vector<ActorRef> m_interactionRefs;

    // ---------------------------------------------------------------------
    // --- orders: player orders and order buttons
    // ---------------------------------------------------------------------
    // Whether an order is carried out now (false: buffered or refused).
    bool CanAcceptOrder() const;
    // True while the dog, put in order mode, waits for the player's order
    // (the wait-order state's phases before the pause that starts a walk).
    bool IsInWaitingOrder() const;
    // In order mode, ends it (an order-mode-off LKF_EventObey from the
    // master); the point is not used.
    void CancelObeyOrder(const Vec2d& screenPos);
    // The interactive of the order button shown at that screen point, or
    // invalid.
    ActorRef BoutonDetectAtPos(const Vec2d& screenPos) const;

    // Order mode on or off: the after-effect actor, the sound and the
    // buttons follow; the dog goes on with what it does until an order.
    void DogOrderActiveVision(bool on);
    // The four order buttons, one per direction slot, spawned from the
    // template's pad or touch button actor (onBecomeActive), and their
    // destruction (onBecomeInactive).
    void BoutonSpawnInit();
    void BoutonClear();
    // Game-sequence pause and resume.
    void BoutonHide();
    void BoutonShow();
    // Press, close and idle animations and placing, each frame.
    void BoutonUpdate(f32 dt);
    // The first record of that direction that is not closing starts closing
    // and forgets its interaction.
    void BoutonClose(const StringID& direction);
    // The first record of that direction points at the interaction, shown at
    // the screen point; its button actor, or invalid.
    ActorRef BoutonGetValidOne(const StringID& direction, const Vec3d& screenPos, const ActorRef& interaction);
    // The direction of the button pointing at the interaction, or invalid.
    StringID BoutonisValid(const ActorRef& interaction) const;

    // The interest pass: up to four valid interactives on screen get a
    // button (items made by a spawner last).
    void DogOrderSpawnInterest();
    // Every shown or pressed button starts closing.
    void DogOrderCleanInterest();
    // Closes the buttons of targets no longer valid, then the interest pass.
    void DogOrderUpdateInterest();
    // Whether the dog may be sent to that interaction now.
    bool DogOrderCheckValid(const ActorRef& ref) const;
    void DogOrderLinkInterestandButton(const ActorRef& ref, const Vec3d& screenPos);
    // Carries out a player order to that target (the master: call back).
    void DogOrderAction(const ActorRef& target);
    // Whether the target repeats the last order (it becomes the last one).
    bool DogOrderIsSameAsLastOne(const ActorRef& target);
    void DogOrderResetLastOne() { m_lastOrderTarget = ActorRef(); }
    // Retries the buffered order once the dog can accept it.
    void UpdateBufferedOrder();

    // The interaction table's keys, copied by each interest pass (kept to
    // reuse its storage).
    vector<ActorRef> m_interestScratch;

    // ---------------------------------------------------------------------
    // --- events: event handling and level-design orders
    // ---------------------------------------------------------------------
    // Kinds of a level-design order (LKF_EventObeyLD, DogOrderComponent).
    enum DOG_LDOrder : i32
    {
        DOG_LDOrder_None = 0,
        DOG_LDOrder_Free = 1,
        DOG_LDOrder_GoSit = 2,
        DOG_LDOrder_Hide = 3,
        DOG_LDOrder_Teleport = 4,
        DOG_LDOrder_BarkUp = 5,
        DOG_LDOrder_Scent = 6,
        DOG_LDOrder_Stay = 7,
        DOG_LDOrder_Bark = 8,
        DOG_LDOrder_PlayAnim = 9,
    };
    // LKF_EventGeneric ids the dog answers.
    static constexpr u32 GenericSetDepthFromValue = 0xBA3634C9u;
    static constexpr u32 GenericSetDepthFromScene = 0x1F64E573u;
    static constexpr u32 GenericSetActivityTimeLimit = 0xC3D2BEE6u;
    // Order kind of the LKF_EventViensIci a tap on the dog sends its master.
    static constexpr u32 ViensIciTapKind = 11;

    void onEvent(Event* event) override;
    // The level-design order of an LKF_EventObeyLD.
    void onLDOrder(const class LKF_EventObeyLD& order);
    // The Obey_LD activity step: ends the order on time, off screen or when
    // the activity time limit runs out.
    void Update_Obey_LD(f32 dt);
    // The dog sends its own actor the level-design order that plays the
    // celebration to its end.
    void sendCelebration();

    // ---------------------------------------------------------------------
    // --- body: item in mouth, mask, shadow, physics activation, swimming
    // ---------------------------------------------------------------------
    // Bone of the mouth that holds a carried item.
    static constexpr u32 MouthBoneId = 0x60178D67u;
    // Collision filter of the dog's downward ground rays.
    static constexpr u32 GroundRayFilter = 0x802u;

    // The carried item follows the mouth bone; the dog's and the item's
    // availability to the master follow what the master holds.
    void UpdateItemInMouth();
    void SetItemInMouth(bool has, const ActorRef& item);
    void PutMask(bool on);
    // Blends the shadow offset of the sitting animations in and out: the
    // shadow step runs twice in each update, so the blend moves by twice the
    // frame time.
    void UpdateShadow(f32 dt);
    // One shadow step.
    void stepShadow(f32 dt);
    // On-screen time and the switch of the movement physics over holes.
    void UpdatePhysActivation(f32 dt);
    // Buoyancy while in water (after the state machine's update).
    void UpdateSwim(f32 dt);
    // The dog's animated component and movement physics, null when missing.
    class AnimLightComponent* getDogAnim() const;
    StickToPolylinePhysComponent* getDogPhys() const;
    // Whether the box (world units, at the given depth) shows in the current
    // view's screen rectangle, widened by marginPixels on every side.
    static bool isBoxOnScreen(const Vec2d& center, f32 halfSize, f32 depth, f32 marginPixels);
    // The game manager's main active player, null without one.
    static Actor* mainActivePlayer();

    // ---------------------------------------------------------------------
    // --- data, in declaration order (defaults as the dog starts)
    // ---------------------------------------------------------------------
    ActorSpawner m_boutonSpawner;
    vector<BoutonConfig> m_boutons;
    u32 m_boutonSlotFree[4] = {1, 1, 1, 1};

    DOG_State_Wait m_stateWait;
    DOG_State_Roaming m_stateRoaming;
    DOG_State_Follow m_stateFollow;
    DOG_State_WaitOrder m_stateWaitOrder;
    DOG_State_Grab m_stateGrab;
    DOG_State_Playing m_statePlaying;
    DOG_State_DoAction m_stateDoAction;
    DOG_State_Slave m_stateSlave;
    DOG_State_Scent m_stateScent;
    DOG_State_Flee m_stateFlee;
    DOG_State_Confront m_stateConfront;
    DOG_State_GoDepth m_stateGoDepth;
    DOG_State_Swim m_stateSwim;
    DOG_State_Pull m_statePull;
    DOG_State_Activate m_stateActivate;
    DOG_State_Exchange m_stateExchange;

    DOG_Action_Idle m_actionIdle;
    DOG_Action_Wait m_actionWait;
    DOG_Action_Goto m_actionGoto;
    DOG_Action_Jump m_actionJump;
    DOG_Action_WaitOrder m_actionWaitOrder;
    DOG_Action_Uturn m_actionUturn;
    DOG_Action_Grab m_actionGrab;
    DOG_Action_DoAction m_actionDoAction;
    DOG_Action_Slave m_actionSlave;
    DOG_Action_Pull m_actionPull;
    DOG_Action_Activate m_actionActivate;
    DOG_Action_Exchange m_actionExchange;

    i32 m_moveStyle = 0;
    u32 m_activity = DOG_Activity_Waiting;
    f32 m_activityTime = 0.0f;
    Vec2d m_goThereOffset = Vec2d(0.0f, 0.0f);
    // System time (seconds) when the last digging ended; a double keeps the
    // resolution of an epoch clock.
    f64 m_lastDigEndTime = 0.0;
    ActorRef m_digTarget;
    ActorRef m_ldTarget;
    Vec2d m_targetPos = Vec2d(0.0f, 0.0f);
    Vec2d m_unreachableOrderPos = Vec2d(0.0f, 0.0f);
    bool m_targetReached = false;
    bool m_targetBlocked = false;
    ActorRef m_followTarget;
    i32 m_dropSide = 0;
    f32 m_roamMinX = -FLT_MAX;
    f32 m_roamMaxX = FLT_MAX;
    f32 m_activityTimeLimit = 0.0f;
    ActorRef m_slaveTarget;
    Vec2d m_dangerPos = Vec2d(0.0f, 0.0f);
    ActorRef m_obeyTarget;
    Vec2d m_obeyTargetPos = Vec2d(0.0f, 0.0f);
    ActorRef m_master;
    // The master's player controller, resolved from m_master at each use.
    LKF_Tavish* m_masterCharacter = nullptr;
    StringID m_masterMotion;
    i32 m_playKind = 0;
    i32 m_doActionKind = 0;
    bool m_acceptsOrders = true;
    i32 m_ldOrderOption = 0;
    ActorRef m_lastOrderTarget;
    f32 m_roamRunOffsetRight = 5.0f;
    f32 m_roamRunOffsetLeft = -3.5f;
    f32 m_spareOffsetRight = 3.0f;
    f32 m_spareOffsetLeft = -2.0f;
    Vec2d m_visionTarget = Vec2d(0.0f, 0.0f);
    Vec2d m_moveVelocity = Vec2d(0.0f, 0.0f);
    Vec3d m_goDepthPos = Vec3d(0.0f, 0.0f, 0.0f);
    ActorRef m_goDepthTarget;
    i32 m_ldOrderKind = 0;
    bool m_ldKeepOffscreen = false;
    bool m_ldOrderFlag = false;
    StringID m_ldAnim;
    f32 m_ldAnimDuration = 5.0f;
    bool m_keepMasterPace = false;
    bool m_capToMasterSpeed = false;
    bool m_orderVisionActive = false;
    bool m_canFollow = true;
    bool m_physDisabledOffscreen = false;
    f32 m_ldOffscreenTime = 0.0f;
    bool m_crawlDanger = false;
    bool m_masterHidden = false;
    bool m_crawl = false;
    f32 m_roamCheckTimer = 0.0f;
    ActorRef m_grabTarget;
    u32 m_mouthBone = 0;
    bool m_hasItemInMouth = false;
    ActorRef m_itemInMouth;
    bool m_initialised = false;
    ActorRef m_jumpTarget;
    PhantomDetectorComponent* m_shapeDetector = nullptr;
    i32 m_lastEdgeMaterial = -1;
    bool m_maskOn = false;
    ActorRef m_dangerSource;
    ActorRef m_confrontTarget;
    i32 m_jumpKind = 0;
    f32 m_waterSurfaceY = 0.0f;
    bool m_inWater = false;
    ObjectRef m_waterPolyline;
    Vec3d m_shadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_shadowBlend = 0.0f;
    bool m_jumping = false;
    bool m_dangerDetected = false;
    f32 m_disturbTime = 0.0f;
    f32 m_offscreenTime = 0.0f;
    f32 m_dogDepth = DefaultDogDepth;
    f32 m_itemSavedEntryOffset = 0.0f;
    f32 m_savedDepth = DefaultDogDepth;
    ActorSpawner m_afxSpawner;
    ActorRef m_afxActor;
    ActorRef m_bufferedOrder;
    bool m_canBeSlaved = true;
    PhysPhantom* m_phantom = nullptr;
    PhysShapePolygon m_phantomShape;
    Vec2d m_phantomMin = Vec2d(-2.0f, -1.0f);
    Vec2d m_phantomMax = Vec2d(5.0f, 1.0f);
    f32 m_fearHalfWidth = 3.0f;
    f32 m_roamPauseLimit = 5.0f;
    f32 m_followDistance = 3.0f;
    i32 m_lastWallProbe = 0;
};

class DOGController_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOGController_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DOGController)

public:
    // Read by no behaviour.
    bool m_spareFlag = false;
    // The order-button actor for touch play and for pad play.
    Path m_boutonTouchPath;
    Path m_boutonPadPath;
    // The order-mode after-effect actor.
    Path m_afxPath;
    // Read by no behaviour.
    Path m_sparePath;
};
} // namespace ZOR
