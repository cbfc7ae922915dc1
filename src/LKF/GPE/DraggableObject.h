#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A crate or cart the player character (or the dog) pushes and pulls along a
// straight rail in steps of fixed length. When it becomes active it takes its
// rail from its linked actors (cut to whole steps), tells the pushing
// character which ways it may move and which step comes next, slides down
// slopes by itself while nobody stands by it, plays a rolling animation and a
// movement sound loop, and answers a few generic events (knocked over,
// attach to a carrier, freeze, release, lock). The push itself belongs to the
// character's push-and-pull state, which also reads the move mode (0 push
// only, 1 pull only, 2 both), the option bits (0x40 refuses the use), the
// self-moving option, and writes the in-use flag and last-position record;
// the finished flag ends a use.

namespace ZOR
{
class LinkComponent;
class PhantomDetectorComponent;
class SoundComponent;
class StickToPolylinePhysComponent;
enum SoundPlayingID : u32;

class LKF_DraggableObject : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DraggableObject, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 Move_PushOnly = 0;
    static constexpr u32 Move_PullOnly = 1;
    static constexpr u32 Move_Both = 2;

    static constexpr u32 Option_NoUse = 0x40;
    // A draggable of this item type is brought down for good by a knock.
    static constexpr u32 ItemType_Down = 20;
    // The margin kept from each rail end.
    static constexpr f32 STEP_DELTA = 0.1f;
    // Two positions are the same snap within this distance.
    static constexpr f32 SnapTolerance = 0.1f;

    static constexpr u32 ANIM_IDLE = 0x6158A88Au;
    static constexpr u32 ANIM_IDLE_OUTLOOP = 0x49B17F94u;
    static constexpr u32 Anim_RollRight = 0x0F067C17u;
    static constexpr u32 Anim_RollLeft = 0x79919CADu;

    static constexpr u32 Event_Knocked = 0xC36C2B39u;
    static constexpr u32 Event_Attach = 0x7926278Au;
    static constexpr u32 Event_Freeze = 0xE24B1853u;
    static constexpr u32 Event_Release = 0x4DB95D5Au;
    static constexpr u32 Event_Lock = 0x0BCF8B1Bu;

    LKF_DraggableObject();
    ~LKF_DraggableObject() override;

    void validate(bool& ok) override { ok = true; }
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onFinalizeLoad() override;
    void onSceneActive() override;
    // Computes the rail (or, knocked down for good, only stays out of the
    // interaction manager).
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;
    void onReset() override;

    // ---- read by the push-and-pull and pull states
    // Whether the object may go further that way: never while locked; the
    // drag direction and the facing decide, then the rail end (with a
    // STEP_DELTA margin).
    bool canMoveLeft() const;
    bool canMoveRight() const;
    // The step after the one the last update stored (getSnapIndex), the
    // last step when past the rail; that step without a positive step
    // length.
    u32 getNextSnapId() const;
    bool isDown() const { return m_itemType == ItemType_Down; }
    // The physics body moves (faster than 0.01).
    bool getIsMoving() const;

    // Which way the object may be moved (the template's setting unless set
    // in code): 2 both ways, 0 and 1 one way each.
    u32 getDragDirection() const { return m_dragDirection; }
    void setDragDirection(u32 direction) { m_dragDirection = direction; }
    // The push-and-pull mode (the template's setting unless set in code).
    u32 getMoveMode() const { return m_moveMode; }
    void setMoveMode(u32 mode) { m_moveMode = mode; }

    // The step of the actor's position: the nearest one counted from the
    // rail's left end, 0 left of it or without a rail. getSnapIndex is the
    // one the last update stored.
    u32 getCurrentSnapId() const;
    u32 getSnapIndex() const { return m_snapIndex; }
    // The x of that step on the rail.
    f32 getSnapPosition(u32 index) const { return m_railMin.x + m_stepLength * static_cast<f32>(index); }
    // The actor's x lies within SnapTolerance of its step's position (of
    // that step when one is given).
    bool isOnSnap() const;
    bool isOnSnap(u32 index) const;

    // ---- rail
    // Orders the two ends and cuts the rail to whole steps; a rail shorter
    // than one step grows to one step towards the facing side. Without a
    // positive step length there is no rail: both ends at the first point.
    void setRail(const Vec2d& first, const Vec2d& second);
    const Vec2d& getRailMin() const { return m_railMin; }
    const Vec2d& getRailMax() const { return m_railMax; }
    f32 getRailLength() const { return m_railLength; }
    bool hasRail() const { return m_stepLength > 0.0f && m_railLength > 0.0f; }

