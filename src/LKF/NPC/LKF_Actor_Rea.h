#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"

// A reactive background character. It walks a graph of navigation nodes
// from the first node among its linked children: it walks on, waits where a
// node says so, follows the player inside a zone, turns round with a U-turn
// animation. It reacts to hits (hit animation, feedback sign, event
// senders, then it resumes, stops or disappears), waits on request, receives
// or refuses items, carries one at its waist and spawns actors (shells and
// gun shots aimed in a chosen way).

namespace ZOR
{
class Actor;
class AnimLightComponent;
class LKF_EventActorRea_Wait;
class LKF_EventHit;
class LKF_NavigationNode;
class LinkComponent;
class StickToPolylinePhysComponent;

class LKF_Actor_Rea : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Idle = 0,
        State_Moving = 1,
        State_AtNode = 2,
        State_Hit = 3,
        State_Waiting = 4,
        State_ExchangingItem = 5,
    };
    enum OrientationMode : u32
    {
        Orientation_ModeAngle = 0,
        Orientation_ModeLink = 1,
        Orientation_ModeMC = 2,
        Orientation_ModeFixed = 255,
    };
    // A frame goes through at most this many calls of moveToNextNode.
    static constexpr u32 MaxNodePassesPerFrame = 5;
    // EventGeneric carrying (in an LKF_EventGeneric) the speed of spawned
    // shells; animation marker that spawns with the main spawner.
    static constexpr u32 ShellSpeedSignal = 0xB4629DB2u;
    static constexpr u32 SpawnMarker = 0xD5C316E4u;
    // Audio switch group set to the sound material of the node walked to.
    static constexpr u32 SoundMatSwitchGroup = 0xF5C8E508u;
    static constexpr u32 NoBone = 0xFFFFFFFFu;

    // A further spawner, fired by an animation marker.
    struct spawnStruct
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(spawnStruct)
    public:
        spawnStruct() = default;
        spawnStruct(const spawnStruct& other) : m_path(other.m_path), m_marker(other.m_marker) {}
        spawnStruct& operator=(const spawnStruct& other)
        {
            m_path = other.m_path;
            m_marker = other.m_marker;
            return *this;
        }
        Path m_path;
        StringID m_marker;
        ActorSpawner m_spawner;
    };
    struct Orientation_Angle
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Orientation_Angle)
    public:
        f32 getSpawnAngle() const { return m_angle.ToRadians(); }
        Angle m_angle;
    };
    struct Orientation_Link
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Orientation_Link)
    public:
        // Towards the first linked child with the tag; 0 without one.
        f32 getSpawnAngle() const;
        StringID m_tag;
        Actor* m_actor = nullptr;
        LinkComponent* m_links = nullptr;
    };
    struct Orientation_MC
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Orientation_MC)
    public:
        // Towards the main active player; 0 without one.
        f32 getSpawnAngle() const;
        Actor* m_actor = nullptr;
    };

    LKF_Actor_Rea();
    ~LKF_Actor_Rea() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // ---- the character's own operations, in slot order
    virtual void onEventHit(LKF_EventHit* hit);
    virtual void spawnActor(ActorSpawner* spawner);
    virtual bool moveToNextNode(f32 dt, u32& depth);
    virtual bool doAtPos(f32 dt);
    virtual bool onHit(f32 dt);
    virtual bool onWait(f32 dt);
    virtual bool onExchangeItem(f32 dt);
    virtual void changeStateToNextNode(LKF_NavigationNode* from, LKF_NavigationNode* to);

    // Plays the animation from its start at that rate; nothing without an
    // animation component or for an invalid id.
    void playAnim(const StringID& anim, f32 rate);
    // Starts the path again from the start node (a checkpoint's) or the
    // first node among the linked children.
    void initPath(bool destroyAtEnd);
    void switchToNextNode(LKF_NavigationNode* prev, LKF_NavigationNode* cur);
    void changeStateToAtPos(LKF_NavigationNode* node);
    bool updateUTurn();
    void updateCurrentPos();
    void changePosAngle(const Vec3d& dir, const bool& flipped, const Vec3d& pos);
    void returnToPreviousState();
    void onEventWait(LKF_EventActorRea_Wait* wait);
    void getSpawnPosAndAngle(Vec3d& pos, Angle& angle) const;
    static void actorSpawner_SpawneeReadyCB(void* character, Actor* spawned);

    // ---- items (receptacles and the avatar swapper)
    // Lets go of the item held (unbound, physics on, status free); a valid
    // new item is then held at the waist bone when there is one (physics
    // off, bound to the bone, status taken).
    void setItemAtWaist(const ActorRef& item);
    const ActorRef& getHeldItem() const { return m_itemRef; }
    u32 getWaistBoneIndex() const { return m_waistBoneIndex; }
    void setWaistBoneIndex(u32 index) { m_waistBoneIndex = index; }
    // The thanks and refusal reactions.
    void setGoodItemGiven();
    void setBadItemGiven();

    // ---- access
    u32 getState() const { return m_state; }
    u32 getPrevState() const { return m_prevState; }
    f32 getSpeed() const { return m_speed; }
    bool getSignal() const { return m_signal; }
    bool wasHit() const { return m_wasHit; }
    // Whether hits reach it (LKF_EventActorRea_ChangeHitFlag switches it).
    bool getHitFlag() const { return m_hittable; }
    const TrajectoryData& getTrajectory() const { return m_trajectory; }
    LKF_NavigationNode* getCurrentNode() const;
    LKF_NavigationNode* getNextNode() const;
    LKF_NavigationNode* getPreviousNode() const;
    const vector<ActorRef>& getSpawned() const { return m_spawned; }
    EventSender& getOnHitSender() { return m_onHitSender; }
    EventSender& getOnHitSender2() { return m_onHitSender2; }

    // Data.
    f32 m_walkSpeed = 10.0f;
    f32 m_followInner = 1.8f;
    f32 m_followOuter = 2.0f;
    f32 m_followOffsetX = 0.0f;
    f32 m_stopSpeed = 1.5f;
    f32 m_deceleration = 10.0f;
    f32 m_acceleration = 10.0f;
    StringID m_uTurnAnim;
    f32 m_arriveTolerance = 0.0f;
    bool m_alwaysActive = false;
    bool m_orientToPath = false;
    bool m_flipTowardNext = true;
    bool m_scaleAnimToSpeed = false;
    bool m_destroyAtEnd = false;
    bool m_hittable = false;
    StringID m_hitAnim;
    f32 m_signDuration = -1.0f;
    Vec2d m_signOffset = Vec2d(0.0f, 0.0f);
    bool m_stopAfterHit = false;
    bool m_keepHitAnim = false;
    bool m_destroyAfterHit = false;
    vector<u32> m_avoidHitTypes;
    Path m_spawnPath;
    vector<spawnStruct> m_spawnList;
    Vec3d m_spawnOffset = Vec3d(0.0f, 0.0f, 0.0f);
    StringID m_spawnBone;
    bool m_addActorAngle = true;
    bool m_launchAlongSpeed = false;
    bool m_copyPrimitiveParams = false;
    u32 m_orientationMode = Orientation_ModeFixed;
    Orientation_Angle m_orientationAngle;
    Orientation_Link m_orientationLink;
    Orientation_MC m_orientationMC;
    Angle m_spawnAngle;
    Path m_carriedItemPath;
    StringID m_itemReceiveAnim;
    StringID m_itemGiveAnim;
    StringID m_itemRefuseAnim;
    bool m_hideIfHitAtCheckpoint = false;

