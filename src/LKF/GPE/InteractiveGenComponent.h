#pragma once

#include "LKF/Interaction/InGameInteraction.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// What makes an actor a usable item of the level: something the player
// character or the dog can pick up, carry, use, climb, switch or hand over.
// It holds the item's interaction record (registered with the
// InteractionManager while the component is active), its status (free,
// taken, cooling down), who may use it (user mask: 1 the dog, 2 the player),
// its item type and interaction kind, and where the character stands, where
// the action button shows and how the item is carried.

namespace ZOR
{
class Actor;

class LKF_InteractiveGenComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveGenComponent, ActorComponent)

public:
    enum Status : u32
    {
        Status_Free = 0,
        Status_Taken = 1,
        Status_CoolDown = 2,
    };

    // User mask bits.
    static constexpr u32 User_Dog = 0x01u;
    static constexpr u32 User_Player = 0x02u;
    // Option bits of the flags word.
    static constexpr u32 Flag_NoGenericOnGoDepth = 0x02u;
    static constexpr u32 Flag_DogFetchable = 0x08u;
    static constexpr u32 Flag_Carried = 0x10u;
    static constexpr u32 Flag_BlocksUse = 0x40u;
    // Interaction kinds the characters start.
    static constexpr u32 Kind_Grab = 8;
    static constexpr u32 Kind_Use = 9;
    static constexpr u32 Kind_Dog = 11;
    static constexpr u32 Kind_GoDepth = 17;
    static constexpr u32 Kind_Receptacle = 19;
    static constexpr u32 Kind_GrabOption = 22;
    static constexpr u32 Kind_PutDown = 23;
    // Vertical swipe settings (3: follows from the positions).
    static constexpr u32 Swipe_Computed = 3;

    LKF_InteractiveGenComponent() = default;
    ~LKF_InteractiveGenComponent() override;

    // The interactive of the actor behind the handle, or null (no actor, or
    // an actor without one).
    static LKF_InteractiveGenComponent* of(const ActorRef& ref);

    bool needsUpdate() const override { return true; }
    // Keeps the record's position on the actor.
    void Update(f32 dt) override;
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Registers for LKF_EventInteractiveFlag.
    void onFinalizeLoad() override;
    // LKF_EventInteractiveFlag (selectable, collision): see setPushable.
    void onEvent(Event* event) override;
    // The pad code starts at 0 for a pushable item, 1 otherwise; the record
    // is registered (position, offset, radius, priority, mask).
    void onBecomeActive() override;
    // Unregisters the record.
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;

    // Active items are registered with the manager; inactive ones are not.
    bool isActive() const { return m_active; }
    void setActive(bool active);

    u32 getStatus() const { return m_status; }
    bool isFree() const { return m_status == Status_Free; }
    void setStatus(u32 status) { m_status = status; }

    // Who may use the item (1 the dog, 2 the player); copied to the record.
    u32 getUserMask() const { return m_userMask; }
    void setUserMask(u32 mask);
    bool isUsableByPlayer() const { return (m_userMask & User_Player) != 0; }
    bool isUsableByDog() const { return (m_userMask & User_Dog) != 0; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isSingleUse() const { return m_singleUse; }
    void setSingleUse(bool singleUse) { m_singleUse = singleUse; }
    // A single-use item that was used can no longer be chosen.
    bool isUsed() const { return m_used; }
    void setUsed(bool used) { m_used = used; }
    // The player considers an item of interaction kind 22 only when set.
    bool getKindOptionPlayer() const { return m_kindOptionPlayer; }
    void setKindOptionPlayer(bool on) { m_kindOptionPlayer = on; }
    bool getKindOptionDog() const { return m_kindOptionDog; }
    void setKindOptionDog(bool on) { m_kindOptionDog = on; }

    u32 getItemType() const { return m_itemType; }
    void setItemType(u32 itemType) { m_itemType = itemType; }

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
    // The generic events a passage sends to its linked children while the
    // dog goes through it: 1 as it enters, 2 as it comes out (an invalid id
    // sends nothing).
    void setGenericEventId(u8 which, const StringID& id);
    void sendEventGeneric(u8 which) const;
    // Tells the puzzle this item is a brick of that it was switched on or
    // off: an LKF_PuzzleBrickEvent (the item's actor as sender) to its
    // linked children, or to every listener without a link component.
    void sendPuzzleBrickEvent(bool active) const;
    // The dog stays hidden at the exit while the master is at another depth.
    bool getMasterDepthOption() const { return m_masterDepthOption; }
    void setMasterDepthOption(bool on) { m_masterDepthOption = on; }
    // The cool-down of the item (-1: none).
    bool needCoolDown() const { return m_coolDown != -1.0f; }
    void setCoolDown(f32 coolDown) { m_coolDown = coolDown; }
    u32 getInteractKind() const { return m_interactKind; }
    void setInteractKind(u32 kind) { m_interactKind = kind; }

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
    void setEntryOffset(const Vec2d& offset) { m_entryOffset = offset; }
    // The priority override when set, else the item's own priority.
    u32 getItemPriority() const { return m_priorityOverride != 0 ? m_priorityOverride : m_priority; }
    void setPriority(u32 priority);
    void setPriorityOverride(u32 priority);

    // The pad selection state (pad code: -1, 0, 1 or 2) and the level flag
    // (pushable), both set by LKF_EventInteractiveFlag.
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

    // What the dog reads of an interactive it works on: the size value that
    // places it at a draggable object, and the reward a dig spot gives once
    // (GiveReward answers the reward actor the first time, none after).
    f32 getDogPlaceSize() const { return m_dogPlaceSize; }
    void setDogPlaceSize(f32 size) { m_dogPlaceSize = size; }
    bool isRewardGiven() const { return m_rewardGiven; }
    void setRewardActor(const ActorRef& reward) { m_rewardActor = reward; }
    ActorRef GiveReward();

    // Light items may be kept at the waist, except item types 4, 13, 17
    // and 18.
    bool canBeKeptAtWaist() const;
    // Item types 1, 2, 7, 28 to 32 and 35 can be thrown.
    bool isThrowable() const;
    // Whether the item shows its bubble to that character (every item
    // agrees; kinds of items may refuse).
    virtual bool agreesToDisplayFeedback(const Actor* player) const;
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

    // The character walks to it by itself.
    bool getAutoReach() const { return m_autoReach; }
    void setAutoReach(bool on) { m_autoReach = on; }
    // The character walks to it when its bubble is tapped.
    bool getWalkTo() const { return m_walkTo; }
    void setWalkTo(bool on) { m_walkTo = on; }
    // Side the character uses it from (0 free, 1, 2).
    u32 getSide() const { return m_side; }
    void setSide(u32 side) { m_side = side; }
    // Touch size of an item while a carrier offers it (the dog's mouth).
    const Vec2d& getShapeSize() const { return m_shapeSize; }
    void setShapeSize(const Vec2d& size) { m_shapeSize = size; }
    // Switches the interactive off for good (its carrier was told to drop it
    // unactivated).
    virtual void unactivate() { setActive(false); }
    bool isClimbable() const { return m_climbable; }
    void setClimbable(bool climbable) { m_climbable = climbable; }
    // Swipe that uses a depth passage (0, 1, 2); when computed (3): 1 when
    // the first linked actor lies more than 0.105 deeper than the item, 0
    // when not, 3 without a linked actor.
    u32 getVerticalSwipe() const;
    void setVerticalSwipe(u32 swipe) { m_verticalSwipe = swipe; }
    u32 getFlags() const { return m_flags; }
    void setFlags(u32 flags) { m_flags = flags; }
    bool hasFlag(u32 flag) const { return (m_flags & flag) != 0; }

    // Feedback: display mode (1 none, 2 highlight, 3 marker), the button
    // offsets (touch, pad, dog button), the touch icon (-1: none), the pad
    // icon.
    u32 getDisplayMode() const { return m_displayMode; }
    void setDisplayMode(u32 mode) { m_displayMode = mode; }
    const Vec2d& getTouchButtonOffset() const { return m_touchButtonOffset; }
    void setTouchButtonOffset(const Vec2d& offset) { m_touchButtonOffset = offset; }
    const Vec2d& getPadButtonOffset() const { return m_padButtonOffset; }
    void setPadButtonOffset(const Vec2d& offset) { m_padButtonOffset = offset; }
    const Vec2d& getThirdButtonOffset() const { return m_thirdButtonOffset; }
    void setThirdButtonOffset(const Vec2d& offset) { m_thirdButtonOffset = offset; }
    // Where the action button shows: the actor's 2D position plus the
    // touch-button offset (the pad-button one with a pad), x mirrored while
    // the actor is flipped. A ladder's button follows the main character's
    // height instead: (x, its y - offset y) while the character stands above
    // the ladder's position, (x, its y + 2) otherwise.
    Vec2d getButtonPos(bool padConnected) const;
    i32 getMobileFeedbackIconIndex() const { return m_touchIcon; }
    void setMobileFeedbackIconIndex(i32 icon) { m_touchIcon = icon; }
    bool hasPadIcon() const { return m_padIcon >= 0; }
    i32 getPadIcon() const { return m_padIcon; }
    void setPadIcon(i32 icon) { m_padIcon = icon; }

    // The item is taken in hand, and let go.
    virtual void onGrab() { m_grabbed = true; }
    virtual void onRelease() { m_grabbed = false; }
    bool isGrabbed() const { return m_grabbed; }
    // The user left it midway (a lock, a death): the interactive goes back to
    // rest. The base lets go of it; the kinds with states of their own add
    // theirs.
    virtual void onReset()
    {
        m_grabbed = false;
        setStatus(Status_Free);
    }

    // What a generic interactive (item type 26) has its user do: the enter,
    // action and exit animations of the user (invalid: none), the wanted
    // direction that starts the action, the interactive's own action
    // animation (invalid: none), the pad rumble kind, whether the user is
    // placed at the entry position, the cool-down (-1: none) and whether it
    // rests in its set position.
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
    u32 getRumbleId() const { return m_rumbleId; }
    void setRumbleId(u32 id) { m_rumbleId = id; }
    bool isTeleportToEntry() const { return m_teleportToEntry; }
    void setTeleportToEntry(bool on) { m_teleportToEntry = on; }
    f32 getUseCoolDown() const { return m_useCoolDown; }
    void setUseCoolDown(f32 seconds) { m_useCoolDown = seconds; }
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
    bool isRegistered() const { return m_registered; }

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
    bool isCarriable() const { return m_carriable; }
    void setCarriable(bool carriable) { m_carriable = carriable; }
    bool isDogEnabled() const { return m_dogEnabled; }
    void setDogEnabled(bool enabled) { m_dogEnabled = enabled; }
    u32 getSubKind() const { return m_subKind; }
    void setSubKind(u32 subKind) { m_subKind = subKind; }

protected:
    void registerInteraction();
    void unregisterInteraction();

    InGameInteraction m_interaction;
    f32 m_depthOffset = 0.0f;
    bool m_keepItem = false;
    bool m_registered = false;
    bool m_active = true;
    u32 m_status = Status_Free;
    u32 m_userMask = User_Player;
    bool m_enabled = true;
    bool m_singleUse = false;
    bool m_used = false;
    bool m_kindOptionPlayer = true;
    bool m_kindOptionDog = false;
    u32 m_itemType = 2;
    GoDepthSettings m_goDepthSettings;
    StringID m_genericEventIds[2];
    bool m_masterDepthOption = false;
    f32 m_coolDown = -1.0f;
    u32 m_interactKind = Kind_Use;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_touchRadius = 1.0f;
    f32 m_interactionDistance = 0.0f;
    Vec2d m_entryOffset = Vec2d(0.0f, 0.0f);
    u32 m_priority = 0;
    u32 m_priorityOverride = 0;
    i32 m_padCode = 1;
    bool m_pushable = false;
    bool m_collisionEnabled = true;
    bool m_droppable = true;
    bool m_heavy = false;
    ActorRef m_spawnerRef;
    f32 m_dogPlaceSize = 0.0f;
    ActorRef m_rewardActor;
    bool m_rewardGiven = false;
    f32 m_handCarryAngle = 0.0f;
    f32 m_waistCarryAngle = 0.0f;
    u32 m_grabFlipMode = 0;
    Vec2d m_waistOffset = Vec2d(0.0f, 0.0f);
    bool m_waistFlip = false;
    bool m_autoReach = true;
    bool m_walkTo = true;
    u32 m_side = 0;
    Vec2d m_shapeSize = Vec2d(0.0f, 0.0f);
    bool m_climbable = false;
    u32 m_verticalSwipe = Swipe_Computed;
    u32 m_flags = 0;
    u32 m_displayMode = 2;
    Vec2d m_touchButtonOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_padButtonOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_thirdButtonOffset = Vec2d(0.0f, 0.0f);
    i32 m_touchIcon = -1;
    i32 m_padIcon = -1;
    bool m_grabbed = false;
    StringID m_enterAnim;
    StringID m_actionAnim;
    StringID m_exitAnim;
    u32 m_actionDirection = 0;
    StringID m_ownActionAnim;
    u32 m_rumbleId = 0;
    bool m_teleportToEntry = false;
    f32 m_useCoolDown = -1.0f;
    bool m_inSetPosition = false;
    u32 m_dogButtonIndex = DogButtonFree;
    f32 m_maxOrderHeight = 2.0f;
    bool m_carriable = false;
    bool m_dogEnabled = true;
    u32 m_subKind = 0;
    StringID m_dogAnims[2];
};

class LKF_InteractiveGenComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveGenComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_InteractiveGenComponent)
};
} // namespace ZOR
