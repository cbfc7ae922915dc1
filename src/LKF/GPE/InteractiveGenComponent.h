#pragma once

#include "LKF/Interaction/InGameInteraction.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/EventSender.h"

// What makes an actor a usable item of the level: something the player
// character or the dog can pick up, carry, use, climb, switch or hand over.
// It holds the item's interaction record (registered with the
// InteractionManager while the component is active), its status (free,
// taken, cooling down), its activated flag, who may use it (mask: 1 the dog,
// 2 the player, 0x20 a dog order button), its item type and interaction kind,
// and where the character stands, where the action button shows and how the
// item is carried. The mask and the priority follow from the kind and the
// item type (LKF_ItemTypeRules.h) and are computed once per registration.

namespace ZOR
{
class Actor;
class CSerializerObject;
class Event;
class PhysShape;

// A u32 enumeration cooked through the i32 form; a descriptor serializer is
// given the declared values. The game's interactive templates share it.
void serializeEnumWithValues(CSerializerObject* serializer, const char* name, u32& value, const i32* values, u32 count);
template <u32 N>
void serializeEnumWithValues(CSerializerObject* serializer, const char* name, u32& value, const i32 (&values)[N])
{
    serializeEnumWithValues(serializer, name, value, values, N);
}

class LKF_InteractiveGenComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveGenComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Status : u32
    {
        Status_Free = 0,
        Status_Taken = 1,
        Status_CoolDown = 2,
    };

    // Mask bits.
    static constexpr u32 User_Dog = 0x01u;
    static constexpr u32 User_Player = 0x02u;
    // Option bits of the flags word.
    static constexpr u32 Flag_NoGenericOnGoDepth = 0x02u;
    static constexpr u32 Flag_DogFetchable = 0x08u;
    static constexpr u32 Flag_Carried = 0x10u;
    static constexpr u32 Flag_BlocksUse = 0x40u;
    // Interaction kinds.
    static constexpr u32 Kind_Grab = 8;
    static constexpr u32 Kind_Use = 9;
    static constexpr u32 Kind_Dog = 11;
    static constexpr u32 Kind_GoDepth = 17;
    static constexpr u32 Kind_Receptacle = 19;
    static constexpr u32 Kind_GrabOption = 22;
    static constexpr u32 Kind_PutDown = 23;
    // Vertical swipe settings (3: follows from the positions).
    static constexpr u32 Swipe_Computed = 3;
    // Item types with a behaviour of their own in the base.
    static constexpr u32 ItemType_Lever = 6;
    static constexpr u32 ItemType_Generic = 26;
    static constexpr u32 ItemType_Pulse = 27;

    LKF_InteractiveGenComponent();
    ~LKF_InteractiveGenComponent() override;

    // The interactive of the actor behind the handle, or null (no actor, or
    // an actor without one).
    static LKF_InteractiveGenComponent* of(const ActorRef& ref);

    bool needsUpdate() const override { return true; }
    // The record follows the actor; a change of the activated flag is told
    // to the puzzle (item type 27 falls back at once); cool-down and active
    // duration run down.
    void Update(f32 dt) override;
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    void onEvent(Event* event) override;
    // Registers the record once (mask and priority computed then); a second
    // call while registered changes nothing.
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    // Takes the actor's rest colour and the linked pieces tagged "FEEDBACK"
    // with theirs.
    void onResourceReady() override;

    // ---- virtual operations of usable items
    // Back to the start: not activated, enabled as at start.
    virtual void onReset();
    // Spawns the found-collectible display actor (displayActorPath) at the
    // item's place.
    virtual void startDisplay();
    virtual bool canFreeInteractiveGen() const { return m_status != Status_CoolDown; }
    // 2 starts the cool-down; 0 from 1 with a cool-down cools down first.
    virtual void setStatus(u32 status);
    virtual bool agreesToDisplayFeedback(const Actor* player) const;
    // The container that spawned the item frees it (false without one).
    virtual bool freeSpawner();
    virtual void onGrab();
    virtual void onRelease();
    virtual bool isThereItemInPlace() const { return false; }
    bool needCoolDown() const { return m_coolDownDuration > 0.0f; }
    virtual void unactivate();
    // Applies the highlight colour to the actor and its feedback pieces.
    virtual void ComputeFX();
    virtual void activate();

