#pragma once

#include "LKF/Player/LKF_MainCharacter.h"
#include "LKF/Player/Tavish/LKF_TavishStates.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Components/StateMachine/BasicStateMachine.h"

// The component that makes an actor a playable character: touch and pad
// input become a wanted direction, a walk target and interactions; a state
// machine of StringID states moves the character; it carries items, shows
// feedback bubbles and colour fades, reacts to the game's events and saves
// and restores its state at checkpoints. The character variants derive from
// it. The declarations are grouped by area; each area has its own source
// file (LKF_Tavish_<Area>.cpp).

namespace ZOR
{
class Actor;
class AnimGameplayEvent;
class AnimatedComponent;
class BasicIKComponent;
class CheckpointComponent;
class DigState;
class GoDepthState;
class Event;
class HitPhantomDetectorComponent;
class LKF_EventMPCFlag;
class LKF_InteractiveGenComponent;
class LKF_Tavish_Template;
class LadderState;
class MineState;
class PushPullState;
class DOGController;
class LKF_Vehicle;
class PhantomComponent;
class PhantomDetectorComponent;
class QD2_DigRegionComponent;
class QD2_DigShapeComponent;
class QD2_SoftCollisionSimulationFluid;
class SoundComponent;
class StickToPolylinePhysComponent;

class LKF_Tavish : public LKF_MainCharacter
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Tavish, LKF_MainCharacter)
    ZOR_DECLARE_SERIALIZE()