protected:
    // The hit animation of the data, else of the template; invalid when
    // neither names one.
    StringID getHitAnim() const;
    // Whether the hit's sender lies within 0.05 of the character's depth.
    bool isSenderAtMyDepth(const Actor* sender) const;
    bool isAvoidedHitType(u32 type) const;
    void broadcastSignFeedback(bool onlyWithDuration);
    // The animation resumed on going back to a state.
    void resumeAnimForState(u32 state);
    bool isCurrentSubAnim(const StringID& anim) const;
    void setPlayRate(f32 rate);
    // The node's speed when above 0, else the walk speed.
    f32 getNodeSpeed(const LKF_NavigationNode* node) const;

    LKF_NavigationNode* m_startNode = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    StickToPolylinePhysComponent* m_physComponent = nullptr;
    u32 m_state = State_Idle;
    u32 m_prevState = State_Idle;
    bool m_hitDuringWait = false;
    f32 m_speed = 0.0f;
    f32 m_timer = 0.0f;
    bool m_signal = false;
    bool m_needInit = false;
    bool m_uTurn = false;
    StringID m_waitResumeAnim;
    StringID m_idleResumeAnim;
    ActorRef m_itemRef;
    u32 m_waistBoneIndex = NoBone;
    bool m_itemJustSpawned = false;
    bool m_wasHit = false;
    bool m_waitUntilAnimEnd = false;
    f32 m_waitDuration = -1.0f;
    f32 m_waitTimer = 0.0f;
    f32 m_shellSpeed = -1.0f;
    TrajectoryData m_trajectory;
    ActorSpawner m_spawner;
    EventSender m_onHitSender;
    EventSender m_onHitSender2;
    vector<ActorRef> m_spawned;
    bool m_applyParams = false;
};

class LKF_Actor_Rea_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Actor_Rea)

public:
    // The bone at which items are carried.
    static constexpr u32 WaistBone = 0xA8481460u;

    StringID m_defaultHitAnim;
    f32 m_defaultSignDuration = 0.0f;
    Vec2d m_defaultSignOffset = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