    // ---- data
    f32 getStepLength() const { return m_stepLength; }
    void setStepLength(f32 length) { m_stepLength = length; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    bool getGrabPointFromLink() const { return m_grabPointFromLink; }
    void setGrabPointFromLink(bool on) { m_grabPointFromLink = on; }
    struct SlideSettings
    {
        f32 speed = 20.0f;
        f32 minAngle = 0.1f;
        f32 maxAngle = 0.4f;
        f32 acceleration = 1.0f;
        f32 angleFollowRate = 10.0f;
    };
    const SlideSettings& getSlide() const { return m_slide; }
    void setSlide(const SlideSettings& slide) { m_slide = slide; }
    // The slide speed along the edge for a ground angle and the current
    // speed length.
    f32 computeSlideSpeed(f32 angle, f32 speed) const;
    void setSounds(const StringID& loop, const StringID& stop)
    {
        m_loopSound = loop;
        m_stopSound = stop;
    }
    EventSender& getOnKnocked() { return m_onKnocked; }
    EventSender& getOnMoveStart() { return m_onMoveStart; }
    EventSender& getOnMoveStop() { return m_onMoveStop; }
    const Vec2d& getSavedPosition() const { return m_savedPosition; }
    bool isKnocked() const { return m_knocked; }
    bool isToggled() const { return m_toggled; }
    bool isFrozen() const { return m_frozen; }
    bool isLoopPlaying() const { return m_loopPlaying; }

    // The main character stands in the object's phantom, lower than it.
    bool isMainCharClose() const;
    void playLoop();
    void stopLoop();

    // ---- records of the character that drags it
    u32 getOptions() const { return m_options; }
    void setOptions(u32 options) { m_options = options; }
    bool isSelfMoving() const { return m_selfMoving; }
    void setSelfMoving(bool selfMoving) { m_selfMoving = selfMoving; }
    bool isInUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    const Vec2d& getLastPosition() const { return m_lastPosition; }
    void setLastPosition(const Vec2d& pos) { m_lastPosition = pos; }

    // Read by the dog that pulls the object: while blocked it lets go; with
    // the end-animation option the object plays its end animation when it
    // can move no further.
    bool isBlocked() const { return m_blocked; }
    void setBlocked(bool blocked) { m_blocked = blocked; }
    bool hasEndAnim() const { return m_endAnim; }
    void setEndAnim(bool on) { m_endAnim = on; }

private:
    // Whether the drag direction lets the object go left (right): the
    // facing and the knocked-down kind swap the sides.
    bool directionAllows(bool left) const;
    // The rail from the linked actors (the previous one without a link
    // component).
    void computeRail();
    void setRailEnds(const Vec2d& first, const Vec2d& second, bool cut);
    void updateAnimation(const Vec2d& speed);
    StickToPolylinePhysComponent* body() const;
    void putAtSavedPosition();

    bool m_grabPointFromLink = false;
    bool m_locked = false;
    SlideSettings m_slide;
    StringID m_loopSound;
    StringID m_stopSound;
    f32 m_stepLength = 2.2f;
    EventSender m_onKnocked;
    EventSender m_onMoveStart;
    EventSender m_onMoveStop;
    Vec2d m_savedPosition = Vec2d(0.0f, 0.0f);
    bool m_knocked = false;

    Vec2d m_railMin = Vec2d(0.0f, 0.0f);
    Vec2d m_railMax = Vec2d(0.0f, 0.0f);
    f32 m_railLength = 0.0f;
    u32 m_snapIndex = 0;
    bool m_toggled = false;
    bool m_frozen = false;
    bool m_loopPlaying = false;
    SoundPlayingID m_loopHandle = static_cast<SoundPlayingID>(0);
    SoundComponent* m_soundComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    PhantomDetectorComponent* m_detector = nullptr;

    u32 m_moveMode = Move_Both;
    u32 m_dragDirection = Move_Both;
    u32 m_options = 0;
    bool m_selfMoving = false;
    bool m_inUse = false;
    bool m_finished = false;
    Vec2d m_lastPosition = Vec2d(0.0f, 0.0f);
    bool m_blocked = false;
    bool m_endAnim = false;
};

class LKF_DraggableObject_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DraggableObject_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_DraggableObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // The push-and-pull mode of the character (0, 1 or 2).
    u32 m_spareMode = 2;
    // Which way the object may be moved: 2 both, 0 and 1 one way each.
    u32 m_dragDirection = 2;
};
} // namespace ZOR