    // ---- highlight
    // The player proposes the item (a pulse), or a short flash runs.
    bool isFeedbackDisplayed() const { return m_feedbackDisplayed; }
    bool isFeedbackFlash() const { return m_feedbackFlash; }
    f32 getPulseTime() const { return m_pulseTime; }
    const Color& getCurrentColor() const { return m_currentColor; }
    void setHighlightColor(const Color& color) { m_highlightColor = color; }
    // The highlight of a frame: none in veteran mode or for feedback modes
    // 1 and 3; the pulse while proposed (with a pad, or on small screens
    // while the item is free), the flash, or the rest colours back.
    void UpdateFX(f32 dt);
    // Gives the actor and its pieces their rest colours back.
    void applyColorLoaded();
    // Takes the colours the actor and its pieces have now as their rest
    // colours (a frieze's colour factor).
    void updateColorAtLoaded();
    // On small screens: whether the item is free to be proposed (not taken,
    // not held by the player, not carried by the dog).
    bool DisplayFXForPhone();
    // Forgets (and destroys) the marker actor; with the flag the collectible
    // counts as taken.
    void clearCollectibleActor(bool collected);
    // Binds the actor to the first linked actor carrying the tag (its
    // physics off while bound), or unbinds it from such a parent.
    void LinkBinding_Set(const StringID& tag, bool inheritFlip, bool inheritScale, bool inheritAlpha,
                         bool destroyWithParent);
    void LinkBinding_Unset(const StringID& tag);

private:
    // The actor's polyline is enabled exactly while collisionEnabled is set.
    void applyCollisionEnabled();
    // Step 7 of the update on small screens: starts and shows the
    // found-collectible display once the player holds the item.
    void updateFoundDisplay();
    bool isInMainPlayersHand() const;
    // A spawn of that actor at the position in this actor's root scene, with
    // its flip (null when nothing can spawn it).
    Actor* spawnBeside(const Path& path, const Vec3d& pos) const;
    static bool isSpecialLevelPickable(const Actor& actor);

public:
    // Switches the actor's occluder on or off and puts the actor just in
    // front of the main player (on) or just behind him (off); nothing
    // without an occluder.
    void ActivateOccluder(bool on);
    // Stacking: while its physics touches another usable item from above,
    // the item is bound to it (its own stick physics off); with no contact
    // it is unbound.
    void updateHierarchy();
    const ActorRef& getParentInteractive() const { return m_parentInteractive; }
    bool isStackOnInteractive() const { return m_stackOnInteractive; }
    // Set at load for the one pickable the player carries specially on its
    // level.
    bool hasSpecialLevelFlag() const { return m_specialLevelFlag; }
    // The found-collectible display: whether it is still to be shown, and
    // the actor startDisplay spawned for it.
    bool isDisplayPending() const { return m_displayPending; }
    const ActorRef& getDisplayActor() const { return m_displayActor; }
    void setDisplayActorPath(const Path& path) { m_displayActorPath = path; }

    // Registered items are offered by the manager.
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isRegistered() const { return m_registered; }

    u32 getStatus() const { return m_status; }
    bool isFree() const { return m_status == Status_Free; }
    // Seconds of cool-down left (-1 once a cool-down ended).
    f32 getCoolDownLeft() const { return m_coolDownLeft; }
    f32 getCoolDownDuration() const { return m_coolDownDuration; }
    void setCoolDown(f32 seconds) { m_coolDownDuration = seconds; }

    bool isActivated() const { return m_activated; }
    void setActivated(bool activated) { m_activated = activated; }
    f32 getActiveTimeLeft() const { return m_activeTimeLeft; }
    f32 getActiveDuration() const { return m_activeDuration; }
    void setActiveDuration(f32 seconds) { m_activeDuration = seconds; }

    // The mask in use (copied to the record). Setting it in code stands for
    // a custom mask of the data: it survives the next registration.
    u32 getUserMask() const { return m_userMask; }
    void setUserMask(u32 mask);
    bool isUsableByPlayer() const { return (m_userMask & User_Player) != 0; }
    bool isUsableByDog() const { return (m_userMask & User_Dog) != 0; }
    u32 getCustomMask() const { return m_customMask; }
    void setCustomMask(u32 mask, bool use)
    {
        m_customMask = mask;
        m_useCustomMask = use;
    }
    void setPlayerMaskOnPickUp(bool on) { m_playerMaskOnPickUp = on; }
    bool usesCustomMask() const { return m_useCustomMask; }
    // The mask and the record's highlight flag the kind and item type give.
    u32 computeMask(bool& highlight);