public:
    // ---------------------------------------------------------------------
    // --- core: construction, life cycle, update, serialisation, checkpoints
    // ---------------------------------------------------------------------
    static constexpr u32 k_bubbleCount = 6;
    static constexpr u32 k_aimDotCount = 6;
    // The shape id the phantom takes at load and at checkpoint load.
    static constexpr u32 k_phantomShapeId = 0x9A65E520u;
    // The collision filter of the physics component (and the animation
    // component's matching filter word).
    static constexpr u32 k_collisionFilter = 0x1402u;
    static constexpr f32 k_noSavedDepth = 3.4028235e38f;
    // Sound event played at activation and at checkpoint load.
    static constexpr const char* k_soundDefaultState = "DDC350F3-9DCA-4878-8097-8AB2AFE52A7C";

    LKF_Tavish();
    ~LKF_Tavish() override;
    LKF_Tavish(const LKF_Tavish&) = delete;
    LKF_Tavish& operator=(const LKF_Tavish&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The character's template (null when the component has none).
    const LKF_Tavish_Template* getTavishTemplate() const;

    void onCheckpointLoaded() override;
    void onPersistentLoaded() override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;
    // The four item references of the checkpoint record.
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    // Runs the current state; the state machine's own update is its last
    // step (it clears the state-entered flag).
    virtual void StateMachine_UpdateStates(f32 dt);
    void teleportTo(const Vec3d& pos) override;
    virtual void onCheckpointReached(Actor* checkpoint, bool fromLoad);
    bool checkDeathConditions(f32 dt);
    ActorRef spawnActorFromCheckpoint(const Path& path);
    void itemOnCheckpointLoaded(ActorRef& item, ActorRef& box);

    // The item becomes the carried item, still to be taken (pending), at the
    // waist unless inHand; an item in hand before is let go. Used by the game
    // manager to hand an item over after a character switch.
    void forceItemRef(const ActorRef& item, bool inHand);
    const ActorRef& getCarriedItem() const { return m_carriedItem; }
    const ActorRef& getHeavyItem() const { return m_heavyItem; }

    // False when the actor lacks its animation or physics component: the
    // component then stays inactive.
    bool isOperational() const { return m_operational; }
    u32 getCurrentStateId() const { return m_stateMachine.m_currentStateId; }
    // Whether the state machine is in that state: the current state or one
    // of the states that enclose it.
    bool isInStateOrWithin(u32 stateId) const;
    // Exit hook of the current state, then the change.
    void changeStateWithExit(u32 stateId);

    // State work of the state-updates area, reached by the transitions and
    // the events.
    virtual void enterThrow();
    virtual void enterAim();
    virtual void updateAim(f32 dt);
    virtual void enterUse();
    virtual void updateUse(f32 dt);
    virtual void exitUseLever();
    virtual void enterGrab();
    virtual void updateGrab(f32 dt);
    virtual void exitGrab();
    virtual void enterBarbedWire();
    virtual void updateBarbedWire();
    virtual void exitBarbedWire(bool cancelled);
    virtual void enterDisguise();
    virtual void updateDisguise(f32 dt);
    virtual void exitDisguise();
    virtual void enterDrive();
    virtual void updateDrive(f32 dt);
    virtual void exitDrive();
    virtual void updateDogOrder(f32 dt);
    virtual bool isAbleToDig() { return true; }
    virtual void processAnimGameplayEvent(AnimGameplayEvent* event);
    virtual void putGazMask();
    virtual void removeGazMask();

    // Plays a sound event (by its GUID) on the character's actor.
    void playSoundEvent(const char* guid);
    // The physics component's collision filter, with the animation
    // component's matching filter word kept equal to it.
    void setCollisionFilter(u32 filter);
    // Points the hit detector from the character's position to the
    // template's bone (nothing without the detector or the bone).
    void pointHitDetectorAtBone();
    // The pad type of the game manager's main player's controller, -1 when
    // the main player has no controller (yet).
    static i32 mainControllerPadType();
    // The main player has a controller and it is not the touch screen (a
    // player without one is taken as touching, the device the game starts
    // with).
    static bool playsWithAnotherDevice();
    // Sets the status of the target's interactive (0 free, 1 taken or held).
    void setInteractiveStatus(const ActorRef& target, u32 status);

    // Sibling components, found at load, not owned.
    AnimatedComponent* m_animComponent = nullptr;
    StickToPolylinePhysComponent* m_physComponent = nullptr;
    PhantomDetectorComponent* m_interactionDetector = nullptr;
    HitPhantomDetectorComponent* m_hitDetector = nullptr;
    QD2_DigShapeComponent* m_digShape = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    PhantomComponent* m_phantom = nullptr;
    BasicIKComponent* m_ikComponent = nullptr;

    WithAnimStateMachine m_stateMachine;
    bool m_operational = false;
    bool m_globalEventsRegistered = false;

    // Spawners: the aiming dots, the six bubbles, the celebration actor.
    ActorSpawner m_aimDotSpawner;
    ActorSpawner m_bubbleSpawners[k_bubbleCount];
    ActorSpawner m_celebrationSpawner;

    i32 m_characterKind = 0;
    ActorRef m_carriedItem;
    bool m_carriedInHand = false;
    ActorRef m_heavyItem;
    ActorRef m_carriedItemBox;
    ActorRef m_heavyItemBox;
    bool m_carriedItemPending = false;
    bool m_heavyItemPending = false;
    f32 m_handBlend = 0.0f;
    Vec2d m_walkTarget = Vec2d(0.0f, 0.0f);
    Vec2d m_smoothedTarget = Vec2d(0.0f, 0.0f);
    ActorRef m_wantedTarget;
    ActorRef m_touchedInteractive;
    ActorRef m_tapTarget;
    u32 m_pendingKind = 0;
    Vec2d m_touchScreenPos = Vec2d(0.0f, 0.0f);
    Vec3d m_touchWorldPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_touchStartWorldPos = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_swipeDelta = Vec2d(0.0f, 0.0f);
    f32 m_touchHoldTime = -1.0f;
    bool m_touchHeld = false;
    bool m_touchOnCharacter = false;
    u32 m_wantedDirection = 0;
    bool m_swipeFlag = false;
    bool m_tapFlag = false;
    bool m_touchBegan = false;
    bool m_digSwipe = false;
    bool m_sideSwipe = false;
    bool m_useSwipe = false;
    Vec2d m_padStick = Vec2d(0.0f, 0.0f);
    u32 m_padDirection = 1;
    u32 m_padAction = 0;
    bool m_padUpRequest = false;
    bool m_padNeutral = true;
    bool m_padStickUsed = false;
    bool m_autoReach = false;
    f32 m_autoReachTimer = 0.0f;
    u32 m_dogOrderMode = 0;
    f32 m_dogOrderTime = 0.0f;
    ActorRef m_dogOrderTarget;
    u32 m_dogOrderTargetKind = 0;
    bool m_lockAllowsMenus = false;
    f32 m_savedDepth = k_noSavedDepth;
    ActorRef m_ignoredActor;
    f32 m_ignoredTime = 0.0f;
    ActorRef m_groundActor;
    bool m_feedbackEnabled = true;
    u32 m_deathKind = 1;
    f32 m_drownTime = 0.0f;
    vector<QD2_SoftCollisionSimulationFluid*, MemoryId::mId_Vector> m_fluids;
    // Lists a fluid once with the character component of the actor; false
    // when the actor has none. Unlisting removes every entry of it.
    static bool listFluid(Actor* character, QD2_SoftCollisionSimulationFluid* fluid);
    static void unlistFluid(Actor* character, QD2_SoftCollisionSimulationFluid* fluid);
    bool m_noHit = false;
    i32 m_hideCount = 0;
    i32 m_stealthCount = 0;
    bool m_stealth = false;
    u32 m_cameraManagerId = 0;
    ActorRef m_bubbles[k_bubbleCount];
    vector<ActorRef, MemoryId::mId_Vector> m_aimDots;
    ActorRef m_celebrationActor;
    ActorRef m_checkpointActor;
    Path m_checkpointActorPath;
    u8 m_checkpointActorBone = 0;
    bool m_checkpointActorBound = false;
    ActorRef m_checkpointItem;
    Path m_checkpointItemPath;
    bool m_flareActive = false;
    f32 m_flareLimit = 0.0f;
    f32 m_flareTime = 0.0f;
    i32 m_snapBone = -1;
    i32 m_waistBone = -1;
    i32 m_templateBone = -1;
    i32 m_headBone = -1;
    u32 m_lastAnimSet = 0xFFFFFFFFu;
    Vec2d m_lastPos = Vec2d(0.0f, 0.0f);
    bool m_ownInteractiveOff = false;
    bool m_ownInteractiveOffRequest = false;
    bool m_leverRepairRequest = false;

    // Current values that events may change: the slow walking speed and the
    // pair of throw limits (from the template at load).
    f32 m_curSlowSpeed = 2.0f;
    Vec2d m_throwLimits = Vec2d(1.0f, 1.0f);

    // Read and written by the transition rules and the state updates.
    bool m_actionLock = false;
    u32 m_moveMode = 0; // 0 none, 1 slow approach, 2 run, 3 stopping
    bool m_uTurnNeeded = false;
    bool m_uTurnAtTarget = false;
    bool m_targetReachedFlag = false;
    ActorRef m_wallActor;
    u32 m_wallKind = 0;
    bool m_wallClear = false;
    f32 m_wallDistance = 0.0f;
    u8 m_wallSurfaceFlag = 0;
    u32 m_trancheeKind = 0;
    f32 m_stepHeight = 0.0f;
    bool m_blockingContact = false;
    bool m_stoppedAtEdge = false;
    bool m_onClimbable = false;
    ActorRef m_climbableActor;
    bool m_digGround = false;
    // Set by a generic event: digging is allowed here.
    bool m_digAllowed = false;
    // Crush tracking: the last actor found above the head.
    Actor* m_crushActor = nullptr;
    Vec2d m_crushLastPos = Vec2d(0.0f, 0.0f);
    u32 m_crushMoveCount = 0;
    f32 m_deathDelay = 0.0f;
    bool m_restoreTriggered = false;
    bool m_deathMarker = false;
    // Step constants, set at activation.
    f32 m_stepHeightMax = 1.15f;
    f32 m_stepHeightTolerance = 0.2f;
    f32 m_stepNearDistance = 0.5f;
    f32 m_stepFarDistance = 0.8f;
    // Climb values, set at activation; ladder limits.
    f32 m_climbHigh = 1.8f;
    f32 m_climbLow = 1.2f;
    f32 m_ladderTopLimit = 1.84f;
    f32 m_ladderBottomLimit = 0.2f;
    u32 m_digDirection = 0;
    u32 m_aimCounter = 3;
    f32 m_useWaitTime = 3.0f;
    u32 m_aimHoldCount = 0;
    u32 m_aimTick = 3;
    f32 m_aimTickTime = 0.0f;
    u32 m_lockedAnim = 0xFFFFFFFFu;
    // A one-shot animation of the move states; cleared when the animation
    // set changes.
    bool m_moveAnimOneShot = false;
    u32 m_padMoveCount = 0;
    Vec2d m_physSpeedMemory = Vec2d(0.0f, 0.0f);

    // Options set by LKF_EventMPCFlag.
    bool m_optNoMove = false;
    bool m_optNoPunch = false;
    bool m_optNoRun = false;
    bool m_optDogOrdersOff = false;
    bool m_optWalkOnly = false;
    bool m_optFlagMode = false;
    bool m_optAnimVariant = false;
    bool m_optSad = false;
    bool m_optTired = false;
    bool m_optNoMoveLeft = false;
    // Thrown items keep their full collision radius in flight.
    bool m_optKeepThrowRadius = false;
    bool getKeepThrowRadius() const { return m_optKeepThrowRadius; }

    // Input values several areas read.
    bool m_useButtonHeld = false;
    Vec2d m_padCameraStick = Vec2d(0.0f, 0.0f);
    u32 m_launchPressCount = 0;
    bool m_launchRelease = false;
    bool m_screenEdge = false;
    f32 m_playWithDogTaps = 0.0f;
    bool m_playWithDogTapFlag = false;
    bool m_padTapFlag = false;
    // The side the character last walked to (1 right, 2 left).
    u32 m_lastWalkSide = 1;
    // The approach side stored by getInteractionOffset (true: from the left).
    bool m_approachFromLeft = true;
    // The pad asked for a move into depth (cleared by ComputeAutoReach).
    bool m_goDepthPadFlag = false;

    // Values the playable characters tune at activation: the move blend
    // rate copied at the start of each walk, the walk speed factor and the
    // aim origin's offset from the hand bone.
    f32 m_moveBlendRate = 1.8f;
    f32 m_walkSpeedFactor = 1.2f;
    Vec2d m_aimOriginOffset = Vec2d(0.052f, 0.087f);
    // The faction the soldiers read (changed by disguises).
    u32 m_faction = 0;
    u32 getFaction() const { return m_faction; }
    // The gas mask is on.
    bool m_gasMask = false;
    // Raised when a state hands the character back to the ground.
    bool m_backOnGround = false;

private:
    void spawnAccompanyingActors(const LKF_Tavish_Template& tpl);
    void resetPhysics();
    void sendDigDisable();
    void hideBubbles();
    void updateTouchHold(f32 dt, const LKF_Tavish_Template& tpl, const Vec2d& pos);
    bool isLadder(const ActorRef& target) const;
    void repairInteractionLever();
    void updateOwnInteractive();
    void placeSoundListener(const LKF_Tavish_Template& tpl);
    void bindCheckpointActor();
    void applyDogCheckpointSettings(Actor& dog, const CheckpointComponent& checkpoint);
    static LKF_InteractiveGenComponent* interactiveOf(const ActorRef& target);
    void unregisterGlobalEvents();

public:
    // ---------------------------------------------------------------------
    // --- touch and pad input ---
    // ---------------------------------------------------------------------
    void Receive(const TouchDataList& touches) override;
    void Receive(u32 playerIndex, f32 value, const StringID& action) override;
    void padMoveX(f32 x);
    void padMoveY(f32 y);
    bool isTouchInputInNeutralZone(const Vec2d& worldPos) const;
    bool inputFastAttack() const;
    bool sendTapToInteractive(ActorRef target, const Vec3d& worldPos);
    bool startDogOrder(u32 kind, ActorRef target);
    void setWantedTarget(ActorRef target);
    void resetTarget();
    virtual bool targetReached();
    f32 getIT_TapDelay() const;

    // A released touch is a swipe when it was held less than a second,
    // moved faster than this (screen units per second) and farther than
    // the minimum length (screen units).
    static constexpr f32 k_touchSwipeSpeedThreshold = 200.0f;
    static constexpr f32 k_touchSwipeNormMin = 50.0f;
    // Touches handled per frame; the rest of a longer list is ignored.
    static constexpr u32 k_maxTouches = 255;
    // Interaction kind of an interactive approached from its side.
    static constexpr u32 k_interactSide = 24;

    static bool isSwipe(const Vec2d& delta, f32 holdTime);
    // The direction of the dominant axis of a screen movement (y grows
    // downwards); equal axes count as vertical.
    static u32 getSwipeDirection(const Vec2d& delta);

    // The use state runs an interactive with the heavy item in hand.
    bool m_heavyItemUse = false;
    // Seconds the pad direction has kept its value.
    f32 m_padDirectionHoldTime = 0.0f;
    // A pad button chose a target in dog-order mode.
    bool m_dogButtonUsed = false;

    // Steps of the input handling.
    bool receiveTouch(const TouchData& touch);
    void touchBegan(const Vec3d& world);
    void touchMoved(const Vec3d& world);
    // False when the rest of the touch list is to be ignored.
    bool touchEnded(const Vec3d& world);
    bool touchTapped(const Vec3d& world);
    void handleBestInteractionFromInput();
    bool tapOrderTarget(const ActorRef& target);
    bool tapInteractive(const ActorRef& target, bool firstTap);
    // A first tap shows the target's display and walks to it; a second tap
    // only keeps it as the wanted target.
    void approachOnFirstTap(const ActorRef& target, bool firstTap);
    bool isContainerOfCarriedType(const ActorRef& target) const;
    void walkToInteractive(const ActorRef& target);
    void showDisplay(const ActorRef& target);
    void playOrderSound();
    void releaseHudDogButton();
    void receiveScriptedAction(f32 value, u32 id);
    void releaseAimTouch();
    void tapButtonInteractive(const StringID& action);
    void pressButtonA(const StringID& action);
    // Whether "DOG_VIEW" may start dog-order mode now (not already in it).
    bool canEnterDogOrderMode() const;
    void pressDogView();
    void updatePadNeutral();
    void useSwipeFromStick(u32 direction);
    void padWalk(f32 x, const Vec2d& n, f32 c, f32 h);
    void padVerticalInteraction(f32 y, const Vec2d& n, f32 c, f32 v);
    void padDigDirection(const Vec2d& n, f32 c);
    void reachFromPad(const ActorRef& target);
    Vec2d physSpeed() const;
    Vec2d getCharacterPos() const;
    bool isFacingLeft() const;
    // Whether a dig region surrounds the character (isInDigArea(0.5)).
    bool isInDigAreaForInput();

    // ---------------------------------------------------------------------
    // --- interaction choice, carried items, interaction start ---
    // ---------------------------------------------------------------------
    ActorRef findBestInteraction(bool showFeedback, ActorRef& padBest, bool& dropAllowed, bool fromTouch);
    bool handleThisInteraction(ActorRef target, bool dropAllowed, bool force);
    bool checkInteraction(bool onlyOwnKinds);
    bool checkProximity();
    void resetInteraction();
    void updateIsBlockingContact();
    void updateItemInHand(f32 dt);
    void updateItemAtWaist(f32 dt);
    bool updateItemHeavy();
    void dropItem(ActorRef& item, u32 status, bool noImpulse);
    void dropCurrentItem();
    void askToSpawnNewItem(ActorRef box, bool fromCheckpoint);
    void updateItemSpawned(bool& pending, ActorRef& item, ActorRef& box);
    void ChangeItemAlpha(f32 alpha);
    void enterLockAndPlayAnim(StringID anim);
    bool isDragging() const;
    bool isOnLadder() const;
    static bool isInRectangle(const Vec2d& point, const Vec2d& min, const Vec2d& max);
    u32 getCurrentItemType() const;
    u32 getCurrentHeavyItemType() const;
    // The carried item is a live actor, taken (not an item handed over and
    // still pending) and of the interactive type.
    bool ItemAtWaistIsType(u32 type) const;
    virtual void handleInteraction(bool onlyOwnKinds);
    void computeInteraction(ActorRef target, DRCInteractType kind, bool fromPad, bool forced);
    virtual bool checkUseConditions(ActorRef target);
    virtual Vec2d getInteractionOffset(ActorRef target, bool nearSide);
    void ComputeAutoReach(ActorRef target, bool nearSide);
    // The interactive the character is using or walking to.
    const ActorRef& getInteractionActor() const { return m_interactionActor; }
    // Room ahead to put the heavy item down; when blocked the character
    // turns round and puts it down there (STATE_DROP), and the answer is
    // false.
    bool checkDropFreeSpace();
    // Gives the item in hand to the dog (STATE_GIVE).
    void enterGive();

    // Whether a spawner box hands out the carried or the heavy item's type.
    struct BoxMatch
    {
        bool carried = false;
        bool heavy = false;
    };
    BoxMatch matchSpawnerBox(const Actor* actor) const;
    bool isGoDepthReady() const;
    // With a droppable heavy item and room to put it down: STATE_DROP and
    // false; true otherwise.
    bool dropTest();
    // The bone's position (and angle when asked); false without the bone.
    bool getBoneTransform(i32 bone, Vec2d& pos, f32* angle) const;
    // Clears the bubbles and starts STATE_USE.
    void startUse();
    // The use of interaction kind 9 by item type, once the climb is ruled out.
    void computeUse(ActorRef target, bool touching);

    // Fields of the state updates that this area reads and writes (the
    // heavy-item use flag and the go-depth cool-down are the input area's).
    // A go-depth interactive was reached and its move is asked for.
    bool m_goDepthRequest = false;
    // The actor the character's walk last stopped against: touching it means
    // the interaction can start.
    ActorRef m_lastBumpedActor;
    // The actor climbed last (a step is not climbed twice in a row).
    ActorRef m_lastClimbedActor;
    bool m_dogGiveRequest = false;
    bool m_playWithDogRequest = false;

    // ---------------------------------------------------------------------
    // --- feedback bubbles and colour fades ---
    // ---------------------------------------------------------------------
    // One bubble shown for one interactive.
    struct s_Feedback
    {
        ActorRef interactive;
        ActorRef bubble;
        bool disabled = false;
        bool bumping = false;
        f32 bumpTime = 0.0f;
        Vec2d baseScale = Vec2d(128.0f, 128.0f);

        void enableFeedback();
        void disableFeedback(bool keepVisible);
        bool isFadeEnded() const;
        bool canRemoveFeedback() const;
        void resetScale();
        void BumpFeedback(f32 dt);
    };
    // One colour fade request (requester 0 base, 1 hidden, 2 shell shadow,
    // 3 highlight).
    struct s_ColorFadeRequest
    {
        u32 requester = 0;
        Color colour;
        f32 intensity = -1.0f;
        f32 duration = 0.0f;
    };

    void displayFeedback(Actor* interactive, bool show);
    bool foundFeedbackTarget();
    void updateFeedback(f32 dt);
    void clearFeedbacks(bool all);
    bool displayBubblesForcedOnScreen(ActorRef ref, const AABB& box);
    void removeBubblesForcedOnScreen(ActorRef ref);
    void updateBubblesForcedOnScreen();
    void colorFade_AddRequest(u32 requester, const Color& colour, f32 duration);
    void colorFade_AddRequest(u32 requester, const Color& colour, f32 duration, f32 intensity);
    void colorFade_RemoveRequest(u32 requester);
    void ColorFade_Update(f32 dt);
    void ShellsShadowing_Update();
    void updateWarningFlare(f32 dt);
    void updateGMat();
    void updateWaterRegion();
    void displayHUDBalistic(bool show);

    // Colour fade requesters and the duration of the character's own fades.
    static constexpr u32 k_fadeBase = 0;
    static constexpr u32 k_fadeHidden = 1;
    static constexpr u32 k_fadeShellShadow = 2;
    static constexpr u32 k_fadeHighlight = 3;
    static constexpr f32 k_fadeDuration = 0.3f;
    // Roles of the six bubbles (index in m_bubbles).
    static constexpr u32 k_bubbleButton = 0;
    static constexpr u32 k_bubbleSecond = 1;
    static constexpr u32 k_bubbleIcon2 = 2;
    static constexpr u32 k_bubbleAbove = 3;
    static constexpr u32 k_bubbleTouch = 4;
    static constexpr u32 k_bubbleIcon6 = 5;
    // An actor flag: the actor is hidden from updates.
    static constexpr u8 k_actorFlagHiddenFromUpdates = 0x01;

    // The tap pulse's scale at that time (up to 0.3 s).
    static f32 bumpScale(f32 time);
    // A touch-mode bubble's scale: 128, or on device class 3 100 for the
    // device id 23 and 192 otherwise.
    static Vec2d touchBubbleScale(u32 deviceClass, u32 deviceId);
    // The colour of a fade at that progress: the base up to 0.02, the target
    // from 0.98, the linear blend between.
    static Color fadeColour(const Color& base, const Color& target, f32 progress);
    // Where the hardware's device id is read (the host installs the
    // platform's detection at start-up; without one the id is 0).
    using DeviceIdSource = u32 (*)();
    static void setDeviceIdSource(DeviceIdSource source) { s_deviceIdSource = source; }
    Vec2d newBubbleBaseScale(const Actor* bubble) const;
    // A screen-space bubble at the projection of pos from that depth (false
    // without a main view), a world bubble at pos at the character's depth.
    bool placeBubble(Actor* bubble, const Vec2d& pos, f32 interactiveDepth) const;
    // The index of the last record of that interactive, -1 when none.
    int findFeedback(const ActorRef& interactive) const;
    // The bubble that shows the interactive (none: no bubble), and the
    // animation it plays (left invalid when none).
    ActorRef chooseBubble(const LKF_InteractiveGenComponent& component, StringID& anim) const;
    // The animation component's colour factor (the saved base without one).
    Color currentColour() const;
    bool hasColorFadeRequest(u32 requester) const;

    static DeviceIdSource s_deviceIdSource;
    vector<s_Feedback, MemoryId::mId_Vector> m_feedbacks;
    map<ActorRef, AABB> m_bubblesForcedOnScreen;
    ActorRef m_forcedBubbleNearest;
    ActorRef m_forcedBubbleRight;
    ActorRef m_forcedBubbleLeft;
    vector<s_ColorFadeRequest, MemoryId::mId_Vector> m_colorFades;
    Color m_savedBaseColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_colorFadeProgress = 0.0f;
    vector<ActorRef, MemoryId::mId_Vector> m_shellShadows;
    i32 m_lastGroundMaterial = -1;
    i32 m_lastMaterialSwitch = -1;
    ObjectRef m_swimPolyline;

    // ---------------------------------------------------------------------
    // --- event handling ---
    // ---------------------------------------------------------------------
    void onEvent(Event* event) override;
    // The death kind of a hit: 33 -> 6, 64 -> 3, 256 -> 7, 512 -> 8, any
    // other kind 4 from behind and 1 otherwise.
    static u32 deathKindOfHit(u32 hitKind, bool fromBehind);
    bool isHeavyItemCarried() const;
    // Mode switches that play their sound state when the value changes.
    void setStealthMode(bool on);
    void setWalkOnlyMode(bool on);
    // The hidden colour fade, unless it is queued.
    void addHiddenFade();
    // Stealth, no-move or no-run is on, with no heavy item and no drag.
    bool slowModeStopsMove() const;
    void dieWith(u32 deathKind);
    void restoreSavedDepth();
    void onGameOver(u32 kind);
    void onDropItem(bool noImpulse, bool deactivate, bool destroy);
    void onLockPlayers(bool lock, bool hide, u32 facing, bool allowMenus);
    void onMPCFlag(const LKF_EventMPCFlag& flags);
    // The first actor linked from the current checkpoint becomes the
    // interaction actor and the drive starts (not while driving, nor when
    // it already is the interaction actor).
    void reenterCheckpointVehicle();
    void onTeleportDog(bool follow, const Vec3d& position);
    void onLaunchExotic(u32 kind);
    // Tells every listener that the collision between the non-player
    // characters and this character is off (disable) or on again.
    void broadcastNPCCollision(bool disable);
    void onHidePlayers(bool hide);
    void onHidePlayer(bool hide, bool stealth);
    void onHit(u32 hitKind, bool avoidable, const ObjectRef& sender);
    void onGeneric(u32 id, bool value, const ObjectRef& activator);
    void onMenuTouch();
    void onLaunchCelebration(bool withDog);

    // Flags of the state updates that events raise (not in the core table):
    // punches do not kill; the activator of the generic ignore event is
    // skipped once; the celebration includes the dog.
    bool m_punchImmune = false;
    bool m_ignoreActivatorOnce = false;
    bool m_celebrateWithDog = false;

    // ---------------------------------------------------------------------
    // --- state machine transitions and probes ---
    // ---------------------------------------------------------------------
    virtual void StateMachine_UpdateTransition(f32 dt);
    void onExitState();
    i32 checkGround(bool playFall, f32 minNormalY);
    // Wall kind in the low 32 bits, the wall-clear flag in the high 32 bits.
    u64 checkWalls(ActorRef& wallActor, f32& wallDistance, f32 margin);
    u32 checkTranchee(f32& stepHeight);
    bool checkBackWalls();
    bool checkCrush();
    void isUTurnNeeded();
    bool isMoveNeeded();
    bool canBeInterrupted();

    // The rules of the states that have them, one evaluation each.
    void transitionIdle();
    void transitionMove(f32 dt);
    void transitionUTurn(f32 dt);
    void transitionHit();
    void transitionDead();
    void transitionAimPrepare();
    void transitionDrop();
    void transitionRefused();
    void transitionGrab();
    void transitionDig();
    // The idle probes: ground, walls, steps, blocking contact, edge stop.
    void probeSurroundings();
    // checkWalls into the wall actor, distance, kind and clear fields.
    void probeWalls(f32 margin);
    // A punch is asked for: by the wanted direction, or by a pad strike
    // outside diggable ground.
    bool punchRequested(bool wantedDirectionHits) const;
    // LKF_EventHit (kind 12, downwards) to what the hit detector holds,
    // the carried item excepted.
    void sendDigHits();

    // What the rules read of the animation being played (all zero and
    // false without an animation component).
    struct CurrentAnim
    {
        StringID id;
        f32 time = 0.0f;
        f32 duration = 0.0f;
        bool finished = false;
        bool looped = false;
        // The component plays sub-animations (rather than nothing).
        bool subAnims = false;
        // The previous animation is still being blended out.
        bool blending = false;
    };
    virtual CurrentAnim getCurrentAnim() const;
    void playAnim(const StringID& anim);
    void setAnimSpeed(f32 speed);
    // The head bone's position; 1.6 above the actor's position while the
    // skeleton does not give it.
    Vec2d getHeadPos() const;
    // Queries and animation choices owned by the dig, throw and move
    // states: here the dig queries answer "no dig region", the throw
    // queries "no throw", and the walk and idle choices play nothing.
    QD2_DigRegionComponent* isInDigArea(f32 maxDepthGap);
    bool isDiggableAround(QD2_DigRegionComponent* region);
    bool isDiggable(QD2_DigRegionComponent* region, u32 direction);
    virtual bool inputLaunch();
    virtual bool checkThrowFreeSpace();
    void updateMove(f32 dt);
    void chooseAnimIdle();

    // Fields only the transition rules and the states use.
    // A next punch is queued (side swipe near the end of a punch).
    bool m_punchQueued = false;
    // Raised by the animation markers of the drop and dig animations.
    bool m_dropMarker = false;
    bool m_digHitMarker = false;
    // Actors hit by the current punch.
    vector<ActorRef, MemoryId::mId_Vector> m_punchHitActors;
    bool m_aimCancel = false;
    bool m_grabDone = false;
    // The interaction choice must pick again (passed to findBestInteraction).
    bool m_interactionRepick = false;
    // Slide value of the character (4 on a climbable object).
    f32 m_slideValue = 0.0f;

    // ---------------------------------------------------------------------
    // --- state updates and movement ---
    // ---------------------------------------------------------------------
    // Collision shapes of the character's phantom.
    static constexpr u32 k_shapeNormal = 0x9A65E520u;
    static constexpr u32 k_shapeStealth = 0x1A7702CAu;
    static constexpr f32 k_deathDelay = 3.0f;
    static constexpr f32 k_brakingRate = 1.8f;
    static constexpr f32 k_punchSlideFactor = 1.2f;
    // Root motion is scaled by the obstacle or step height over this.
    static constexpr f32 k_rootMotionHeight = 1.12f;
    static constexpr f32 k_runStopDelay = 0.15f;
    static constexpr f32 k_digFallTime = 3.0f;

    // The state is STATE_MOVE and the character is not stopping.
    bool isMoving() const;
    // Applies the punch to the actors in front; false without the hit marker.
    bool checkHit();
    // The animation root motion accumulated since the current animation
    // started; false when the animation gives none.
    virtual bool getAccumulatedRootMotion(Vec2d& motion) const;

    void setCollisionShape(bool stealthShape);
    // EventGeneric with that id to the character's own actor.
    void sendGenericToSelf(const char* id);
    void stopPhysics();
    // The walk animation of the current modes; without variants the dig,
    // stealth and walk-only walks are left out.
    StringID chooseWalkAnim(bool variants) const;
    f32 currentWalkSpeed() const;
    f32 currentSlowSpeed() const;

    void updateStateIdle(bool entered);
    void updateStateMove(f32 dt);
    void updateStateUTurn(bool entered);
    void updateStateHit(bool entered);
    void enterDead();
    void enterLocked();
    void updateStateClimb(bool entered);
    void updateStateTranchee(bool entered);
    void updateScriptedWalk(bool entered);
    void updateStrikeRun(bool entered, f32 dt);
    void updateDigFall();
    void updateMoveBlocked(const StringID& current);
    void updateMoveFree(f32 dt);
    // The wall actor is climbable and lies ahead in the facing direction.
    bool climbableWallAhead() const;
    // The auto-reach walk stopped against something: the interactive is
    // taken, given or refused.
    void handleAutoReachBump(f32 dt);

    // -1 while off.
    f32 m_runStopTimer = -1.0f;
    // Frames without horizontal pad input; frames of the braking phase.
    u32 m_stillFrames = 0;
    u32 m_brakeFrames = 0;
    Vec2d m_rootOrigin = Vec2d(0.0f, 0.0f);
    Vec2d m_rootOffset = Vec2d(0.0f, 0.0f);
    f32 m_rootScale = 1.0f;
    f32 m_runBlend = 0.0f;
    // The last of the three punch animations played.
    StringID m_lastPunchAnim;
    // The character moves this frame (STATE_MOVE).
    bool m_movingNow = false;

    // ---------------------------------------------------------------------
    // --- throwing and aiming ---
    // ---------------------------------------------------------------------
    // The item flies from start with that velocity under the item's gravity
    // and air friction: where it is after t seconds (phys may be null: no
    // forces).
    static Vec2d getAerialTrajectoryPositionEstimation(f32 t, const Vec2d& start, const Vec2d& velocity,
                                                       const StickToPolylinePhysComponent* phys);
    void updateThrow();
    // The aim origin: the item bone plus the held item's offset.
    Vec2d computeAimOrigin() const;
    // Steps d and e of the aim: strength towards its target, launch vector.
    void updateAimStrength(f32 dt, bool pad);
    // Places the six dots along the estimated flight, up to the first wall.
    void updateAimDots();

    static constexpr u32 k_hudAimElementA = 0xDAF7DDA3u;
    static constexpr u32 k_hudAimElementB = 0x0199C11Du;

    bool m_dragStarted = false;
    Vec2d m_aimOrigin = Vec2d(0.0f, 0.0f);
    Vec2d m_launchVector = Vec2d(0.0f, 0.0f);
    Vec2d m_padAimVector = Vec2d(0.0f, 0.0f);
    // The last direction of a non-zero drag or pad vector.
    Vec2d m_aimDirection = Vec2d(1.0f, 0.0f);
    f32 m_aimStrength = 0.0f;
    u8 m_dotCount = 0;
    f32 m_dotTimer = 0.0f;
    ActorRef m_thrownItem;
    bool m_throwStart = false;
    // Raised by the animation marker "MRK_AI_THROW": the item leaves the hand.
    bool m_throwReleaseMarker = false;

    // ---------------------------------------------------------------------
    // --- grab, give, heal, drive, barbed wire, celebrate, dog ---
    // ---------------------------------------------------------------------
    void updateGive(f32 dt);
    void exitGive();
    void enterHeal();
    void updateHeal(f32 dt);
    void exitHeal();
    void onExitDrive();
    void enterCelebrate();
    void updateCelebrate(f32 dt);
    void enterPlayWithDog();
    void updatePlayWithDog(f32 dt);
    void exitPlayWithDog();
    void updateLockAndPlayAnim(f32 dt);
    bool isOkToOpenWiki();
    bool isOkToOpenClue();
    bool isOkToOpenCharactersDiaries();
    // Places the character at the vehicle's driver position, bound to its
    // driver bone.
    void bindToVehicle(Actor& vehicle, const LKF_Vehicle& component);
    // The dog's actor held by the game manager, and its controller (null
    // without one).
    static Actor* getDogActor();
    static DOGController* getDogController();
    // LKF_EventObeyLD of the order kind to the dog from sender, for 5
    // seconds, interruptible (nothing without a dog).
    static void sendDogOrder(Actor* sender, u32 kind);
    // Strikes the target as the player: an avoidable hit at the same depth,
    // from origin in that direction.
    static void sendStrikeHit(Actor& self, Actor& target, const Vec2d& direction, const Vec2d& origin);
    // STATE_LOCKED is the current state or one of its parents.
    bool isLockedState() const;

    // The celebration animations, drawn by the shared generator (value mod 3).
    static constexpr u32 k_celebrateAnims[3] = {0xF332C2E1u, 0x160470D9u, 0x5EC34C78u};
    static constexpr u32 k_animPlayWithDog = 0x6B7423E2u;
    // The dog's activity of playing with its master.
    static constexpr u32 k_dogActivityPlay = 16;
    static constexpr u32 k_dogActivityFollow = 8;

    // The animation the state waits for (grab, give, lock-and-play).
    StringID m_stateAnim;
    // Animation markers of the use area these actions read.
    bool m_putMarker = false;
    bool m_receptacleDoneMarker = false;
    bool m_barbedWireMarker1 = false;
    bool m_barbedWireMarker2 = false;
    bool m_dogHadItem = false;
    bool m_itemFacingLeft = false;
    bool m_grabFacingLeft = false;
    f32 m_playTimer = 0.0f;
    bool m_celebrateSequenceStarted = false;
    ActorRef m_healActor;
    ActorRef m_vehicleActor;
    bool m_driverPlaced = false;
    u32 m_vehicleDriverAnim = 0;

    // ---------------------------------------------------------------------
    // --- using objects ---
    // ---------------------------------------------------------------------
    void onExitUse();
    // The STATE_USE rules of the transition step, by the used item's type.
    void transitionUse(f32 dt);
    void enterLever();
    void updateLever();
    void enterWheel();
    void updateWheel(f32 dt);
    void enterGenericInter();
    void updateGenericInter();
    void enterReceptacle();
    void exitReceptacle();
    void teleportOnEntryPos();
    void setCameraIgnoreZ(bool ignore);
    // Remembers the depth as the saved depth and moves to the interactive's.
    void takeInteractiveDepth();
    // Places the character at the interactive's position plus the
    // interaction offset in x, its physics disabled during the move.
    void placeAtInteractive(Actor& interactive, bool nearSide);
    // An EventGeneric of that id (the character as sender and parameter) to
    // the actor.
    void sendGenericTo(const ActorRef& target, const StringID& id);
    void sendActivateTo(const ActorRef& target);
    // The current animation is that one (finished: and it has finished).
    bool isPlaying(const StringID& anim) const;
    bool hasFinished(const StringID& anim) const;
    // Plays the animation, restarting it.
    void playAnimRestart(const StringID& anim);
    void updateButton();
    void updateRack();
    // The end of a use back to STATE_IDLE: depth restored, re-pick flag,
    // use-ended flag cleared.
    void endUseToIdle();

    // The use has started its exit; it may be ended by the player.
    bool m_useEnded = false;
    bool m_useReady = false;
    // Generic interactives: the action may start; it was activated.
    bool m_canAct = false;
    bool m_activated = false;
    bool m_wheelActivated = false;
    // The use's action has happened.
    bool m_useDone = false;
    // The receptacle's exchange happened.
    bool m_receptacleUseDone = false;
    // The button's "ON" was sent.
    bool m_buttonOnSent = false;

    // Animation markers (pulse markers are cleared at each marker event);
    // the state animation, the put, receptacle-done, barbed-wire and throw
    // markers are declared with the actions that read them.
    bool m_hitMarker = false;
    bool m_ladderMarker = false;
    bool m_stopMarker = false;
    bool m_goMarker = false;
    bool m_digMove = false;
    bool m_rackGiveMarker = false;
    bool m_genericActivateMarker = false;
    bool m_handleMarker = false;
    bool m_buttonOnMarker = false;
    bool m_moveSuspend = false;
    u8 m_releaseMarker = 0;
    u8 m_repairMarker = 0;

    // ---------------------------------------------------------------------
    // --- sub-states: dig, go-depth ---
    // ---------------------------------------------------------------------
    // The five sub-states, created in the constructor in this order and
    // deleted in the destructor.
    LadderState* m_ladderState = nullptr;
    MineState* m_mineState = nullptr;
    PushPullState* m_pushPullState = nullptr;
    DigState* m_digState = nullptr;
    GoDepthState* m_goDepthState = nullptr;
    // A ray straight down from the character's position hits something.
    bool isGroundUnder();
    // The dig is stopped by a trench (kind 5) that nothing near lets through.
    bool m_trancheeBlock = false;

    // ---------------------------------------------------------------------
    // --- sub-states: ladder, mine, push-pull ---
    // ---------------------------------------------------------------------
    // Ladder: the reference point the hand is measured against (the top or
    // bottom snap bone of the ladder), the markers the character's
    // animation raises (ladder interactive, trap door), the flag raised when
    // the character is back on the ground, the second move vector and the
    // pending pad angle (-1: none) cleared when the ladder is left.
    Vec2d m_ladderRefPoint = Vec2d(0.0f, 0.0f);
    bool m_trapDoorMarker = false;
    Vec2d m_secondMoveVector = Vec2d(0.0f, 0.0f);
    f32 m_pendingPadAngle = -1.0f;
    // Mine: the defuse step runs (the next touch defuses or sets off).
    bool m_mineDefuseStep = false;
    // Push-pull: the time the current move has run, the use was released,
    // the release is forced (generic event), the current touch has moved.
    f32 m_pushTimer = 0.0f;
    bool m_useReleased = false;
    bool m_forcedRelease = false;
    bool m_touchMoved = false;
};
} // namespace ZOR