    bool isEnabled() const { return m_enabled; }
    // Whether gun shots hit the item (true unless the level says otherwise).
    bool isShootable() const { return m_shootable; }
    void setShootable(bool shootable) { m_shootable = shootable; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabledAtStart() const { return m_enabledAtStart; }
    void setEnabledAtStart(bool enabled) { m_enabledAtStart = enabled; }
    bool isSingleUse() const { return m_singleUse; }
    void setSingleUse(bool singleUse) { m_singleUse = singleUse; }
    bool isShotTarget() const { return m_shotTarget; }
    // The player considers an item of interaction kind 22 only when set.
    bool getKindOptionPlayer() const { return m_kindOptionPlayer; }
    void setKindOptionPlayer(bool on) { m_kindOptionPlayer = on; }
    bool getKindOptionDog() const { return m_kindOptionDog; }
    void setKindOptionDog(bool on) { m_kindOptionDog = on; }

    u32 getItemType() const { return m_itemType; }
    void setItemType(u32 itemType) { m_itemType = itemType; }
    // An item type field of data (the enumeration form with its declared
    // values), for the components that store one.
    static void serializeItemTypeField(CSerializerObject* serializer, const char* name, u32& type);
    u32 getInteractKind() const { return m_interactKind; }
    void setInteractKind(u32 kind) { m_interactKind = kind; }

    // The move into depth of a go-depth interactive: fade-out, fade-in and
    // wait times and the camera-glide time (seconds; the camera glides only
    // for a positive time), and whether the move is broadcast.
    struct GoDepthSettings
    {
        f32 fadeOutTime = 0.5f;
        f32 fadeInTime = 0.5f;
        f32 waitTime = 0.0f;
        f32 zoomTime = 0.0f;
        bool broadcast = false;
    };
    const GoDepthSettings& getGoDepthSettings() const { return m_goDepthSettings; }
    void setGoDepthSettings(const GoDepthSettings& settings) { m_goDepthSettings = settings; }
    // The five go-depth parameters of the data (kind 17).
    f32 getGoDepthParam(u32 index) const { return index < 5 ? m_goDepthParams[index] : 0.0f; }
    // The events sent to the linked children by sendEventGeneric(1) and
    // (2); setGenericEventId makes an EventGeneric of that id (an invalid id
    // removes the event).
    void setGenericEventId(u8 which, const StringID& id);
    const Event* getGenericEvent(u8 which) const;
    void sendEventGeneric(u8 which) const;
    // Fires the on or off sender, then tells the puzzle this item is a brick
    // of: an LKF_PuzzleBrickEvent (the item's actor as sender) to its linked
    // children, or to every listener without a link component.
    void sendPuzzleBrickEvent(bool active) const;
    // The go-depth flag of the data (kind 17).
    bool getMasterDepthOption() const { return m_masterDepthOption; }
    void setMasterDepthOption(bool on) { m_masterDepthOption = on; }

    // Offset of the interaction point from the actor (x: horizontal offset).
    f32 getOffsetX() const { return m_offset.x; }
    const Vec2d& getOffset() const { return m_offset; }
    void setOffset(const Vec2d& offset);
    f32 getTouchRadius() const { return m_touchRadius; }
    void setTouchRadius(f32 radius);
    // Distance at which the character uses the item.
    f32 getInteractionDistance() const { return m_interactionDistance; }
    void setInteractionDistance(f32 distance) { m_interactionDistance = distance; }
    // Where the character stands to use it: the actor's position plus the
    // entry offset (x mirrored while the actor is flipped).
    Vec2d getEntryPos() const;
    const Vec2d& getEntryOffset() const { return m_entryOffset; }
    void setEntryOffset(const Vec2d& offset)
    {
        m_entryOffset = offset;
        m_entryOffsetXNow = offset.x;
    }
    // The priority the item is chosen with (LKF_ItemTypeRules.h).
    u32 getItemPriority() const;
    u32 getItemPriorityDependingOnItem(u32 base) const;
    u32 getPriorityOverride() const { return m_priorityOverride; }
    void setPriorityOverride(u32 priority);

    // The pad selection state (-1, 0, 1 or 2) and the pushable flag, both
    // set by LKF_EventInteractiveFlag.
    i32 getPadCode() const { return m_padCode; }
    void setPadCode(i32 code) { m_padCode = code; }
    bool getLevelFlag() const { return m_pushable; }
    void setLevelFlag(bool pushable) { m_pushable = pushable; }
    bool isCollisionEnabled() const { return m_collisionEnabled; }
    // The level makes the item pushable or not, with or without collision:
    // pushable forces the collision on and moves the pad code to -1 (from -1
    // or 1) or 0; not pushable moves it to 1 (from -1 or 1) or 2.
    void setPushable(bool pushable, bool collision);

    // A heavy item may be put down.
    bool isDroppable() const { return m_droppable; }
    void setDroppable(bool droppable) { m_droppable = droppable; }
    bool isHeavy() const { return m_heavy; }
    void setHeavy(bool heavy) { m_heavy = heavy; }
    // The container the item came from (invalid: none).
    const ActorRef& getSpawnerRef() const { return m_spawnerRef; }
    void setSpawnerRef(const ActorRef& spawner) { m_spawnerRef = spawner; }
    // Factor of the handle bone's orientation that places a stick on a
    // lever it repairs (1 unless the data sets one).
    f32 getLeverParam() const { return m_useLeverParam ? m_leverParam : 1.0f; }
    void setLeverParam(f32 factor)
    {
        m_useLeverParam = true;
        m_leverParam = factor;
    }

    // What the dog reads of an interactive it works on: the size value that
    // places it at a draggable object.
    f32 getDogPlaceSize() const { return m_dogPlaceSize; }
    void setDogPlaceSize(f32 size) { m_dogPlaceSize = size; }
    // Rewards: the linked children tagged "tag" (paused until given), or the
    // reward actor set in code. GiveReward answers the first reward once.
    bool isRewardGiven() const { return m_rewardGiven; }
    void setRewardActor(const ActorRef& reward) { m_rewardActor = reward; }
    ActorRef GiveReward();
    void HideReward();

    bool canBeKeptAtWaist() const;
    bool isThrowable() const;
    // The touch feedback icon (-1: none).
    i32 getMobileFeedbackIconIndex() const;
    // Whether the animation has finished when it is the actor's current one;
    // true when another one plays or the actor has no animation.
    bool isAnimFinished(const StringID& anim) const;
    // Hand carry angle (radians, the same for both facings).
    f32 getHandCarryAdjustAngle(bool flipped) const;
    // Waist carry angle (stored in degrees), in radians, negated while the
    // carrier is flipped.
    f32 getWaistCarryAdjustAngle(bool flipped) const;
    void setCarryAngles(f32 handRadians, f32 waistDegrees)
    {
        m_handCarryAngle = handRadians;
        m_waistCarryAngle = waistDegrees;
    }
    // The flip the carrier takes when it grabs the item, by grab flip mode:
    // 0 not flipped, 1 flipped, 2 the carrier's flag, 3 its opposite, other
    // modes the item actor's flip.
    bool getEnteringFlipFromActorWhenGrabbed(bool carrierFlipped) const;
    u32 getGrabFlipMode() const { return m_grabFlipMode; }
    void setGrabFlipMode(u32 mode) { m_grabFlipMode = mode; }
    const Vec2d& getWaistOffset() const { return m_waistOffset; }
    void setWaistOffset(const Vec2d& offset) { m_waistOffset = offset; }
    bool getWaistFlip() const { return m_waistFlip; }
    void setWaistFlip(bool flip) { m_waistFlip = flip; }
    // The switch angle (radians): the data's when set, else the actor's.
    f32 Switch_GetAngle() const;
    void setSwitchAngle(f32 degrees)
    {
        m_useSwitchAngle = true;
        m_switchAngle = degrees;
    }

    // The character walks to it by itself.
    bool getAutoReach() const { return m_autoReach; }
    void setAutoReach(bool on) { m_autoReach = on; }
    // The character walks to it when its bubble is tapped.
    bool getWalkTo() const { return m_walkTo; }
    void setWalkTo(bool on) { m_walkTo = on; }
    // Side the character uses it from (the run-time symmetry: 0 free, 1, 2).
    u32 getSide() const { return m_side; }
    void setSide(u32 side) { m_side = side; }
    u32 getSymmetry() const { return m_symmetry; }
    // Touch size of an item while a carrier offers it (the dog's mouth).
    const Vec2d& getShapeSize() const { return m_shapeSize; }
    void setShapeSize(const Vec2d& size) { m_shapeSize = size; }
    bool isClimbable() const { return m_climbable; }
    void setClimbable(bool climbable) { m_climbable = climbable; }
    // Whether a character may take it in hand now (a grab, forced or not,
    // leaves it where it is while this is clear). Run-time state, set by
    // whoever holds the item back; true until then.
    bool isGrabbableNow() const { return m_grabbableNow; }
    void setGrabbableNow(bool grabbable) { m_grabbableNow = grabbable; }
    // Swipe that uses a depth passage (0, 1, 2); when computed (3): 1 when
    // the first linked actor lies more than 0.105 deeper than the item, 0
    // when not, 3 without a linked actor.
    u32 getVerticalSwipe() const;
    void setVerticalSwipe(u32 swipe) { m_verticalSwipe = swipe; }
    u32 getFlags() const { return m_flags; }
    void setFlags(u32 flags) { m_flags = flags; }
    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }

    // Feedback: display mode (1 none, 2 highlight, 3 collectible marker),
    // the button offsets (touch, pad, dog button; a pad or dog offset of 0
    // in the data takes the touch one), the icon override (-1: none), the
    // pad icon.
    u32 getDisplayMode() const { return m_displayMode; }
    void setDisplayMode(u32 mode) { m_displayMode = mode; }
    u32 getFeedbackKind() const { return m_feedbackKind; }
    const Vec2d& getTouchButtonOffset() const { return m_touchButtonOffset; }
    void setTouchButtonOffset(const Vec2d& offset) { m_touchButtonOffset = offset; }
    const Vec2d& getPadButtonOffset() const { return m_padButtonOffset; }
    void setPadButtonOffset(const Vec2d& offset) { m_padButtonOffset = offset; }
    const Vec2d& getThirdButtonOffset() const { return m_thirdButtonOffset; }
    void setThirdButtonOffset(const Vec2d& offset) { m_thirdButtonOffset = offset; }
    // Where the action button shows: the actor's 2D position plus the
    // touch-button offset (the pad-button one with a pad), x mirrored while
    // the actor is flipped, y raised by 0.145 on small-screen devices. A
    // ladder's button follows the main character's height instead: (x, its
    // y - offset y) while the character stands above the ladder's position,
    // (x, its y + 2) otherwise.
    Vec2d getButtonPos(bool padConnected) const;
    void setMobileFeedbackIconIndex(i32 icon) { m_touchIcon = icon; }
    bool hasPadIcon() const { return m_padIcon >= 0; }
    i32 getPadIcon() const { return m_padIcon; }
    void setPadIcon(i32 icon) { m_padIcon = icon; }
    // Set from outside on small-screen devices (1 or 2).
    i32 getPhoneMode() const { return m_phoneMode; }
    void setPhoneMode(i32 mode) { m_phoneMode = mode; }

    bool isGrabbed() const { return m_grabbed; }

    // What a generic interactive (item type 26) has its user do: the enter,
    // action and exit animations of the user (invalid: none), the mode that
    // starts the action, the interactive's own action animation (invalid:
    // none), the pad rumble kind, whether the user is placed at the entry
    // position and whether it rests in its set position.
    const StringID& getEnterAnim() const { return m_enterAnim; }
    const StringID& getActionAnim() const { return m_actionAnim; }
    const StringID& getExitAnim() const { return m_exitAnim; }
    void setUserAnims(const StringID& enter, const StringID& action, const StringID& exit)
    {
        m_enterAnim = enter;
        m_actionAnim = action;
        m_exitAnim = exit;
    }
    u32 getActionDirection() const { return m_actionDirection; }
    void setActionDirection(u32 direction) { m_actionDirection = direction; }
    const StringID& getOwnActionAnim() const { return m_ownActionAnim; }
    void setOwnActionAnim(const StringID& anim) { m_ownActionAnim = anim; }
    // Stores the object's action animation and plays it from its start.
    void setActionAnim(const StringID& anim);
    u32 getRumbleId() const { return m_rumbleId; }
    void setRumbleId(u32 id) { m_rumbleId = id; }
    bool isTeleportToEntry() const { return m_teleportToEntry; }
    void setTeleportToEntry(bool on) { m_teleportToEntry = on; }
    bool isInSetPosition() const { return m_inSetPosition; }
    void setInSetPosition(bool on) { m_inSetPosition = on; }
    // Plays the animation on the interactive's own actor (when it has an
    // animation component).
    void playOwnAnim(const StringID& anim);

    // Depth of the item relative to the character that took it, kept while
    // it is carried and given back when it is put down.
    f32 getDepthOffset() const { return m_depthOffset; }
    void setDepthOffset(f32 offset) { m_depthOffset = offset; }
    // An item source (item types 8 and 58) that lets its taker keep the
    // item already in hand.
    bool getKeepItem() const { return m_keepItem; }
    void setKeepItem(bool keep) { m_keepItem = keep; }
    // The dog's animations at the interactive (a lever the dog pushes): the
    // first valid one is played; invalid ids stand for none.
    const StringID& getDogAnim(u32 index) const { return m_dogAnims[index < 2 ? index : 1]; }
    void setDogAnims(const StringID& first, const StringID& second)
    {
        m_dogAnims[0] = first;
        m_dogAnims[1] = second;
    }

    InGameInteraction& getInteraction() { return m_interaction; }
    const InGameInteraction& getInteraction() const { return m_interaction; }

    // What the dog's orders read: the order-button slot (0 to 3 fix it,
    // larger values leave the choice to the dog), the largest height
    // difference at which the dog is sent to the item, whether it is a
    // carriable item, whether the dog may be ordered to it, and the item's
    // sub-kind (compared with a container's content type).
    static constexpr u32 DogButtonFree = 0xFFFFFFFFu;
    u32 getDogButtonIndex() const { return m_dogButtonIndex; }
    void setDogButtonIndex(u32 index) { m_dogButtonIndex = index; }
    f32 getMaxOrderHeight() const { return m_maxOrderHeight; }
    void setMaxOrderHeight(f32 height) { m_maxOrderHeight = height; }
    f32 getDogOrderRange() const { return m_dogOrderRange; }
    bool isCarriable() const { return m_carriable; }
    void setCarriable(bool carriable) { m_carriable = carriable; }
    bool isDogEnabled() const { return m_dogEnabled; }
    void setDogEnabled(bool enabled) { m_dogEnabled = enabled; }
    u32 getSubKind() const { return m_subKind; }
    void setSubKind(u32 subKind) { m_subKind = subKind; }

protected:
    // The found-collectible display actor a startDisplay made.
    void setDisplayActor(const ActorRef& actor) { m_displayActor = actor; }

    void registerInteraction();
    void unregisterInteraction();
    // Sends the event to the linked children (with the tag when valid)
    // through the delayed-event handler.
    void sendToChildren(Event* event, const StringID& tag = StringID()) const;
    // Pauses or resumes the linked actors carrying the tag.
    void pauseTaggedChildren(const StringID& tag, bool pause) const;
    bool isOwnEvent(const Event* event) const;
    void initEventSenders();
    void SetFXColor(Pickable* piece, const Color& color) const;
    Color targetColor() const;
    // Whether the main player holds this item in hand or as its heavy item,
    // or the dog carries it.
    bool isHeldByPlayer() const;
    bool isCarriedByDog() const;

    InGameInteraction m_interaction;
    f32 m_depthOffset = 0.0f;
    bool m_keepItem = false;
    bool m_registered = false;
    bool m_active = true;
    bool m_eventsRegistered = false;
    u32 m_status = Status_Free;
    f32 m_coolDownDuration = 0.0f;
    f32 m_coolDownLeft = 0.0f;
    bool m_activated = false;
    bool m_lastSentActivated = false;
    f32 m_activeDuration = -1.0f;
    f32 m_activeTimeLeft = 0.0f;
    u32 m_userMask = 0;
    u32 m_customMask = 0;
    bool m_useCustomMask = false;
    bool m_playerMaskOnPickUp = true;
    bool m_enabled = true;
    bool m_shootable = true;
    bool m_enabledAtStart = true;
    bool m_singleUse = false;
    bool m_shotTarget = true;
    f32 m_reservedFloat = 0.0f;
    bool m_kindOptionPlayer = true;
    bool m_kindOptionDog = false;
    u32 m_itemType = 2;
    u32 m_interactKind = Kind_Use;
    GoDepthSettings m_goDepthSettings;
    f32 m_goDepthParams[5] = {1.2f, 0.5f, 0.3f, 0.2f, 0.3f};
    Event* m_events[2] = {nullptr, nullptr};
    mutable EventSender m_grabSender;
    mutable EventSender m_releaseSender;
    mutable EventSender m_onSender;
    mutable EventSender m_offSender;
    bool m_masterDepthOption = false;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_touchRadius = 1.0f;
    f32 m_interactionDistance = 0.0f;
    Vec2d m_entryOffset = Vec2d(0.0f, 0.0f);
    f32 m_entryOffsetXNow = 0.0f;
    u32 m_priorityOverride = 0;
    i32 m_padCode = 1;
    bool m_pushable = false;
    bool m_collisionEnabled = true;
    bool m_droppable = true;
    bool m_heavy = false;
    bool m_useSwitchAngle = false;
    f32 m_switchAngle = 0.0f;
    bool m_grabOption = false;
    bool m_useLeverParam = false;
    f32 m_leverParam = 1.0f;
    bool m_stackOnInteractive = false;
    ActorRef m_parentInteractive;
    ActorRef m_spawnerRef;
    f32 m_dogPlaceSize = 0.0f;
    ActorRef m_rewardActor;
    bool m_rewardGiven = false;
    f32 m_handCarryAngle = 0.0f;
    f32 m_waistCarryAngle = 0.0f;
    u32 m_grabFlipMode = 0;
    Vec2d m_waistOffset = Vec2d(0.0f, 0.0f);
    bool m_waistFlip = false;
    bool m_waistOption = true;
    bool m_autoReach = true;
    bool m_walkTo = true;
    u32 m_symmetry = 0;
    u32 m_side = 0;
    Vec2d m_shapeSize = Vec2d(0.0f, 0.0f);
    bool m_climbable = false;
    bool m_grabbableNow = true;
    u32 m_verticalSwipe = Swipe_Computed;
    u32 m_flags = 0;
    u32 m_displayMode = 2;
    Vec2d m_feedbackActorOffset = Vec2d(0.0f, 0.0f);
    bool m_feedbackOption = false;
    u32 m_feedbackKind = 3;
    bool m_sendGenericFromSelf = false;
    Vec2d m_touchButtonOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_padButtonOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_thirdButtonOffset = Vec2d(0.0f, 0.0f);
    i32 m_touchIcon = -1;
    i32 m_padIcon = -1;
    i32 m_phoneMode = 0;
    bool m_grabbed = false;
    StringID m_enterAnim;
    StringID m_actionAnim;
    StringID m_exitAnim;
    u32 m_actionDirection = 4;
    StringID m_ownActionAnim;
    u32 m_rumbleId = 0;
    bool m_teleportToEntry = false;
    bool m_inSetPosition = false;
    Path m_displayActorPath;
    ActorRef m_displayActor;
    bool m_grabbedSinceLoad = false;
    bool m_displayPending = true;
    bool m_specialLevelFlag = false;
    Color m_highlightColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool m_feedbackDisplayed = false;
    bool m_feedbackFlash = false;
    f32 m_pulseTime = 0.0f;
    Color m_currentColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_restColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    struct LinkActorFeedback
    {
        ObjectRef piece;
        Color restColor;
    };
    vector<LinkActorFeedback> m_feedbackList;
    ActorRef m_markerActor;
    bool m_collected = false;
    f32 m_friezeColorFactor = 0.1f;
    f32 m_carriedScale = 1.0f;
    Vec2d m_initialScale = Vec2d(1.0f, 1.0f);
    f32 m_mouthCarryParam = 0.0f;
    u32 m_dogButtonIndex = DogButtonFree;
    f32 m_maxOrderHeight = 2.0f;
    f32 m_dogOrderRange = 2.5f;
    bool m_carriable = false;
    bool m_dogEnabled = true;
    u32 m_subKind = 0;
    StringID m_dogAnims[2];
};

class LKF_InteractiveGenComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveGenComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_InteractiveGenComponent_Template() = default;
    ~LKF_InteractiveGenComponent_Template() override;
    // The touch and proximity shape (owned; may be null).
    const PhysShape* getDetectShape() const { return m_detectShape; }
    void setDetectShape(PhysShape* shape);
    const StringID& getButtonBone() const { return m_buttonBone; }

private:
    PhysShape* m_detectShape = nullptr;
    StringID m_buttonBone = StringID("B_Head");
};
} // namespace ZOR
